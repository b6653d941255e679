/*
 * Drives the battle manager through damage, falls, revival and the end of a level, and reads back
 * its counters, images and panels. The first fixture tests one row of four positions directly,
 * moving time by hand to sample the red flash. The second registers three scenes and builds the
 * battle inside one of them, so that a reload or a move to the next level really runs. There the
 * options are set first, then StartBattle loads the scene, and FellAll brings about the end.
 */
#include <gtest/gtest.h>

#include <climits>

#include <optional>

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/testing/TestWorld.h"
#include "game/battle/WaveManager.h"
#include "game/enemies/Enemy.h"
#include "tests/game/battle/GMFixture.h"

namespace {

using game::testing::StrongholdLine;

// The world is a fixture member while the positions are locals of the test body, so the positions
// are destroyed first and the world they live in is still there.
class GMTest : public ::testing::Test {
 protected:
  engine::testing::TestWorld world;
};

TEST_F(GMTest, BattleStartSavesTheStartingHealthAndClearsTheOverlay) {
  StrongholdLine line(120, 2);
  EXPECT_EQ(line.gm->ALLStronHold, 4);
  EXPECT_EQ(line.gm->AllEnemyInScene, 10);
  EXPECT_EQ(line.gm->initialTotalHealth, (std::vector<int>{120, 120, 120, 120}));
  EXPECT_EQ(line.At(3).MaxHealth, 120);
  EXPECT_EQ(line.blood->color.a, 0.f);
  EXPECT_FALSE(line.At(0).button_change->interactable);
}

TEST_F(GMTest, DamageLowersHealthFillsTheImageAndFlashesTheBlood) {
  // The defaults give four positions with 100 health. A hit of 30 leaves 70, and the image fills
  // with the share lost, 30 / 100 = 0.3, not with the share left.
  StrongholdLine line;
  line.gm->TackDamageStrongHold(30, 1);
  EXPECT_EQ(line.At(1).Health, 70);
  EXPECT_FLOAT_EQ(line.At(1).healthImage->fillAmount(), 0.3f);
  EXPECT_TRUE(line.At(1).Alive);
  EXPECT_EQ(line.gm->ALLStronHold, 4);

  world.Advance(0.1f);
  EXPECT_NEAR(line.blood->color.a, 0.4f, 0.05f);  // halfway up over 0.2 s
  // At 0.22 s the rise is over and the fade has begun, so the opacity sits just under its peak of
  // about 0.8. The fade has ended by 1.02 s.
  world.Advance(0.12f);
  EXPECT_NEAR(line.blood->color.a, 0.78f, 0.05f);
  EXPECT_FLOAT_EQ(line.blood->color.r, 0.6f);  // only the opacity changes
  world.Advance(0.8f);
  EXPECT_EQ(line.blood->color.a, 0.f);
}

TEST_F(GMTest, ANewHitRestartsTheFlash) {
  StrongholdLine line;
  line.gm->TackDamageStrongHold(1, 0);
  // After 0.6 s the first flash is well into its fade. A second flash added on top would start
  // from that opacity; a restarted one is at about 0.2 after 0.05 s, which is what the comparison
  // tells apart.
  world.Advance(0.6f);
  const float fading = line.blood->color.a;
  line.gm->TackDamageStrongHold(1, 0);
  world.Advance(0.05f);
  EXPECT_LT(line.blood->color.a, fading);  // rising again from 0
  world.Advance(1.1f);
  EXPECT_EQ(line.blood->color.a, 0.f);
}

TEST_F(GMTest, DamageBeyondTheHealthFellsThePositionOnce) {
  StrongholdLine line;
  line.At(2).button_change->interactable = true;
  // 150 against 100 health must stop at 0, not go to -50, and the image must stop at full.
  line.gm->TackDamageStrongHold(150, 2);
  EXPECT_EQ(line.At(2).Health, 0);
  EXPECT_FLOAT_EQ(line.At(2).healthImage->fillAmount(), 1.f);
  EXPECT_FALSE(line.At(2).Alive);
  EXPECT_FALSE(line.At(2).button_change->interactable);
  EXPECT_EQ(line.gm->ALLStronHold, 3);
  // The fallen state of the position is read one frame later, while the health, the button and the
  // count change within the damage call itself.
  world.Frame();
  EXPECT_TRUE(line.Fallen(2));
  EXPECT_FALSE(line.Fallen(1));

  // More damage and a direct call of the death handler both hit a position that is already down.
  // Counting either again would bring the number of living positions to 2 or 1 and end the battle
  // too early.
  line.gm->TackDamageStrongHold(10, 2);
  line.gm->HandleStrongholdDeath(2);
  EXPECT_EQ(line.gm->ALLStronHold, 3);
  EXPECT_EQ(line.At(2).Health, 0);
  // Until position moves exist the player stays where they are.
  EXPECT_EQ(line.gm->GetIndexStrongleHold, 0);
}

TEST_F(GMTest, WithoutOverlayDamageStillCounts) {
  StrongholdLine line(100, 1, false);
  line.gm->TackDamageStrongHold(40, 0);
  EXPECT_EQ(line.At(0).Health, 60);
  EXPECT_TRUE(world.Logged("blood overlay image is not set"));
}

TEST_F(GMTest, BadIndexChangesNothing) {
  StrongholdLine line;
  // With four positions the valid indexes are 0 to 3, so 4 and -1 are the nearest wrong values on
  // either side.
  line.gm->TackDamageStrongHold(40, 4);
  line.gm->TackDamageStrongHold(40, -1);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(line.At(i).Health, 100);
  EXPECT_TRUE(world.Logged("TackDamageStrongHold: index 4 out of range"));
}

TEST_F(GMTest, NegativeDamageChangesNothing) {
  StrongholdLine line;
  // Subtracting a negative number would heal, and 100 - INT_MIN does not fit in an int, so the
  // sign has to be tested before any arithmetic.
  for (int damage : {-40, INT_MIN}) line.gm->TackDamageStrongHold(damage, 0);
  EXPECT_EQ(line.At(0).Health, 100);
  EXPECT_TRUE(world.Logged("ignored damage -40"));
}

TEST_F(GMTest, MedicalKitRevivesEveryPositionWithItsStartingHealth) {
  StrongholdLine line(80);
  // One position is down and another is at 60 of 80, so the restore has to deal with both a
  // revival and a partial loss.
  line.gm->TackDamageStrongHold(500, 3);
  line.gm->TackDamageStrongHold(20, 1);
  line.gm->RestoreInitialHealth();
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(line.At(i).Alive) << i;
    EXPECT_EQ(line.At(i).Health, 80) << i;
    EXPECT_FLOAT_EQ(line.At(i).healthImage->fillAmount(), 0.f) << i;
  }
  EXPECT_EQ(line.gm->ALLStronHold, 4);
  line.gm->TackDamageStrongHold(30, 3);  // the revived position takes damage again
  EXPECT_EQ(line.At(3).Health, 50);
}

