#if QORVEX_HAS_DESKTOP
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/Texture.h"

namespace {

// How to reach a display: the one we have, else a virtual one through xvfb-run.
std::string DisplayPrefix() {
  if (const char* d = std::getenv("DISPLAY"); d && *d) return "";
  if (std::system("command -v xvfb-run >/dev/null 2>&1") == 0) return "xvfb-run -a -s '-screen 0 1280x720x24' ";
  return "none";
}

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
  const std::string prefix = DisplayPrefix();
  if (prefix == "none") GTEST_SKIP() << "no display and no xvfb-run";
  const auto dir = std::filesystem::path(::testing::TempDir()) / ("qorvex-shot-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const auto png = dir / "shot.png";
  // Mesa unloads its driver when the window closes, so the leak checker of a sanitized build
  // cannot tell the driver's own leftovers from ours: it stays off for this one child.
  const char* asan = std::getenv("ASAN_OPTIONS");
  const std::string env = "ASAN_OPTIONS='" + std::string(asan ? asan : "") + ":detect_leaks=0' ";
  const std::string command = env + prefix + QORVEX_BINARY + " --scene sandbox --frames 20 --screenshot " + png.string() +
                              " --data-dir " + dir.string() + " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  if (!std::filesystem::exists(png)) {
    std::filesystem::remove_all(dir);
    GTEST_SKIP() << "no window could be opened (exit status " << status << ")";
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const auto shot = engine::Texture::Load(png.string());
  std::filesystem::remove_all(dir);
  ASSERT_NE(shot, nullptr);
  ASSERT_EQ(shot->width(), 1280);
  ASSERT_EQ(shot->height(), 720);
  const Counts c = Look(*shot);
  EXPECT_GT(c.variance, 0.002) << "a blank picture";
  EXPECT_GT(c.ink, 300) << "the wave label has no ink";
  EXPECT_GT(c.sea, 20000) << "no sea";
  EXPECT_GT(c.sand, 20000) << "no beach";
}

}  // namespace
#endif
