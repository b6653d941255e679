/*
 * Takes one player through the gun, grenade and ally shops in a single run, checking the purse,
 * the stored values and the labels after each purchase. The steps depend on each other: gold goes
 * from 500 to 350 for the rifle, and coins from 1000 to 880 for its upgrade, 830 for a grenade and
 * 530 for the ally. A changed price or a changed order shifts the totals that follow.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/GameStart.h"
#include "content/GunCatalog.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestWorld.h"
#include "engine/text/Shape.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/arsenal/GunData.h"
#include "game/profile/PlayerDataManager.h"
#include "game/progression/MenuManager.h"

namespace {

using engine::GameObject;
using engine::KeyCode;

// The gun's name is also the key under which its purchase is stored, so it must match the
// catalogue exactly.
const std::string kMauser = "Mauser Gewehr 98 (Rifle)";

// The real menu, played with the pointer: a registered player with a full purse goes through
// the three shops.
class MenuShopsTest : public ::testing::Test {
 protected:
  engine::testing::TestWorld world;
  game::MenuManager* menu = nullptr;
  game::PlayerDataManager* profile = nullptr;

  // The purse and the player are stored before the start, since the profile reads them then; the
  // last check makes sure it did.
  void Open() {
    world.Prefs().SetString("PlayerName", "Reza");
    world.Prefs().SetInt("Coins", 1000);
    world.Prefs().SetInt("Gold", 500);
    world.Prefs().SetInt("PlayerID", 123456);
    ASSERT_TRUE(content::StartGame("MainMenu"));
    world.Advance(1.f);
    menu = engine::Object::FindObjectOfType<game::MenuManager>();
    profile = game::PlayerDataManager::instance.get();
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(profile, nullptr);
    ASSERT_EQ(profile->GetCoins(), 1000);
  }
  engine::InputSystem& input() { return world.engine().Service<engine::InputSystem>(); }
  // Takes a full path, because names such as Close and Upgrade occur in more than one shop.
  void Click(const std::string& path) {
    GameObject* go = GameObject::Find(path);
    ASSERT_NE(go, nullptr) << path;
    const glm::vec2 at = go->GetComponent<engine::ui::RectTransform>()->screenRect().center();
    input().SetMousePosition(at);
    input().SetKey(KeyCode::Mouse0, true);
    world.Frame();
    input().SetKey(KeyCode::Mouse0, false);
    world.Frame();
    world.Advance(0.6f);  // panels fade in, the armory opens after its camera, guns change
  }
  // Inactive labels are searched too. A missing object gives \"(none)\", so the comparison fails
  // with a readable text.
  std::string LabelOf(const std::string& path) {
    GameObject* go = GameObject::Find(path);
    return go ? go->GetComponentInChildren<engine::ui::Text>(true)->text : std::string("(none)");
  }
};

TEST_F(MenuShopsTest, APlayerBuysAndUpgradesAGunBuysAGrenadeAndLevelsAnAlly) {
  Open();
  Click("Menu/Commands Slot/Commands/GunStore");
  ASSERT_TRUE(menu->ArmoryPanel->activeSelf());
  EXPECT_TRUE(menu->CameraArmoryPanel->activeSelf());
  // An object that is switched off is not found by its path, which is how this check tells that
  // the lists are hidden.
  EXPECT_FALSE(GameObject::Find("Menu/Missions Slot"));  // the lists step aside

  Click("Menu/ArmoryPanel/Guns/Content/Gun 2");
  EXPECT_EQ(menu->Text_NameGun->text, kMauser);
  Click("Menu/ArmoryPanel/Stats/Purchase");
  EXPECT_EQ(profile->GetGold(), 350);
  EXPECT_EQ(world.Prefs().GetInt(kMauser), 1);
  EXPECT_TRUE(GameObject::Find("Menu/ArmoryPanel/Purchased"));
  Click("Menu/ArmoryPanel/Stats/Upgrade");
  EXPECT_EQ(profile->GetCoins(), 880);
  // Buying alone leaves the gun at level 1; the upgrade stores 2 under a key of its own.
  EXPECT_EQ(world.Prefs().GetInt(game::GunData::LevelKey(kMauser)), 2);
  // The battle's catalogue with the stored keys: the upgraded statistics.
  const game::CombatStatsSO battle = content::GunCatalog::Load();
  const game::GunData* rifle = battle.GetGunDataByName(kMauser);
  ASSERT_NE(rifle, nullptr);
  const game::GunStats stored = rifle->LoadSavedStats(world.Prefs());
  // Loaded damage is rounded, so the expected value goes through the same rounding; the magazine
  // is compared as it stands.
  EXPECT_FLOAT_EQ(stored.damage, static_cast<float>(game::GunData::RoundStat(rifle->GetStatsAtLevel(2).damage)));
  EXPECT_EQ(stored.magazine, rifle->GetStatsAtLevel(2).magazine);
  Click("Menu/ArmoryPanel/Close");
  EXPECT_FALSE(menu->CameraArmoryPanel->activeSelf());
  EXPECT_TRUE(GameObject::Find("Menu/Missions Slot"));

  Click("Menu/Header/ShopAdavatDoor");
  Click("Menu/ShopAdavat/Window/Chosen/Buy");
  EXPECT_EQ(profile->GetGrenadeCount(), 1);
  EXPECT_EQ(profile->GetCoins(), 830);
  EXPECT_EQ(LabelOf("Menu/ShopAdavat/Window/Chosen/Stock"), "1");
  Click("Menu/ShopAdavat/Close");

  Click("Menu/Header/FriendShopDoor");
  Click("Menu/FriendShop/Stats/Upgrade");
  // The shop opens with the sniper chosen, so the upgrade goes to him without a click on his
  // entry.
  EXPECT_EQ(world.Prefs().GetInt("Sniper_Level"), 2);
  EXPECT_EQ(profile->GetCoins(), 530);
  EXPECT_EQ(LabelOf("Menu/FriendShop/Sniper/Level"), "2");
  // The header shows what is left.
  EXPECT_EQ(menu->coins_Menu->text, "530");
  EXPECT_EQ(menu->gold_Menu->text, "350");
}

}  // namespace
