#if QORVEX_HAS_DESKTOP
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/render/desktop/LineStrip.h"

namespace {

using engine::desktop::LineStrip;

constexpr glm::vec4 kRed{1.f, 0.f, 0.f, 1.f};
constexpr glm::vec4 kBlue{0.f, 0.f, 1.f, 0.f};

TEST(LineStripTest, RibbonFacesTheEyeAndBlendsWidthAndColourAlongItsLength) {
  // Along x on the ground, seen from above: the ribbon spreads along z.
  const auto v = LineStrip({{0, 0, 0}, {1, 0, 0}, {4, 0, 0}}, false, 0.2f, 1.0f, kRed, kBlue, {2, 10, 0});
  ASSERT_EQ(v.size(), 12u);  // two segments of two triangles
  for (const auto& vertex : v) EXPECT_NEAR(vertex.position.y, 0.f, 1e-6f);
  // The first triangle starts at the first point's edge, the last ends at the far end.
  EXPECT_NEAR(glm::distance(v[0].position, v[5].position), 0.2f, 1e-5f);  // across the start
  EXPECT_EQ(v[0].color, kRed);
  const auto& end = v[7];  // the far point's edge
  EXPECT_NEAR(end.position.x, 4.f, 1e-5f);
  EXPECT_NEAR(std::abs(end.position.z), 0.5f, 1e-5f);
  EXPECT_EQ(end.color, kBlue);
  // A quarter of the way along (the middle point) a quarter of the blend.
  EXPECT_NEAR(v[1].color.r, 0.75f, 1e-5f);
  EXPECT_NEAR(std::abs(v[1].position.z), 0.5f * (0.2f + 0.8f * 0.25f), 1e-5f);
}

TEST(LineStripTest, LoopsCloseAndDegenerateLinesDrawNothing) {
  const std::vector<glm::vec3> square{{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
  EXPECT_EQ(LineStrip(square, false, 0.1f, 0.1f, kRed, kRed, {0, 5, 0}).size(), 18u);
  EXPECT_EQ(LineStrip(square, true, 0.1f, 0.1f, kRed, kRed, {0, 5, 0}).size(), 24u);
  EXPECT_TRUE(LineStrip({{1, 1, 1}, {1, 1, 1}}, false, 0.1f, 0.1f, kRed, kRed, {0, 5, 0}).empty());
  EXPECT_TRUE(LineStrip({{1, 1, 1}}, true, 0.1f, 0.1f, kRed, kRed, {0, 5, 0}).empty());
  // Repeated points are skipped; a point not a number is dropped.
  EXPECT_EQ(LineStrip({{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {NAN, 0, 0}}, false, 0.1f, 0.1f, kRed, kRed, {0, 5, 0}).size(), 6u);
  // Seen end on, the ribbon still has a width.
  const auto v = LineStrip({{0, 0, 0}, {0, 0, 1}}, false, 0.1f, 0.1f, kRed, kRed, {0, 0, -5});
  ASSERT_EQ(v.size(), 6u);
  EXPECT_NEAR(glm::distance(v[0].position, v[5].position), 0.1f, 1e-5f);
}

}  // namespace
#endif
