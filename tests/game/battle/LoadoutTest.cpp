/*
 * Checks the screen where the player picks guns for a battle: which guns are listed, how many fit
 * the backpack, and what the slider, message and item rows show. Build writes the stored profile
 * first, then creates the profile, the battle manager, both panels and the widgets, and activates
 * the screen last so that it reads finished data. A tap moves a gun between the owned and the
 * chosen list, and the visible entries, the count text and the fill colour follow. Values stored
 * after Build are not read unless a test asks for it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/testing/TestWorld.h"
#include "engine/text/Shape.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/battle/GM.h"
#include "game/battle/WeaponSelectionManager.h"
#include "game/profile/PlayerDataManager.h"

namespace {

using engine::GameObject;
using game::WeaponSelectionManager;

// These strings are storage keys, names in the manager's list and names of panel entries all at
// once. The match is exact, so the two spaces in the first one matter.
const std::vector<std::string> kGuns{"vz. 24  (Rifle)", "Gasser Revolver (Pistol)", "Mauser Gewehr 98 (Rifle)",
                                     "Lewis (Light machine gun)"};

// A loadout with entries for the given guns in both panels, over a battle manager that lists them.
class LoadoutTest : public ::testing::Test {
 protected:
  engine::testing::TestWorld world;
  game::GM* gm = nullptr;
  WeaponSelectionManager* loadout = nullptr;
  engine::Transform* owned = nullptr;
  engine::Transform* chosen = nullptr;
  engine::ui::Slider* slider = nullptr;
  engine::ui::Text* capacity = nullptr;
  engine::ui::Image* fill = nullptr;
  engine::ui::Text* message = nullptr;
  // The order of the children is part of the contract: the item test reads the amount through
  // child index 2, so Count has to stay third.
  engine::Template item{"Item", [](GameObject& root) {
                          GameObject::Create("Frame", &root.transform());
                          GameObject::Create("Icon", &root.transform()).AddComponent<engine::ui::Image>();
                          GameObject::Create("Count", &root.transform()).AddComponent<engine::ui::Text>();
                        }};

  // Anything a test wants in storage has to be written before this call, because activating the
  // profile and the screen reads it.
  void Build(int backpackLevel, const std::vector<std::string>& ownedGuns = kGuns) {
    world.Prefs().SetInt(std::string(game::PlayerDataManager::PLAYER_ID_KEY), 7);  // a profile already made
    world.Prefs().SetInt(std::string(game::PlayerDataManager::BACKPACK_LEVEL_KEY), backpackLevel);
    // Ownership depends on the key being present, not on its value. Storing 0 would expose a check
    // that reads the number as a yes or no.
    for (const std::string& gun : ownedGuns) world.Prefs().SetInt(gun, 0);  // a stored 0 still owns it
    GameObject& profile = GameObject::Create("Profile", nullptr, false);
    profile.AddComponent<game::PlayerDataManager>();
    profile.SetActive(true);
    // The manager is left inactive, so no battle starts. It serves only as the list of known guns.
    gm = GameObject::Create("GM", nullptr, false).AddComponent<game::GM>();
    for (const std::string& gun : kGuns) gm->Gun.push_back({gun, &GameObject::Create(gun), false});
    owned = &GameObject::Create("Owned").transform();
    chosen = &GameObject::Create("Chosen").transform();
    for (engine::Transform* panel : {owned, chosen}) {
      // Both panels receive an entry for all four guns, owned or not. The loadout chooses by
      // showing and hiding them, not by creating them.
      for (const std::string& gun : kGuns) {
        GameObject& entry = GameObject::Create(gun, panel);
        GameObject::Create("NameGunText", &entry.transform()).AddComponent<engine::ui::Text>();
        GameObject::Create("LevelText", &entry.transform()).AddComponent<engine::ui::Text>();
      }
    }
    GameObject& bar = GameObject::Create("Capacity");
    bar.AddComponent<engine::ui::RectTransform>();
    slider = bar.AddComponent<engine::ui::Slider>();
    capacity = GameObject::Create("CapacityText").AddComponent<engine::ui::Text>();
    fill = GameObject::Create("Fill").AddComponent<engine::ui::Image>();
    message = GameObject::Create("Message").AddComponent<engine::ui::Text>();
    GameObject& screen = GameObject::Create("Loadout", nullptr, false);
    loadout = screen.AddComponent<WeaponSelectionManager>();
    loadout->purchasedWeaponsContent = owned;
    loadout->selectedWeaponsContent = chosen;
    loadout->backpackCapacitySlider = slider;
    loadout->capacityText = capacity;
    loadout->sliderFillImage = fill;
    loadout->upgradeBackpackMessage = message;
    loadout->itemsContent = &GameObject::Create("Items").transform();
    loadout->itemDisplayTemplate = &item;
    // The last key matches none of the counts the profile keeps, so no row may appear for it.
    for (std::string key : {"Grenade", "gas", "Airstrike", "Medkit", "Ammo", "Shovel"}) {
      loadout->displayItems.push_back({"", key, 0, nullptr});
    }
    screen.SetActive(true);
  }

  // Build adds no button to the entries, so the one found here was put there by the loadout. The
  // gun must have an entry in the panel, as a missing one would be dereferenced as null.
  void Tap(engine::Transform* panel, const std::string& gun) {
    panel->Find(gun)->gameObject().GetComponent<engine::ui::Button>()->onClick.Invoke();
  }
  // Names come in the order of the panel's children, so comparing the result with a list checks
  // the order on screen as well as the visibility.
  std::vector<std::string> Shown(engine::Transform* panel) const {
    std::vector<std::string> names;
    for (engine::Transform* entry : panel->children()) {
      if (entry->gameObject().activeSelf()) names.push_back(entry->gameObject().name);
    }
    return names;
  }
};

constexpr glm::vec4 kGreen{0.f, 1.f, 0.f, 1.f};
constexpr glm::vec4 kYellow{1.f, 235.f / 255.f, 4.f / 255.f, 1.f};
constexpr glm::vec4 kRed{1.f, 0.f, 0.f, 1.f};

TEST_F(LoadoutTest, LevelThreeTakesThreeGunsAndRefusesTheFourthWithTheMessageAndTheShake) {
  Build(3);
  EXPECT_EQ(loadout->purchasedWeapons, kGuns);  // stored as 0, still owned
  EXPECT_EQ(Shown(chosen), std::vector<std::string>{});
  EXPECT_EQ(owned->Find(kGuns[0])->Find("NameGunText")->gameObject().GetComponent<engine::ui::Text>()->text, kGuns[0]);
  // The level number stands outside the shaped text. The expected string goes through the same
  // shaping as the displayed one, since raw Persian letters would not compare equal.
  EXPECT_EQ(owned->Find(kGuns[0])->Find("LevelText")->gameObject().GetComponent<engine::ui::Text>()->text,
            "1" + engine::text::Shape("سطح:"));
  struct Step {
    std::string text;
    glm::vec4 colour;
  };
  // Two of three is a share of 0.67 and still green. On a backpack this small the count goes from
  // green straight to red, with no yellow step.
  const Step steps[] = {{"0/3", kGreen}, {"1/3", kGreen}, {"2/3", kGreen}, {"3/3", kRed}};
  for (int i = 0; i < 4; ++i) {
    if (i > 0) Tap(owned, kGuns[static_cast<size_t>(i - 1)]);
    EXPECT_EQ(capacity->text, steps[i].text);
    EXPECT_EQ(fill->color, steps[i].colour) << steps[i].text;
    EXPECT_FLOAT_EQ(slider->value(), static_cast<float>(i));
  }
  // Full: the slider swells and settles back.
  world.Frame();
  // Two frames are enough for the swelling to be under way, and after another 0.4 s it has to be
  // back at exactly 1. Choosing the last gun that fits is no refusal, so no message shows yet.
  world.Frame();
  EXPECT_GT(slider->transform().localScale().x, 1.f);
  world.Advance(0.4f);
  EXPECT_FLOAT_EQ(slider->transform().localScale().x, 1.f);
  EXPECT_FALSE(message->gameObject().activeSelf());

  // The resting place is taken after the swelling has ended and before the refused tap, so it is a
  // true reference for the shake.
  const glm::vec3 rest = slider->transform().localPosition();
  Tap(owned, kGuns[3]);
  EXPECT_EQ(loadout->selectedWeapons, (std::vector<std::string>{kGuns[0], kGuns[1], kGuns[2]}));
  EXPECT_TRUE(message->gameObject().activeSelf());
  EXPECT_EQ(message->text, engine::text::Shape("ظرفیت کولهپشتی پر است! (سطح 3 - حداکثر 3 اسلحه)"));
  // At 0.2 s the slider is off its place by no more than 5 along x. By 0.6 s it must be back
  // exactly, or repeated refusals would make it drift.
  world.Advance(0.2f);
  EXPECT_NE(slider->transform().localPosition(), rest);
  EXPECT_LE(std::abs(slider->transform().localPosition().x - rest.x), 5.f);
  world.Advance(0.4f);
  EXPECT_EQ(slider->transform().localPosition(), rest);
  // The message lasts 3 s from the tap: 0.2 + 0.4 + 2.3 = 2.9 s still shows it, and 3.1 s does
  // not.
  world.Advance(2.3f);
  EXPECT_TRUE(message->gameObject().activeSelf());
  world.Advance(0.2f);
  EXPECT_FALSE(message->gameObject().activeSelf());
}

TEST_F(LoadoutTest, LevelSevenFillsGreenYellowRedAndTheFullMessageNamesTheTopLevel) {
  // Despite its name the list ends up with eight guns: seven to fill the backpack and one more to
  // be refused.
  std::vector<std::string> seven = kGuns;
  for (int i = 0; i < 4; ++i) {
    seven.push_back("Gun " + std::to_string(i));
  }
  Build(7);
  // Four more owned guns beyond the shared list.
  for (int i = 0; i < 4; ++i) {
    const std::string name = "Gun " + std::to_string(i);
    world.Prefs().SetInt(name, 1);
    // The added guns have no panel entries, so they are put into the owned list by hand and chosen
    // through SelectWeapon instead of a tap.
    loadout->purchasedWeapons.push_back(name);
  }
  // The shares are 4/7 = 0.57 green, 5/7 = 0.71 and 6/7 = 0.86 yellow, and 7/7 red. Together with
  // the green 2/3 above, this places the change to yellow between 0.67 and 0.71.
  const std::pair<int, glm::vec4> cases[] = {{4, kGreen}, {5, kYellow}, {6, kYellow}, {7, kRed}};
  // The count carries over from case to case, so guns are only added: four for the first case and
  // one for each later one.
  int chosenCount = 0;
  for (auto [count, colour] : cases) {
    while (chosenCount < count) loadout->SelectWeapon(seven[static_cast<size_t>(chosenCount++)]);
    EXPECT_EQ(capacity->text, std::to_string(count) + "/7");
    EXPECT_EQ(fill->color, colour) << count;
  }
  loadout->SelectWeapon(seven[7]);
  EXPECT_EQ(loadout->selectedWeapons.size(), 7u);
  // At level 7 there is nothing left to upgrade to, so the text differs from the one a lower level
  // gets, which names the level and its limit.
  EXPECT_EQ(message->text, engine::text::Shape("ظرفیت کولهپشتی پر است! (حداکثر سطح)"));
}

class CapacityTest : public LoadoutTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(CapacityTest, IsTheBackpackLevelKeptBetweenOneAndSeven) {
  const auto [level, wanted] = GetParam();
  Build(level);
  EXPECT_EQ(loadout->GetMaxAllowedWeapons(), wanted);
  EXPECT_FLOAT_EQ(slider->maxValue(), static_cast<float>(wanted));
  loadout->SelectWeapon(kGuns[0]);
  loadout->SelectWeapon(kGuns[1]);
  // Two guns are tried. With a capacity of 1 the second is refused and one remains; with 4 or 7
  // both fit.
  EXPECT_EQ(static_cast<int>(loadout->selectedWeapons.size()), std::min(wanted, 2));
}

// 0 and -2 are lifted to 1, 9 is cut to 7, and 1 and 4 pass unchanged. Without the lower bound a
// damaged or absent level would leave the player unable to take a gun.
INSTANTIATE_TEST_SUITE_P(Levels, CapacityTest,
                         ::testing::Values(std::pair{0, 1}, std::pair{-2, 1}, std::pair{1, 1}, std::pair{4, 4},
                                           std::pair{9, 7}));

TEST_F(LoadoutTest, AGunPutBackGoesToTheEndOfTheOwnedList) {
  Build(3);
  Tap(owned, kGuns[0]);
  EXPECT_EQ(Shown(chosen), std::vector<std::string>{kGuns[0]});
  EXPECT_EQ(Shown(owned), (std::vector<std::string>{kGuns[1], kGuns[2], kGuns[3]}));
  Tap(chosen, kGuns[0]);
  // The gun began first in the list and comes back last. The next check shows that its entry was
  // also moved behind the others in the panel, not just made visible again.
  EXPECT_EQ(loadout->purchasedWeapons, (std::vector<std::string>{kGuns[1], kGuns[2], kGuns[3], kGuns[0]}));
  EXPECT_EQ(Shown(owned), loadout->purchasedWeapons);
  EXPECT_TRUE(loadout->selectedWeapons.empty());
  EXPECT_EQ(capacity->text, "0/3");
}

TEST_F(LoadoutTest, OnlyOwnedGunsAreListedAndAMissingProfileSwitchesTheLoadoutOff) {
  Build(2, {kGuns[2]});
  EXPECT_EQ(loadout->purchasedWeapons, std::vector<std::string>{kGuns[2]});
  EXPECT_EQ(Shown(owned), std::vector<std::string>{kGuns[2]});

  // A second world takes over while the fixture's own still exists. As a local it is destroyed at
  // the end of the test, before the fixture's.
  engine::testing::TestWorld bare;  // no profile, no battle manager
  GameObject& screen = GameObject::Create("Loadout", nullptr, false);
  auto* lonely = screen.AddComponent<WeaponSelectionManager>();
  screen.SetActive(true);
  // With no profile to read, the component switches itself off and leaves its lists empty instead
  // of failing on its start.
  EXPECT_FALSE(lonely->enabled());
  EXPECT_TRUE(lonely->purchasedWeapons.empty());
}

TEST_F(LoadoutTest, TheItemsPanelShowsACountedRowForEachItemTheProfileHolds) {
  world.Prefs().SetInt(std::string(game::PlayerDataManager::GRENADE_COUNT_KEY), 4);
  // A stored 0 has to hide the row, unlike a gun's 0, which still means owned.
  world.Prefs().SetInt(std::string(game::PlayerDataManager::Mustardgas_COUNT_KEY), 0);
  world.Prefs().SetInt(std::string(game::PlayerDataManager::AIRSTRIKE_COUNT_KEY), 1);
  world.Prefs().SetInt(std::string(game::PlayerDataManager::Medkit_COUNT_KEY), 0);
  world.Prefs().SetInt(std::string(game::PlayerDataManager::Ammo_COUNT_KEY), 12);
  Build(1);
  world.Frame();
  std::vector<std::string> rows;
  for (engine::Transform* row : loadout->itemsContent->children()) {
    rows.push_back(row->GetChild(2)->gameObject().GetComponent<engine::ui::Text>()->text);
  }
  // Grenades, air strikes and ammunition; gas and medical kits are out, and so is an unknown key.
  EXPECT_EQ(rows, (std::vector<std::string>{"x4", "x1", "x12"}));
  loadout->PopulateItemsDisplay();
  // The frame lets the old rows go before the count is taken. Were they kept, there would be six.
  world.Frame();
  EXPECT_EQ(loadout->itemsContent->childCount(), 3);  // rebuilt, not added to
}

}  // namespace
