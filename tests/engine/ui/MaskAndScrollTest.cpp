/*
 * Checks clipping by rectangular masks and scrolling of a list by finger. The mask tests build
 * images inside a 200 x 200 view and compare what the UI system would draw, the clip attached to
 * an item and what a raycast hits. The scroll tests put a column of rows under a scroll view, drag
 * it with simulated presses and read the content's anchored y. That value is 0 at the top of the
 * list and grows as the content moves up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::GameObject;
using engine::ui::Image;
using engine::ui::RectMask2D;
using engine::ui::RectTransform;
using engine::ui::ScrollRect;
using engine::ui::UiSystem;

bool Drawn(const Image* image) {
  const std::vector<engine::ui::Graphic*> list = UiSystem::Get().DrawList();
  return std::find(list.begin(), list.end(), image) != list.end();
}

// A 200 x 200 masked view at the canvas centre with content inside it.
class MaskTest : public uitest::UiTest {
 protected:
  GameObject& view = Element("View", {0.f, 0.f}, {200.f, 200.f});
  // Declared after view because members are initialized in order and this one uses it.
  RectMask2D* mask = view.AddComponent<RectMask2D>();

  Image* Box(std::string_view name, GameObject& parent, glm::vec2 center, glm::vec2 size = {50.f, 50.f}) {
    return Element(name, parent, center, size).AddComponent<Image>();
  }
};

TEST_F(MaskTest, GraphicsOutsideTheMaskAreNotDrawnAndThoseAcrossItAreCut) {
  // Boxes are 50 wide, so the one centred at 100 spans 75 to 125 across the view's edge at 100,
  // and the one at 300 lies wholly above it.
  Image* inside = Box("Inside", view, {0.f, 0.f});
  Image* across = Box("Across", view, {100.f, 0.f});
  Image* outside = Box("Outside", view, {0.f, 300.f});
  Image* unmasked = Box("Unmasked", canvasObject, {0.f, 300.f});
  world.Frame();

  EXPECT_TRUE(Drawn(inside));
  EXPECT_TRUE(Drawn(across));
  EXPECT_FALSE(Drawn(outside));
  EXPECT_TRUE(Drawn(unmasked));
  for (const UiSystem::DrawItem& item : UiSystem::Get().DrawItems()) {
    if (item.graphic == unmasked) {
      EXPECT_FALSE(item.clip.has_value());
    } else if (item.graphic == across) {
      ASSERT_TRUE(item.clip.has_value());
      // The clip is the whole mask rectangle, not the visible part of the image.
      EXPECT_EQ(item.clip->min, Screen({-100.f, -100.f}));
      EXPECT_EQ(item.clip->size, glm::vec2(200.f, 200.f));
    }
  }

  mask->SetEnabled(false);
  EXPECT_TRUE(Drawn(outside));
}

TEST_F(MaskTest, NestedMasksClipToTheirCommonPart) {
  // Spans 50 to 150 on both axes and the view ends at 100, so the common part is 50 to 100: a 50 x
  // 50 clip.
  GameObject& inner = Element("Inner", view, {100.f, 100.f}, {100.f, 100.f});
  inner.AddComponent<RectMask2D>();
  // Centres add up: 100 - 20 = 80 is inside both masks, 100 + 30 = 130 only in the inner one.
  Image* shared = Box("Shared", inner, {-20.f, -20.f}, {10.f, 10.f});
  Image* onlyInner = Box("OnlyInner", inner, {30.f, 30.f}, {10.f, 10.f});
  world.Frame();

  EXPECT_TRUE(Drawn(shared));
  EXPECT_FALSE(Drawn(onlyInner));  // inside the inner mask, outside the outer one
  for (const UiSystem::DrawItem& item : UiSystem::Get().DrawItems()) {
    if (item.graphic != shared) continue;
    ASSERT_TRUE(item.clip.has_value());
    EXPECT_EQ(item.clip->min, Screen({50.f, 50.f}));
    EXPECT_EQ(item.clip->size, glm::vec2(50.f, 50.f));
  }
}

TEST_F(MaskTest, ThePointerFindsNothingOfAMaskedGraphicOutsideTheMask) {
  // A button half in the view: its outer half is hidden, and a press there reaches what is
  // beneath, not the button.
  Image* beneath = Box("Beneath", canvasObject, {150.f, 0.f}, {100.f, 100.f});
  GameObject& button = Element("Button", view, {100.f, 0.f}, {100.f, 100.f});
  Image* face = button.AddComponent<Image>();
  int clicks = 0;
  button.AddComponent<engine::ui::Button>()->onClick.AddListener([&] { ++clicks; });
  // The view was created first by the fixture, so without this the new image would be drawn over
  // it.
  beneath->transform().SetAsFirstSibling();  // drawn under the view and its button
  world.Frame();

  EXPECT_EQ(UiSystem::Get().Raycast(Screen({80.f, 0.f})), face);
  EXPECT_EQ(UiSystem::Get().Raycast(Screen({120.f, 0.f})), beneath);
  Tap(Screen({120.f, 0.f}));
  EXPECT_EQ(clicks, 0);
  Tap(Screen({80.f, 0.f}));
  EXPECT_EQ(clicks, 1);
}

// A 200-high view over a list of ten rows 50 high (500 in all), dragged with a finger.
class ScrollTest : public uitest::UiTest {
 protected:
  // view and the pointers are declared further down, yet their initializers run before this body,
  // so it can use the view and its assignments are not overwritten.
  ScrollTest() {
    view.AddComponent<Image>();
    view.AddComponent<RectMask2D>();
    scroll = view.AddComponent<ScrollRect>();
    GameObject& list = Element("Content", view, {0.f, 0.f}, {0.f, 0.f});
    content = list.GetComponent<RectTransform>();
    // Anchored to the view's top edge and stretched across its width, with the pivot on top:
    // growing the list extends it downward and leaves the anchored position alone.
    content->anchorMin = {0.f, 1.f};
    content->anchorMax = {1.f, 1.f};
    content->pivot = {0.5f, 1.f};
    content->SetAnchoredPosition({0.f, 0.f});
    auto* layout = list.AddComponent<engine::ui::VerticalLayoutGroup>();
    layout->resizeToContent = true;
    scroll->content = content;
    AddRows(10);
  }

  void AddRows(int count) {
    for (int i = 0; i < count; ++i) Element("Row", content->gameObject(), {0.f, 0.f}, {200.f, 50.f}).AddComponent<Image>();
    world.Frame();
  }

  // Presses at the view's centre and moves `by` screen points over `frames` frames.
  void Drag(glm::vec2 by, int frames) {
    const glm::vec2 start = Screen({0.f, 0.f});
    Press(start);
    // Equal steps whose last lands exactly on start + by. The pointer stays down, so the caller
    // ends the drag with Release.
    for (int i = 1; i <= frames; ++i) MoveTo(start + by * (static_cast<float>(i) / static_cast<float>(frames)));
  }
  float Top() const { return content->anchoredPosition().y; }

  GameObject& view = Element("View", {0.f, 0.f}, {200.f, 200.f});
  ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;
};

TEST_F(ScrollTest, TheLayoutSetsTheContentsLengthAndTheListStartsAtTheTop) {
  EXPECT_FLOAT_EQ(content->rect().height(), 500.f);
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.f);
  scroll->SetVerticalNormalizedPosition(0.f);
  EXPECT_FLOAT_EQ(Top(), 300.f);  // the last row at the view's bottom
  scroll->SetVerticalNormalizedPosition(0.5f);
  EXPECT_FLOAT_EQ(Top(), 150.f);
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.5f);
}

TEST_F(ScrollTest, DraggingMovesTheContentWithTheFingerOnTheAllowedAxisOnly) {
  Drag({40.f, 120.f}, 6);
  // The full 120 counts, with nothing lost to the drag threshold.
  EXPECT_FLOAT_EQ(Top(), 120.f);
  EXPECT_FLOAT_EQ(content->anchoredPosition().x, 0.f);
  EXPECT_TRUE(scroll->dragging());
  Release();
  EXPECT_FALSE(scroll->dragging());
}

TEST_F(ScrollTest, ALetGoListGlidesOnSlowingDownUntilItStops) {
  AddRows(90);  // room to glide: 5000 high
  ASSERT_FLOAT_EQ(content->rect().height(), 5000.f);
  Drag({0.f, 100.f}, 5);  // 20 points a frame: 1200 points a second
  Release();
  const float speed = scroll->velocity().y;
  EXPECT_GT(speed, 500.f);
  std::vector<float> steps;
  float last = Top();
  for (int i = 0; i < 6; ++i) {
    world.Frame();
    steps.push_back(Top() - last);
    last = Top();
  }
  for (size_t i = 0; i < steps.size(); ++i) {
    EXPECT_GT(steps[i], 0.f) << i;
    if (i > 0) {
      EXPECT_LT(steps[i], steps[i - 1]) << i;
    }
  }
  // Falling by the deceleration rate per second.
  world.Advance(1.f);
  // Six frames of a sixtieth and one second make 1.1 s, so about 0.11 of the speed is left.
  EXPECT_NEAR(scroll->velocity().y / speed, std::pow(0.135f, 1.1f), 0.01f);

  scroll->StopMovement();
  const float stopped = Top();
  world.Frame();
  EXPECT_FLOAT_EQ(Top(), stopped);
}

TEST_F(ScrollTest, ClampedEndsHoldTheListAtTheTopAndTheBottom) {
  scroll->movementType = ScrollRect::MovementType::Clamped;
  Drag({0.f, -150.f}, 5);  // pulling down at the top
  EXPECT_FLOAT_EQ(Top(), 0.f);
  Release();
  world.Advance(1.f);
  EXPECT_FLOAT_EQ(Top(), 0.f);

  Drag({0.f, 900.f}, 5);  // flung up past the bottom
  EXPECT_FLOAT_EQ(Top(), 300.f);
  Release();
  EXPECT_EQ(scroll->velocity().y, 0.f);  // stopped against the end
  world.Advance(1.f);
  EXPECT_FLOAT_EQ(Top(), 300.f);
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.f);
}

TEST_F(ScrollTest, ElasticEndsGiveWayLessThanTheFingerAndSpringBack) {
  Drag({0.f, -150.f}, 5);
  EXPECT_LT(Top(), 0.f);
  EXPECT_GT(Top(), -150.f);
  Release();
  world.Advance(1.f);
  EXPECT_NEAR(Top(), 0.f, 0.5f);
  // Exactly zero: the spring comes to rest rather than creeping on with a small speed.
  EXPECT_EQ(scroll->velocity().y, 0.f);
}

TEST_F(ScrollTest, AButtonInTheListClicksOnATapButNotWhenTheListIsDragged) {
  int clicks = 0;
  GameObject& row = content->transform().children().front()->gameObject();
  row.AddComponent<engine::ui::Button>()->onClick.AddListener([&] { ++clicks; });
  // The first row covers the view's top 50 points, 50 to 100 above its centre, so 75 is its
  // middle.
  const glm::vec2 onRow = Screen({0.f, 75.f});
  Tap(onRow);
  EXPECT_EQ(clicks, 1);
  Press(onRow);
  // The same press and release as a tap, but the 40-point move turns it into a drag, which takes
  // the click away.
  MoveTo(onRow + glm::vec2(0.f, 40.f));
  Release();
  EXPECT_EQ(clicks, 1);
  EXPECT_GT(Top(), 0.f);
}

}  // namespace
