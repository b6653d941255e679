/*
 * A shop panel is wired by hand to labels, buttons and ally records, and the tests buy levels
 * through it and compare the purse, the stored level, the record, the achievement and the texts.
 * Levels are read from the preferences when the panel starts, so a test stores them before Open.
 * After that OnFriendClicked selects the ally and UpgradeFriend buys for the selection. A purchase
 * changes all of these together or, when it is refused, none of them.
 */
#include "game/enemies/FriendShop.h"

#include <gtest/gtest.h>

#include "game/enemies/FriendsStatsSO.h"
#include "tests/game/progression/ShopWorld.h"

namespace game {
namespace {

using engine::text::Shape;

// Prices double per level, so a sniper at 300 costs 600 from level 2. A cost of 0 in both
// currencies makes the ally free.
FriendData Ally(std::string type, int coins, int gold, int maxLevel = 10) {
  FriendData data;
  data.friendType = std::move(type);
  data.coinCost = coins;
  data.goldCost = gold;
  data.doubleCostPerLevel = true;
  data.maxLevel = maxLevel;
  return data;
}

class AllyShopTest : public game::testing::ShopWorld {
 protected:
  std::shared_ptr<FriendsStatsSO> stats = std::make_shared<FriendsStatsSO>();
  FriendShop* shop = nullptr;
  engine::ui::Button* upgrade = nullptr;
  engine::ui::Button* complete = nullptr;
  engine::ui::Text* upgradeLabel = nullptr;
  engine::ui::Text* sniperCost = nullptr;
  engine::ui::Text* cannonCost = nullptr;
  engine::ui::Text* sniperLevel = nullptr;
  engine::ui::Text* name = nullptr;
  engine::ui::Text* center = nullptr;
  engine::ui::Text* next = nullptr;
  engine::ui::Text* damage = nullptr;
  engine::ui::Text* accuracy = nullptr;
  engine::ui::Text* fireRate = nullptr;
  engine::ui::Text* range = nullptr;
  engine::ui::Slider* damageBar = nullptr;
  int purchases = 0;

  void SetUp() override {
    // The order matters: tests reach the records by index, 0 for the sniper, 1 for the machine
    // gunner with its top at level 3, and 2 for the cannon, which costs coins and gold.
    stats->friendsData = {Ally("Sniper", 300, 0), Ally("MachineGunner", 0, 0, 3), Ally("Cannon", 350, 5)};
  }

  void Open() {
    BuildMenu();
    StartMenu();
    // The panel is created inactive, so the shop does not start before the fields below are
    // filled. SetActive(true) at the end starts it.
    engine::GameObject& panel = engine::GameObject::Create("FriendShop", nullptr, false);
    engine::Transform& t = panel.transform();
    shop = panel.AddComponent<FriendShop>();
    shop->friendsStats = stats;
    shop->buttonSniper = &Button(t, "Sniper");
    shop->buttonMachineGunner = &Button(t, "MachineGunner");
    shop->buttonArtillery = &Button(t, "Cannon");
    shop->buttonUpgrade = upgrade = &Button(t, "Upgrade");
    shop->buttonComplete = complete = &Button(t, "Complete");
    shop->upgradeText = upgradeLabel = &Text(t, "UpgradeText");
    shop->costTextSniper = sniperCost = &Text(t, "SniperCost");
    shop->costTextArtillery = cannonCost = &Text(t, "CannonCost");
    shop->Sniper_LevelItem_Down = sniperLevel = &Text(t, "SniperLevel");
    shop->DisplayName = name = &Text(t, "Name");
    shop->centerText = center = &Text(t, "Center");
    shop->NextLevelUpdate = next = &Text(t, "Next");
    shop->textDamageValue = damage = &Text(t, "Damage");
    shop->textAccuracyValue = accuracy = &Text(t, "Accuracy");
    shop->textFireRateValue = fireRate = &Text(t, "FireRate");
    shop->textRangeValue = range = &Text(t, "Range");
    shop->sliderDamage = damageBar = engine::GameObject::Create("DamageBar", &t).AddComponent<engine::ui::Slider>();
    // Counting the event shows that a refused purchase does not announce itself.
    shop->onPurchased.AddListener([this] { ++purchases; });
    panel.SetActive(true);
    world.Frame();
  }

