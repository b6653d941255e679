#pragma once

#include "engine/core/Event.h"
#include "game/battle/WaveTypes.h"

namespace engine {
class GameObject;
}

namespace game {

// The enemy death hub: dying enemies report here; the wave director listens.
class EnemyEvents {
 public:
  static engine::Event<engine::GameObject*, WaveEnemyType>& OnEnemyDied();
  static void ReportDeath(engine::GameObject* enemyObject, WaveEnemyType enemyType);
};

}  // namespace game
