/*
 * Samples the icon coverage function over a pixel grid and checks the drawn shapes by numbers: how
 * much they fill, how soft their edges are, that their corners are empty and that no two are
 * alike. A second test probes single points and the texture built from the same icons.
 */
#include <gtest/gtest.h>

#include <vector>

#include "content/kit/Icons.h"

namespace {

using content::kit::icons::Coverage;
using content::kit::icons::Icon;

// A new icon has to be added here by hand, or the shape test passes it by.
constexpr Icon kAll[] = {Icon::Crosshair, Icon::HitMarker, Icon::Bullet, Icon::Shell, Icon::Heat,  Icon::Health, Icon::Soldier,
                         Icon::Tank,      Icon::Plane,     Icon::Boat,   Icon::Coin,  Icon::Pause, Icon::Star};

std::vector<float> Picture(Icon icon, int size) {
  std::vector<float> cover;
  for (int y = 0; y < size; ++y) {
    // Samples at pixel centres, row by row: at size 48 the first point is 0.5 / 48, about 0.0104,
    // on both axes.
    for (int x = 0; x < size; ++x) cover.push_back(Coverage(icon, (x + 0.5f) / size, (y + 0.5f) / size, size));
  }
  return cover;
}

TEST(IconsTest, EachIconIsAShapeWithSoftEdgesInsideItsSquare) {
  constexpr int kSize = 48;
  std::vector<std::vector<float>> seen;
  for (Icon icon : kAll) {
    const auto cover = Picture(icon, kSize);
    float area = 0.f;
    int solid = 0, edge = 0;
    for (float c : cover) {
      area += c;
      solid += c >= 1.f;
      edge += c > 0.f && c < 1.f;
    }
    const int i = static_cast<int>(icon);
    // Of the 2304 pixels at size 48, the summed coverage must lie between about 69 and 1382.
    EXPECT_GT(area, 0.03f * kSize * kSize) << "icon " << i;
    EXPECT_LT(area, 0.6f * kSize * kSize) << "icon " << i;
    EXPECT_GT(solid, 20) << "icon " << i;
    EXPECT_GT(edge, 10) << "icon " << i;
    // Rows lie end to end, so the corners are at indices 0, 47, 2256 and 2303.
    for (float corner : {cover.front(), cover.back(), cover[kSize - 1], cover[cover.size() - kSize]}) {
      EXPECT_EQ(corner, 0.f) << "icon " << i;
    }
    for (const auto& other : seen) EXPECT_NE(other, cover) << "icon " << i << " looks like another";
    seen.push_back(cover);
  }
}

TEST(IconsTest, GapsAndCentresWhereTheyBelong) {
  EXPECT_EQ(Coverage(Icon::HitMarker, 0.5f, 0.5f, 64), 0.f);  // the target stays visible
  EXPECT_EQ(Coverage(Icon::Pause, 0.5f, 0.5f, 64), 0.f);
  EXPECT_EQ(Coverage(Icon::Health, 0.5f, 0.5f, 64), 1.f);
  EXPECT_EQ(Coverage(Icon::Crosshair, 0.5f, 0.5f, 64), 1.f);
  const auto texture = content::kit::icons::Make(Icon::Health, 32, {1.f, 0.f, 0.f, 1.f});
  ASSERT_EQ(texture->width(), 32);
  EXPECT_NEAR(texture->GetPixel(16, 16).a, 1.f, 1e-2f);
  EXPECT_NEAR(texture->GetPixel(16, 16).r, 1.f, 1e-2f);
  EXPECT_EQ(texture->GetPixel(0, 0).a, 0.f);
  // Compares the pointers: the same icon, size and colour must give back the same texture.
  EXPECT_EQ(content::kit::icons::Make(Icon::Health, 32, {1.f, 0.f, 0.f, 1.f}), texture);  // made once
}

}  // namespace
