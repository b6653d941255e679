/*
 * Runs the real battle scene frame by frame and checks the weapons, HUD texts, medical kits and
 * wave payment that come out of it. A test starts with Open(), which loads the scene and fills gm;
 * whatever the scene should find at its start, such as a stored wave, goes into the prefs before
 * that call. From there a test either presses keys through the engine's input or creates a
 * content::AutoPlayer and lets the bot play. Results are read straight from the scene's objects,
 * so the number of frames stepped before a check is part of what is tested.
 */
#include <gtest/gtest.h>

#include <map>

#include "content/BattleScene.h"
#include "content/GameStart.h"
#include "content/PlayerControls.h"
#include "content/autoplay/AutoPlayer.h"
#include "content/models/GunMotion.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/testing/TestWorld.h"
#include "engine/text/Shape.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/arsenal/Weapon.h"
#include "game/battle/GM.h"
#include "game/battle/WaveManager.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/enemies/AllyGunner.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/PlaneEnemy.h"
#include "game/enemies/TankEnemy.h"
#include "game/profile/PlayerDataManager.h"

namespace {

using engine::KeyCode;

class PlayerArsenalTest : public ::testing::Test {
 protected:
  // Returns void because the ASSERT macros need that. The frame between starting the game and
  // looking for the GM gives the scene its first step.
  void Open() {
    ASSERT_TRUE(content::StartGame(content::kBattleSceneName));
    world.Frame();
    gm = engine::Object::FindObjectOfType<game::GM>();
    ASSERT_NE(gm, nullptr);
  }

  // A press and a release each get a frame of their own, so the game sees both edges and the next
  // tap of the same key counts as a new press. One tap therefore costs two frames of game time.
  void Tap(KeyCode key) {
    engine::Input::system().SetKey(key, true);
    world.Frame();
    engine::Input::system().SetKey(key, false);
    world.Frame();
  }

