/*
 * Drives the shop menu over a three-gun catalogue and checks that widgets, shop entries,
 * catalogue, profile balance and stored preferences agree after a selection, purchase, upgrade or
 * reset. Each test calls Open, which builds the menu, wires its widgets, starts it and selects the
 * first gun. Levels or ownership that should already exist are therefore written to the
 * preferences before Open, while balances are set after it. The last test puts a file behind the
 * preferences and makes single keys fail, to show that a refused write leaves neither memory nor
 * disk changed.
 */
#include <gtest/gtest.h>

#include "game/arsenal/CombatStatsSO.h"
#include "game/arsenal/GunData.h"
#include "tests/game/progression/ShopWorld.h"

namespace game {
namespace {

using engine::text::Shape;

const std::string kRifle = "vz. 24  (Rifle)";
const std::string kMauser = "Mauser Gewehr 98 (Rifle)";
const std::string kLebel = "Lebel 1886 (Rifle)";

// Builds a catalogue record at its base figures. One upgrade adds 1 damage, 2 accuracy, 0.25 fire
// rate and 1 round, so the tests can work out expected values by hand from the preload line.
GunData Gun(const std::string& name, int price, bool owned, float damage) {
  GunData gun;
  gun.displayName = name;
  gun.purchaseCost = price;
  gun.isPurchased = owned;
  gun.preloadStats = {damage, 80.f, 1.5f, 5};
  gun.upgradeConfig = {1.f, 2.f, 0.25f, 1};
  gun.baseUpgradeCost = 100;
  // Comes last because it works from the preload figures assigned above.
  gun.ResetToPreload();
  return gun;
}

class GunStoreTest : public game::testing::ShopWorld {
 protected:
  std::shared_ptr<CombatStatsSO> catalogue = std::make_shared<CombatStatsSO>();
  engine::ui::Button* buy = nullptr;
  engine::ui::Button* upgrade = nullptr;
  engine::ui::Text* gunName = nullptr;
  engine::ui::Text* nextLevel = nullptr;
  int purchases = 0;

  void SetUp() override {
    // The first gun is free and owned, the others are locked. The half in 12.5 is deliberate input
    // for the rounding checks: it displays as 12, and one upgrade makes 13.5, which displays as
    // 14.
    catalogue->GunDatas = {Gun(kRifle, 0, true, 34.f), Gun(kMauser, 150, false, 12.5f), Gun(kLebel, 120, false, 40.f)};
  }