TEST_F(GMTest, RecountOfTheInfantryEndsTheLevelWhenNoneIsLeft) {
  StrongholdLine line;
  std::vector<game::Enemy*> soldiers;
  for (int i = 0; i < 2; ++i) soldiers.push_back(engine::GameObject::Create("Soldier").AddComponent<game::Enemy>());
  // The recount replaces the number planned at the start with the enemies found in the scene, here
  // 2. Reaching 0 is what sets the victory.
  line.gm->CheakAllEnemyInScene();
  EXPECT_EQ(line.gm->AllEnemyInScene, 2);
  EXPECT_FALSE(line.gm->isVictory);
  for (game::Enemy* soldier : soldiers) soldier->isDead = true;  // the dying are not counted
  line.gm->CheakAllEnemyInScene();
  EXPECT_EQ(line.gm->AllEnemyInScene, 0);
  EXPECT_TRUE(line.gm->isVictory);
}

TEST_F(GMTest, MedicalKitWithoutSavedHealthDoesNothing) {
  StrongholdLine line;
  line.gm->TackDamageStrongHold(500, 3);
  // Three saved values for four positions leave the fallen one with nothing to return to. It stays
  // down and the count stays at 3.
  line.gm->initialTotalHealth.pop_back();
  line.gm->RestoreInitialHealth();
  EXPECT_FALSE(line.At(3).Alive);
  EXPECT_EQ(line.gm->ALLStronHold, 3);
}

}  // namespace

namespace {

using engine::GameObject;

// The end of a battle in its own scene, so that reloads and the next level can be seen.
class GMEndTest : public ::testing::Test {
 protected:
  // Scenes are registered in the order Menu, Battle, NextBattle, which makes NextBattle the one
  // after the battle. The battle's builder captures the fixture and runs again on a reload,
  // replacing the pointers below.
  GMEndTest() {
    engine::SceneManager::AddScene("Menu", [] {});
    engine::SceneManager::AddScene("Battle", [this] { BuildBattle(); });
    engine::SceneManager::AddScene("NextBattle", [] { GameObject::Create("NextBattleMarker"); });
  }

  // An enemy body with no behaviour of its own, so a spawned soldier neither attacks nor changes
  // the result.
  class Dummy : public engine::Behaviour {};

  void BuildBattle() {
    ++builds;
    panelDead = &GameObject::Create("PanelDead", nullptr, false);
    panelVictory = &GameObject::Create("PanelVictory", nullptr, false);
    defeatPanel = &GameObject::Create("DefeatPanel", nullptr, false);
    // Emplacing destroys the positions of an earlier build before making new ones, so a reload
    // never leaves the test looking at the old battle.
    line.emplace(100, countBoatSpawn);
    line->gm->PanelDead = panelDead;
    line->gm->PanelVictory = panelVictory;
    if (withDirector) {
      GameObject& point = GameObject::Create("Point");
      point.transform().SetPosition({0.f, 0.f, 50.f});
      // The director is created inactive and switched on only after its panel and its enemy row
      // are filled in, because its start-up code needs them.
      GameObject& director = GameObject::Create("WaveManager", nullptr, false);
      waves = director.AddComponent<game::WaveManager>();
      waves->defeatPanel = defeatPanel;
      game::EnemySpawnInfo row;
      row.enemyName = "Enemy Soldier";
      row.enemyTemplate = &dummy;
      row.spawnPoints.emplace_back(&point.transform());
      waves->enemyTypes = {row};
      director.SetActive(true);
    }
  }

