/*
 * A level runner builds a list of enemies from its level number, spawns it in three batches and
 * moves on to the next level when the level time is up. The next batch comes once no spawned enemy
 * is left, while the level waits for its timer. The tests check the list, the time and the batch
 * sizes by direct calls, then let the world's frames drive the runner.
 */
#include "game/enemies/LevelManager.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/testing/TestWorld.h"

namespace game {
namespace {

using engine::GameObject;
using C = EnemyCategory;

// The list is reduced to category and count in its original order, so a whole roster can be
// compared at once.
std::vector<std::pair<C, int>> Counts(const LevelManager& m) {
  std::vector<std::pair<C, int>> out;
  for (const LevelEnemy& e : m.levelEnemies) out.emplace_back(e.category, e.count);
  return out;
}

class LevelManagerTest : public ::testing::Test {
 protected:
  // A runner at the level, not yet started.
  LevelManager& Runner(int level, std::vector<EnemyTemplate> templates = {}) {
    // The object is created inactive, so the level can be set and the list inspected before the
    // runner starts. Tests that need it running activate it.
    GameObject& object = GameObject::Create("LevelManager", nullptr, false);
    auto* m = object.AddComponent<LevelManager>();
    m->currentLevel = level;
    // An empty list stands for the default pair of soldier and plane, so an empty set of templates
    // can't be passed this way.
    m->availableEnemies = templates.empty()
                              ? std::vector<EnemyTemplate>{{C::Infantry, &soldier}, {C::Plane, &plane}}
                              : std::move(templates);
    return *m;
  }

  std::vector<GameObject*> Named(std::string_view name) {
    std::vector<GameObject*> out;
    for (GameObject* go : engine::Object::FindObjectsOfType<GameObject>()) {
      if (go->name == name) out.push_back(go);
    }
    return out;
  }

