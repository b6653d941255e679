#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {
struct Template;
}

namespace game {

// Enemies report their category by number when they die; the numbers are fixed.
enum class WaveEnemyType { Soldier = 0, Tank = 1, Plane = 2, Boat = 3, Boss = 4 };

// One row of the enemy catalogue.
struct EnemySpawnInfo {
  std::string enemyName;
  WaveEnemyType category = WaveEnemyType::Soldier;
  const engine::Template* enemyTemplate = nullptr;  // templates outlive every battle
  int startWave = 0;
  int pointsPerKill = 10;
  int coinsPerKill = 5;
  int experiencePerKill = 10;
  float spawnWeight = 1.0f;
  std::vector<engine::Ref<engine::Transform>> spawnPoints;
};

// Kills of one catalogue row during one wave.
struct WaveKillStat {
  WaveKillStat(std::string name, int points, int coins, int experience)
      : enemyName(std::move(name)), pointsPerKill(points), coinsPerKill(coins), experiencePerKill(experience) {}

  std::string enemyName;
  int killCount = 0;
  int pointsPerKill = 0;
  int coinsPerKill = 0;
  int experiencePerKill = 0;
  int totalPoints = 0;
  int totalCoins = 0;
  int totalExperience = 0;
};

// The outcome of one wave, handed to the result panel.
struct WaveResult {
  explicit WaveResult(int wave) : waveNumber(wave) {}

  int waveNumber = 0;
  std::vector<WaveKillStat> killStats;
  int totalScore = 0;
  int totalCoinsFromKills = 0;
  int totalExperienceFromKills = 0;
  int waveCompletionReward = 0;
  int waveCompletionExperience = 0;
  bool isVictory = false;
};

}  // namespace game
