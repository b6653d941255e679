#include "game/battle/WaveManager.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace game {

void WaveManager::GenerateAndCategorizeEnemies() {
  soldierQueue.clear();
  tankQueue.clear();
  planeQueue.clear();
  bossQueue.clear();
  boatQueue.clear();
  debugWaveEnemyNames.clear();

  const bool bossWave = bossWaveInterval >= 1 && currentWave >= 1 && currentWave % bossWaveInterval == 0;
  if (bossWave) {
    for (EnemySpawnInfo& row : enemyTypes) {
      if (row.category == WaveEnemyType::Boss && currentWave >= row.startWave) {
        bossQueue.push_back(&row);
        debugWaveEnemyNames.push_back("[BOSS] " + row.enemyName);
        return;
      }
    }
    engine::Log::Warning("No suitable boss for Wave {}! Running normal wave.", currentWave);
  }
  GenerateNormalWave();
}

void WaveManager::GenerateNormalWave() {
  const int count = GetDynamicEnemyCount(currentWave);
  std::vector<EnemySpawnInfo*> eligible;
  for (EnemySpawnInfo& row : enemyTypes) {
    if (row.category != WaveEnemyType::Boss && row.startWave <= currentWave) eligible.push_back(&row);
  }
  if (eligible.empty()) {
    engine::Log::Error("No normal enemies for Wave {}!", currentWave);
    return;
  }
  for (int i = 0; i < count; ++i) {
    EnemySpawnInfo* row = GetRandomWeightedEnemy(eligible);
    if (!row) continue;
    debugWaveEnemyNames.push_back(row->enemyName);
    switch (row->category) {
      case WaveEnemyType::Boat: boatQueue.push_back(row); break;
      case WaveEnemyType::Plane: planeQueue.push_back(row); break;
      case WaveEnemyType::Tank: tankQueue.push_back(row); break;
      default: soldierQueue.push_back(row); break;
    }
  }
}

int WaveManager::GetDynamicEnemyCount(int wave) const {
  // Single precision on purpose: the counts of the game's waves follow from it.
  const float raw = static_cast<float>(wave - 1) * 1.5f + static_cast<float>(minEnemiesPerWave);
  const int count = static_cast<int>(std::floor(raw));
  if (count < minEnemiesPerWave) return minEnemiesPerWave;
  if (count > maxEnemiesPerWave) return maxEnemiesPerWave;
  return count;
}

EnemySpawnInfo* WaveManager::GetRandomWeightedEnemy(const std::vector<EnemySpawnInfo*>& list) const {
  if (list.empty()) return nullptr;
  float total = 0.f;
  for (const EnemySpawnInfo* row : list) total += row->spawnWeight;
  if (total <= 0.f) return list.front();
  float r = engine::Random::Range(0.f, total);
  for (EnemySpawnInfo* row : list) {
    if (r < row->spawnWeight) return row;
    r -= row->spawnWeight;
  }
  return list.back();
}

int WaveManager::CalculateWaveReward(int waveNumber) const {
  return baseWaveReward + rewardIncreasePerWave * (waveNumber - 1);
}

int WaveManager::CalculateWaveExperience(int waveNumber) const { return waveNumber * 5 + 10; }

}  // namespace game
