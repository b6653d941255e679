/*
 * Checks how a WaveManager decides what a wave consists of: how many enemies, which catalogue
 * rows, in which queue, for what reward and at which spawn point. The manager sits on an inactive
 * object, so nothing spawns and the tests call its methods directly. Most fill enemyTypes, call
 * Composed() for a wave number and inspect the queues, which hold pointers into enemyTypes.
 * Replacing that list therefore calls for composing again before the queues are read.
 */
#include <gtest/gtest.h>

#include <climits>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/SphereCollider.h"
#include "engine/testing/TestWorld.h"
#include "game/battle/WaveManager.h"

namespace {

using game::EnemySpawnInfo;
using game::WaveEnemyType;
using game::WaveManager;

// By default a row is eligible from wave 0 on and has the same weight as its neighbours.
EnemySpawnInfo Row(std::string name, WaveEnemyType category, int startWave = 0, float weight = 1.f) {
  EnemySpawnInfo row;
  row.enemyName = std::move(name);
  row.category = category;
  row.startWave = startWave;
  row.spawnWeight = weight;
  return row;
}

class WaveCompositionTest : public ::testing::Test {
 protected:
  engine::testing::TestWorld world;
  // Built inactive: composition needs no battle running.
  WaveManager& waves = *engine::GameObject::Create("Waves", nullptr, false).AddComponent<WaveManager>();

