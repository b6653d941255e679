/*
 * Tests which weapon the player holds as guns are changed, positions are left or lost and the game
 * is paused, together with the texts, images and camera effects that follow. The fixture builds a
 * complete battle and starts it by activating the manager last, so a test begins with the player
 * at position 0 holding the first chosen gun. A move or a gun change sets some state at once and
 * applies the rest after a short delay, so tests read values both before and after advancing the
 * time. Forced moves skip that delay and the cooldown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Time.h"
#include "engine/render/VirtualCamera.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/arsenal/CombatStatsSO.h"
#include "game/arsenal/Weapon.h"
#include "game/audio/SoundManager.h"
#include "game/battle/GM.h"

namespace {

using game::FeaturesWeapon;
using game::GM;
using game::Weapon;

// A battle manager with four positions, each with its weapon rig, and four own guns at the
// first; the catalogue knows every gun and the machine gun.
class GMWeaponsTest : public ::testing::Test {
 protected:
  // The test framework constructs the fixture without arguments, so all four guns start as chosen.
  // Tests that need fewer narrow the choice afterwards with InitializePlayerWeapons.
  explicit GMWeaponsTest(std::vector<bool> chosen = {true, true, true, true}) {
    for (int i = 0; i < 4; ++i) {
      game::GunData gun;
      gun.displayName = "Gun" + std::to_string(i);
      // Power and magazine size differ from gun to gun (10 and 6, 11 and 7, and so on), so a value
      // read back shows whose statistics were loaded.
      gun.preloadStats = {10.f + static_cast<float>(i), 80.f, 5.f, 6 + i};
      stats.GunDatas.push_back(gun);
    }
    game::GunData mg;
    mg.displayName = "MachineGunner";
    mg.preloadStats = {30.f, 70.f, 10.f, 40};
    stats.GunDatas.push_back(mg);

    // The manager stays inactive until everything it refers to exists. Activated earlier, it would
    // start the battle with empty lists and unset texts.
    engine::GameObject& root = engine::GameObject::Create("GM", nullptr, false);
    gm = root.AddComponent<GM>();
    gm->CountBoatSpawn = 1;
    gm->soundManager = world.Create("Sounds").AddComponent<game::SoundManager>();
    for (int i = 0; i < 4; ++i) {
      game::stronghold position;
      position.name = "Position" + std::to_string(i);
      position.Health = 100;
      position.button_change = world.Create(position.name + "Button").AddComponent<engine::ui::Button>();
      position.Character = &world.Create(position.name + "Character");
      position.ClassGuns = &engine::GameObject::Create(position.name + "Guns", nullptr, false);
      position.place = &world.Create(position.name + "Place").transform();
      position.place->SetPosition({10.f * static_cast<float>(i), 1.6f, 0.f});
      // Position 0 gets no weapon of its own because the player's guns hang there. Position 1 has
      // the machine gun, and 2 and 3 have the other kind.
      if (i > 0) Gun(*position.ClassGuns, i == 1 ? FeaturesWeapon::MachinGun : FeaturesWeapon::Sniper);
      gm->stronghold.push_back(position);
    }
    for (int i = 0; i < 4; ++i) {
      // The guns are parented under the rig of position 0, so hiding that rig hides them too, even
      // the one that is switched on. They start inactive, and the manager shows the chosen one.
      engine::GameObject& object = engine::GameObject::Create("Gun" + std::to_string(i),
                                                              &gm->stronghold[0].ClassGuns->transform(), false);
      Gun(object, FeaturesWeapon::Asullt);
      // The name has to equal the name in the catalogue, since the statistics and the loadout are
      // both looked up by it.
      gm->Gun.push_back({"Gun" + std::to_string(i), &object, chosen[static_cast<size_t>(i)]});
    }
    engine::GameObject& counter = world.Create("AmmoPanel");
    gm->Ammo = &engine::GameObject::Create("Ammo", &counter.transform());
    gm->ammoCapacity = world.Create("Magazine").AddComponent<engine::ui::Text>();
    gm->AllAmmo = world.Create("Reserve").AddComponent<engine::ui::Text>();
    gm->FillBtn = world.Create("Cooldown").AddComponent<engine::ui::Image>();
    gm->Player = &world.Create("Player");
    root.SetActive(true);
    // One frame lets the start-up code run before the test body looks at anything.
    world.Frame();
  }

  void Gun(engine::GameObject& object, FeaturesWeapon kind) {
    auto* weapon = object.AddComponent<Weapon>();
    weapon->Features = kind;
    weapon->combatStats = &stats;
  }

  // Null when the manager holds no weapon, so tests that do not expect one should check before
  // using the result.
  Weapon* Active() const { return gm->currentActiveWeapon.get(); }

  engine::testing::TestWorld world;
  game::CombatStatsSO stats;
  GM* gm = nullptr;
};

TEST_F(GMWeaponsTest, BattleStartShowsTheFirstChosenGunWithItsStatistics) {
  ASSERT_NE(Active(), nullptr);
  EXPECT_EQ(Active(), gm->Gun[0].GunObject->GetComponent<Weapon>());
  EXPECT_TRUE(gm->Gun[0].GunObject->activeSelf());
  EXPECT_FALSE(gm->Gun[1].GunObject->activeSelf());
  EXPECT_EQ(Active()->assignedWeaponName, "Gun0");
  EXPECT_EQ(Active()->power, 10.f);
  EXPECT_EQ(gm->ammoCapacity->text, "6");
  // The magazine of Gun0 holds 6, and the reserve shows 18, three magazines' worth.
  EXPECT_EQ(gm->AllAmmo->text, "18");
  EXPECT_TRUE(gm->stronghold[0].ClassGuns->activeSelf());
  EXPECT_FALSE(gm->stronghold[1].ClassGuns->activeSelf());
  EXPECT_EQ(world.Prefs().GetFloat("Slider_Sensivity", 0.f), 2.f);
}

TEST_F(GMWeaponsTest, LoadoutMarksTheNamedGunsAndSkipsUnknownNames) {
  // The list replaces the earlier choice: Gun0 loses its mark, and the unknown name in the middle
  // does not stop Gun3 from being marked. The first marked gun, index 2, is then held, and the
  // sound index follows it.
  gm->InitializePlayerWeapons({"Gun2", "Nothing", "Gun3"});
  EXPECT_FALSE(gm->Gun[0].Purchased);
  EXPECT_TRUE(gm->Gun[2].Purchased);
  EXPECT_TRUE(gm->Gun[3].Purchased);
  EXPECT_EQ(gm->indexGun, 2);
  EXPECT_EQ(Active()->assignedWeaponName, "Gun2");
  EXPECT_EQ(gm->soundManager->IndexSoundGun, 2);
}

TEST_F(GMWeaponsTest, ChangeGunCyclesThroughTheChosenGunsOnly) {
  gm->InitializePlayerWeapons({"Gun0", "Gun2"});
  // From 0 the search passes the unchosen Gun1 and stops at 2. The next change passes 3, wraps
  // round and ends at 0 again.
  gm->ChangeGun();
  world.Advance(0.2f);
  EXPECT_EQ(gm->indexGun, 2);
  EXPECT_TRUE(gm->Gun[2].GunObject->activeSelf());
  EXPECT_FALSE(gm->Gun[0].GunObject->activeSelf());
  gm->ChangeGun();
  world.Advance(0.2f);
  EXPECT_EQ(gm->indexGun, 0);
  EXPECT_EQ(Active()->assignedWeaponName, "Gun0");

  gm->InitializePlayerWeapons({"Gun1"});
  gm->ChangeGun();
  world.Advance(0.2f);
  EXPECT_EQ(gm->indexGun, 1) << "one gun: nothing to change to";
}

TEST_F(GMWeaponsTest, AMoveWaitsItsDelayGivesThePositionsWeaponAndCoolsDownTenSeconds) {
  gm->ChangePlaceFromButton(1);
  EXPECT_EQ(gm->GetIndexStrongleHold, 1);
  EXPECT_EQ(Active()->Features, FeaturesWeapon::MachinGun);
  EXPECT_EQ(Active()->assignedWeaponName, "MachineGunner");
  // The position's weapon uses its own sound slot: 7 at position 1 and 9 at position 3, that is 6
  // plus the index, clear of the indexes 0 to 3 of the player's guns.
  EXPECT_EQ(gm->soundManager->IndexSoundGun, 7);
  EXPECT_FALSE(gm->stronghold[1].ClassGuns->activeSelf()) << "applied 0.2 s later";
  world.Advance(0.25f);
  EXPECT_TRUE(gm->stronghold[1].ClassGuns->activeSelf());
  EXPECT_FALSE(gm->stronghold[0].ClassGuns->activeSelf());
  EXPECT_FALSE(gm->stronghold[1].Character->activeSelf());
  EXPECT_TRUE(gm->stronghold[0].Character->activeSelf());
  EXPECT_EQ(gm->Player->transform().position(), gm->stronghold[1].place->position());
  // The machine gun has no magazine to count, so an infinity sign stands there and the reserve
  // text carries the total.
  EXPECT_EQ(gm->ammoCapacity->text, "∞");
  EXPECT_EQ(gm->AllAmmo->text, std::to_string(Active()->totalAmmo));

  // This makes 5 s since the press, half of the ten-second cooldown, so the image is half full and
  // still red.
  world.Advance(4.75f);
  EXPECT_NEAR(gm->FillBtn->fillAmount(), 0.5f, 0.03f);
  EXPECT_EQ(gm->FillBtn->color, glm::vec4(1.f, 0.f, 0.f, 1.f));
  gm->ChangePlaceFromButton(3);
  world.Advance(0.3f);
  EXPECT_EQ(gm->GetIndexStrongleHold, 1) << "refused during the cooldown";

  // Had the refused press at 5 s started the cooldown anew, the image would still be red here and
  // the next move would fail too.
  world.Advance(4.95f);  // 10.25 s after the first press
  EXPECT_EQ(gm->FillBtn->color, glm::vec4(0.f, 1.f, 0.f, 1.f));
  EXPECT_FALSE(gm->isChangingGun);
  gm->ChangePlaceFromButton(3);
  EXPECT_EQ(gm->GetIndexStrongleHold, 3);
  EXPECT_EQ(gm->soundManager->IndexSoundGun, 9);

  gm->ChangePlacePlayer(7, false);
  EXPECT_TRUE(world.Logged("ChangePlacePlayer: index 7 out of range"));
}

TEST_F(GMWeaponsTest, MovingBackToTheFirstPositionShowsTheLastOwnGun) {
  gm->InitializePlayerWeapons({"Gun1", "Gun3"});
  gm->ChangeGun();
  world.Advance(0.2f);
  ASSERT_EQ(gm->indexGun, 3);
  // Both moves are forced and no time is advanced, so the checks below also show that a forced
  // move applies everything within the call. The index of the player's own gun has to survive the
  // stay at position 2, or the return would show Gun1.
  gm->ChangePlacePlayer(2, true);
  gm->ChangePlacePlayer(0, true);
  EXPECT_EQ(Active()->assignedWeaponName, "Gun3");
  EXPECT_TRUE(gm->stronghold[0].ClassGuns->activeSelf());
  EXPECT_EQ(gm->AllAmmo->text, std::to_string(Active()->totalAmmo));
}

TEST_F(GMWeaponsTest, TransitionIsNamedByTheOneBasedPositions) {
  auto controller = std::make_shared<engine::AnimatorController>();
  engine::AnimatorLayer layer;
  // The state name joins the old and the new position counted from 1, so going from index 0 to
  // index 2 looks for C1to3. A new pair of positions needs a state named in this way.
  layer.states = {{"Idle", "", 1.f, true}, {"C1to3", "", 1.f, false}};
  controller->layers = {layer};
  gm->cameraAnimator = world.Create("CameraRig").AddComponent<engine::Animator>();
  gm->cameraAnimator->SetController(controller);
  gm->ChangePlaceFromButton(2);
  world.Advance(0.25f);
  EXPECT_TRUE(gm->cameraAnimator->GetCurrentStateInfo(0).IsName("C1to3"));

  gm->ChangePlacePlayer(3, true);  // C3to4 is missing: a warning, and the move happens anyway
  EXPECT_TRUE(world.Logged("انیمیشن 'C3to4' پیدا نشد."));
  EXPECT_EQ(gm->GetIndexStrongleHold, 3);
}

TEST_F(GMWeaponsTest, AFallenHeldPositionMovesThePlayerAtOnceToALivingOne) {
  // With 2 and 3 down before the player moves to 1, the later fall of 1 leaves a single candidate,
  // and the random choice has only one possible outcome.
  gm->TackDamageStrongHold(100, 2);
  gm->TackDamageStrongHold(100, 3);
  gm->ChangePlaceFromButton(1);
  world.Advance(0.3f);
  gm->TackDamageStrongHold(100, 1);  // during the cooldown: a forced move ignores it
  EXPECT_EQ(gm->GetIndexStrongleHold, 0) << "the only living position";
  EXPECT_TRUE(gm->stronghold[0].ClassGuns->activeSelf());
  EXPECT_EQ(Active()->assignedWeaponName, "Gun0");
  // Ten seconds end any cooldown, so a disabled button now has another reason: position 1 has
  // fallen, and position 0 is where the player already stands.
  world.Advance(10.f);
  EXPECT_FALSE(gm->stronghold[1].button_change->interactable);
  EXPECT_FALSE(gm->stronghold[0].button_change->interactable);
  // The call goes round the disabled button, so the refusal has to come from the method itself.
  gm->ChangePlaceFromButton(1);
  EXPECT_EQ(gm->GetIndexStrongleHold, 0) << "no move to a fallen position";
}

TEST_F(GMWeaponsTest, ForcedMoveChoosesAmongTheOtherLivingPositions) {
  std::vector<int> seen(4, 0);
  for (int round = 0; round < 30; ++round) {
    // The revival comes first so that each round starts with four living positions. Without it the
    // falls would add up and soon leave nowhere to go.
    gm->RestoreInitialHealth();
    gm->ChangePlacePlayer(0, true);
    gm->TackDamageStrongHold(100, 0);
    ++seen[static_cast<size_t>(gm->GetIndexStrongleHold)];
  }
  // The position that has just fallen must not be chosen. If the other three are equally likely,
  // the chance that 30 rounds miss one of them is about 1 in 60,000, so the checks below hardly
  // ever fail by luck.
  EXPECT_EQ(seen[0], 0);
  EXPECT_GT(seen[1], 0);
  EXPECT_GT(seen[2], 0);
  EXPECT_GT(seen[3], 0);
}

TEST_F(GMWeaponsTest, PauseStopsTimeAndHidesTheCrosshairResumeUndoesBoth) {
  gm->PanelPouse = &world.Create("PanelPouse");
  gm->PanelPouse->SetActive(false);
  gm->Show_StopGame();
  EXPECT_EQ(engine::Time::timeScale(), 0.f);
  EXPECT_FALSE(Active()->showCrosshair);
  EXPECT_TRUE(gm->PanelPouse->activeSelf());
  const int ammo = Active()->currentAmmo;
  Active()->Reload();
  world.Advance(3.f);
  EXPECT_EQ(Active()->currentAmmo, ammo) << "nothing moves while paused";
  gm->Resume_Game();
  EXPECT_EQ(engine::Time::timeScale(), 1.f);
  EXPECT_TRUE(Active()->showCrosshair);
  EXPECT_FALSE(gm->PanelPouse->activeSelf());
}

TEST_F(GMWeaponsTest, HeatIndicatorFollowsTheMachineGun) {
  gm->HotGun = world.Create("HotGun").AddComponent<engine::ui::Image>();
  gm->MachinegunVickersSmoke = &world.Create("Smoke");
  gm->ChangePlacePlayer(1, true);
  EXPECT_TRUE(gm->HotGun->gameObject().activeSelf());
  // The heat is written by hand and the display updated directly, with no frame between, so the
  // gun cannot cool before the value is read.
  Active()->currentHeat = 0.4f;
  gm->UpdateSpecialWeaponUI();
  EXPECT_FLOAT_EQ(gm->HotGun->fillAmount(), 0.4f);
  EXPECT_FALSE(gm->isHot);
  EXPECT_FALSE(gm->MachinegunVickersSmoke->activeSelf());
  Active()->currentHeat = 1.f;
  gm->UpdateSpecialWeaponUI();
  EXPECT_TRUE(gm->isHot);
  EXPECT_EQ(gm->HotGun->color, glm::vec4(1.f, 0.f, 0.f, 1.f));
  EXPECT_TRUE(gm->MachinegunVickersSmoke->activeSelf());
  // Position 3 has no machine gun, so the indicator is hidden although the gun left behind is
  // still at full heat.
  gm->ChangePlacePlayer(3, true);
  EXPECT_FALSE(gm->HotGun->gameObject().activeSelf());
}

TEST_F(GMWeaponsTest, GetActiveWeaponIsTheFirstEnabledOneInAnActiveObject) {
  EXPECT_EQ(gm->GetActiveWeapon(), gm->Gun[0].GunObject->GetComponent<Weapon>());
  // Gun0's object stays active with its weapon disabled, and the other guns are in inactive
  // objects. Neither condition is enough alone, so nothing is found.
  gm->Gun[0].GunObject->GetComponent<Weapon>()->SetEnabled(false);
  EXPECT_EQ(gm->GetActiveWeapon(), nullptr);
}

TEST_F(GMWeaponsTest, CannonRingShowsTheReloadRedToYellowThenGreen) {
  gm->Halocanoon = world.Create("Ring").AddComponent<engine::ui::Image>();
  gm->ChangePlacePlayer(2, true);
  Weapon* gun = Active();
  // An empty magazine gives the reload something to do.
  gun->currentAmmo = 0;
  gun->Reload();
  world.Advance(1.f);
  ASSERT_TRUE(gun->isReloadin);
  EXPECT_FALSE(gm->isreadycannon);
  const float fill = gm->Halocanoon->fillAmount();
  EXPECT_NEAR(fill, 0.5f, 0.05f);
  // Red stays at 1 while green grows with the fill up to 235/255, the green of yellow. Half way
  // that is 0.5 × 0.92 = 0.46.
  EXPECT_NEAR(gm->Halocanoon->color.g, fill * 235.f / 255.f, 1e-4f);
  EXPECT_EQ(gm->Halocanoon->color.r, 1.f);
  world.Advance(1.2f);
  EXPECT_TRUE(gm->isreadycannon);
  EXPECT_EQ(gm->Halocanoon->fillAmount(), 1.f);
  EXPECT_EQ(gm->Halocanoon->color, glm::vec4(0.f, 1.f, 0.f, 1.f));
}

TEST_F(GMWeaponsTest, HeadshotBannerAndShakeLastTheirTime) {
  gm->HeadshotUI = &world.Create("Headshot");
  gm->HeadshotUI->SetActive(false);
  gm->ShowheadshotUI();
  EXPECT_TRUE(gm->HeadshotUI->activeSelf());
  world.Advance(1.05f);
  EXPECT_FALSE(gm->HeadshotUI->activeSelf());

  auto* rig = world.Create("Rig").AddComponent<engine::VirtualCamera>();
  rig->noise = engine::CameraNoise{};
  // Starting from 0 makes sure that the amplitude seen after the trigger comes from the shake.
  rig->noise->amplitudeGain = 0.f;
  world.Frame();
  gm->TriggerShake();
  EXPECT_EQ(rig->noise->amplitudeGain, gm->shakeAmplitude);
  EXPECT_EQ(rig->noise->frequencyGain, gm->shakeFrequency);
  // The shake holds its full strength at 0.05 s and is over by 0.15 s. It does not fade out; it
  // drops back to 0 together with its timer.
  world.Advance(0.05f);
  EXPECT_EQ(rig->noise->amplitudeGain, gm->shakeAmplitude);
  world.Advance(0.1f);
  EXPECT_EQ(rig->noise->amplitudeGain, 0.f);
  EXPECT_EQ(gm->shakeTimer, 0.f);
}

}  // namespace
