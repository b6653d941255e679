/*
 * Drives a slider through its setters and through simulated touches, then checks the value, the
 * fill's right anchor and the notifications sent. SetUp builds a 400-unit slider at the canvas
 * centre, and its listener appends each reported value to `changes`. Comparing that whole list
 * also catches a report that should have stayed silent.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Slider.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::ui::Slider;

class SliderTest : public uitest::UiTest {
 protected:
  Slider* slider = nullptr;
  engine::ui::RectTransform* fill = nullptr;
  std::vector<float> changes;

  void SetUp() override {
    engine::GameObject& go = Element("Slider", {0.f, 0.f}, {400.f, 40.f});
    go.AddComponent<engine::ui::Image>();
    slider = go.AddComponent<Slider>();
    fill = Element("Fill", go, {0.f, 0.f}).GetComponent<engine::ui::RectTransform>();
    slider->fillRect = fill;
    slider->onValueChanged.AddListener([this](float v) { changes.push_back(v); });
  }
};

TEST_F(SliderTest, ValueIsKeptInRangeAndReportedOnlyWhenItChanges) {
  slider->SetMaxValue(20.f);
  slider->SetMinValue(0.1f);
  EXPECT_FLOAT_EQ(slider->value(), 0.1f);  // the new minimum moved it
  slider->SetValue(7.26f);
  slider->SetValue(7.26f);
  slider->SetValue(25.f);
  slider->SetValue(30.f);  // already at the top
  slider->SetValue(-3.f);
  EXPECT_EQ(changes, (std::vector<float>{0.1f, 7.26f, 20.f, 0.1f}));

  // The silent set still has to store 10, or narrowing the range to 5 below would have nothing to
  // clamp and report.
  slider->SetValueWithoutNotify(10.f);
  EXPECT_EQ(changes.size(), 4u);
  slider->SetMaxValue(5.f);  // a narrower range clamps and reports
  EXPECT_FLOAT_EQ(slider->value(), 5.f);
  EXPECT_FLOAT_EQ(changes.back(), 5.f);
  EXPECT_FLOAT_EQ(fill->anchorMax.x, 1.f);
}

TEST_F(SliderTest, WholeNumbersRoundTheValue) {
  slider->SetMaxValue(3.f);
  slider->SetWholeNumbers(true);
  struct Case {
    float set, kept;
  };
  // Halves go to the even neighbour, so 2.5 gives 2 and 0.5 gives 0, while 9 is clamped to the
  // maximum of 3.
  for (const Case c : {Case{1.4f, 1.f}, Case{1.6f, 2.f}, Case{2.5f, 2.f}, Case{0.5f, 0.f}, Case{9.f, 3.f}}) {
    slider->SetValue(c.set);
    EXPECT_FLOAT_EQ(slider->value(), c.kept) << c.set;
  }
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 1.f);
  EXPECT_FLOAT_EQ(fill->anchorMax.x, 1.f);
  slider->SetValue(1.f);
  EXPECT_NEAR(fill->anchorMax.x, 1.f / 3.f, 1e-6f);
}

TEST_F(SliderTest, PointerSetsTheValueAlongTheSliderWhileInteractable) {
  slider->SetMaxValue(10.f);
  // The slider spans -200 to 200 about the centre, so x = -100 is (-100 + 200) / 400 = 0.25 of the
  // range.
  Press(Screen({-100.f, 0.f}));  // a quarter of the way
  EXPECT_FLOAT_EQ(slider->value(), 2.5f);
  MoveTo(Screen({300.f, 5.f}));  // dragged past the end
  EXPECT_FLOAT_EQ(slider->value(), 10.f);
  Release();

  slider->interactable = false;
  // An interactable slider would take 5 here, halfway along.
  Tap(Screen({0.f, 0.f}));
  EXPECT_FLOAT_EQ(slider->value(), 10.f);
  EXPECT_EQ(changes, (std::vector<float>{2.5f, 10.f}));
}

}  // namespace