  // Composes one wave and returns the number of entries over all five queues, so a test can
  // compare it with the expected enemy count.
  size_t Composed(int wave) {
    waves.currentWave = wave;
    waves.GenerateAndCategorizeEnemies();
    return waves.soldierQueue.size() + waves.tankQueue.size() + waves.planeQueue.size() +
           waves.boatQueue.size() + waves.bossQueue.size();
  }
};

TEST_F(WaveCompositionTest, EnemyCountGrowsByOneAndAHalfPerWaveWithinTheBounds) {
  // The count is 5 + 1.5 * (wave - 1), rounded down and held between 5 and 75: wave 4 gives 9.5,
  // so 9; wave 48 gives 75.5, so 75; wave 0 gives 3.5 and is raised to 5.
  const std::map<int, int> expected{{1, 5},   {2, 6},   {3, 8},   {4, 9},   {5, 11}, {10, 18},
                                    {20, 33}, {40, 63}, {47, 74}, {48, 75}, {99, 75}, {0, 5}};
  for (auto [wave, count] : expected) EXPECT_EQ(waves.GetDynamicEnemyCount(wave), count) << "wave " << wave;
  waves.minEnemiesPerWave = 80;  // below the lower bound, the lower bound wins over the upper
  // Wave 0 gives 80 - 1.5 = 78.5, below the lower bound, so 80. Wave 1 gives exactly 80, which is
  // not below it but is above 75, so the upper bound applies.
  EXPECT_EQ(waves.GetDynamicEnemyCount(0), 80);
  EXPECT_EQ(waves.GetDynamicEnemyCount(1), 75);
}

TEST_F(WaveCompositionTest, FarWavesStayWithinTheBounds) {
  // 1.5 * 2000000000 is 3000000000, more than a 32-bit int holds, and INT_MIN - 1 overflows as
  // well, so the arithmetic must not wrap before the bounds are applied.
  const std::map<int, int> expected{{2000000001, 75}, {INT_MAX, 75}, {INT_MIN, 5}, {-1000, 5}};
  for (auto [wave, count] : expected) EXPECT_EQ(waves.GetDynamicEnemyCount(wave), count) << "wave " << wave;
}

// Coins are 5 per wave number and experience is 5 per wave number plus 10, with no upper bound up
// to wave 100.
TEST_F(WaveCompositionTest, RewardFormulas) {
  EXPECT_EQ(waves.CalculateWaveReward(1), 5);
  EXPECT_EQ(waves.CalculateWaveReward(10), 50);
  EXPECT_EQ(waves.CalculateWaveReward(100), 500);
  EXPECT_EQ(waves.CalculateWaveExperience(1), 15);
  EXPECT_EQ(waves.CalculateWaveExperience(10), 60);
  EXPECT_EQ(waves.CalculateWaveExperience(100), 510);
}

TEST_F(WaveCompositionTest, BossWaveHoldsOnlyTheFirstEligibleBoss) {
  // At wave 20 the first boss starts too late, the second is just eligible because its start wave
  // is included, and the third is eligible too but comes later in the catalogue.
  waves.enemyTypes = {Row("Enemy Soldier", WaveEnemyType::Soldier), Row("Late Giant", WaveEnemyType::Boss, 40),
                      Row("Giant", WaveEnemyType::Boss, 20), Row("Second Giant", WaveEnemyType::Boss, 1)};
  EXPECT_EQ(Composed(20), 1u);
  ASSERT_EQ(waves.bossQueue.size(), 1u);
  EXPECT_EQ(waves.bossQueue.front(), &waves.enemyTypes[2]);
  EXPECT_EQ(waves.debugWaveEnemyNames, std::vector<std::string>{"[BOSS] Giant"});
}

TEST_F(WaveCompositionTest, BossWaveWithoutEligibleBossRunsANormalWaveWithAWarning) {
  waves.enemyTypes = {Row("Enemy Soldier", WaveEnemyType::Soldier), Row("Giant", WaveEnemyType::Boss, 30)};
  // The full normal count for wave 20, 5 + 1.5 * 19 = 33.5 rounded down.
  EXPECT_EQ(Composed(20), 33u);
  EXPECT_TRUE(world.Logged("No suitable boss for Wave 20! Running normal wave."));
  EXPECT_TRUE(waves.bossQueue.empty());
}

TEST_F(WaveCompositionTest, BossIntervalZeroAndNonPositiveWavesAreNeverBossWaves) {
  waves.enemyTypes = {Row("Enemy Soldier", WaveEnemyType::Soldier), Row("Giant", WaveEnemyType::Boss)};
  // 0 is a multiple of any interval and -20 of any that makes 20 a boss wave, so a remainder test
  // alone would let both through.
  EXPECT_EQ(Composed(0), 5u);
  EXPECT_TRUE(waves.bossQueue.empty());
  EXPECT_EQ(Composed(-20), 0u);  // no row starts that early
  EXPECT_TRUE(waves.bossQueue.empty());
  // A remainder by 0 is undefined, so the interval has to be checked before it is used.
  waves.bossWaveInterval = 0;
  EXPECT_EQ(Composed(20), 33u);
  EXPECT_TRUE(waves.bossQueue.empty());
}

TEST_F(WaveCompositionTest, RowsGoToTheQueueOfTheirCategoryFromTheirStartWave) {
  waves.enemyTypes = {Row("Tank", WaveEnemyType::Tank), Row("Airplane", WaveEnemyType::Plane),
                      Row("Boat", WaveEnemyType::Boat), Row("Enemy Soldier", WaveEnemyType::Soldier),
                      Row("Sapper", WaveEnemyType::Soldier, 5)};
  for (int wave = 1; wave <= 4; ++wave) {
    Composed(wave);
    for (auto* row : waves.soldierQueue) EXPECT_NE(row->enemyName, "Sapper") << "wave " << wave;
  }
  // At this weight the Sapper outweighs the other soldier 1000 to 1, so the first infantry entry
  // is all but certain to be one once wave 5 allows it.
  waves.enemyTypes[4].spawnWeight = 1000.f;
  Composed(5);
  EXPECT_EQ(waves.soldierQueue.front()->enemyName, "Sapper");
  Composed(60);
  for (auto* row : waves.tankQueue) EXPECT_EQ(row->category, WaveEnemyType::Tank);
  for (auto* row : waves.planeQueue) EXPECT_EQ(row->category, WaveEnemyType::Plane);
  for (auto* row : waves.boatQueue) EXPECT_EQ(row->category, WaveEnemyType::Boat);
  for (auto* row : waves.soldierQueue) EXPECT_EQ(row->category, WaveEnemyType::Soldier);
  EXPECT_EQ(waves.debugWaveEnemyNames.size(), 75u);  // composing again replaced the earlier waves
}

TEST_F(WaveCompositionTest, NoEligibleRowLeavesTheWaveEmptyWithAnError) {
  waves.enemyTypes = {Row("Sapper", WaveEnemyType::Soldier, 10)};
  EXPECT_EQ(Composed(3), 0u);
  EXPECT_TRUE(world.Logged("No normal enemies for Wave 3!"));
}

TEST_F(WaveCompositionTest, WeightedChoiceFollowsTheWeightsWithStrictComparisons) {
  EnemySpawnInfo heavy = Row("heavy", WaveEnemyType::Soldier, 0, 3.f);
  EnemySpawnInfo light = Row("light", WaveEnemyType::Soldier, 0, 1.f);
  EnemySpawnInfo zero = Row("zero", WaveEnemyType::Soldier, 0, 0.f);
  EnemySpawnInfo zero2 = Row("zero2", WaveEnemyType::Soldier, 0, 0.f);

  int heavyCount = 0;
  // The expected share is 3 / (3 + 1) = 0.75. Over 4000 draws the standard deviation is about
  // 0.007, so a tolerance of 0.03 leaves more than four of them.
  for (int i = 0; i < 4000; ++i) heavyCount += waves.GetRandomWeightedEnemy({&heavy, &light}) == &heavy;
  EXPECT_NEAR(heavyCount / 4000.0, 0.75, 0.03);

  for (int i = 0; i < 500; ++i) EXPECT_EQ(waves.GetRandomWeightedEnemy({&zero, &light}), &light);
  // When all weights are 0 no draw can decide, and the first candidate is returned; an empty list
  // gives null.
  for (int i = 0; i < 50; ++i) EXPECT_EQ(waves.GetRandomWeightedEnemy({&zero, &zero2}), &zero);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(waves.GetRandomWeightedEnemy({&zero2}), &zero2);
  EXPECT_EQ(waves.GetRandomWeightedEnemy({}), nullptr);

  // A draw of exactly 0 (the first draw of this seed) still passes over a weight of 0.
  engine::Random::InitState(3054910);
  // Under a strict comparison 0 < 0 fails for the first row and 0 < 1 holds for the second; with
  // <= the weightless row would win.
  EXPECT_EQ(waves.GetRandomWeightedEnemy({&zero, &light}), &light);
}

TEST_F(WaveCompositionTest, ASpawnPointWithSomethingOnItIsPassedOver) {
  std::vector<engine::Ref<engine::Transform>> points;
  for (int i = 0; i < 3; ++i) {
    engine::GameObject& p = engine::GameObject::Create("Point");
    // Points stand 20 apart, so a sphere of radius 1 on either end does not reach the free one in
    // the middle.
    p.transform().SetPosition({i * 20.f, 0.f, 0.f});
    points.emplace_back(&p.transform());
    if (i != 1) p.AddComponent<engine::SphereCollider>()->radius = 1.f;  // taken
  }
  world.Frame();
  // A choice that ignored the colliders would have to hit the middle point by luck twenty times in
  // a row.
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    engine::Random::InitState(seed);
    EXPECT_EQ(waves.GetSafeSpawnPoint(points), points[1].get()) << seed;
  }
}

}  // namespace
