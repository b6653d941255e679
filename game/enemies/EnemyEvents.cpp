/*
 * Keeps the death event as a function-local static, built on first use and shared by listeners and
 * ReportDeath.
 */
#include "game/enemies/EnemyEvents.h"

namespace game {

engine::Event<engine::GameObject*, WaveEnemyType>& EnemyEvents::OnEnemyDied() {
  static engine::Event<engine::GameObject*, WaveEnemyType> event;
  return event;
}

void EnemyEvents::ReportDeath(engine::GameObject* enemyObject, WaveEnemyType enemyType) {
  OnEnemyDied().Invoke(enemyObject, enemyType);
}

}  // namespace game