  // The first active achievement is the one that buying a sniper level moves forward.
  int SniperAchievement() const { return profile->GetActiveAchievements()[0]->Progress; }
};

TEST_F(AllyShopTest, OpensOnTheSniperWithItsLevelStatisticsAndPrices) {
  world.Prefs().SetInt("Cannon_Level", 0);  // read as 1
  world.Prefs().SetInt("MachineGunner_Level", 3);
  Open();
  EXPECT_EQ(shop->selectedFriend, "Sniper");
  EXPECT_EQ(name->text, Shape("تک تیرانداز"));
  EXPECT_EQ(center->text, "1 / 10");
  EXPECT_EQ(sniperLevel->text, "1");
  // The expected text is put together from shaped phrases and plain digits, with the number
  // outside Shape.
  EXPECT_EQ(next->text, "2" + Shape(" ارتقا به سطح "));
  EXPECT_EQ(damage->text, "10");
  EXPECT_EQ(accuracy->text, "80%");
  EXPECT_EQ(fireRate->text, "1.0");
  EXPECT_EQ(range->text, "50m");
  // The bar ends at the damage of the top level: 10 at level 1 plus 1 for each of the nine levels
  // above it gives 19.
  EXPECT_FLOAT_EQ(damageBar->maxValue(), 19.f);
  EXPECT_FLOAT_EQ(damageBar->value(), 10.f);
  EXPECT_EQ(sniperCost->text, Shape("سکه") + "300");
  // With two prices the label switches to the short form with C and G. An ally that costs only
  // coins shows the coin word and the number.
  EXPECT_EQ(cannonCost->text, "350C / 5G");
  EXPECT_EQ(upgradeLabel->text, Shape("سکه") + "300" + Shape("ارتقا"));
  // Missing keys are stored as 1; stored levels below 1 count as 1.
  EXPECT_EQ(world.Prefs().GetInt("Sniper_Level", -1), 1);
  // The levels read from the preferences are also written into the shared records, the corrected 1
  // as well as the stored 3.
  EXPECT_EQ(stats->friendsData[2].currentLevel, 1);
  EXPECT_EQ(stats->friendsData[1].currentLevel, 3);
}

TEST_F(AllyShopTest, ALevelBoughtWithExactlyThePriceIsStoredCountedAndShown) {
  Open();
  // The purse equals the price, so this fails if the shop asks for more than the price.
  SetPurse(300, 0);
  shop->UpgradeFriend();
  EXPECT_EQ(profile->GetCoins(), 0);
  EXPECT_EQ(stats->friendsData[0].currentLevel, 2);
  EXPECT_EQ(world.Prefs().GetInt("Sniper_Level", -1), 2);
  EXPECT_EQ(SniperAchievement(), 1);
  EXPECT_EQ(Sounds(), std::vector<std::string>{"ui4"});
  EXPECT_EQ(purchases, 1);
  EXPECT_EQ(center->text, "2 / 10");
  EXPECT_EQ(sniperLevel->text, "2");
  EXPECT_EQ(damage->text, "11");
  // The labels are refreshed by the purchase itself: level 2 costs 300 x 2.
  EXPECT_EQ(sniperCost->text, Shape("سکه") + "600");
  EXPECT_EQ(Shortage(), "");
}

TEST_F(AllyShopTest, AShortPurseNamesWhatIsMissingAndChangesNothing) {
  Open();
  shop->OnFriendClicked("Cannon");
  struct Case {
    int coins, gold;
    const char* missing;
  };
  // The first two cases lack a single coin or a single gold piece, so each currency is checked by
  // itself. The third lacks both and must name both.
  for (const Case& c : {Case{349, 5, "سکه"}, Case{350, 4, "طلا"}, Case{0, 0, "سکه و طلا"}}) {
    SCOPED_TRACE(c.missing);
    SetPurse(c.coins, c.gold);
    shop->UpgradeFriend();
    EXPECT_EQ(Shortage(), ShortOf(c.missing));
    EXPECT_EQ(profile->GetCoins(), c.coins);
    EXPECT_EQ(profile->GetGold(), c.gold);
    EXPECT_EQ(stats->friendsData[2].currentLevel, 1);
    EXPECT_EQ(world.Prefs().GetInt("Cannon_Level", -1), 1);
    EXPECT_TRUE(Sounds().empty());
  }
  // The same shop sells again once the purse suffices, so a refusal leaves no lock behind.
  SetPurse(350, 5);
  shop->UpgradeFriend();
  EXPECT_EQ(profile->GetCoins() + profile->GetGold(), 0);
  EXPECT_EQ(world.Prefs().GetInt("Cannon_Level", -1), 2);
}

TEST_F(AllyShopTest, AFreeAllyLevelsUpToItsTopWhereTheCompleteButtonTakesOver) {
  Open();
  shop->OnFriendClicked("MachineGunner");
  EXPECT_EQ(upgradeLabel->text, Shape("رایگان") + Shape("ارتقا"));
  shop->UpgradeFriend();
  // Two purchases lead from level 1 to 3, the top of this ally.
  shop->UpgradeFriend();
  EXPECT_EQ(world.Prefs().GetInt("MachineGunner_Level", -1), 3);
  EXPECT_EQ(center->text, "3 / 3");
  EXPECT_EQ(next->text, Shape("حداکثر سطح"));
  EXPECT_EQ(next->color, glm::vec4(0.f, 1.f, 0.f, 1.f));
  EXPECT_EQ(upgradeLabel->text, Shape("حداکثر سطح"));
  EXPECT_FALSE(upgrade->gameObject().activeSelf());
  EXPECT_FALSE(upgrade->interactable);
  EXPECT_TRUE(complete->gameObject().activeSelf());
  // The button is hidden by now, but the method is called directly, so it has to check the top
  // level itself. The two sounds below belong to the two real purchases.
  shop->UpgradeFriend();  // refused at the top
  EXPECT_EQ(stats->friendsData[1].currentLevel, 3);
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"ui4", "ui4"}));

  // Both buttons follow the selected ally, so choosing one below its top brings the upgrade button
  // back.
  shop->OnFriendClicked("Sniper");
  EXPECT_TRUE(upgrade->gameObject().activeSelf());
  EXPECT_TRUE(upgrade->interactable);
  EXPECT_FALSE(complete->gameObject().activeSelf());
}

