#include "game/arsenal/Screenshake.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

namespace game {

float Screenshake::ShakeAmount = 0.f;

// Kept in the parent's space, so that a shaken node still follows its parent about.
void Screenshake::Start() { StartingPosition = transform().localPosition(); }

void Screenshake::Update() {
  ShakeAmount *= 0.98f;
  transform().SetLocalPosition(StartingPosition + engine::Random::OnUnitSphere() * ShakeAmount);
}

}  // namespace game
