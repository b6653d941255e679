/*
 * Checks that cutting a triangle to a box keeps just the part inside, returned as a plain list of
 * triangles. The table gives areas worked out by hand; each case is clipped, its area summed, and
 * its vertices checked for position, texture coordinate and colour.
 */
#if QORVEX_HAS_DESKTOP
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/desktop/SpriteBatch.h"

namespace {

using engine::desktop::ClipBox;
using engine::desktop::ClipTriangle;
using engine::desktop::Vertex2D;

// Texture coordinates and colour vary linearly with the position, so a cut vertex must carry
// the values of its place.
Vertex2D At(glm::vec2 p) { return {p, p / 100.f, glm::vec4(p.x / 100.f, p.y / 100.f, 1.f, 1.f)}; }

// The absolute value makes the winding irrelevant. Overlapping pieces would be counted twice, so
// they show up as too large an area.
float Area(const std::vector<Vertex2D>& t) {
  float area = 0.f;
  for (size_t i = 0; i + 2 < t.size(); i += 3) {
    const glm::vec2 a = t[i + 1].position - t[i].position, b = t[i + 2].position - t[i].position;
    area += 0.5f * std::abs(a.x * b.y - a.y * b.x);
  }
  return area;
}

struct ClipCase {
  const char* name;
  glm::vec2 a, b, c;
  float area;  // of the part inside the box 10..60 x 10..60
};

TEST(ClipTriangleTest, KeepsExactlyThePartInsideTheBox) {
  const ClipBox box{{10.f, 10.f}, {60.f, 60.f}};
  // Across the right edge, the whole triangle is 40 * 20 / 2 = 400 and the tip beyond x = 60 is 20
  // * 10 / 2 = 100. Across two edges, each corner cut off is 10 * 10 / 2 = 50.
  const ClipCase cases[] = {
      {"inside", {20.f, 20.f}, {50.f, 20.f}, {20.f, 50.f}, 450.f},
      {"outside", {70.f, 70.f}, {90.f, 70.f}, {70.f, 90.f}, 0.f},
      {"left of the box", {0.f, 0.f}, {5.f, 50.f}, {0.f, 60.f}, 0.f},
      {"across the right edge", {40.f, 20.f}, {80.f, 20.f}, {40.f, 40.f}, 400.f - 100.f},
      {"covering the box", {-100.f, -100.f}, {300.f, -100.f}, {-100.f, 300.f}, 2500.f},
      {"across two edges", {0.f, 30.f}, {30.f, 0.f}, {30.f, 30.f}, 450.f - 2.f * 50.f},
  };
  for (const ClipCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Vertex2D> kept = ClipTriangle(At(c.a), At(c.b), At(c.c), box);
    EXPECT_EQ(kept.size() % 3, 0u);
    EXPECT_NEAR(Area(kept), c.area, 1e-2f);
    for (const Vertex2D& v : kept) {
      EXPECT_GE(v.position.x, box.min.x - 1e-4f);
      EXPECT_LE(v.position.x, box.max.x + 1e-4f);
      EXPECT_GE(v.position.y, box.min.y - 1e-4f);
      EXPECT_LE(v.position.y, box.max.y + 1e-4f);
      EXPECT_NEAR(v.uv.x, v.position.x / 100.f, 1e-5f);
      EXPECT_NEAR(v.color.y, v.position.y / 100.f, 1e-5f);
    }
  }
}

}  // namespace
#endif