  engine::testing::TestWorld world{4};
  engine::Template soldier{"Soldier", [](GameObject&) {}};
  engine::Template plane{"Plane", [](GameObject&) {}};
};

TEST_F(LevelManagerTest, TheRosterFollowsTheLevelNumber) {
  struct Case {
    int level;
    std::vector<std::pair<C, int>> counts;
  };
  const std::vector<std::pair<C, int>> top{{C::Infantry, 7}, {C::Infantry, 7}, {C::LightTank, 7}, {C::Infantry, 7},
                                           {C::Plane, 15},   {C::Infantry, 7}, {C::HeavyTank, 7}, {C::Infantry, 3},
                                           {C::Juggernaut, 7}, {C::Infantry, 3}, {C::Boat, 7}};
  // The counts fit rounded shares of the level. Most entries follow 7 per 100 levels, so level 7
  // gives 0.49 and 0, level 8 gives 0.56 and 1. Planes follow 15 per 100, and the infantry after
  // the heavy tank 3 per 100. Nothing grows beyond level 100.
  const std::vector<Case> cases{
      {0, {}},
      {1, {{C::Infantry, 0}, {C::Boat, 0}}},
      {7, {{C::Infantry, 0}, {C::Infantry, 0}, {C::LightTank, 0}, {C::Boat, 0}}},
      {8, {{C::Infantry, 1}, {C::Infantry, 1}, {C::LightTank, 1}, {C::Infantry, 1}, {C::Boat, 1}}},
      {10, {{C::Infantry, 1}, {C::Infantry, 1}, {C::LightTank, 1}, {C::Infantry, 1}, {C::Plane, 2}, {C::Boat, 1}}},
      {25, {{C::Infantry, 2}, {C::Infantry, 2}, {C::LightTank, 2}, {C::Infantry, 2}, {C::Plane, 4}, {C::Infantry, 2},
            {C::HeavyTank, 2}, {C::Infantry, 1}, {C::Boat, 2}}},
      {35, {{C::Infantry, 2}, {C::Infantry, 2}, {C::LightTank, 2}, {C::Infantry, 2}, {C::Plane, 5}, {C::Infantry, 2},
            {C::HeavyTank, 2}, {C::Infantry, 1}, {C::Juggernaut, 2}, {C::Infantry, 1}, {C::Boat, 2}}},
      {100, top},
      {150, top},
  };
  // One runner serves all cases, so each call has to replace the list. Appended entries would pile
  // up from case to case.
  LevelManager& m = Runner(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    m.currentLevel = c.level;
    m.GenerateEnemiesForLevel();
    EXPECT_EQ(Counts(m), c.counts);
  }
  // The boat's crew at level 35: two riflemen and one of every other kind.
  m.currentLevel = 35;
  m.GenerateEnemiesForLevel();
  const auto& crew = m.levelEnemies.back().soldiers;
  // The size is asserted first, because the lines below index into the crew.
  ASSERT_EQ(crew.size(), 6u);
  EXPECT_EQ(crew[0].Type, SoldierType::RifleMan);
  EXPECT_EQ(crew[0].Count, 2);
  EXPECT_EQ(crew[5].Type, SoldierType::Grenadier);
  EXPECT_EQ(m.levelEnemies[1].soldiers[0].Type, SoldierType::PistolMan);
}

TEST_F(LevelManagerTest, LevelTimeAndCopiesPerBatch) {
  LevelManager& m = Runner(1);
  // The times fit 30 seconds plus 2.7 per level: 32.7 at level 1 and 30 + 135 = 165 at level 50.
  // Level 150 gets the same 300 as level 100.
  for (auto [level, seconds] : {std::pair{1, 32.7f}, {50, 165.f}, {100, 300.f}, {150, 300.f}}) {
    m.currentLevel = level;
    EXPECT_NEAR(m.CalculateWaveTime(), seconds, 1e-3f) << level;
  }
  // A batch gets a third of the count, rounded: 4 gives 1.33 and 1, 5 gives 1.67 and 2. A count of
  // 1 would round to 0 but still gives one copy, while 0 gives none.
  for (auto [count, copies] : {std::pair{0, 0}, {1, 1}, {2, 1}, {4, 1}, {5, 2}, {9, 3}, {12, 4}}) {
    EXPECT_EQ(m.CopiesPerBatch(count), copies) << count;
  }
}

TEST_F(LevelManagerTest, AnEmptyLevelWaitsOutItsTimeThenTheNextBegins) {
  LevelManager& m = Runner(1);
  m.gameObject().SetActive(true);
  EXPECT_TRUE(m.spawnedEnemies.empty());
  EXPECT_NEAR(m.waveTimer, 32.7f, 1e-3f);
  // Level 1 has entries with a count of 0, so the batches pass without an enemy. At 32 seconds the
  // 32.7 are not over, at 33 they are.
  world.Advance(32.f);
  EXPECT_EQ(m.currentLevel, 1);
  EXPECT_EQ(m.currentWaveBatch, 3) << "every batch came, empty";
  world.Advance(1.f);
  EXPECT_EQ(m.currentLevel, 2);
  EXPECT_TRUE(Named("Soldier(Clone)").empty());
}

TEST_F(LevelManagerTest, TwoEntriesOverThreeBatchesAndAMissingTemplateIsSkipped) {
  LevelManager& m = Runner(0, {{C::Plane, &plane}, {C::Infantry, nullptr}});
  m.spawnCentre = {0.f, 0.f, 40.f};
  m.gameObject().SetActive(true);  // level 0: an empty roster, nothing spawned
  m.levelEnemies = {{C::Infantry, 5, {}}, {C::Plane, 5, {}}};
  // The number is that of the next batch to spawn, so 0 starts the hand-made list from its
  // beginning.
  m.currentWaveBatch = 0;
  m.SpawnNextBatch();
  EXPECT_TRUE(world.Logged("no template for enemy category Infantry"));
  EXPECT_TRUE(m.spawnedEnemies.empty());

  // Two entries over three batches make one entry a batch: the infantry in batch 0, the planes in
  // batch 1 and nothing in batch 2. A count of 5 gives the two planes seen here.
  world.Frame();  // nothing left: batch 1, the aeroplanes
  ASSERT_EQ(m.spawnedEnemies.size(), 2u);
  for (const auto& enemy : m.spawnedEnemies) {
    const glm::vec3 at = enemy->transform().position();
    EXPECT_EQ(enemy->name, "Plane(Clone)");
    EXPECT_LE(std::abs(at.x), 10.f);
    EXPECT_LE(std::abs(at.z - 40.f), 10.f);
    EXPECT_FLOAT_EQ(at.y, 0.f);
  }
  world.Advance(1.f);
  EXPECT_EQ(m.currentWaveBatch, 2) << "the batch stays while its enemies live";

  // Destroy takes effect with the frame and not at once. Two frames are run, so that the runner
  // then finds its list empty and moves on to the last batch.
  for (const auto& enemy : m.spawnedEnemies) engine::Object::Destroy(*enemy);
  world.Frame();
  world.Frame();
  EXPECT_EQ(m.currentWaveBatch, 3);
  EXPECT_TRUE(m.spawnedEnemies.empty()) << "batch 2 is empty";
  EXPECT_EQ(m.currentLevel, 0) << "the level time is not up";

  // Four entries make batches of two: the missing one is skipped, its neighbour still comes.
  m.levelEnemies = {{C::Infantry, 5, {}}, {C::Plane, 5, {}}, {C::Plane, 5, {}}, {C::Plane, 5, {}}};
  // Rewinding the number makes the new list start at its first two entries. Infantry has no
  // template, so the two enemies counted below are the copies of the plane next to it.
  m.currentWaveBatch = 0;
  m.SpawnNextBatch();
  EXPECT_EQ(m.spawnedEnemies.size(), 2u);
}

}  // namespace
}  // namespace game