  // The argument is the random seed, fixed so that the bot's battles play out alike on each run.
  engine::testing::TestWorld world{3};
  // Null until Open() has found it; the scene owns the object.
  game::GM* gm = nullptr;
};

TEST_F(PlayerArsenalTest, TheBattleStartsWithTheStarterRifleAndEveryPositionArmed) {
  Open();
  ASSERT_FALSE(gm->Gun.empty());
  EXPECT_EQ(gm->Gun[0].name, "vz. 24  (Rifle)");
  int owned = 0;
  for (const game::Guns& gun : gm->Gun) owned += gun.Purchased ? 1 : 0;
  EXPECT_EQ(owned, 2) << "the rifle and the revolver of a fresh profile";
  ASSERT_TRUE(gm->currentActiveWeapon);
  EXPECT_EQ(gm->currentActiveWeapon->assignedWeaponName, "vz. 24  (Rifle)");
  EXPECT_EQ(gm->currentActiveWeapon->power, 34.f);
  EXPECT_EQ(gm->ammoCapacity->text, "5");
  EXPECT_EQ(gm->AllAmmo->text, "15");
  EXPECT_EQ(gm->GetActiveWeapon(), gm->currentActiveWeapon.get());
  // Entries line up with the stronghold indexes. The loop below starts at 1, so the first entry
  // only keeps the two in step.
  const game::FeaturesWeapon kinds[] = {game::FeaturesWeapon::Asullt, game::FeaturesWeapon::MachinGun,
                                        game::FeaturesWeapon::cannon, game::FeaturesWeapon::Sniper};
  for (int i = 1; i < 4; ++i) {
    // These positions' guns are expected to be inactive, so the search has to include inactive
    // objects.
    auto* weapon = gm->stronghold[static_cast<size_t>(i)].ClassGuns->GetComponentInChildren<game::Weapon>(true);
    ASSERT_NE(weapon, nullptr) << i;
    EXPECT_EQ(weapon->Features, kinds[i]);
    EXPECT_FALSE(gm->stronghold[static_cast<size_t>(i)].ClassGuns->activeSelf());
  }
  auto* label = gm->stronghold[1].button_change->transform().Find("Label")->gameObject().GetComponent<engine::ui::Text>();
  // The label stores text that has already been shaped for display, so the expected word passes
  // through the same call before the comparison.
  EXPECT_EQ(label->text, engine::text::Shape("مسلسل"));
}

TEST_F(PlayerArsenalTest, KeysMoveChangeGunPauseAndTheShotLeavesATracer) {
  Open();
  // Tap() is not used here: its second frame would pass before the checks. With a single frame the
  // shot has just been fired, the magazine has gone from 5 to 4 and the tracer is still in flight.
  engine::Input::system().SetKey(KeyCode::Mouse0, true);
  world.Frame();
  engine::Input::system().SetKey(KeyCode::Mouse0, false);
  EXPECT_EQ(gm->currentActiveWeapon->currentAmmo, 4);
  EXPECT_EQ(engine::Object::FindObjectsOfType<content::models::TracerRound>().size(), 1u);
  EXPECT_NE(engine::GameObject::Find("MuzzleFlash(Clone)"), nullptr);
  world.Advance(0.5f);
  EXPECT_TRUE(engine::Object::FindObjectsOfType<content::models::TracerRound>().empty())
      << "the streak goes once it arrives";

  Tap(KeyCode::Q);
  // Changing guns takes time, so the name is read only after 1.2 s. A fresh profile owns two guns,
  // hence a second change leads back to the rifle.
  world.Advance(1.2f);
  EXPECT_EQ(gm->currentActiveWeapon->assignedWeaponName, "Gasser Revolver (Pistol)");
  engine::Input::system().AddScroll(-1.f);  // the wheel does the same
  world.Advance(1.2f);
  EXPECT_EQ(gm->currentActiveWeapon->assignedWeaponName, "vz. 24  (Rifle)");

  // Number keys count from one and positions from zero: Alpha2 selects index 1.
  Tap(KeyCode::Alpha2);
  world.Advance(0.3f);
  EXPECT_EQ(gm->GetIndexStrongleHold, 1);
  EXPECT_TRUE(gm->stronghold[1].ClassGuns->activeSelf());
  EXPECT_EQ(gm->ammoCapacity->text, "∞");

  Tap(KeyCode::Escape);
  EXPECT_EQ(engine::Time::timeScale(), 0.f);
  EXPECT_TRUE(gm->PanelPouse->activeSelf());
  // Time stands still during the pause, but input is still read on each frame; otherwise the
  // second Escape could not resume the game.
  Tap(KeyCode::Escape);
  EXPECT_EQ(engine::Time::timeScale(), 1.f);
  EXPECT_FALSE(gm->PanelPouse->activeSelf());
}

TEST_F(PlayerArsenalTest, MedicalKitFromTheStockRevivesAFallenPosition) {
  Open();
  game::PlayerDataManager::instance->AddMedkit(1);
  // Far more damage than the position can take, so it falls at once. The kit needs a fallen
  // position to revive.
  gm->TackDamageStrongHold(10000, 3);
  ASSERT_FALSE(gm->stronghold[3].Alive);
  Tap(KeyCode::Alpha5);
  world.Advance(1.1f);  // the backpack brings the hand up a second later
  ASSERT_TRUE(gm->currentActiveWeapon);
  EXPECT_EQ(gm->currentActiveWeapon->Features, game::FeaturesWeapon::Medkit);
  EXPECT_EQ(gm->ammoCapacity->text, "1");
  // Using the kit takes effect within the tap: the position stands again and the stock drops from
  // 1 to 0.
  Tap(KeyCode::Mouse0);
  EXPECT_TRUE(gm->stronghold[3].Alive);
  EXPECT_EQ(game::PlayerDataManager::instance->GetMedkitCount(), 0);
  world.Advance(0.7f);
  EXPECT_EQ(gm->currentActiveWeapon->assignedWeaponName, "vz. 24  (Rifle)") << "back to the gun";
  Tap(KeyCode::Alpha5);
  EXPECT_NE(gm->currentActiveWeapon->Features, game::FeaturesWeapon::Medkit) << "none left";
}

// Frames until the wave director of the current scene has paid its wave, at most the limit.
game::WaveManager* PlayUntilPaid(engine::testing::TestWorld& world, float seconds) {
  // Steps at 30 frames a second, so a limit of 300 s is about 9000 frames. The manager is looked
  // up again after each frame, since a pointer kept from an earlier one would not survive a change
  // of scene. A null result means the time ran out.
  for (float t = 0.f; t < seconds; t += 1.f / 30.f) {
    world.Frame(1.f / 30.f);
    auto* waves = engine::Object::FindObjectOfType<game::WaveManager>();
    if (waves && waves->rewardsAlreadyProcessed) return waves;
  }
  return nullptr;
}

TEST_F(PlayerArsenalTest, AutoplayWinsTheFirstWaveAndIsPaidForIt) {
  Open();
  content::AutoPlayer::Create();
  game::PlayerDataManager& profile = *game::PlayerDataManager::instance;
  // Both balances are read before the wave is played, because the payment is checked as a
  // difference.
  const int coins = profile.GetCoins();
  const int score = profile.GetScoreWave();
  game::WaveManager* waves = PlayUntilPaid(world, 300.f);
  ASSERT_NE(waves, nullptr) << "the wave never ended";
  ASSERT_TRUE(waves->currentWaveResult);
  const game::WaveResult& result = *waves->currentWaveResult;
  EXPECT_TRUE(result.isVictory);
  EXPECT_EQ(result.waveNumber, 1);
  EXPECT_GT(result.totalCoinsFromKills, 0);
  // The completion reward is added to coins and score alike. Five kills at 5 coins and 10 points
  // with a reward of 5 would raise coins by 25 + 5 = 30 and score by 50 + 5 = 55.
  EXPECT_EQ(profile.GetCoins(), coins + result.totalCoinsFromKills + result.waveCompletionReward);
  EXPECT_EQ(profile.GetScoreWave(), score + result.totalScore + result.waveCompletionReward);
}

TEST_F(PlayerArsenalTest, AutoplayReachesTheFifthWaveFromAFreshProfile) {
  Open();
  content::AutoPlayer::Create();
  int reached = 1;
  for (float t = 0.f; t < 1200.f && reached < 5; t += 1.f / 30.f) {
    world.Frame(1.f / 30.f);
    // Keeps the highest wave seen, so a frame without a manager or a return to an earlier wave
    // cannot lower it.
    if (auto* waves = engine::Object::FindObjectOfType<game::WaveManager>()) reached = std::max(reached, waves->currentWave);
  }
  EXPECT_EQ(reached, 5);
}

TEST_F(PlayerArsenalTest, AutoplayShootsTheMachinesToo) {
  // Has to be written before Open(), so that the scene finds it when it starts.
  world.Prefs().SetInt("LastWave", 8);
  Open();
  // A wave of a light tank and the aeroplane, whatever the draw.
  auto* waves = engine::Object::FindObjectOfType<game::WaveManager>();
  ASSERT_NE(waves, nullptr);
  // Rows are taken by reference, so the changes land in the manager's own table. Zero weight rules
  // a row out, and a start wave of 0 lets the two wanted ones appear at once.
  for (game::EnemySpawnInfo& row : waves->enemyTypes) {
    const bool wanted = row.enemyName == "Light Tank" || row.enemyName == "Airplane";
    row.spawnWeight = wanted ? 1.f : 0.f;
    if (wanted) row.startWave = 0;
  }
  content::AutoPlayer::Create();
  // Both flags stay set once raised, so a machine that is destroyed later still counts. One hit is
  // enough; no kill is required.
  bool tankHit = false, planeHit = false;
  for (float t = 0.f; t < 240.f && !(tankHit && planeHit); t += 1.f / 30.f) {
    world.Frame(1.f / 30.f);
    for (auto* tank : engine::Object::FindObjectsOfType<game::TankEnemy>()) {
      tankHit = tankHit || tank->health < static_cast<float>(tank->maxHealth);
    }
    for (auto* plane : engine::Object::FindObjectsOfType<game::PlaneEnemy>()) {
      planeHit = planeHit || plane->health < static_cast<float>(plane->maxHealth);
    }
  }
  EXPECT_TRUE(tankHit);
  EXPECT_TRUE(planeHit);
}

TEST_F(PlayerArsenalTest, AutoplayUsesAMedicalKitAndLeavesAFallenPosition) {
  Open();
  // No wave: the scene stays while the bot goes about its positions.
  engine::Object::FindObjectOfType<game::WaveManager>()->gameObject().SetActive(false);
  game::PlayerDataManager::instance->AddMedkit(1);
  // The position falls and the kit is in stock before the bot exists, so the bot faces both from
  // its first step.
  gm->TackDamageStrongHold(100000, 3);
  content::AutoPlayer::Create();
  world.Advance(3.f);  // the backpack brings the kit up a second after it is chosen
  EXPECT_TRUE(gm->stronghold[3].Alive) << "the kit revived the sniper's position";
  EXPECT_EQ(game::PlayerDataManager::instance->GetMedkitCount(), 0);

  world.Advance(11.f);
  // The next step fells position 1, which says something about leaving it only if the bot is
  // standing there.
  ASSERT_EQ(gm->GetIndexStrongleHold, 1) << "the bot holds the machine gun";
  gm->TackDamageStrongHold(100000, 1);
  gm->ChangePlacePlayer(2, true);  // as a forced move may do
  world.Advance(11.f);
  // Position 1 has fallen and 2 is ruled out below, so either 0 or 3 is a valid place to end up.
  const int at = gm->GetIndexStrongleHold;
  EXPECT_TRUE(gm->stronghold[static_cast<size_t>(at)].Alive);
  EXPECT_NE(at, 2) << "not left at the field gun, which the bot does not lay";
}

}  // namespace

