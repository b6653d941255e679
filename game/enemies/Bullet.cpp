/*
 * Moves a fired shot to its target point and books the damage with the game manager on arrival.
 * The point only ends the flight; which stronghold suffers depends on shooterType. isActive gates
 * Update, so a pooled bullet must be armed anew for each shot.
 */
#include "game/enemies/Bullet.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "game/battle/GM.h"

namespace game {

void Bullet::SetTarget(glm::vec3 target, int damageValue, ShooterType typeOfShooter) {
  targetPosition = target;
  damage = damageValue;
  shooterType = typeOfShooter;
  isActive = true;
}

void Bullet::OnEnable() {
  if (!gamemanager) gamemanager = FindObjectOfType<GM>();
}

void Bullet::Update() {
  if (!isActive) return;
  const glm::vec3 next =
      engine::math::MoveTowards(transform().position(), targetPosition, speed * engine::Time::deltaTime());
  transform().SetPosition(next);
  if (engine::math::Distance(next, targetPosition) < ARRIVAL_DISTANCE) {
    ApplyDamage();
    isActive = false;
    gameObject().SetActive(false);
  }
}

void Bullet::ApplyDamage() {
  GM* gm = gamemanager.get();
  if (!gm) return;
  switch (shooterType) {
    case ShooterType::Tank:
    // Both hit the stronghold whose index the manager holds at the moment of arrival.
    case ShooterType::Airplane:
      gm->TackDamageStrongHold(damage, gm->GetIndexStrongleHold);
      break;
    case ShooterType::Soldier: {
      // Collects indices, not strongholds, so the draw skips fallen ones: with 0 and 2 alive it
      // picks 0 or 2. With none alive the shot does nothing.
      std::vector<int> alive;
      for (size_t i = 0; i < gm->stronghold.size(); ++i) {
        if (gm->stronghold[i].Alive) alive.push_back(static_cast<int>(i));
      }
      if (!alive.empty()) {
        gm->TackDamageStrongHold(damage, alive[engine::Random::Range(0, static_cast<int>(alive.size()))]);
      }
      break;
    }
    case ShooterType::Player:
    case ShooterType::Unknown:
      break;
  }
}

}  // namespace game