  // countBoatSpawn and withDirector are read while the scene is built, so a test has to change
  // them before this call.
  void StartBattle() {
    engine::SceneManager::LoadScene("Battle");
    world.Frame();
  }

  void FellAll() {
    for (int i = 0; i < 4; ++i) line->gm->TackDamageStrongHold(1000, i);
  }

  engine::testing::TestWorld world;
  engine::Template dummy{"Enemy Soldier", [](GameObject& root) { root.AddComponent<Dummy>(); }};
  int countBoatSpawn = 1;
  bool withDirector = true;
  int builds = 0;
  std::optional<game::testing::StrongholdLine> line;
  game::WaveManager* waves = nullptr;
  GameObject* panelDead = nullptr;
  GameObject* panelVictory = nullptr;
  GameObject* defeatPanel = nullptr;
};

TEST_F(GMEndTest, BattleRaisesTheHighestLevelReached) {
  // A stored 0 is raised to 1, while a stored 5 stays: starting an earlier level must not take
  // away progress.
  world.Prefs().SetInt("Level", 0);
  StartBattle();
  EXPECT_EQ(world.Prefs().GetInt("Level"), 1);
  world.Prefs().SetInt("Level", 5);
  StartBattle();
  EXPECT_EQ(world.Prefs().GetInt("Level"), 5);
}

TEST_F(GMEndTest, LastFallInAWaveBattleIsTheWavesDefeat) {
  StartBattle();
  world.Advance(2.5f);  // the banner, then the first soldier
  ASSERT_TRUE(waves->isWaveActive);
  // Three falls leave one position alive and the wave running. Only the fourth ends it, and the
  // result with its defeat panel follows within 0.6 s. The manager's own dead panel stays hidden,
  // so the player sees one defeat, not two.
  for (int i = 0; i < 3; ++i) line->gm->TackDamageStrongHold(1000, i);
  EXPECT_TRUE(waves->isWaveActive);
  line->gm->TackDamageStrongHold(1000, 3);
  EXPECT_FALSE(waves->isWaveActive);
  world.Advance(0.6f);
  ASSERT_TRUE(waves->currentWaveResult);
  EXPECT_FALSE(waves->currentWaveResult->isVictory);
  EXPECT_TRUE(defeatPanel->activeSelf());
  EXPECT_FALSE(line->gm->isVictory);
  EXPECT_FALSE(panelDead->activeSelf());
}

TEST_F(GMEndTest, WithoutBoatsTheLastFallCountsAsALevelVictory) {
  countBoatSpawn = 0;
  StartBattle();
  world.Advance(2.5f);
  FellAll();
  EXPECT_TRUE(line->gm->isVictory);
  EXPECT_TRUE(waves->isWaveActive);  // the wave director is not told
  // The victory panel appears about 3 s after the last fall: still hidden at 2.9 s, shown at 3.1
  // s. The next scene has been loaded by 10.1 s.
  world.Advance(2.9f);
  EXPECT_FALSE(panelVictory->activeSelf());
  world.Advance(0.2f);
  EXPECT_TRUE(panelVictory->activeSelf());
  EXPECT_EQ(GameObject::Find("NextBattleMarker"), nullptr);
  world.Advance(7.f);
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "NextBattle");
  EXPECT_NE(GameObject::Find("NextBattleMarker"), nullptr);
}

TEST_F(GMEndTest, WithoutWaveDirectorTheDeadPanelShowsAndTheBattleReloads) {
  withDirector = false;
  StartBattle();
  FellAll();
  EXPECT_TRUE(panelDead->activeSelf());
  EXPECT_EQ(builds, 1);
  // The reload comes 5 s after the fall, so the scene is still the first build at 4.9 s and the
  // second at 5.1 s.
  world.Advance(4.9f);
  EXPECT_EQ(builds, 1);
  world.Advance(0.2f);
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "Battle");
}

TEST_F(GMEndTest, PausedTheEndWaits) {
  withDirector = false;
  StartBattle();
  FellAll();
  engine::Time::SetTimeScale(0.f);
  // Ten seconds pass at time scale 0, twice the wait, and nothing reloads: the delay counts scaled
  // time. It then needs its full 5 s once time runs again.
  world.Advance(10.f);
  EXPECT_EQ(builds, 1);
  engine::Time::SetTimeScale(1.f);
  world.Advance(5.1f);
  EXPECT_EQ(builds, 2);
}

}  // namespace
