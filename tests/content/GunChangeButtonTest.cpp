/*
 * Plays the battle scene with simulated keys and compares three things that must agree: the gun's
 * animation state, the change button's interactable flag and the weapon's own idle flag. Aiming
 * and reloading are tried apart and together, and the last test checks that the keyboard shortcut
 * obeys the same condition as the button. Input is set first and frames are run afterwards,
 * because the button follows the animation.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/BattleScene.h"
#include "content/GameStart.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Button.h"
#include "game/arsenal/GunLerpRotation.h"
#include "game/arsenal/Weapon.h"
#include "game/battle/GM.h"

namespace {

using engine::KeyCode;

// The change-gun button follows the gun's animation: usable while the gun idles, not while it
// is raised to the eye or reloading.
class GunChangeButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(content::StartGame(content::kBattleSceneName));
    world.Advance(0.6f);  // the first gun drawn and idling
    gm = engine::Object::FindObjectOfType<game::GM>();
    ASSERT_NE(gm, nullptr);
    ASSERT_GE(gm->UIButtonsGuns.size(), 2u);
    change = gm->UIButtonsGuns[1]->GetComponent<engine::ui::Button>();
    ASSERT_NE(change, nullptr);
    // This stays the gun drawn at the start; after a change of gun the active one has to be read
    // from the manager again.
    weapon = gm->currentActiveWeapon.get();
    ASSERT_TRUE(weapon && weapon->GunLerp && weapon->GunLerp->anim);
  }
  void Aim(bool down) {
    engine::Input::system().SetKey(KeyCode::Mouse1, down);
    // Two frames give the input, the animation and the button that follows it time to update. The
    // button stays held until Aim(false).
    world.Frame();
    world.Frame();
  }
  // The gun's Idle, Zoom and Reload states are read from animator layer 1, not from layer 0.
  bool InState(const char* name) const { return weapon->GunLerp->anim->GetCurrentStateInfo(1).IsName(name); }

  engine::testing::TestWorld world{8};
  game::GM* gm = nullptr;
  engine::ui::Button* change = nullptr;
  game::Weapon* weapon = nullptr;
};

TEST_F(GunChangeButtonTest, UsableWhileIdleNotWhileAimingOrReloading) {
  EXPECT_TRUE(InState("Idle"));
  EXPECT_TRUE(change->interactable);
  EXPECT_TRUE(weapon->isIdleAnimation);

  Aim(true);
  EXPECT_TRUE(InState("Zoom"));
  EXPECT_FALSE(change->interactable);
  EXPECT_FALSE(weapon->isIdleAnimation);
  Aim(false);
  EXPECT_TRUE(InState("Idle"));
  EXPECT_TRUE(change->interactable);
  EXPECT_TRUE(weapon->isIdleAnimation);

  // Leaves the magazine short of full, so that the reload has rounds to put in.
  weapon->currentAmmo = 1;
  weapon->Reload();
  world.Frame();
  world.Frame();
  ASSERT_TRUE(weapon->isReloadin);
  EXPECT_TRUE(InState("Reload"));
  EXPECT_FALSE(change->interactable);
  EXPECT_FALSE(weapon->isIdleAnimation);
  // The extra 0.3 seconds leave time for the animation to return to idle after the reload itself
  // ends.
  world.Advance(weapon->reloadTime + 0.3f);
  EXPECT_FALSE(weapon->isReloadin);
  EXPECT_TRUE(change->interactable);
  EXPECT_TRUE(weapon->isIdleAnimation);
}

TEST_F(GunChangeButtonTest, AReloadWhileAimingTakesTheButtonAwayUntilTheAimIsLetGo) {
  Aim(true);
  weapon->currentAmmo = 1;
  weapon->Reload();
  world.Advance(0.2f);
  ASSERT_TRUE(weapon->isReloadin);
  EXPECT_TRUE(InState("Reload"));
  EXPECT_FALSE(change->interactable);
  world.Advance(weapon->reloadTime + 0.3f);
  EXPECT_FALSE(weapon->isReloadin);
  EXPECT_EQ(weapon->currentAmmo, weapon->ammoCapacity);
  // Still held: back to the aim, the button still away.
  EXPECT_TRUE(InState("Zoom"));
  EXPECT_FALSE(change->interactable);
  Aim(false);
  EXPECT_TRUE(change->interactable);
}

TEST_F(GunChangeButtonTest, TheKeyChangesGunOnlyWhenTheButtonCouldBePressed) {
  // A fresh profile owns the rifle and the revolver.
  const std::string first = weapon->assignedWeaponName;
  auto tapQ = [&] {
    engine::Input::system().SetKey(KeyCode::Q, true);
    world.Frame();
    engine::Input::system().SetKey(KeyCode::Q, false);
    // Waits for a change of gun to play out before the active weapon is read.
    world.Advance(1.8f);
  };
  Aim(true);
  tapQ();
  EXPECT_EQ(gm->currentActiveWeapon->assignedWeaponName, first);
  Aim(false);
  tapQ();
  // The same tap now works, which shows that the aim blocked it before and not the lack of a
  // second gun.
  EXPECT_NE(gm->currentActiveWeapon->assignedWeaponName, first);
}

}  // namespace
