/*
 * Drives the equipment shop panel on top of a working profile, menu hub and sound manager, and
 * checks what is shown, played, charged and stored. Open builds that world, wires a panel by hand
 * and runs a frame. The purchase tests then fill the purse, select an item and call BuyOrUpgrade.
 * Outcomes are read back from the profile, the labels, the recorded sounds and the prefs store,
 * which have to agree.
 */
#include "game/progression/ShopManagerAdavat.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/game/progression/ShopWorld.h"

namespace game {
namespace {

using engine::text::Shape;

class EquipmentShopTest : public testing::ShopWorld {
 protected:
  ShopManagerAdavat* shop = nullptr;
  engine::ui::Button* buy = nullptr;
  engine::ui::Button* upgrade = nullptr;
  engine::ui::Button* complete = nullptr;
  engine::ui::Text* center = nullptr;
  engine::ui::Text* name = nullptr;
  engine::ui::Text* next = nullptr;
  engine::ui::Text* backpackLevel = nullptr;
  std::shared_ptr<const engine::ui::Sprite> grenadePicture = std::make_shared<engine::ui::Sprite>();
  std::shared_ptr<const engine::ui::Sprite> backpackPicture = std::make_shared<engine::ui::Sprite>();
  int purchases = 0;

  // The menu comes first because the panel needs a profile: without one it switches itself off.
  // The panel is created inactive and activated only once its fields are set, so that its startup
  // code finds them.
  void Open() {
    BuildMenu();
    StartMenu();
    engine::GameObject& panel = engine::GameObject::Create("ShopAdavat", nullptr, false);
    shop = panel.AddComponent<ShopManagerAdavat>();
    engine::Transform& t = panel.transform();
    shop->buttonGrenade = &Button(t, "Grenade");
    shop->buttonBackpack = &Button(t, "Backpack");
    buy = &Button(t, "Buy");
    upgrade = &Button(t, "Upgrade");
    complete = &Button(t, "Complete");
    shop->buttonBuy = buy;
    shop->buttonUpgrade = upgrade;
    shop->buttonComplete = complete;
    shop->centerIcon = engine::GameObject::Create("Icon", &t).AddComponent<engine::ui::Image>();
    shop->centerText = center = &Text(t, "Center");
    shop->DisplayName = name = &Text(t, "Name");
    shop->NextLevel = next = &Text(t, "Next");
    shop->backpakTextLevel = backpackLevel = &Text(t, "BackpackLevel");
    shop->grenadeIcon = grenadePicture;
    shop->backpackIcon = backpackPicture;
    shop->onPurchased.AddListener([this] { ++purchases; });
    panel.SetActive(true);
    world.Frame();
  }
};

TEST_F(EquipmentShopTest, OpensOnTheGrenadeWithItsStockAndCoinPrice) {
  Open();
  EXPECT_EQ(shop->selectedItem, "Grenade");
  EXPECT_EQ(shop->centerIcon->sprite, grenadePicture);
  EXPECT_EQ(name->text, Shape("نارنجک"));
  EXPECT_EQ(center->text, "0");
  EXPECT_EQ(Label(*buy), Shape("سکه") + "50");
  EXPECT_TRUE(buy->gameObject().activeSelf());
  EXPECT_FALSE(upgrade->gameObject().activeSelf());
  EXPECT_FALSE(complete->gameObject().activeSelf());
}

struct BuyCase {
  const char* item;
  bool coins;  // else gold
  int price;
  // Holds a pointer to a getter; std::function calls it on the profile passed in, so
  // c.stock(*profile) reads the current value each time.
  std::function<int(const PlayerDataManager&)> stock;
  const char* sound;
};

const BuyCase kBuys[] = {
    {"Grenade", true, 50, &PlayerDataManager::GetGrenadeCount, "ui4"},
    {"Medkit", true, 50, &PlayerDataManager::GetMedkitCount, "ui4"},
    {"Ammo", true, 50, &PlayerDataManager::GetAmmoCount, "ui4"},
    {"Airstrike", false, 100, &PlayerDataManager::GetAirstrikeCount, "ui5"},
    {"Gas", false, 200, &PlayerDataManager::GetMustardgasCount, "ui5"},
    {"Backpack", false, 150, &PlayerDataManager::GetBackpackLevel, "ui5"},
    {"Defense", false, 200, &PlayerDataManager::GetDefenseLevel, "ui5"},
};

// Each row is tried twice on the same open panel. With 49 coins the grenade is refused and the 49
// stay; with 50 it is sold and the purse drops to 0. The other currency is held at 0, so the sum
// of both balances is the one being spent.
TEST_F(EquipmentShopTest, ExactlyThePriceBuysOneAndOneShortBuysNothing) {
  Open();
  for (const BuyCase& c : kBuys) {
    SCOPED_TRACE(c.item);
    // Compared relatively because the starting values differ: the backpack begins at level 1, the
    // grenade at 0.
    const int before = c.stock(*profile);
    SetPurse(c.coins ? c.price - 1 : 0, c.coins ? 0 : c.price - 1);
    shop->OnItemClicked(c.item);
    // Read after the purse and the selection are set, so that only saves made by the refused
    // purchase would show.
    const int saves = world.Prefs().saveCount();
    shop->BuyOrUpgrade();
    EXPECT_EQ(Shortage(), ShortOf(c.coins ? "سکه" : "طلا"));
    EXPECT_EQ(c.stock(*profile), before);
    EXPECT_EQ(profile->GetCoins() + profile->GetGold(), c.price - 1);
    EXPECT_EQ(world.Prefs().saveCount(), saves);
    EXPECT_TRUE(Sounds().empty());

    SetPurse(c.coins ? c.price : 0, c.coins ? 0 : c.price);
    shop->BuyOrUpgrade();
    EXPECT_EQ(Shortage(), "");
    EXPECT_EQ(c.stock(*profile), before + 1);
    EXPECT_EQ(profile->GetCoins() + profile->GetGold(), 0);
    // The fallback of -1 keeps a missing key from passing for an empty purse.
    EXPECT_EQ(world.Prefs().GetInt(c.coins ? "Coins" : "Gold", -1), 0);
    EXPECT_EQ(Sounds(), std::vector<std::string>{c.sound});
  }
  EXPECT_EQ(purchases, 7);
}

TEST_F(EquipmentShopTest, TheBackpackRisesToFiveAndThenShowsTheCompleteMarker) {
  Open();
  shop->OnItemClicked("Backpack");
  EXPECT_EQ(center->text, "1 / 5");
  EXPECT_EQ(Label(*upgrade), Shape("طلا") + "150");
  for (int level = 2; level <= 5; ++level) {
    SetPurse(0, 150);
    shop->BuyOrUpgrade();
    EXPECT_EQ(profile->GetBackpackLevel(), level);
    EXPECT_EQ(profile->GetGold(), 0);
    EXPECT_EQ(backpackLevel->text, std::to_string(level));
    if (level == 2) {
      EXPECT_EQ(next->text, "3" + Shape("ارتقا به سطح"));
    }
  }
  EXPECT_EQ(center->text, "5 / 5");
  EXPECT_TRUE(complete->gameObject().activeSelf());
  EXPECT_FALSE(upgrade->gameObject().activeSelf());
  EXPECT_FALSE(buy->gameObject().activeSelf());
  // Nothing is sold past the top, even when asked directly.
  SetPurse(0, 150);
  // The purse holds the price of a whole level, so it is the cap that turns this down, not a
  // shortage.
  shop->BuyOrUpgrade();
  EXPECT_EQ(profile->GetBackpackLevel(), 5);
  EXPECT_EQ(profile->GetGold(), 150);
  // Another item brings its own button back.
  shop->OnItemClicked("Grenade");
  EXPECT_TRUE(buy->gameObject().activeSelf());
  EXPECT_FALSE(complete->gameObject().activeSelf());
}

TEST_F(EquipmentShopTest, TheActionButtonLooksSpentWhileThePurseIsShort) {
  Open();
  auto* image = buy->GetComponent<engine::ui::Image>();
  const glm::vec4 normal{1.f};  // as built
  EXPECT_EQ(image->color, shop->unaffordableColor);
  SetPurse(50, 0);
  shop->OnItemClicked("Grenade");
  EXPECT_EQ(image->color, normal);
}

// A sale changes two stored values, the coins and the stock. Only the stock's key is made to fail,
// so 80 coins on disk, rather than 30, show that payment is not kept without the item.
TEST_F(EquipmentShopTest, AStoreThatRefusesTheWriteLeavesTheProfileAsBefore) {
  UseStoreFile();
  Open();
  SetPurse(80, 0);
  ASSERT_TRUE(engine::testing::FailWritesOfKey(path, PlayerDataManager::GRENADE_COUNT_KEY.data()));
  shop->OnItemClicked("Grenade");
  shop->BuyOrUpgrade();
  EXPECT_EQ(Shortage(), FailedMessage());
  EXPECT_EQ(profile->GetCoins(), 80);
  EXPECT_EQ(profile->GetGrenadeCount(), 0);
  EXPECT_EQ(center->text, "0");
  EXPECT_TRUE(Sounds().empty());
  EXPECT_EQ(purchases, 0);
  EXPECT_EQ(Disk()->GetInt("Coins", -1), 80);
  EXPECT_EQ(Disk()->GetInt("GrenadeCount", -1), 0);
  EXPECT_EQ(world.Prefs().pendingChanges(), 0u);

  // Once the store takes writes again, the next purchase goes through whole.
  ASSERT_TRUE(engine::testing::ClearWriteFaults(path));
  // Neither purse nor selection is set again: the 80 coins kept from the failed try pay the 50 and
  // leave 30.
  shop->BuyOrUpgrade();
  EXPECT_EQ(Disk()->GetInt("Coins", -1), 30);
  EXPECT_EQ(Disk()->GetInt("GrenadeCount", -1), 1);
}

// Skips Open, so no profile exists and none of the panel's fields is set; one frame is enough for
// it to log and deactivate itself.
TEST_F(EquipmentShopTest, WithoutAProfileThePanelSwitchesOff) {
  engine::GameObject& panel = world.Create("ShopAdavat");
  panel.AddComponent<ShopManagerAdavat>();
  world.Frame();
  EXPECT_TRUE(world.Logged("PlayerDataManager پیدا نشد!"));
  EXPECT_FALSE(panel.activeSelf());
}

}  // namespace
}  // namespace game
