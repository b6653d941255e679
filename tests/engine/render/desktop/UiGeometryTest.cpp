/*
 * Checks the geometry behind drawing UI elements: partial image fills, placing the unit square on
 * the screen, fitting a picture's aspect, splitting text anchors and showing the caret. The
 * helpers are called with plain values, without a world. Fills are judged by Area and Covers
 * together, since one proves the amount and the other the place. Fill shapes live in a unit square
 * with y up, and UnitToPixels turns such points into pixels with y down.
 */
#if QORVEX_HAS_DESKTOP
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/desktop/CanvasPainter.h"
#include "engine/render/desktop/UiGeometry.h"

namespace {

using engine::desktop::FillTriangles;
using Fill = engine::ui::Image::FillMethod;

// Ignores winding through the absolute value and counts overlaps twice, so a fill with overlapping
// triangles would fail its expected area.
float Area(const std::vector<glm::vec2>& t) {
  float area = 0.f;
  for (size_t i = 0; i + 2 < t.size(); i += 3) {
    const glm::vec2 a = t[i + 1] - t[i], b = t[i + 2] - t[i];
    area += 0.5f * std::abs(a.x * b.y - a.y * b.x);
  }
  return area;
}

// Whether a point of the unit square is inside one of the triangles.
bool Covers(const std::vector<glm::vec2>& t, glm::vec2 p) {
  // The sign of this cross product tells on which side of the line from a to b the point c lies.
  auto side = [](glm::vec2 a, glm::vec2 b, glm::vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); };
  for (size_t i = 0; i + 2 < t.size(); i += 3) {
    const float d1 = side(t[i], t[i + 1], p), d2 = side(t[i + 1], t[i + 2], p), d3 = side(t[i + 2], t[i], p);
    // All signs alike means inside, for either winding. Zero passes too, so a point on an edge
    // counts as covered.
    if ((d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0)) return true;
  }
  return false;
}

TEST(UiGeometryTest, FilledImagesShowTheirPartFromTheirOrigin) {
  struct Case {
    Fill method;
    int origin;
    bool clockwise;
    float amount;
    float area;
    glm::vec2 inside, outside;
  };
  // Origins 0 and 1 are left and right for horizontal fills, bottom and top for vertical ones;
  // radial origins 0 to 3 are bottom, right, top and left. The radial amounts are multiples of 1/8
  // because only the eighths of a square between its axes and diagonals match the share of the
  // angle; at other angles the area differs from the amount. An amount of 1.7 is held to 1.
  const Case cases[] = {
      {Fill::Horizontal, 0, true, 0.3f, 0.3f, {0.2f, 0.5f}, {0.4f, 0.5f}},
      {Fill::Horizontal, 1, true, 0.3f, 0.3f, {0.8f, 0.5f}, {0.6f, 0.5f}},
      {Fill::Vertical, 0, true, 0.6f, 0.6f, {0.5f, 0.5f}, {0.5f, 0.7f}},
      {Fill::Vertical, 1, true, 0.25f, 0.25f, {0.5f, 0.9f}, {0.5f, 0.6f}},
      // Clockwise from the bottom goes to the left first (as a clock's hand from six).
      {Fill::Radial360, 0, true, 0.25f, 0.25f, {0.2f, 0.2f}, {0.8f, 0.2f}},
      {Fill::Radial360, 0, false, 0.25f, 0.25f, {0.8f, 0.2f}, {0.2f, 0.2f}},
      {Fill::Radial360, 2, true, 0.5f, 0.5f, {0.8f, 0.5f}, {0.2f, 0.5f}},
      {Fill::Radial360, 1, true, 0.125f, 0.125f, {0.9f, 0.4f}, {0.9f, 0.6f}},
      {Fill::Radial360, 3, false, 0.75f, 0.75f, {0.5f, 0.1f}, {0.2f, 0.9f}},
      {Fill::Radial360, 2, true, 1.f, 1.f, {0.1f, 0.1f}, {2.f, 2.f}},
      {Fill::Horizontal, 0, true, 1.7f, 1.f, {0.99f, 0.5f}, {1.5f, 0.5f}},
  };
  for (const Case& c : cases) {
    const auto t = FillTriangles(c.method, c.origin, c.clockwise, c.amount);
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.method) << " origin " << c.origin << " amount " << c.amount);
    EXPECT_NEAR(Area(t), c.area, 1e-4f);
    EXPECT_TRUE(Covers(t, c.inside));
    EXPECT_FALSE(Covers(t, c.outside));
  }
  // NaN fails every ordered comparison, so a check for amount <= 0 alone would let it through.
  for (float nothing : {0.f, -1.f, NAN}) EXPECT_TRUE(FillTriangles(Fill::Radial360, 0, true, nothing).empty());
}

