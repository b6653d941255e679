#include <gtest/gtest.h>

#include <bit>
#include <map>
#include <set>

#include "content/BattleScene.h"
#include "content/GameStart.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/testing/TestWorld.h"
#include "game/battle/GM.h"
#include "game/battle/WaveManager.h"
#include "game/enemies/AllyGunner.h"
#include "game/enemies/Bullet.h"
#include "game/enemies/Enemy.h"
#include "game/profile/PlayerDataManager.h"

namespace {

using game::Enemy;
using game::EnemyState;

// The first wave of the battle scene: five riflemen against the four strongholds.
class SoldierWaveTest : public ::testing::Test {
 protected:
  SoldierWaveTest() {
    content::StartGame(content::kBattleSceneName);
    world.Frame();
    waves = engine::Object::FindObjectOfType<game::WaveManager>();
    gm = engine::Object::FindObjectOfType<game::GM>();
    // The soldiers' own course, without the allies' fire.
    for (auto* ally : engine::Object::FindObjectsOfType<game::AllyGunner>()) ally->SetEnabled(false);
  }

  std::vector<Enemy*> Soldiers() { return engine::Object::FindObjectsOfType<Enemy>(); }

  int StrongholdHealth() const {
    int total = 0;
    for (const auto& position : gm->stronghold) total += position.Health;
    return total;
  }

  engine::testing::TestWorld world{11};
  game::WaveManager* waves = nullptr;
  game::GM* gm = nullptr;
};

TEST_F(SoldierWaveTest, FiveSoldiersRunCoverToCoverFireAndDieForAVictory) {
  ASSERT_NE(waves, nullptr);
  ASSERT_NE(gm, nullptr);
  const int coins = game::PlayerDataManager::instance->GetCoins();
  const int score = game::PlayerDataManager::instance->GetScoreWave();
  const int health = StrongholdHealth();

  // Each soldier's states and the covers it stood at, over the first 40 s (with the hiding
  // blocks on the beach and bodies that no longer shove each other, the slowest soldier's
  // second cover comes after half a minute).
  std::map<const Enemy*, std::set<EnemyState>> states;
  std::map<const Enemy*, std::set<int>> coversReached;
  for (int frame = 0; frame < 40 * 60; ++frame) {
    world.Frame();
    for (Enemy* soldier : Soldiers()) {
      states[soldier].insert(soldier->state);
      if (soldier->isPositioned) coversReached[soldier].insert(soldier->indexCover);
    }
  }
  ASSERT_EQ(Soldiers().size(), 5u);
  EXPECT_EQ(waves->enemiesAlive, 5);
  for (const auto& [soldier, seen] : states) {
    EXPECT_TRUE(seen.contains(EnemyState::RunToCover));
    EXPECT_TRUE(seen.contains(EnemyState::ShootingPlayer));
    EXPECT_TRUE(seen.contains(EnemyState::IdleCrouch));
    EXPECT_GE(coversReached[soldier].size(), 2u) << "cover to cover";
    EXPECT_TRUE(soldier->isStartedFire);
    EXPECT_GT(soldier->transform().position().z, 5.f);  // still on the beach, below the wall
  }
  EXPECT_LT(StrongholdHealth(), health);  // their fire reached the strongholds
  EXPECT_EQ(gm->ALLStronHold, 4);
  EXPECT_FALSE(world.Logged("No targets"));
  EXPECT_FALSE(world.Logged("StoneWall not found"));

  for (Enemy* soldier : Soldiers()) soldier->TakeDamage(1000.f);
  world.Frame();
  ASSERT_TRUE(waves->currentWaveResult);
  EXPECT_TRUE(waves->currentWaveResult->isVictory);
  EXPECT_EQ(waves->currentWaveResult->killStats[0].killCount, 5);
  EXPECT_FALSE(waves->isWaveActive);
  // Five kills of 5 coins and 10 points, and the first wave's completion reward of 5.
  EXPECT_EQ(game::PlayerDataManager::instance->GetCoins(), coins + 25 + 5);
  EXPECT_EQ(game::PlayerDataManager::instance->GetScoreWave(), score + 50 + 5);
  EXPECT_EQ(world.Prefs().GetInt("LastWave_Completed"), 1);
  world.Advance(6.5f);
  EXPECT_TRUE(Soldiers().empty());  // the dead are cleared away
}

TEST_F(SoldierWaveTest, LeftAloneTheSoldiersBringDownEveryStrongholdForADefeat) {
  ASSERT_NE(gm, nullptr);
  int frames = 0;
  while (gm->ALLStronHold > 0 && frames < 20 * 60 * 60) {
    world.Frame(0.05f);
    ++frames;
  }
  ASSERT_EQ(gm->ALLStronHold, 0) << "after " << frames * 0.05f << " s";
  for (const auto& position : gm->stronghold) {
    EXPECT_FALSE(position.Alive);
    EXPECT_EQ(position.Health, 0);
  }
  EXPECT_FALSE(waves->isWaveActive);
  world.Advance(1.6f);
  ASSERT_TRUE(waves->currentWaveResult);
  EXPECT_FALSE(waves->currentWaveResult->isVictory);
  EXPECT_TRUE(waves->defeatPanel->activeSelf());
  EXPECT_FALSE(waves->victoryPanel->activeSelf());
  EXPECT_TRUE(waves->ParentPanel->activeSelf());
  EXPECT_FALSE(waves->Hud->activeSelf());
  EXPECT_EQ(world.Prefs().GetInt("LastWave_Completed"), 0);
}

}  // namespace

namespace {

// Per frame: every soldier's position and heading bits and state, and the strongholds' health.
// Unshown, nothing draws the battle (a headless run).
std::vector<uint64_t> WaveTrace(uint32_t seed, int frames, bool shown = true) {
  engine::testing::TestWorld world{seed};
  engine::Screen::SetShown(shown);
  content::StartGame(content::kBattleSceneName);
  std::vector<uint64_t> trace;
  for (int frame = 0; frame < frames; ++frame) {
    world.Frame();
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    for (Enemy* soldier : engine::Object::FindObjectsOfType<Enemy>()) {
      const glm::vec3 p = soldier->transform().position();
      const glm::quat q = soldier->transform().rotation();
      for (float c : {p.x, p.y, p.z, q.w, q.x, q.y, q.z}) mix(std::bit_cast<uint32_t>(c));
      mix(static_cast<uint64_t>(soldier->state));
    }
    for (const auto& position : engine::Object::FindObjectOfType<game::GM>()->stronghold) mix(position.Health);
    trace.push_back(h);
  }
  return trace;
}

TEST(SoldierWaveReplayTest, TheSameSeedGivesTheSameWaveFrameForFrame) {
  const auto first = WaveTrace(11, 40 * 60);
  const auto second = WaveTrace(11, 40 * 60);
  ASSERT_EQ(first.size(), second.size());
  for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "frame " << i;
  EXPECT_NE(first, WaveTrace(12, 40 * 60)) << "the trace does not see the seed";
}

// Poses and health bars are skipped when unseen; what the soldiers do must not change.
TEST(SoldierWaveReplayTest, AnUnseenWavePlaysFrameForFrameAsASeenOne) {
  const auto seen = WaveTrace(11, 40 * 60, true);
  const auto unseen = WaveTrace(11, 40 * 60, false);
  ASSERT_EQ(seen.size(), unseen.size());
  for (size_t i = 0; i < seen.size(); ++i) ASSERT_EQ(seen[i], unseen[i]) << "frame " << i;
}

}  // namespace
