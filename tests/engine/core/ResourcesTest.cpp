/*
 * Writes small text files into a temporary assets folder, points the resource loader at it and
 * checks the returned text and the logged warnings. The assets directory is state shared by the
 * whole process, so the tests that change it save the old value and put it back, and the last test
 * relies on that.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Resources.h"
#include "engine/testing/TestWorld.h"

namespace {

namespace fs = std::filesystem;

TEST(ResourcesTest, LoadsUtf8TextAssetsByPersianNameWithoutTheByteOrderMark) {
  engine::testing::TestWorld world;
  const std::string saved = engine::Resources::AssetsDirectory();
  const fs::path dir = fs::path(::testing::TempDir()) / ("qorvex-assets-" + std::to_string(getpid()));
  fs::create_directories(dir / "text");
  // The unnamed stream closes at the end of the statement, so the file is complete before it is
  // loaded.
  std::ofstream(dir / "text" / "ماموریت ها.txt", std::ios::binary) << "\xEF\xBB\xBF" "یک\nدو\n";
  engine::Resources::SetAssetsDirectory(dir.string());

  EXPECT_EQ(engine::Resources::LoadText("ماموریت ها"), std::optional<std::string>("یک\nدو\n"));
  EXPECT_EQ(engine::Resources::LoadText("missing"), std::nullopt);
  EXPECT_TRUE(world.Logged("Asset \"text/missing.txt\" not found"));

  engine::Resources::SetAssetsDirectory(saved);
  fs::remove_all(dir);
}

TEST(ResourcesTest, DamagedTextIsWarnedAboutWithItsLine) {
  engine::testing::TestWorld world;
  const std::string saved = engine::Resources::AssetsDirectory();
  const fs::path dir = fs::path(::testing::TempDir()) / ("qorvex-damaged-" + std::to_string(getpid()));
  fs::create_directories(dir / "text");
  // C3 needs a continuation byte and 28 is none; C0 AF spends two bytes on a one-byte character;
  // D8 opens a character that the text never finishes. The "nul" text gives its length, 6, because
  // a plain literal would end at the zero byte.
  const struct {
    const char* name;
    std::string text;
    const char* warning;
  } cases[] = {
      {"utf8", "یک\nدو \xC3\x28\n", "Text asset \"utf8\" line 2: not valid UTF-8"},
      {"overlong", "ok\nok\n\xC0\xAF\n", "Text asset \"overlong\" line 3: not valid UTF-8"},
      {"cut", "ok \xD8", "Text asset \"cut\" line 1: not valid UTF-8"},
      {"nul", std::string("a\nb\0c\n", 6), "Text asset \"nul\" line 2: holds a NUL byte"},
      {"long", "a\n" + std::string(10000, 'x') + "\n", "Text asset \"long\" line 2: longer than 2000 bytes"},
  };
  for (const auto& c : cases) std::ofstream(dir / "text" / (std::string(c.name) + ".txt"), std::ios::binary) << c.text;
  // Exactly 2000 bytes is the longest line that passes without a warning.
  std::ofstream(dir / "text" / "clean.txt", std::ios::binary) << "یک\n" + std::string(2000, 'x') + "\n";
  engine::Resources::SetAssetsDirectory(dir.string());
  for (const auto& c : cases) {
    EXPECT_EQ(engine::Resources::LoadText(c.name), c.text);  // still read
    EXPECT_TRUE(world.Logged(c.warning)) << c.warning;
  }
  engine::Resources::LoadText("clean");
  EXPECT_FALSE(world.Logged("Text asset \"clean\""));
  engine::Resources::SetAssetsDirectory(saved);
  fs::remove_all(dir);
}

TEST(ResourcesTest, FindsTheShippedAssetsFolder) {
  EXPECT_TRUE(fs::is_directory(fs::path(engine::Resources::AssetsDirectory()) / "text"));
}

}  // namespace
