#if QORVEX_HAS_DESKTOP
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/vec2.hpp>

#include "engine/render/Texture.h"
#include "tests/app/SandboxShot.h"

namespace {

struct Counts {
  int ink = 0, sea = 0, sand = 0;
  double variance = 0;
};

Counts Look(const engine::Texture& shot) {
  Counts c;
  double sum = 0, squares = 0;
  for (int y = 0; y < shot.height(); ++y) {
    for (int x = 0; x < shot.width(); ++x) {
      const glm::vec4 p = shot.GetPixel(x, y);
      const double luma = 0.3 * p.r + 0.59 * p.g + 0.11 * p.b;
      sum += luma;
      squares += luma * luma;
      // The label's ink, in the panel at the top right.
      if (x > 1000 && y < 100 && p.r > 0.85f && p.g > 0.75f && p.b < 0.8f && p.r - p.b > 0.2f) ++c.ink;
      if (p.b > p.r + 0.1f && p.g > p.r && y > 250) ++c.sea;
      if (p.r > p.g && p.g > p.b + 0.08f && p.r > 0.6f && y > 400) ++c.sand;
    }
  }
  const double n = static_cast<double>(shot.width()) * shot.height();
  c.variance = squares / n - (sum / n) * (sum / n);
  return c;
}

TEST(WindowSmokeTest, SandboxScreenshotShowsTheCoastAndTheLabel) {
  const auto shot = qorvex::testing::TakeSandboxShot(20);
  if (!shot.picture) GTEST_SKIP() << shot.skipped;
  EXPECT_TRUE(shot.exitedCleanly);
  ASSERT_EQ(shot.picture->width(), 1280);
  ASSERT_EQ(shot.picture->height(), 720);
  const Counts c = Look(*shot.picture);
  EXPECT_GT(c.variance, 0.002) << "a blank picture";
  EXPECT_GT(c.ink, 300) << "the wave label has no ink";
  EXPECT_GT(c.sea, 20000) << "no sea";
  EXPECT_GT(c.sand, 20000) << "no beach";
}

// Mean and spread of the brightness in a patch of beach, from its top left to its bottom right.
glm::dvec2 SandPatch(const engine::Texture& shot, glm::ivec2 from, glm::ivec2 to) {
  double sum = 0, squares = 0, n = 0;
  for (int y = from.y; y < to.y; ++y) {
    for (int x = from.x; x < to.x; ++x) {
      const glm::vec4 p = shot.GetPixel(x, y);
      const double luma = 0.3 * p.r + 0.59 * p.g + 0.11 * p.b;
      sum += luma;
      squares += luma * luma;
      ++n;
    }
  }
  return {sum / n, std::sqrt(std::max(0.0, squares / n - (sum / n) * (sum / n)))};
}

TEST(WindowSmokeTest, QualityZeroGivesUpTheGrainOfOpaqueSurfaces) {
  const auto low = qorvex::testing::TakeSandboxShot(20, "--quality 0");
  const auto normal = qorvex::testing::TakeSandboxShot(20, "--quality 1");
  if (!low.picture || !normal.picture) GTEST_SKIP() << low.skipped << normal.skipped;
  // In front of the sandbox's bunker.
  const glm::dvec2 plain = SandPatch(*low.picture, {800, 600}, {880, 680});
  const glm::dvec2 grained = SandPatch(*normal.picture, {800, 600}, {880, 680});
  EXPECT_GT(grained.y, 3.0 * plain.y) << "the grain is not left out at quality 0";
  EXPECT_NEAR(plain.x, grained.x, 0.1) << "the sand is not the same colour";
  // The rest of the picture is still there.
  const Counts c = Look(*low.picture);
  EXPECT_GT(c.sea, 20000);
  EXPECT_GT(c.sand, 20000);
}

// The battle opens through the menu, which applies the stored level: the flag's level must hold.
TEST(WindowSmokeTest, TheBattleKeepsTheQualityLevelGivenOnTheCommandLine) {
  const auto low = qorvex::testing::TakeSandboxShot(3, "--scene Battle --seed 7 --quality 0");
  const auto normal = qorvex::testing::TakeSandboxShot(3, "--scene Battle --seed 7 --quality 1");
  if (!low.picture || !normal.picture) GTEST_SKIP() << low.skipped << normal.skipped;
  // Open beach between the wire and the sandbags.
  const glm::dvec2 plain = SandPatch(*low.picture, {250, 412}, {460, 455});
  const glm::dvec2 grained = SandPatch(*normal.picture, {250, 412}, {460, 455});
  EXPECT_GT(grained.y, 3.0 * plain.y) << "the battle did not draw at quality 0";
}

}  // namespace
#endif