TEST_F(AllyShopTest, AStoreThatRefusesTheWriteLeavesTheProfileAndTheLevelAsBefore) {
  // The store file has to be in use before Open, so that the starting levels are written to it.
  UseStoreFile();
  Open();
  SetPurse(500, 0);
  // Just the level's key fails. The price was affordable, so a purchase stored piece by piece
  // could have taken the coins and left the level.
  ASSERT_TRUE(engine::testing::FailWritesOfKey(path, "Sniper_Level"));
  shop->UpgradeFriend();
  EXPECT_EQ(Shortage(), FailedMessage());
  EXPECT_EQ(profile->GetCoins(), 500);
  EXPECT_EQ(stats->friendsData[0].currentLevel, 1);
  EXPECT_EQ(world.Prefs().GetInt("Sniper_Level", -1), 1);
  EXPECT_EQ(SniperAchievement(), 0);
  EXPECT_EQ(center->text, "1 / 10");
  EXPECT_TRUE(Sounds().empty());
  EXPECT_EQ(purchases, 0);
  // The file is read afresh, because the values in memory could be right while the coins on disk
  // are already reduced.
  auto disk = Disk();
  EXPECT_EQ(disk->GetInt("Coins", -1), 500);
  EXPECT_EQ(disk->GetInt("Sniper_Level", -1), 1);
  EXPECT_EQ(disk->GetInt("Achievement_1_Progress", 0), 0);
}

TEST_F(AllyShopTest, ResetBringsEveryAllyBackToLevelOne) {
  // A level well above 1 is stored first, and its label is checked, so the reset has something to
  // undo.
  world.Prefs().SetInt("Sniper_Level", 6);
  Open();
  EXPECT_EQ(center->text, "6 / 10");
  shop->ResetAllFriendsToDefault();
  EXPECT_EQ(world.Prefs().GetInt("Sniper_Level", -1), 1);
  EXPECT_EQ(stats->friendsData[0].currentLevel, 1);
  EXPECT_EQ(center->text, "1 / 10");
  EXPECT_TRUE(world.Logged("تمام دادههای دوستان با موفقیت ریست شد."));
  // Without the records there is nothing to reset, so the call logs a message and returns.
  shop->friendsStats = nullptr;
  shop->ResetAllFriendsToDefault();
  EXPECT_TRUE(world.Logged("FriendsStatsSO تنظیم نشده و امکان ریست وجود ندارد."));
}

}  // namespace
}  // namespace game