  void Open() {
    BuildMenu();
    engine::Transform& t = menu->transform();
    menu->combatStats = catalogue;
    // The entries are pushed in the same order as the catalogue records, because the tests use one
    // index for both, as in Entry(1) and GunDatas[1].
    for (const std::string& name : {kRifle, kMauser, kLebel}) {
      GunsInfo entry;
      entry.name = name;
      entry.Model_Gun = &engine::GameObject::Create(name + " model", &t);
      entry.DisplayLevel = &Text(t, name + " level");
      entry.Lucked = engine::GameObject::Create(name + " lock", &t).AddComponent<engine::ui::Image>();
      menu->gunStore.push_back(entry);
    }
    for (size_t i = 0; i < 4; ++i) {
      menu->sliders_Params_Gun[i] = engine::GameObject::Create("Bar", &t).AddComponent<engine::ui::Slider>();
      // The maximum lies far above every figure used here, so a bar's value can be compared
      // directly with the statistic it shows.
      menu->sliders_Params_Gun[i]->SetMaxValue(1000.f);
    }
    menu->Text_NameGun = gunName = &Text(t, "GunName");
    menu->Button_Purchas = buy = &Button(t, "Buy");
    menu->Button_Upgrade_Gun = upgrade = &Button(t, "Upgrade");
    menu->NextLeveGunShow = nextLevel = &Text(t, "NextLevel");
    // Counts purchase events, so a test can tell a completed purchase from a refused or repeated
    // one.
    menu->onGunPurchased.AddListener([this] { ++purchases; });
    // Runs only after every widget and the listener are in place; the tests then read what the
    // menu wrote into them.
    StartMenu();
    Show(0);
  }
  // Selecting a gun takes a moment: the model changes under the animation.
  void Show(int index) {
    menu->SelectGun(index);
    // Lets the delayed part of the selection finish; checks made straight after SelectGun could
    // still see the previous gun.
    world.Advance(0.2f);
  }
  // Returns a reference into the menu's own list, so each call reads the state as it is after the
  // latest action.
  GunsInfo& Entry(int index) { return menu->gunStore[static_cast<size_t>(index)]; }
  float Bar(size_t i) const { return menu->sliders_Params_Gun[i]->value(); }
  bool Locked(int index) { return Entry(index).Lucked->gameObject().activeSelf(); }
};

TEST_F(GunStoreTest, ShowsTheSelectedGunWithItsBarsAndTheRightButton) {
  Open();
  EXPECT_EQ(gunName->text, kRifle);
  EXPECT_FLOAT_EQ(Bar(0), 34.f);
  EXPECT_FLOAT_EQ(Bar(1), 80.f);
  EXPECT_FLOAT_EQ(Bar(2), 1.5f);
  EXPECT_FLOAT_EQ(Bar(3), 5.f);
  EXPECT_TRUE(upgrade->gameObject().activeSelf());
  EXPECT_FALSE(buy->gameObject().activeSelf());
  // Only the words go through Shape; the digits are joined on outside it. The expected string has
  // to be built from the same pieces in the same order.
  EXPECT_EQ(Label(*upgrade), "100" + Shape(" ارتقا"));
  EXPECT_EQ(nextLevel->text, "2" + Shape(" ارتقا به سطح"));
  EXPECT_FALSE(Locked(0));

  Show(1);
  EXPECT_EQ(gunName->text, kMauser);
  EXPECT_FLOAT_EQ(Bar(0), 12.f);  // 12.5 shown to the even neighbour
  EXPECT_TRUE(Entry(1).Model_Gun->activeSelf());
  EXPECT_FALSE(Entry(0).Model_Gun->activeSelf());
  EXPECT_TRUE(buy->gameObject().activeSelf());
  EXPECT_FALSE(upgrade->gameObject().activeSelf());
  EXPECT_EQ(Label(*buy), Shape(" طلا ") + "150" + Shape(" خرید با "));
  EXPECT_TRUE(Locked(1));
}

TEST_F(GunStoreTest, UpgradePricesDoubleWithEveryLevel) {
  // Only the level is stored, with no statistics beside it, so the menu has to derive the figures
  // for level 3 itself.
  world.Prefs().SetInt(GunData::LevelKey(kRifle), 3);
  Open();
  EXPECT_EQ(Entry(0).Level_Gun, 3);
  // The base cost of 100 doubles for each level above the first: level 3 costs 100 x 2 x 2 = 400.
  EXPECT_EQ(Label(*upgrade), "400" + Shape(" ارتقا"));
  EXPECT_EQ(nextLevel->text, "4" + Shape(" ارتقا به سطح"));
  EXPECT_EQ(Entry(0).DisplayLevel->text, "3");
  EXPECT_EQ(menu->GetCurrentUpgradeCost(), 400);
  // Base damage 34 plus two upgrades of 1 gives 36.
  EXPECT_FLOAT_EQ(Bar(0), 36.f);  // the level's statistics, from the catalogue's rule
}

TEST_F(GunStoreTest, AnUpgradeStoresTheStatisticsThatABattleWeaponOfThatNameLoads) {
  Open();
  // SetPurse takes coins first, then gold. Guns are bought with gold and upgraded with coins, so
  // this covers exactly the purchase price of 150.
  SetPurse(0, 150);
  Show(1);
  menu->Pardakht();
  // One coin below the first upgrade's price of 100, to test the refusal at its edge.
  SetPurse(99, 0);
  menu->UpgradeParametrGun();
  EXPECT_EQ(Shortage(), ShortOf("سکه"));
  EXPECT_EQ(Entry(1).Level_Gun, 1);
  EXPECT_EQ(profile->GetCoins(), 99);
  // The purchase alone stores no level, and the refused upgrade must not store one either.
  EXPECT_FALSE(world.Prefs().HasKey(GunData::LevelKey(kMauser)));

  SetPurse(100, 0);
  menu->UpgradeParametrGun();
  EXPECT_EQ(profile->GetCoins(), 0);
  EXPECT_EQ(Entry(1).Level_Gun, 2);
  EXPECT_EQ(Entry(1).damage, 14);  // 13.5 to the even neighbour
  EXPECT_EQ(Sounds(), std::vector<std::string>{"ui4"});
  EXPECT_EQ(Label(*upgrade), "200" + Shape(" ارتقا"));
  EXPECT_FLOAT_EQ(Bar(0), 14.f);
  const engine::Prefs& prefs = world.Prefs();
  // The rounded 14 is what gets stored, not the exact 13.5, so the shop and a later load show the
  // same figure.
  EXPECT_FLOAT_EQ(prefs.GetFloat(GunData::DamageKey(kMauser)), 14.f);
  EXPECT_FLOAT_EQ(prefs.GetFloat(GunData::AccuracyKey(kMauser)), 82.f);
  EXPECT_FLOAT_EQ(prefs.GetFloat(GunData::FireRateKey(kMauser)), 1.75f);
  EXPECT_EQ(prefs.GetInt(GunData::MagazineKey(kMauser)), 6);
  EXPECT_EQ(prefs.GetInt(GunData::LevelKey(kMauser)), 2);
  EXPECT_EQ(profile->GetGunLevel(kMauser), 2);

  // The battle builds its record afresh from the catalogue and reads the stored keys.
  const GunStats loaded = Gun(kMauser, 150, false, 12.5f).LoadSavedStats(prefs);
  // The fresh record starts at 12.5, 80, 1.5 and 5. Getting the upgraded figures proves that they
  // came from the stored keys.
  EXPECT_FLOAT_EQ(loaded.damage, 14.f);
  EXPECT_FLOAT_EQ(loaded.accuracy, 82.f);
  EXPECT_FLOAT_EQ(loaded.fireRate, 1.75f);
  EXPECT_EQ(loaded.magazine, 6);
}

TEST_F(GunStoreTest, BuyingWithExactlyThePriceOwnsTheGunAndOneShortChangesNothing) {
  Open();
  Show(1);
  // One gold short of 150: the refusal has to leave balance, catalogue, stored key, lock and sound
  // untouched.
  SetPurse(0, 149);
  menu->Pardakht();
  EXPECT_EQ(Shortage(), ShortOf("طلا"));
  EXPECT_EQ(profile->GetGold(), 149);
  EXPECT_FALSE(catalogue->GunDatas[1].isPurchased);
  EXPECT_FALSE(world.Prefs().HasKey(kMauser));
  EXPECT_TRUE(Locked(1));
  EXPECT_TRUE(Sounds().empty());

  SetPurse(0, 150);
  menu->Pardakht();
  world.Advance(0.2f);
  EXPECT_EQ(profile->GetGold(), 0);
  EXPECT_TRUE(Entry(1).Purchased);
  EXPECT_TRUE(catalogue->GunDatas[1].isPurchased);
  // Ownership is stored under the gun's plain display name, unlike the statistics, which have keys
  // of their own.
  EXPECT_EQ(world.Prefs().GetInt(kMauser), 1);
  EXPECT_FALSE(Locked(1));
  EXPECT_TRUE(upgrade->gameObject().activeSelf());
  EXPECT_EQ(Sounds(), std::vector<std::string>{"ui4"});
  EXPECT_EQ(purchases, 1);
  EXPECT_TRUE(world.Logged("Gun Mauser Gewehr 98 (Rifle) purchased successfully! Remaining gold: 0"));

  // The gold is 0 by now, yet the logged answer is that the gun is already owned, and no second
  // purchase event follows.
  menu->Pardakht();
  EXPECT_TRUE(world.Logged("Gun Mauser Gewehr 98 (Rifle) is already purchased!"));
  EXPECT_EQ(purchases, 1);
}

TEST_F(GunStoreTest, AStoredOwnershipKeyMarksTheCatalogueAtTheReview) {
  // The catalogue record says this gun is not owned, so the stored key is the only source of the
  // ownership expected below.
  world.Prefs().SetInt(kLebel, 1);
  Open();
  EXPECT_TRUE(Entry(2).Purchased);
  EXPECT_TRUE(catalogue->GunDatas[2].isPurchased);
  EXPECT_FALSE(Locked(2));
  EXPECT_TRUE(Locked(1));
}

TEST_F(GunStoreTest, AResetGunStaysOwnedAtLevelOneWithNoStoredStatistics) {
  world.Prefs().SetInt(GunData::LevelKey(kRifle), 4);
  Open();
  // Level 4 costs 100 x 8 = 800, so the upgrade is paid exactly and there are stored statistics
  // for the reset to remove.
  SetPurse(800, 0);
  menu->UpgradeParametrGun();
  menu->ResetGunToDefaultByName(kRifle);
  EXPECT_EQ(Entry(0).Level_Gun, 1);
  EXPECT_EQ(Entry(0).damage, 34);
  EXPECT_FLOAT_EQ(catalogue->GunDatas[0].damage, 34.f);
  EXPECT_TRUE(Entry(0).Purchased);
  for (const std::string& key : {GunData::DamageKey(kRifle), GunData::AccuracyKey(kRifle), GunData::FireRateKey(kRifle),
                                 GunData::MagazineKey(kRifle), GunData::LevelKey(kRifle)}) {
    EXPECT_FALSE(world.Prefs().HasKey(key)) << key;
  }
  // The reset clears the statistics and level keys but must spare the ownership key, or the gun
  // would lose its owned state.
  EXPECT_TRUE(world.Prefs().HasKey(kRifle));
}

TEST_F(GunStoreTest, APurchaseOrUpgradeTheStoreRefusesLeavesEverythingAsBefore) {
  // Called before Open so that the menu works on file-backed preferences from the start.
  UseStoreFile();
  Open();
  Show(1);
  SetPurse(300, 200);
  // An ASSERT, because without the injected failure the purchase would simply succeed and the
  // checks below would mean nothing.
  ASSERT_TRUE(engine::testing::FailWritesOfKey(path, kMauser));
  menu->Pardakht();
  world.Advance(0.2f);
  EXPECT_EQ(Shortage(), FailedMessage());
  EXPECT_EQ(profile->GetGold(), 200);
  EXPECT_FALSE(Entry(1).Purchased);
  EXPECT_FALSE(catalogue->GunDatas[1].isPurchased);
  EXPECT_FALSE(world.Prefs().HasKey(kMauser));
  EXPECT_TRUE(Locked(1));
  EXPECT_TRUE(Sounds().empty());
  // The default of -1 tells a missing key apart from a real balance, so this shows the old amount
  // is still on disk.
  EXPECT_EQ(Disk()->GetInt("Gold", -1), 200);
  EXPECT_FALSE(Disk()->HasKey(kMauser));

  Show(0);
  // Only the level key fails, yet the damage key must be absent afterwards too: the upgrade is
  // stored as a whole or not at all.
  ASSERT_TRUE(engine::testing::FailWritesOfKey(path, GunData::LevelKey(kRifle)));
  // Hides the panel left open by the refused purchase, so the next message has to come from the
  // upgrade.
  shortage->SetActive(false);
  menu->UpgradeParametrGun();
  EXPECT_EQ(Shortage(), FailedMessage());
  EXPECT_EQ(profile->GetCoins(), 300);
  EXPECT_EQ(Entry(0).Level_Gun, 1);
  EXPECT_EQ(Entry(0).damage, 34);
  EXPECT_FLOAT_EQ(catalogue->GunDatas[0].damage, 34.f);
  EXPECT_FLOAT_EQ(Bar(0), 34.f);
  EXPECT_EQ(Label(*upgrade), "100" + Shape(" ارتقا"));
  EXPECT_FALSE(world.Prefs().HasKey(GunData::DamageKey(kRifle)));
  auto disk = Disk();
  EXPECT_EQ(disk->GetInt("Coins", -1), 300);
  EXPECT_FALSE(disk->HasKey(GunData::DamageKey(kRifle)));
  EXPECT_FALSE(disk->HasKey(GunData::LevelKey(kRifle)));
  EXPECT_EQ(purchases, 0);
}

}  // namespace
}  // namespace game
