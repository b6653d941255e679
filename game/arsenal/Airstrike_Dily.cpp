/*
 * Times the strike from Awake: with the default delay of 3 the bombs come on at about 3.5 s, 4 s
 * and so on, while the collider is enabled at 4 s, however many bombs remain.
 */
#include "game/arsenal/Airstrike_Dily.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Timer.h"
#include "engine/physics/BoxCollider.h"

namespace game {

void Airstrike_Dily::Awake() {
  engine::Timer::After(*this, TimerDelay, [this] {
    if (gameObject().activeInHierarchy()) StartRoutine(Bombing());
    engine::Timer::After(*this, 1.f, [this] {
      if (auto* zone = GetComponent<engine::BoxCollider>()) zone->SetEnabled(true);
    });
  });
}

engine::Routine Airstrike_Dily::Bombing() {
  for (size_t i = 0; i < BombsVFX.size(); ++i) {
    co_await engine::Wait(0.5f);
    if (BombsVFX[i]) BombsVFX[i]->SetActive(true);
  }
}

}  // namespace game
