/*
 * Runs the battle with the allies doing the fighting and checks their levels, their kills, the
 * coins paid and who fires from which position. The fixture writes the player's preferences,
 * starts the battle and counts shots by position through a listener on each ally's weapon. The
 * tests then advance time and compare those counts with the state of the wave and of the
 * strongholds.
 */
#include <gtest/gtest.h>

#include <map>

#include "content/BattleScene.h"
#include "content/GameStart.h"
#include "engine/core/GameObject.h"
#include "engine/testing/TestWorld.h"
#include "game/arsenal/Weapon.h"
#include "game/battle/GM.h"
#include "game/battle/WaveManager.h"
#include "game/enemies/AllyGunner.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/Friend.h"
#include "game/profile/PlayerDataManager.h"

namespace {

using game::AllyGunner;

// The battle scene with the player idle at the rifle position: only the allies fight.
class AlliesSceneTest : public ::testing::Test {
 protected:
  AlliesSceneTest() {
    // A registered player keeps the levels bought.
    world.Prefs().SetInt("PlayerID", 333333);
    world.Prefs().SetString("PlayerName", "Arash");
    world.Prefs().SetInt("MachineGunner_Level", 4);
    // Comes after the preferences are written, so that the battle starts with the machine gunner's
    // level 4 in place.
    content::StartGame(content::kBattleSceneName);
    world.Frame();
    waves = engine::Object::FindObjectOfType<game::WaveManager>();
    gm = engine::Object::FindObjectOfType<game::GM>();
    for (AllyGunner* ally : engine::Object::FindObjectsOfType<AllyGunner>()) {
      ally->weapon->onShot.AddListener([this, ally](glm::vec3, glm::vec3) { ++shots[ally->positionIndex]; });
    }
  }

  engine::testing::TestWorld world{5};
  game::WaveManager* waves = nullptr;
  game::GM* gm = nullptr;
  std::map<int, int> shots;  // by position
};

TEST_F(AlliesSceneTest, ThreeAlliesManThePositionsOnTheirLevels) {
  ASSERT_NE(gm, nullptr);
  const auto allies = engine::Object::FindObjectsOfType<AllyGunner>();
  ASSERT_EQ(allies.size(), 3u);
  for (AllyGunner* ally : allies) {
    // The ally and the character its stronghold refers to must be one and the same object, not two
    // of a kind.
    EXPECT_EQ(&ally->gameObject(), gm->stronghold[static_cast<size_t>(ally->positionIndex)].Character.get());
  }
  const auto* gunner = gm->stronghold[1].Character->GetComponent<game::Friend>();
  ASSERT_NE(gunner, nullptr);
  EXPECT_EQ(gunner->Level(), 4);
  EXPECT_FLOAT_EQ(gunner->weaponComponent->power, gunner->Damage());
  // No level was stored for this one, so it stands at 1.
  EXPECT_EQ(gm->stronghold[3].Character->GetComponent<game::Friend>()->Level(), 1);
}

TEST_F(AlliesSceneTest, WithThePlayerIdleTheAlliesWinTheFirstWaveAndTheKillsArePaid) {
  ASSERT_NE(waves, nullptr);
  // Taken before the fight, so the pay is checked as a difference of 30 coins.
  const int coins = game::PlayerDataManager::instance->GetCoins();
  world.Advance(1.f);
  ASSERT_TRUE(waves->isWaveActive);
  // At most 5400 frames, which is 90 s at 60 frames a second; the loop stops early once the wave
  // is over.
  for (int frame = 0; frame < 90 * 60 && waves->isWaveActive; ++frame) world.Frame();
  ASSERT_FALSE(waves->isWaveActive) << "the wave did not end in 90 s";
  ASSERT_TRUE(waves->currentWaveResult);
  EXPECT_TRUE(waves->currentWaveResult->isVictory);
  EXPECT_EQ(waves->currentWaveResult->killStats[0].killCount, 5);
  EXPECT_EQ(game::PlayerDataManager::instance->GetCoins(), coins + 25 + 5);
  EXPECT_GT(shots[1], 0) << "the machine gunner";
  EXPECT_GT(shots[3], 0) << "the sniper";
  EXPECT_EQ(gm->ALLStronHold, 4);
}

TEST_F(AlliesSceneTest, TheMachineGunnerStandsDownWhileThePlayerHoldsItsPosition) {
  world.Advance(8.f);  // the soldiers are coming up the beach
  ASSERT_FALSE(engine::Object::FindObjectsOfType<game::Enemy>().empty());
  gm->ChangePlacePlayer(1, true);
  world.Frame();
  EXPECT_FALSE(gm->stronghold[1].Character->activeSelf());
  // Drops the shots fired before the player took the position. A position missing from the map
  // then reads as 0.
  shots.clear();
  world.Advance(5.f);
  EXPECT_EQ(shots[1], 0);
  EXPECT_GT(shots[2] + shots[3], 0) << "the others fight on";

  gm->ChangePlacePlayer(0, true);
  world.Advance(5.f);
  // With no enemy left after these 5 s the gunner may have had nothing to shoot at, so its shots
  // are required only while a target remains.
  if (!engine::Object::FindObjectsOfType<game::Enemy>().empty()) {
    EXPECT_GT(shots[1], 0);
  }
}

}  // namespace
