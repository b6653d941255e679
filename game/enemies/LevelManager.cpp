/*
 * Builds an enemy roster from the level number and spawns it in batches. StartLevel fills the
 * roster, spawns a batch and sets the timer; Update then counts down, spawns the next batch once
 * the field is empty, and calls NextLevel when the time is up and nothing is left.
 * currentWaveBatch picks the slice of the roster to spawn, so NextLevel sets it back to 0 before
 * StartLevel.
 */
#include "game/enemies/LevelManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"

namespace game {
namespace {

const char* CategoryName(EnemyCategory category) {
  switch (category) {
    case EnemyCategory::Boat: return "Boat";
    case EnemyCategory::Infantry: return "Infantry";
    case EnemyCategory::LightTank: return "LightTank";
    case EnemyCategory::HeavyTank: return "HeavyTank";
    case EnemyCategory::Plane: return "Plane";
    case EnemyCategory::Juggernaut: return "Juggernaut";
  }
  return "?";
}

}  // namespace

float LevelManager::CalculateWaveTime() const {
  // The time grows in a straight line up to level 100 and then stays at maxWaveTime. With the
  // default times, level 50 gives 30 + 270 x 0.5 = 165 seconds.
  const float t = engine::math::Clamp01(static_cast<float>(currentLevel) / static_cast<float>(MAX_ROSTER_LEVEL));
  return minWaveTime + (maxWaveTime - minWaveTime) * t;
}

void LevelManager::GenerateEnemiesForLevel() {
  levelEnemies.clear();
  const int L = std::min(currentLevel, MAX_ROSTER_LEVEL);
  if (L < 1) return;
  // Whole-number division rounds every share down. At level 20, B = 5 + 14 = 19, H = 9, S = 1, E =
  // 0, P = 3, T = 1 and J = 1. At level 100, B reaches 75.
  const int B = std::min(5 + 7 * L / 10, 75);
  const int H = B / 2;
  const int S = H / 5;
  const int E = H / 10;
  const int P = B / 5;  // the same whole number as B x 0.2 truncated
  const int T = P / 2;
  const int J = B / 10;
  auto infantry = [&](int count, SoldierType type) {
    levelEnemies.push_back({EnemyCategory::Infantry, count, {{type, count}}});
  };
  auto machines = [&](EnemyCategory category, int count) { levelEnemies.push_back({category, count, {}}); };

  infantry(S, SoldierType::RifleMan);
  if (L >= 3) infantry(S, SoldierType::PistolMan);
  if (L >= 5) machines(EnemyCategory::LightTank, T);
  if (L >= 8) infantry(S, SoldierType::ShotGunMan);
  if (L >= 10) machines(EnemyCategory::Plane, P);
  if (L >= 14) infantry(S, SoldierType::MGMan);
  if (L >= 20) machines(EnemyCategory::HeavyTank, T);
  if (L >= 25) infantry(E, SoldierType::SniperMan);
  if (L >= 30) machines(EnemyCategory::Juggernaut, J);
  if (L >= 35) infantry(E, SoldierType::Grenadier);

  LevelEnemy boat{EnemyCategory::Boat, S, {{SoldierType::RifleMan, 2}}};
  const std::pair<int, SoldierType> crew[] = {{3, SoldierType::PistolMan}, {8, SoldierType::ShotGunMan},
                                              {14, SoldierType::MGMan},    {25, SoldierType::SniperMan},
                                              {35, SoldierType::Grenadier}};
  for (const auto& [from, type] : crew) {
    if (L >= from) boat.soldiers.push_back({type, 1});
  }
  levelEnemies.push_back(std::move(boat));
}

int LevelManager::CopiesPerBatch(int count) const {
  // The remainder adds a copy only when it exceeds the quotient. Over 3 batches, a count of 5
  // gives 1 remainder 2, so 2 copies; a count of 4 gives 1 remainder 1, so 1 copy.
  const int q = count / Batches();
  const int r = count % Batches();
  return r > q ? q + 1 : q;
}

void LevelManager::SpawnNextBatch() {
  // Leftovers go first, so spawnedEnemies holds a single batch at a time.
  for (engine::Ref<engine::GameObject>& enemy : spawnedEnemies) {
    if (enemy) Destroy(*enemy);
  }
  spawnedEnemies.clear();
  const int k = currentWaveBatch++;
  const int length = static_cast<int>(levelEnemies.size());
  // Rounded up so that the batches cover the whole roster: 7 entries in 3 batches give n = 3 and
  // the slices 0-2, 3-5 and 6. A slice that starts past the end spawns nothing.
  const int n = (length + Batches() - 1) / Batches();
  const int end = std::min(k * n + n, length);
  for (int i = k * n; i < end; ++i) {
    const LevelEnemy& entry = levelEnemies[static_cast<size_t>(i)];
    const auto found = std::find_if(availableEnemies.begin(), availableEnemies.end(),
                                    [&](const EnemyTemplate& e) { return e.Category == entry.category; });
    if (found == availableEnemies.end() || !found->Template) {
      engine::Log::Warning("LevelManager: no template for enemy category {}", CategoryName(entry.category));
      continue;
    }
    const int copies = CopiesPerBatch(entry.count);
    for (int c = 0; c < copies; ++c) {
      const glm::vec3 at = spawnCentre + glm::vec3(engine::Random::Range(-SPAWN_SPREAD, SPAWN_SPREAD), 0.f,
                                                   engine::Random::Range(-SPAWN_SPREAD, SPAWN_SPREAD));
      spawnedEnemies.emplace_back(&Instantiate(*found->Template, at, glm::quat(1.f, 0.f, 0.f, 0.f)));
    }
  }
}

bool LevelManager::AnySpawnedLeft() const {
  return std::any_of(spawnedEnemies.begin(), spawnedEnemies.end(),
                     [](const engine::Ref<engine::GameObject>& enemy) { return static_cast<bool>(enemy); });
}

void LevelManager::StartLevel() {
  GenerateEnemiesForLevel();
  SpawnNextBatch();
  waveTimer = CalculateWaveTime();
  engine::Log::Info("Level {}: {} roster entries, {} s", currentLevel, levelEnemies.size(), waveTimer);
}

void LevelManager::NextLevel() {
  ++currentLevel;
  currentWaveBatch = 0;
  StartLevel();
}

void LevelManager::OnEnable() {
  // Enabling the component again must not restart a level in progress.
  if (started_) return;
  started_ = true;
  StartLevel();
}

void LevelManager::Update() {
  waveTimer -= engine::Time::deltaTime();
  const bool left = AnySpawnedLeft();
  if (!left && currentWaveBatch < totalBatches) SpawnNextBatch();
  // Asked afresh instead of reusing left, because a batch spawned just above has to hold the level
  // open.
  if (waveTimer <= 0.f && !AnySpawnedLeft()) NextLevel();
}

}  // namespace game
