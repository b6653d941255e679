#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Math.h"
#include "engine/platform/Screen.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::GameObject;
using engine::Screen;
using engine::ui::RectTransform;

void ExpectNear(glm::vec2 actual, glm::vec2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

class RectTransformTest : public uitest::UiTest {
 protected:
  // A 200 x 100 panel pinned 20 right and 10 down from the top-right corner, a child in the
  // panel's bottom-left corner, and a full-screen frame with a margin of 20 all round.
  RectTransform* panel = nullptr;
  RectTransform* child = nullptr;
  RectTransform* frame = nullptr;

  void SetUp() override {
    panel = Element("Panel", {0.f, 0.f}, {200.f, 100.f}).GetComponent<RectTransform>();
    panel->anchorMin = panel->anchorMax = panel->pivot = {1.f, 1.f};
    panel->SetAnchoredPosition({-20.f, -10.f});
    child = Element("Child", panel->gameObject(), {10.f, 10.f}, {50.f, 50.f}).GetComponent<RectTransform>();
    child->anchorMin = child->anchorMax = child->pivot = {0.f, 0.f};
    frame = Element("Frame", {0.f, 0.f}).GetComponent<RectTransform>();
    frame->Stretch();
    frame->sizeDelta = {-40.f, -40.f};
  }
};

TEST_F(RectTransformTest, AnchorsAndPivotsAtTheReferenceSize) {
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.f);
  const auto corners = panel->GetWorldCorners();
  ExpectNear(corners[0], {1700.f, 970.f});
  ExpectNear(corners[2], {1900.f, 1070.f});
  ExpectNear(child->screenRect().min, {1710.f, 980.f});
  ExpectNear(frame->screenRect().min, {20.f, 20.f});
  ExpectNear(frame->screenRect().max(), {1900.f, 1060.f});
}

TEST_F(RectTransformTest, ScalesWithAnotherScreenSize) {
  struct Case {
    int width, height;
    float scale;
  };
  for (const Case c : {Case{1280, 720, 2.f / 3.f}, Case{2400, 1080, std::sqrt(1.25f)}}) {
    SCOPED_TRACE(c.width);
    Screen::SetResolution(c.width, c.height);
    const glm::vec2 screen(c.width, c.height);
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5f);
    // Pinned to the top-right corner at the scaled distance, with the scaled size.
    ExpectNear(panel->GetWorldCorners()[2], screen - glm::vec2(20.f, 10.f) * c.scale);
    ExpectNear(panel->screenRect().size, glm::vec2(200.f, 100.f) * c.scale);
    ExpectNear(child->screenRect().min, screen - glm::vec2(210.f, 100.f) * c.scale);
    // The frame keeps its margin and covers the rest of the screen.
    ExpectNear(frame->screenRect().min, glm::vec2(20.f) * c.scale);
    ExpectNear(frame->screenRect().max(), screen - glm::vec2(20.f) * c.scale);
  }
}

TEST_F(RectTransformTest, ScreenPositionRoundTripsThroughScaledParents) {
  panel->transform().SetLocalScale({2.f, 2.f, 1.f});
  // The child is now twice as far from the panel's pivot (the top-right corner).
  ExpectNear(child->screenRect().min, glm::vec2(1900.f, 1070.f) + (glm::vec2(1710.f, 980.f) - glm::vec2(1900.f, 1070.f)) * 2.f);
  child->SetPosition({500.f, 400.f});
  ExpectNear(child->position(), {500.f, 400.f});
  Screen::SetResolution(1280, 720);
  child->SetPosition({300.f, 200.f});
  ExpectNear(child->position(), {300.f, 200.f});
}

TEST_F(RectTransformTest, RotationTurnsTheRectangleAroundItsPivot) {
  auto* bar = Element("Bar", {0.f, 0.f}, {200.f, 40.f}).GetComponent<RectTransform>();
  const glm::vec2 above = uitest::UiTest::Screen({0.f, 80.f});
  EXPECT_FALSE(bar->ContainsScreenPoint(above));
  bar->transform().SetLocalEulerAngles({0.f, 0.f, 90.f});
  ExpectNear(bar->screenRect().size, {40.f, 200.f});
  EXPECT_TRUE(bar->ContainsScreenPoint(above));
  // Counter-clockwise: the right end of the bar now points up.
  ExpectNear(bar->GetWorldCorners()[3], uitest::UiTest::Screen({20.f, 100.f}));
}

}  // namespace
