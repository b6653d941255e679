#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

enum class EnemyCategory : int32_t { Boat = 0, Infantry = 1, LightTank = 2, HeavyTank = 3, Plane = 4, Juggernaut = 5 };

enum class SoldierType : int32_t { RifleMan = 0, PistolMan = 1, ShotGunMan = 2, SniperMan = 3, MGMan = 4, Grenadier = 5 };

// Which template a category spawns.
struct EnemyTemplate {
  EnemyCategory Category = EnemyCategory::Infantry;
  const engine::Template* Template = nullptr;
};

struct SoldierInfo {
  SoldierType Type = SoldierType::RifleMan;
  int Count = 0;
};

// One roster entry: a group of one category, with the soldiers it is meant to carry.
struct LevelEnemy {
  EnemyCategory category = EnemyCategory::Infantry;
  int count = 0;
  std::vector<SoldierInfo> soldiers;
};

// A level runner that a scene carries instead of the wave director: the roster of its level
// follows from the level number, comes in batches at random points around the centre, and
// the next level starts when the level time is up and nothing spawned is left.
class LevelManager : public engine::Behaviour {
 public:
  std::vector<EnemyTemplate> availableEnemies;
  int currentLevel = 1;
  float minWaveTime = 30.f;
  float maxWaveTime = 300.f;
  std::vector<engine::Ref<engine::GameObject>> spawnedEnemies;
  std::vector<LevelEnemy> levelEnemies;
  float waveTimer = 0.f;
  int currentWaveBatch = 0;
  int totalBatches = 3;
  // Where the batches land around; the origin unless the scene's ground lies elsewhere.
  glm::vec3 spawnCentre{0.f};

  static constexpr int MAX_ROSTER_LEVEL = 100;
  static constexpr float SPAWN_SPREAD = 10.f;

  float CalculateWaveTime() const;
  void GenerateEnemiesForLevel();
  void SpawnNextBatch();
  void NextLevel();
  bool AnySpawnedLeft() const;
  // How many copies of a roster entry of `count` one batch makes.
  int CopiesPerBatch(int count) const;

  void OnEnable() override;
  void Update() override;

 private:
  void StartLevel();
  int Batches() const { return totalBatches < 1 ? 1 : totalBatches; }
  bool started_ = false;
};

}  // namespace game
