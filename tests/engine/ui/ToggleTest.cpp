/*
 * Clicks toggles or sets them from code, alone and in a group, and checks their state and the
 * order of their events. MakeToggle stores what it builds in `toggles` and adds a listener that
 * writes lines such as "2 on" to `events`, numbered by creation order. The group test reads that
 * log to see which toggle gave way to which.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::ui::Toggle;
using engine::ui::ToggleGroup;

class ToggleTest : public uitest::UiTest {
 protected:
  std::vector<std::string> events;
  std::vector<Toggle*> toggles;

  Toggle* MakeToggle(glm::vec2 center) {
    engine::GameObject& go = Element("Toggle", center);
    go.AddComponent<engine::ui::Image>();
    auto* toggle = go.AddComponent<Toggle>();
    toggle->graphic = Element("Check", go, {0.f, 0.f}).AddComponent<engine::ui::Image>();
    // Taken before the push_back, so the number in the event text equals the toggle's position in
    // `toggles`.
    const int index = static_cast<int>(toggles.size());
    toggle->onValueChanged.AddListener(
        [this, index](bool on) { events.push_back(std::to_string(index) + (on ? " on" : " off")); });
    toggles.push_back(toggle);
    return toggle;
  }
};

TEST_F(ToggleTest, ClickFlipsAndReportsChanges) {
  Toggle* toggle = MakeToggle({0.f, 0.f});
  world.Frame();
  EXPECT_FALSE(toggle->graphic->enabled());
  Tap(Screen({0.f, 0.f}));
  EXPECT_TRUE(toggle->isOn());
  EXPECT_TRUE(toggle->graphic->enabled());
  Tap(Screen({0.f, 0.f}));
  toggle->SetIsOn(false);  // no change, no event
  // Silently on again, so the tap below would turn it off if a non-interactable toggle still took
  // clicks.
  toggle->SetIsOnWithoutNotify(true);
  toggle->interactable = false;
  Tap(Screen({0.f, 0.f}));
  EXPECT_TRUE(toggle->isOn());
  EXPECT_EQ(events, (std::vector<std::string>{"0 on", "0 off"}));
}

TEST_F(ToggleTest, GroupKeepsOneOn) {
  auto* group = world.Create("Group").AddComponent<ToggleGroup>();
  // Centres at 0, 200 and 400 keep the 100-unit elements apart, so a tap at 400 reaches only
  // toggle 2.
  for (int i = 0; i < 3; ++i) MakeToggle({i * 200.f, 0.f})->SetGroup(group);
  world.Frame();  // the group's start switches the first one on
  EXPECT_TRUE(toggles[0]->isOn());
  events.clear();

  Tap(Screen({400.f, 0.f}));
  EXPECT_EQ(events, (std::vector<std::string>{"0 off", "2 on"}));
  EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{toggles[2]}));

  Tap(Screen({400.f, 0.f}));  // the last one on stays on
  toggles[2]->SetIsOn(false);
  EXPECT_TRUE(toggles[2]->isOn());
  EXPECT_EQ(events.size(), 2u);

  group->allowSwitchOff = true;
  Tap(Screen({400.f, 0.f}));
  EXPECT_FALSE(group->AnyTogglesOn());
  toggles[1]->SetIsOn(true);
  group->SetAllTogglesOff();
  EXPECT_EQ(events, (std::vector<std::string>{"0 off", "2 on", "2 off", "1 on", "1 off"}));
}

}  // namespace