TEST(UiGeometryTest, RadialFillEndsOnTheRayOfItsAmount) {
  // A tenth clockwise from the top: the edge of the wedge is 36 degrees right of straight up.
  const auto t = FillTriangles(Fill::Radial360, 2, true, 0.1f);
  ASSERT_FALSE(t.empty());
  // Relies on the last vertex being the end of the wedge, so a change in the order of the
  // triangles breaks this test. The centre is subtracted to get a direction.
  const glm::vec2 end = t.back() - glm::vec2(0.5f);
  // With x passed first, atan2 measures clockwise from straight up: 0.1 * 360 = 36.
  EXPECT_NEAR(std::atan2(end.x, end.y) * 180.f / 3.14159265f, 36.f, 0.01f);
  EXPECT_NEAR(end.y, 0.5f, 1e-5f);  // on the top edge
}

TEST(UiGeometryTest, UnitSquareLandsOnTheElementsCornersWithYFlipped) {
  // Bottom-left (10, 20), 100 wide, 50 high, on a screen 200 high.
  const std::array<glm::vec2, 4> corners{glm::vec2(10, 20), glm::vec2(10, 70), glm::vec2(110, 70), glm::vec2(110, 20)};
  // Corners run bottom-left, top-left, top-right, bottom-right. Flipping y gives 200 - 20 = 180
  // here and 200 - 70 = 130 for the top.
  EXPECT_EQ(engine::desktop::UnitToPixels(corners, {0.f, 0.f}, 200.f), glm::vec2(10, 180));
  EXPECT_EQ(engine::desktop::UnitToPixels(corners, {1.f, 1.f}, 200.f), glm::vec2(110, 130));
  EXPECT_EQ(engine::desktop::UnitToPixels(corners, {0.5f, 0.f}, 200.f), glm::vec2(60, 180));
  // A turned element: its own axes, not the screen's.
  const std::array<glm::vec2, 4> turned{glm::vec2(0, 0), glm::vec2(-10, 10), glm::vec2(0, 20), glm::vec2(10, 10)};
  // The unit point (1, 0) is the fourth corner, (10, 10), and y becomes 100 - 10 = 90. Using only
  // the smallest and largest coordinates would miss the turn.
  EXPECT_EQ(engine::desktop::UnitToPixels(turned, {1.f, 0.f}, 100.f), glm::vec2(10, 90));
}

TEST(UiGeometryTest, PreservedAspectIsCentredInsideTheRectangle) {
  // The result is an offset and a size, both as fractions of the box. A square picture takes 100
  // of the 200 width, so the size is 0.5 and a quarter is left on each side.
  const auto wide = engine::desktop::PreserveAspect({200.f, 100.f}, 1.f);  // square picture, wide box
  EXPECT_EQ(wide[0], glm::vec2(0.25f, 0.f));
  EXPECT_EQ(wide[1], glm::vec2(0.5f, 1.f));
  const auto tall = engine::desktop::PreserveAspect({100.f, 100.f}, 2.f);
  EXPECT_EQ(tall[0], glm::vec2(0.f, 0.25f));
  EXPECT_EQ(tall[1], glm::vec2(1.f, 0.5f));
  // A box without width has no ratio to fit, so the full size comes back.
  EXPECT_EQ(engine::desktop::PreserveAspect({0.f, 100.f}, 2.f)[1], glm::vec2(1.f));
}

TEST(UiGeometryTest, AnchorsSplitIntoHorizontalAndVertical) {
  using engine::ui::TextAnchor;
  using engine::desktop::TextAlign;
  using engine::desktop::VerticalAlign;
  // Each column and each row is tried once, paired with differing values of the other half so that
  // a mix-up of the two shows.
  EXPECT_EQ(engine::desktop::HorizontalOf(TextAnchor::UpperLeft), TextAlign::Left);
  EXPECT_EQ(engine::desktop::HorizontalOf(TextAnchor::MiddleRight), TextAlign::Right);
  EXPECT_EQ(engine::desktop::HorizontalOf(TextAnchor::LowerCenter), TextAlign::Center);
  EXPECT_EQ(engine::desktop::VerticalOf(TextAnchor::UpperRight), VerticalAlign::Top);
  EXPECT_EQ(engine::desktop::VerticalOf(TextAnchor::MiddleLeft), VerticalAlign::Middle);
  EXPECT_EQ(engine::desktop::VerticalOf(TextAnchor::LowerRight), VerticalAlign::Bottom);
}

TEST(UiGeometryTest, CaretBlinksAndSitsAtTheEndOfTheLastWord) {
  EXPECT_TRUE(engine::desktop::CaretShown(0.0));
  EXPECT_TRUE(engine::desktop::CaretShown(3.2));
  // The samples fit a caret that is shown in the first half of each second and hidden in the
  // second.
  EXPECT_FALSE(engine::desktop::CaretShown(3.7));
  // The last letter decides the side: right-to-left script puts the caret at the left. The flag
  // counts only when the text has no letters, as the empty string and "42" show.
  EXPECT_TRUE(engine::desktop::CaretAtLeft("سلام", false));
  EXPECT_TRUE(engine::desktop::CaretAtLeft("Ali علی 12", false));  // digits are not letters
  EXPECT_FALSE(engine::desktop::CaretAtLeft("علی Ali", true));
  EXPECT_FALSE(engine::desktop::CaretAtLeft("", false));
  EXPECT_TRUE(engine::desktop::CaretAtLeft("42", true));
}

}  // namespace
#endif
