/*
 * Presses the backpack's buttons on a simulated clock and checks which hand, gun, panel and text
 * is showing after each step. The fixture builds a battle line with one rifle, a profile that
 * holds the item counts, and a backpack wired to plain buttons, texts and item hands. A test sets
 * the stock, invokes a click and advances time, because a choice takes effect partly at once and
 * partly after delays. The manager and the backpack are joined by callbacks, so a move started on
 * the manager can put an item away.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/arsenal/BackpackController.h"
#include "game/arsenal/GrenadeBringUp.h"
#include "game/arsenal/HandThrowRotation.h"
#include "game/arsenal/Weapon.h"
#include "game/profile/PlayerDataManager.h"
#include "tests/game/battle/GMFixture.h"

namespace {

using engine::GameObject;
using game::BackpackController;

class BackpackTest : public ::testing::Test {
 protected:
  // Declared first, so it is constructed before the members below and destroyed after them.
  engine::testing::TestWorld world{4};
  game::testing::StrongholdLine line;
  game::PlayerDataManager* profile = nullptr;
  BackpackController* pack = nullptr;
  GameObject* gun = nullptr;
  GameObject* fire = nullptr;

  // Hands back a reference to the new component, so the caller can store its address in one of the
  // backpack's fields.
  engine::ui::Button& Button(const std::string& name) {
    return *GameObject::Create(name).AddComponent<engine::ui::Button>();
  }
  engine::ui::Text& Count(const std::string& name) { return *GameObject::Create(name).AddComponent<engine::ui::Text>(); }

  // An item hand with its weapon, hidden until the backpack shows it.
  GameObject& Hand(const std::string& name, game::FeaturesWeapon kind) {
    GameObject& hand = GameObject::Create(name, nullptr, false);
    auto* raise = hand.AddComponent<game::GrenadeBringUp>();
    // Both offsets share the same depth and differ by 0.6 in height. The closing test compares the
    // hand's target with the down offset to tell that it is being lowered.
    raise->localUpOffset = {0.f, 0.f, 0.4f};
    raise->localDownOffset = {0.f, -0.6f, 0.4f};
    hand.AddComponent<game::HandThrowRotation>();
    auto* weapon = hand.AddComponent<game::Weapon>();
    weapon->Features = kind;
    weapon->type = game::WeaponType::Projectile;
    weapon->auto_ = game::Auto::Semi;
    weapon->recoil = false;
    weapon->showCrosshair = false;
    // The profile pointer below is copied at this moment, so the profile must exist before a hand
    // is built.
    weapon->GameManager = line.gm;
    weapon->playerDataManager = profile;
    return hand;
  }

  // The order matters: the profile comes first because the hands take it, and the rifle is active
  // before the backpack starts. The backpack's root stays inactive until its fields are filled, so
  // nothing on it starts with half of them empty.
  void SetUp() override {
    profile = world.Create("Profile").AddComponent<game::PlayerDataManager>();
    gun = &GameObject::Create("Rifle");
    gun->AddComponent<game::Weapon>()->GameManager = line.gm;
    // One entry, at index 0, which is the index that ActiveGun selects below.
    line.gm->Gun = {{"Rifle", gun, true}};
    fire = &GameObject::Create("Fire");
    line.gm->BtnFire = fire;
    line.gm->ActiveGun(0);

    GameObject& root = GameObject::Create("Backpack", nullptr, false);
    pack = root.AddComponent<BackpackController>();
    pack->backpackButton = &Button("BackpackButton");
    pack->itemPanel = &GameObject::Create("ItemPanel");
    pack->bombButton = &Button("Bomb");
    pack->grenadeButton = &Button("Grenade");
    pack->mustardGasButton = &Button("Gas");
    pack->ammoPackButton = &Button("Ammo");
    pack->medkitButton = &Button("Medkit");
    pack->CloseButton = &Button("Close");
    pack->bombCountText = &Count("BombCount");
    pack->grenadeCountText = &Count("GrenadeCount");
    pack->mustardGasCountText = &Count("GasCount");
    pack->ammoPackCountText = &Count("AmmoCount");
    pack->medkitCountText = &Count("MedkitCount");
    pack->Panel_Disable_Screen = &GameObject::Create("Blocker", nullptr, false);
    pack->GrenadeItemObject = &Hand("GrenadeHand", game::FeaturesWeapon::Grenade);
    pack->GasItemObject = &Hand("GasHand", game::FeaturesWeapon::Gas);
    pack->AirstrikeItemObject = &Hand("AirstrikeHand", game::FeaturesWeapon::Airstrike);
    pack->MedKitItemObject = &Hand("MedkitHand", game::FeaturesWeapon::Medkit);
    pack->AmmoItemObject = nullptr;  // a missing hand is skipped
    root.SetActive(true);
    // The manager asks here whether an item is up and forces the gun back through the next
    // callback. Both capture the fixture, so they must not be called after it is gone.
    line.gm->BackpackItemIsOn = [this] { return pack->itemIsOn; };
    line.gm->BackToGunForce = [this] { pack->BackToGunForce(); };
    world.Frame();
  }

  // Sets exact counts whatever the profile holds at the start. Grenades move by a signed
  // difference, so 5 held and 3 wanted adds -2, which relies on AddGrenades taking a negative
  // amount. Gas is used up to 0 and then added. The texts are refreshed last, since tests read
  // them straight afterwards.
  void Stock(int grenades, int gas) {
    profile->AddGrenades(grenades - profile->GetGrenadeCount());
    profile->UseMustardgas();
    while (profile->GetMustardgasCount() > 0) profile->UseMustardgas();
    profile->AddMustardgas(gas);
    pack->UpdateItemTexts();
  }

  GameObject& HandOf(const engine::Ref<GameObject>& item) { return *item.get(); }
};

TEST_F(BackpackTest, StartsClosedWithTheStockOnItsButtons) {
  EXPECT_FALSE(pack->itemPanel->activeSelf());
  EXPECT_FALSE(pack->CloseButton->gameObject().activeSelf());
  Stock(3, 1);
  EXPECT_EQ(pack->grenadeCountText->text, "3");
  EXPECT_EQ(pack->mustardGasCountText->text, "1");
  // Stock does not set the airstrikes, so the expected text is read from the profile. The bomb
  // text shows the airstrike count.
  EXPECT_EQ(pack->bombCountText->text, std::to_string(profile->GetAirstrikeCount()));
  pack->backpackButton->onClick.Invoke();
  EXPECT_TRUE(pack->itemPanel->activeSelf());
  pack->backpackButton->onClick.Invoke();
  EXPECT_FALSE(pack->itemPanel->activeSelf());
}

// One gas grenade is in stock, so the refusal depends on the chosen item's own count. The wait of
// 1.5 s goes past the one-second raise, so a hand that came up late would be noticed.
TEST_F(BackpackTest, TheGrenadeButtonWithNoGrenadesChangesNothing) {
  Stock(0, 1);
  pack->grenadeButton->onClick.Invoke();
  world.Advance(1.5f);
  EXPECT_FALSE(pack->itemIsOn);
  EXPECT_TRUE(gun->activeSelf());
  EXPECT_TRUE(fire->activeSelf());
  EXPECT_FALSE(pack->CloseButton->gameObject().activeSelf());
  EXPECT_FALSE(pack->GrenadeItemObject->activeSelf());
}

// Follows one choice from click to close. At 0 s the flag, the close button and the input blocker
// go on and the fire button goes off; at 0.55 s the blocker is gone; at 1.05 s the hand is up and
// the gun away. Closing returns the gun in the same call, while the hand needs about a second to
// go down.
TEST_F(BackpackTest, AChosenItemPutsTheGunAwayAndComesUpASecondLaterAndCloseBringsTheGunBack) {
  Stock(2, 0);
  pack->backpackButton->onClick.Invoke();
  pack->grenadeButton->onClick.Invoke();
  EXPECT_TRUE(pack->itemIsOn);
  EXPECT_TRUE(pack->CloseButton->gameObject().activeSelf());
  EXPECT_FALSE(fire->activeSelf());
  EXPECT_TRUE(pack->Panel_Disable_Screen->activeSelf());
  world.Advance(0.55f);
  EXPECT_FALSE(pack->Panel_Disable_Screen->activeSelf()) << "the input blocker goes after half a second";
  EXPECT_FALSE(pack->GrenadeItemObject->activeSelf());
  world.Advance(0.5f);
  EXPECT_TRUE(pack->GrenadeItemObject->activeSelf());
  EXPECT_EQ(pack->currentActiveItem.get(), pack->GrenadeItemObject.get());
  EXPECT_FALSE(gun->activeSelf());
  EXPECT_TRUE(pack->itemPanel->activeSelf()) << "the panel stays as it was";

  pack->CloseButton->onClick.Invoke();
  EXPECT_TRUE(gun->activeSelf());
  EXPECT_FALSE(pack->CloseButton->gameObject().activeSelf());
  EXPECT_FALSE(pack->itemPanel->activeSelf());
  auto* raise = pack->GrenadeItemObject->GetComponent<game::GrenadeBringUp>();
  EXPECT_EQ(raise->targetLocalPos, raise->localDownOffset) << "the hand goes down";
  // At 0.9 s after closing the hand is still lowering, and at 1.1 s it is hidden, which brackets
  // the one-second delay.
  world.Advance(0.9f);
  EXPECT_TRUE(pack->GrenadeItemObject->activeSelf());
  world.Advance(0.2f);
  EXPECT_FALSE(pack->GrenadeItemObject->activeSelf());
  EXPECT_TRUE(pack->itemIsOn) << "kept until the backpack is disabled";
  pack->SetEnabled(false);
  EXPECT_FALSE(pack->itemIsOn);
}

// The grenade chosen at 0 s would be up at 1.0 s and the gas chosen at 0.5 s at 1.5 s. At 1.1 s
// neither is up, so the second choice cancelled the first and started its own full delay. At 1.6 s
// the gas hand is up.
TEST_F(BackpackTest, TwoChoicesWithinTheDelayBringUpOnlyTheSecond) {
  Stock(2, 2);
  pack->grenadeButton->onClick.Invoke();
  world.Advance(0.5f);
  pack->mustardGasButton->onClick.Invoke();
  world.Advance(0.6f);
  EXPECT_FALSE(pack->GrenadeItemObject->activeSelf());
  EXPECT_FALSE(pack->GasItemObject->activeSelf());
  world.Advance(0.5f);
  EXPECT_FALSE(pack->GrenadeItemObject->activeSelf());
  EXPECT_TRUE(pack->GasItemObject->activeSelf());
}

TEST_F(BackpackTest, AfterTheLastGasGrenadeTheGunIsBackHalfASecondLaterAndTheHandGoesASecondAfter) {
  Stock(0, 1);
  auto* gas = pack->GasItemObject->GetComponent<game::Weapon>();
  // The weapon reports a throw through these two callbacks: one refreshes the counts on the
  // buttons, the other starts the return to the gun.
  gas->UpdateItemTexts = [this] { pack->UpdateItemTexts(); };
  gas->BackToGun = [this] { pack->BackToGun(); };
  pack->mustardGasButton->onClick.Invoke();
  world.Advance(1.1f);
  ASSERT_TRUE(pack->GasItemObject->activeSelf());
  // The key is down for one frame, which gives one throw from a semi-automatic weapon and takes
  // the count from 1 to 0.
  engine::Input::system().SetKey(engine::KeyCode::Mouse0, true);
  world.Frame();
  engine::Input::system().SetKey(engine::KeyCode::Mouse0, false);
  EXPECT_EQ(profile->GetMustardgasCount(), 0);
  EXPECT_EQ(pack->mustardGasCountText->text, "0");
  // Checks at 0.45 s and 0.55 s bracket the half second before the gun returns. The further second
  // covers the lowering of the hand, which starts at that return.
  world.Advance(0.45f);
  EXPECT_TRUE(pack->CloseButton->gameObject().activeSelf());
  world.Advance(0.1f);
  EXPECT_FALSE(pack->CloseButton->gameObject().activeSelf()) << "back to the gun 0.5 s after the last one";
  EXPECT_TRUE(gun->activeSelf());
  EXPECT_TRUE(pack->GasItemObject->activeSelf());
  world.Advance(1.f);
  EXPECT_FALSE(pack->GasItemObject->activeSelf());
}

// No time passes between the move and the checks, so the forced return must hide the hand within
// the call. The close button, by contrast, leaves the hand up while it lowers.
TEST_F(BackpackTest, MovingToAnotherPositionWithAnItemUpBringsTheGunBackAtOnce) {
  Stock(1, 0);
  pack->grenadeButton->onClick.Invoke();
  world.Advance(1.1f);
  ASSERT_TRUE(pack->GrenadeItemObject->activeSelf());
  line.gm->ChangePlaceFromButton(1);
  EXPECT_FALSE(pack->GrenadeItemObject->activeSelf()) << "hidden before the move";
  EXPECT_EQ(pack->currentActiveItem.get(), nullptr);
  EXPECT_FALSE(pack->CloseButton->gameObject().activeSelf());
  EXPECT_TRUE(gun->activeSelf());
}

// Closing at 0.3 s has to cancel the pending raise. Otherwise the hand would come up at 1.0 s,
// well inside the two seconds waited here, with the gun already back.
TEST_F(BackpackTest, ClosingBeforeTheHandIsUpKeepsItDown) {
  Stock(1, 0);
  pack->grenadeButton->onClick.Invoke();
  world.Advance(0.3f);
  pack->CloseButton->onClick.Invoke();
  world.Advance(2.f);
  EXPECT_FALSE(pack->GrenadeItemObject->activeSelf());
  EXPECT_TRUE(gun->activeSelf());
}

TEST_F(BackpackTest, AddItemsGivesOneOfEachAndShowsIt) {
  Stock(0, 0);
  const int medkits = profile->GetMedkitCount();
  pack->additems();
  EXPECT_EQ(profile->GetGrenadeCount(), 1);
  EXPECT_EQ(profile->GetMustardgasCount(), 1);
  EXPECT_EQ(profile->GetMedkitCount(), medkits + 1);
  EXPECT_EQ(pack->grenadeCountText->text, "1");
  // The fallback of -1 tells a missing key from a stored count, so this proves the new grenade was
  // written to the preferences.
  EXPECT_EQ(world.Prefs().GetInt("GrenadeCount", -1), 1);
}

// With no profile and no manager in the scene, start-up logs both messages, and later calls must
// cope with the gaps. Equipping a null hand still sets the item flag, and the wait lets the
// delayed part of the choice run with nothing to show.
TEST(BackpackAloneTest, MissingProfileAndManagerAreLogged) {
  engine::testing::TestWorld world{1};
  auto* pack = world.Create("Backpack").AddComponent<BackpackController>();
  world.Frame();
  EXPECT_TRUE(world.Logged("PlayerDataManager در صحنه پیدا نشد!"));
  EXPECT_TRUE(world.Logged("GM در صحنه پیدا نشد!"));
  pack->UpdateItemTexts();
  pack->EquipItem(nullptr, 3);
  world.Advance(1.5f);
  EXPECT_TRUE(pack->itemIsOn);
}

}  // namespace