// A soldier held out on the right flank stands beyond the machine gun's arc: the bot, finding no
// one in sight while the wave goes on, tries another position and shoots him from there.
TEST_F(PlayerArsenalTest, AutoplayLooksFromAnotherPositionForASoldierBeyondItsArc) {
  Open();
  // With the allies silent, any health a soldier loses is the bot's doing.
  for (game::AllyGunner* ally : engine::Object::FindObjectsOfType<game::AllyGunner>()) ally->SetEnabled(false);
  content::AutoPlayer::Create();
  bool leftTheMachineGun = false, shot = false;
  std::map<const game::Enemy*, float> firstHealth;
  for (float t = 0.f; t < 60.f && !shot; t += 1.f / 30.f) {
    for (game::Enemy* soldier : engine::Object::FindObjectsOfType<game::Enemy>()) {
      // emplace keeps the value already stored, so first remains the health at first sight: a
      // soldier first seen at 100 and now at 66 has been shot.
      const float first = firstHealth.emplace(soldier, soldier->health).first->second;
      shot = shot || soldier->health < first;
      // Comes after the health check, so a shot that kills still counts, while a body is no longer
      // moved.
      if (soldier->isDead) continue;
      // Repeated before every frame, or the soldier would walk off the flank and into the machine
      // gun's arc.
      if (auto* agent = soldier->GetComponent<engine::NavMeshAgent>()) agent->Warp({38.f, 0.f, 36.f});
    }
    world.Frame(1.f / 30.f);
    // The bot gets five seconds to reach the machine gun first; without them, time spent elsewhere
    // at the start would pass for leaving it.
    leftTheMachineGun = leftTheMachineGun || (t > 5.f && gm->GetIndexStrongleHold != 1);
  }
  EXPECT_TRUE(leftTheMachineGun);
  EXPECT_TRUE(shot) << "the soldier on the flank was fired on";
}
