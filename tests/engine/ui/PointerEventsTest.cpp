/*
 * Drives the UI's pointer handling from simulated touches and mouse input through to button
 * clicks, tints and drag events. Each press, move or release is followed by a world frame, since
 * that is when the UI reacts to input. Buttons append their names to a shared list, so a test can
 * read both how many clicks arrived and in what order. Stacking, bubbling, canvas groups and drags
 * are each checked by where a tap at a known point ends up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::GameObject;
using engine::ui::Button;
using engine::ui::CanvasGroup;
using engine::ui::Image;

class PointerEventsTest : public uitest::UiTest {
 protected:
  std::vector<std::string> clicks;

  // Builds an element with an Image for the pointer to hit and a Button whose listener records the
  // click. The listener keeps its own copy of the name and a pointer to the fixture, so it stays
  // valid after this call returns.
  Button* MakeButton(std::string name, GameObject& parent, glm::vec2 center, glm::vec2 size = {100.f, 100.f}) {
    GameObject& go = Element(name, parent, center, size);
    go.AddComponent<Image>();
    auto* button = go.AddComponent<Button>();
    button->onClick.AddListener([this, name] { clicks.push_back(name); });
    return button;
  }
  Button* MakeButton(std::string name, glm::vec2 center, glm::vec2 size = {100.f, 100.f}) {
    return MakeButton(std::move(name), canvasObject, center, size);
  }
};

TEST_F(PointerEventsTest, ButtonClicksOnlyForPressAndReleaseOnItWhileInteractable) {
  Button* button = MakeButton("Ok", {0.f, 0.f});
  // The button spans -50 to 50 on both axes, so (10, 10) lies on it and (300, 0) well outside.
  const glm::vec2 on = Screen({10.f, 10.f});
  const glm::vec2 off = Screen({300.f, 0.f});

  Tap(on);
  EXPECT_EQ(clicks.size(), 1u);

  Press(on);  // pressed, then released elsewhere
  EXPECT_EQ(button->state(), Button::State::Pressed);
  EXPECT_NE(button->targetGraphic->tint, button->colors.normalColor);
  MoveTo(off);
  Release();
  EXPECT_EQ(button->state(), Button::State::Normal);
  Press(off);  // pressed elsewhere, released on it
  MoveTo(on);
  Release();
  // Still the one click from the first tap: neither half of a press and release counts without the
  // other on the same button.
  EXPECT_EQ(clicks.size(), 1u);

  button->interactable = false;
  Tap(on);
  EXPECT_EQ(clicks.size(), 1u);
  world.Frame();
  EXPECT_EQ(button->targetGraphic->tint, button->colors.disabledColor);

  button->interactable = true;
  Press(on);  // made inert between press and release
  // No frame runs between this change and the release, so the click has to be refused by a check
  // made at release time.
  button->interactable = false;
  Release();
  EXPECT_EQ(clicks.size(), 1u);

  button->interactable = true;
  // Key and position are both set before the frame, so the press lands on the button. The release
  // needs a frame of its own to be seen as a separate change.
  input.SetKey(engine::KeyCode::Mouse0, true);  // the mouse counts as a pointer too
  input.SetMousePosition(on);
  world.Frame();
  input.SetKey(engine::KeyCode::Mouse0, false);
  world.Frame();
  EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(PointerEventsTest, TopmostTargetWins) {
  MakeButton("Under", {0.f, 0.f});
  MakeButton("Over", {50.f, 0.f});  // later sibling, drawn on top
  // Under covers x from -50 to 50 and Over from 0 to 100, so 25 is on both and -40 on Under alone.
  Tap(Screen({25.f, 0.f}));
  Tap(Screen({-40.f, 0.f}));
  EXPECT_EQ(clicks, (std::vector<std::string>{"Over", "Under"}));

  // The canvas with the higher sorting order is on top, whichever was made first.
  GameObject& topObject = world.Create("Top canvas");
  auto* top = topObject.AddComponent<engine::ui::Canvas>();
  top->sortingOrder = 5;
  MakeButton("Popup", topObject, {0.f, 0.f}, {400.f, 400.f});
  // Popup covers both buttons. Its order 5 beats 1 here, then loses to 9 below, which puts Over
  // back on top.
  canvas->sortingOrder = 1;
  clicks.clear();
  Tap(Screen({25.f, 0.f}));
  EXPECT_EQ(clicks, (std::vector<std::string>{"Popup"}));
  canvas->sortingOrder = 9;
  Tap(Screen({25.f, 0.f}));
  EXPECT_EQ(clicks.back(), "Over");

  // A plain image blocks what is under it; a label without raycasting does not.
  topObject.SetActive(false);
  canvas->sortingOrder = 0;
  // As the latest child of the canvas, Cover lies above both buttons and spans the tap point. It
  // has no button on itself or above it, so a tap it catches records nothing.
  GameObject& cover = Element("Cover", {0.f, 0.f}, {1000.f, 1000.f});
  cover.AddComponent<Image>();
  GameObject& label = Element("Label", cover, {0.f, 0.f}, {1000.f, 1000.f});
  label.AddComponent<engine::ui::Text>()->raycastTarget = false;
  clicks.clear();
  Tap(Screen({25.f, 0.f}));
  EXPECT_TRUE(clicks.empty());
  // Neither Cover nor its label takes the pointer now, so the tap falls through to the button
  // beneath.
  cover.GetComponent<Image>()->raycastTarget = false;
  Tap(Screen({25.f, 0.f}));
  EXPECT_EQ(clicks, (std::vector<std::string>{"Over"}));
}

TEST_F(PointerEventsTest, EventsBubbleToTheButtonAboveItsLabel) {
  Button* button = MakeButton("Ok", {0.f, 0.f}, {300.f, 100.f});
  GameObject& label = Element("Label", button->gameObject(), {0.f, 0.f}, {300.f, 100.f});
  label.AddComponent<engine::ui::Text>();
  // The raycast reports the label, the topmost graphic, not the button. The click then has to
  // climb from the label to its parent to be recorded.
  EXPECT_EQ(engine::ui::UiSystem::Get().Raycast(Screen({0.f, 0.f})), label.GetComponent<engine::ui::Text>());
  Tap(Screen({0.f, 0.f}));
  EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(PointerEventsTest, CanvasGroupFadesBlocksAndDisablesItsSubtree) {
  MakeButton("Behind", {0.f, 0.f});
  GameObject& panel = Element("Panel", {0.f, 0.f}, {600.f, 600.f});
  auto* group = panel.AddComponent<CanvasGroup>();
  Button* front = MakeButton("Front", panel, {0.f, 0.f});
  front->targetGraphic->color.a = 0.8f;

  group->alpha = 0.5f;
  GameObject& inner = Element("Inner", front->gameObject(), {0.f, 0.f});
  inner.AddComponent<CanvasGroup>()->alpha = 0.5f;
  auto* innerImage = inner.AddComponent<Image>();
  // Takes this image out of the pointer tests, so the taps below depend on Front and the outer
  // group alone.
  innerImage->raycastTarget = false;
  // Alphas multiply down the tree: 0.8 * 0.5 = 0.4 for the front image, and 1 * 0.5 * 0.5 = 0.25
  // for the inner one. Once the inner group ignores its parents, only its own 0.5 is left.
  EXPECT_FLOAT_EQ(front->targetGraphic->drawColor().a, 0.4f);
  EXPECT_FLOAT_EQ(innerImage->drawColor().a, 0.25f);
  inner.GetComponent<CanvasGroup>()->ignoreParentGroups = true;
  EXPECT_FLOAT_EQ(innerImage->drawColor().a, 0.5f);

  const glm::vec2 point = Screen({0.f, 0.f});
  Tap(point);
  EXPECT_EQ(clicks, (std::vector<std::string>{"Front"}));

  group->interactable = false;  // the subtree still catches the pointer, but is inert
  Tap(point);
  EXPECT_FALSE(front->IsInteractable());
  // The count stands still for Behind as well: an inert group swallows the tap instead of passing
  // it on.
  EXPECT_EQ(clicks.size(), 1u);

  group->interactable = true;
  group->blocksRaycasts = false;  // the pointer passes through to what is underneath
  Tap(point);
  EXPECT_EQ(clicks, (std::vector<std::string>{"Front", "Behind"}));

  // blocksRaycasts is still false on the group, so Front getting the tap again shows that the
  // setting is ignored while the group is disabled.
  group->SetEnabled(false);  // a disabled group has no effect
  Tap(point);
  EXPECT_EQ(clicks.back(), "Front");
}

// The pass that tints every control keeps each panel's answer: over every setting of two nested
// groups it must say what the walk from each control says, and the tints must follow.
TEST_F(PointerEventsTest, TheTintPassAgreesWithTheGroupsAboveEachControl) {
  GameObject& outer = Element("Outer", {0.f, 0.f}, {600.f, 600.f});
  auto* outerGroup = outer.AddComponent<CanvasGroup>();
  GameObject& inner = Element("Inner", outer, {0.f, 0.f}, {400.f, 400.f});
  auto* innerGroup = inner.AddComponent<CanvasGroup>();
  Button* a = MakeButton("A", inner, {-100.f, 0.f});
  Button* b = MakeButton("B", inner, {100.f, 0.f});
  Button* c = MakeButton("C", outer, {0.f, 250.f});
  // Each of the four low bits drives one setting, giving all 16 combinations. For example, 14
  // (binary 1110) makes the outer group inert while the inner one is enabled, interactable and
  // ignores its parents: A and B stay usable and C does not.
  for (int bits = 0; bits < 16; ++bits) {
    outerGroup->interactable = bits & 1;
    innerGroup->interactable = bits & 2;
    innerGroup->ignoreParentGroups = bits & 4;
    innerGroup->SetEnabled(bits & 8);
    // A new cache for each round, because answers kept from the previous settings would be stale.
    // A and B share a parent, so B's answer can come from what was kept for A.
    CanvasGroup::InteractableCache groups;
    for (Button* button : {a, b, c}) {
      const bool walked = CanvasGroup::InteractableAt(button->gameObject());
      EXPECT_EQ(groups.At(button->gameObject()), walked) << "settings " << bits << ", " << button->name();
      // The tint is written during the frame, so it has to run before the colour is read.
      world.Frame();
      EXPECT_EQ(button->targetGraphic->tint, walked ? button->colors.normalColor : button->colors.disabledColor)
          << "settings " << bits << ", " << button->name();
    }
  }
}

// Records the drag events it receives.
class DragProbe : public engine::Behaviour, public engine::ui::DragHandler {
 public:
  std::vector<std::string> events;
  void OnBeginDrag(const engine::ui::PointerEventData&) override { events.push_back("begin"); }
  // The cast drops the fraction of the vertical delta, which keeps the recorded strings easy to
  // compare.
  void OnDrag(const engine::ui::PointerEventData& d) override { events.push_back("drag " + std::to_string(int(d.delta.y))); }
  void OnEndDrag(const engine::ui::PointerEventData&) override { events.push_back("end"); }
};

TEST_F(PointerEventsTest, DragPastTheThresholdTakesThePressFromAButtonInside) {
  GameObject& list = Element("List", {0.f, 0.f}, {400.f, 800.f});
  list.AddComponent<Image>();
  // The probe sits on the row's parent, so a drag that starts on the row has to travel up to reach
  // it.
  auto* probe = list.AddComponent<DragProbe>();
  Button* row = MakeButton("Row", list, {0.f, 0.f});
  const glm::vec2 start = Screen({0.f, 0.f});

  Press(start);
  MoveTo(start + glm::vec2(0.f, 4.f));  // under the threshold: still a click
  Release();
  EXPECT_EQ(clicks.size(), 1u);
  EXPECT_TRUE(probe->events.empty());

  Press(start);
  MoveTo(start + glm::vec2(0.f, 12.f));
  EXPECT_EQ(row->state(), Button::State::Normal);  // the press was cancelled
  MoveTo(start + glm::vec2(0.f, 20.f));
  Release();
  EXPECT_EQ(clicks.size(), 1u);
  // The first drag carries the whole 12 points since the press, including the part spent reaching
  // the threshold. The second carries 20 - 12 = 8. The release then ends the drag and clicks
  // nothing.
  EXPECT_EQ(probe->events, (std::vector<std::string>{"begin", "drag 12", "drag 8", "end"}));
}

}  // namespace
