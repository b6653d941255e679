/*
 * Checks that a game::ObjectActivator shows one of three control layouts, hands that layout's
 * controls to the GM's slots and keeps the choice in the preferences. The fixture builds layouts
 * and toggles in parallel, so index i in one list belongs to index i in the other. A test first
 * stores preferences or changes GM state, then calls Make(), which adds and initialises the
 * component, and then flips toggles. ExpectWired() compares what the GM now holds with the
 * controls found under the expected layout.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "game/battle/ObjectActivator.h"
#include "tests/game/battle/GMFixture.h"

namespace {

using engine::GameObject;

class ObjectActivatorTest : public ::testing::Test {
 protected:
  // Three layouts with the six named controls, a little deeper in each, and their toggles.
  ObjectActivatorTest() {
    for (int i = 0; i < 3; ++i) {
      GameObject& layout = GameObject::Create("Layout" + std::to_string(i));
      GameObject& group = GameObject::Create("Group", &layout.transform());
      for (const char* name : {"HotGunImage", "HaloCannon", "Button-Zoom", "ChangeGun", "TouchZone-Weapon-Scroller",
                               "Button-Fire"}) {
        GameObject& control = GameObject::Create(name, &group.transform());
        // Only these two get an Image, because ExpectWired() reaches them through component
        // references, while the other four are compared as plain objects in UIButtonsGuns.
        if (std::string(name).find("Image") != std::string::npos || std::string(name) == "HaloCannon") {
          control.AddComponent<engine::ui::Image>();
        }
      }
      layouts.push_back(&layout);
      GameObject& toggle = GameObject::Create("Toggle" + std::to_string(i));
      toggle.AddComponent<engine::ui::RectTransform>();
      toggles.push_back(toggle.AddComponent<engine::ui::Toggle>());
    }
  }

  // Both lists are filled before InitializedController() runs, so stored preferences and GM state
  // have to be in place before this call to count in the first wiring.
  game::ObjectActivator& Make() {
    activator = line.gm->gameObject().AddComponent<game::ObjectActivator>();
    for (GameObject* layout : layouts) activator->objects.emplace_back(layout);
    for (engine::ui::Toggle* toggle : toggles) activator->toggles.emplace_back(toggle);
    activator->InitializedController();
    return *activator;
  }

  // The three layouts use the same control names, so the search starts at one layout's root and
  // passes through its Group child.
  GameObject* Control(int layout, std::string_view name) {
    return game::ObjectActivator::FindDeep(layouts[static_cast<size_t>(layout)]->transform(), name);
  }

  void ExpectWired(int layout) {
    const auto& slots = line.gm->UIButtonsGuns;
    // Slot 4 is read below, so fewer than five entries ends this helper; slot 3 is not compared.
    ASSERT_GE(slots.size(), 5u);
    EXPECT_EQ(slots[0].get(), Control(layout, "Button-Zoom"));
    EXPECT_EQ(slots[1].get(), Control(layout, "ChangeGun"));
    EXPECT_EQ(slots[2].get(), Control(layout, "TouchZone-Weapon-Scroller"));
    EXPECT_EQ(slots[4].get(), Control(layout, "Button-Fire"));
    EXPECT_EQ(&line.gm->HotGun->gameObject(), Control(layout, "HotGunImage"));
    EXPECT_EQ(&line.gm->Halocanoon->gameObject(), Control(layout, "HaloCannon"));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(layouts[static_cast<size_t>(i)]->activeSelf(), i == layout) << i;
  }

  engine::testing::TestWorld world{6};
  game::testing::StrongholdLine line;
  std::vector<GameObject*> layouts;
  std::vector<engine::ui::Toggle*> toggles;
  game::ObjectActivator* activator = nullptr;
};

TEST_F(ObjectActivatorTest, FirstRunShowsAndWiresTheFirstLayout) {
  Make();
  ExpectWired(0);
  // The fallback of -1 tells a stored 0 apart from a key that was never written.
  EXPECT_EQ(world.Prefs().GetInt("ActiveObjectIndex", -1), 0);
  for (auto* toggle : toggles) EXPECT_FALSE(toggle->isOn());
}

TEST_F(ObjectActivatorTest, TurningAToggleOnShowsItsLayoutAndSwitchesTheOthersOff) {
  world.Prefs().SetInt("ToggleState_0", 1);
  Make();
  EXPECT_TRUE(toggles[0]->isOn());
  toggles[2]->SetIsOn(true);
  ExpectWired(2);
  EXPECT_FALSE(toggles[0]->isOn());
  EXPECT_FALSE(toggles[1]->isOn());
  EXPECT_EQ(world.Prefs().GetInt("ToggleState_0", -1), 0);
  // With a fallback of 0 this holds whether the key is absent or stored as 0, since toggle 1 was
  // never on.
  EXPECT_EQ(world.Prefs().GetInt("ToggleState_1", 0), 0);
  EXPECT_EQ(world.Prefs().GetInt("ToggleState_2", -1), 1);
  EXPECT_EQ(world.Prefs().GetInt("ActiveObjectIndex", -1), 2);

  // Turning the shown layout's toggle off leaves none shown and the stored choice as it was.
  toggles[2]->SetIsOn(false);
  for (GameObject* layout : layouts) EXPECT_FALSE(layout->activeSelf());
  EXPECT_EQ(world.Prefs().GetInt("ToggleState_2", -1), 0);
  EXPECT_EQ(world.Prefs().GetInt("ActiveObjectIndex", -1), 2);
}

TEST_F(ObjectActivatorTest, TheStoredChoiceComesBackAndResetForgetsIt) {
  world.Prefs().SetInt("ActiveObjectIndex", 1);
  world.Prefs().SetInt("ToggleState_1", 1);
  Make();
  ExpectWired(1);
  EXPECT_TRUE(toggles[1]->isOn());
  activator->ResetToDefault();
  for (GameObject* layout : layouts) EXPECT_FALSE(layout->activeSelf());
  EXPECT_FALSE(world.Prefs().HasKey("ActiveObjectIndex"));
  EXPECT_FALSE(world.Prefs().HasKey("ToggleState_1"));
}

TEST_F(ObjectActivatorTest, AtTheSniperPositionTheChangeGunControlStaysHidden) {
  line.gm->GetIndexStrongleHold = 3;
  Make();
  EXPECT_FALSE(Control(0, "ChangeGun")->activeSelf());
  toggles[1]->SetIsOn(true);
  EXPECT_FALSE(Control(1, "ChangeGun")->activeSelf());
  EXPECT_TRUE(Control(1, "Button-Zoom")->activeSelf());
}

TEST_F(ObjectActivatorTest, AMissingControlLeavesItsSlotEmpty) {
  GameObject::Destroy(*Control(1, "Button-Fire"));
  world.Frame();
  Make();
  toggles[1]->SetIsOn(true);
  // Make() wired layout 0 first, so slot 4 held that layout's fire button; switching to layout 1
  // has to clear it rather than leave a control of a hidden layout behind.
  EXPECT_FALSE(line.gm->UIButtonsGuns[4]);
  EXPECT_EQ(line.gm->UIButtonsGuns[0].get(), Control(1, "Button-Zoom"));
}

}  // namespace
