#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/battle/WaveTypes.h"

namespace game {

// The wave director: composes each numbered wave from the enemy catalogue and runs it.
class WaveManager : public engine::Behaviour {
 public:
  // Configuration
  std::vector<EnemySpawnInfo> enemyTypes;
  int maxWave = 100;
  int minEnemiesPerWave = 5;
  int maxEnemiesPerWave = 75;
  float timeBetweenWaves = 1.0f;
  float timeBetweenSpawns = 1.0f;
  int bossWaveInterval = 20;
  std::string saveKey = "LastWave";
  int currentWave = 1;
  int baseWaveReward = 5;
  int rewardIncreasePerWave = 5;
  float fadeDuration = 1.0f;

  // Composition state: rows of enemyTypes, first in first out.
  std::deque<EnemySpawnInfo*> soldierQueue;
  std::deque<EnemySpawnInfo*> tankQueue;
  std::deque<EnemySpawnInfo*> planeQueue;
  std::deque<EnemySpawnInfo*> boatQueue;
  std::deque<EnemySpawnInfo*> bossQueue;
  std::vector<std::string> debugWaveEnemyNames;

  void GenerateAndCategorizeEnemies();
  void GenerateNormalWave();
  int GetDynamicEnemyCount(int wave) const;
  EnemySpawnInfo* GetRandomWeightedEnemy(const std::vector<EnemySpawnInfo*>& list) const;
  int CalculateWaveReward(int waveNumber) const;
  int CalculateWaveExperience(int waveNumber) const;
};

}  // namespace game
