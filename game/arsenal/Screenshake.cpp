#include "game/arsenal/Screenshake.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

namespace game {

float Screenshake::ShakeAmount = 0.f;

void Screenshake::Start() { StartingPosition = transform().position(); }

void Screenshake::Update() {
  ShakeAmount *= 0.98f;
  transform().SetPosition(StartingPosition + engine::Random::OnUnitSphere() * ShakeAmount);
}

}  // namespace game
