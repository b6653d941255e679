/*
 * Turns horizontal mouse movement into a yaw while button 0 is held; the minus sign makes a
 * positive axis value turn the model negatively.
 */
#include "game/arsenal/ModelRotator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace game {

void ModelRotator::Update() {
  if (!engine::Input::GetMouseButton(0)) return;
  const float degrees = -engine::Input::GetAxis("Mouse X") * rotationSpeed * engine::Time::deltaTime();
  transform().Rotate({0.f, degrees, 0.f}, false);
}

}  // namespace game
