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
  std::ofstream(dir / "text" / "ماموریت ها.txt", std::ios::binary) << "\xEF\xBB\xBF" "یک\nدو\n";
  engine::Resources::SetAssetsDirectory(dir.string());

  EXPECT_EQ(engine::Resources::LoadText("ماموریت ها"), std::optional<std::string>("یک\nدو\n"));
  EXPECT_EQ(engine::Resources::LoadText("missing"), std::nullopt);
  EXPECT_TRUE(world.Logged("Asset \"text/missing.txt\" not found"));

  engine::Resources::SetAssetsDirectory(saved);
  fs::remove_all(dir);
}

TEST(ResourcesTest, FindsTheShippedAssetsFolder) {
  EXPECT_TRUE(fs::is_directory(fs::path(engine::Resources::AssetsDirectory()) / "text"));
}

}  // namespace
