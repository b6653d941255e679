/*
 * Checks the data the renderer works from, without drawing anything: material offsets, generated
 * and loaded textures, PNG files, overlay commands and render settings. Several of these keep
 * state shared by the whole program, such as painting on demand and whether the screen is shown,
 * so a test that switches one puts it back before it ends.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/platform/Screen.h"
#include "engine/render/Material.h"
#include "engine/render/Overlay.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Texture.h"
#include "engine/testing/TestWorld.h"

namespace {

using engine::Texture;

TEST(RenderModelTest, MaterialScrollsItsOffsetWithGameTime) {
  engine::Material m;
  m.mainTextureOffset = {0.25f, 0.f};
  m.scrollSpeed = {0.1f, -0.5f};
  EXPECT_EQ(m.OffsetAt(0.f), glm::vec2(0.25f, 0.f));
  // Offset plus speed times seconds: 0.25 + 0.1 * 2 = 0.45, and 0 - 0.5 * 2 = -1.
  EXPECT_EQ(m.OffsetAt(2.f), glm::vec2(0.45f, -1.f));
}

TEST(RenderModelTest, GeneratedTexturesHaveVUpAndNoiseTiles) {
  const auto t = Texture::Generate(4, 4, [](glm::vec2 uv) { return glm::vec4(uv.x, uv.y, 0.f, 1.f); });
  EXPECT_LT(t->GetPixel(0, 3).g, 0.2f);  // bottom row: v near 0
  EXPECT_GT(t->GetPixel(0, 0).g, 0.8f);  // top row
  EXPECT_GT(t->GetPixel(3, 0).r, 0.8f);
  // Each coordinate is clamped by itself: -5 becomes column 0 and 99 becomes row 3.
  EXPECT_EQ(t->GetPixel(-5, 99), t->GetPixel(0, 3));  // clamped reads
  t->SetPixel(10, 10, glm::vec4(0.f));                // ignored
  for (float v : {0.1f, 0.5f, 0.9f}) {
    // Coordinates 0 and 1 are the same seam once the picture repeats, so the noise must agree
    // there on both axes.
    EXPECT_NEAR(Texture::TileableNoise({0.f, v}, 8, 3, 5), Texture::TileableNoise({1.f, v}, 8, 3, 5), 1e-5f);
    EXPECT_NEAR(Texture::TileableNoise({v, 0.f}, 8, 3, 5), Texture::TileableNoise({v, 1.f}, 8, 3, 5), 1e-5f);
  }
}

// On demand, a picture is painted once, at the first read of its pixels, with the same bytes.
TEST(RenderModelTest, APictureMadeOnDemandIsPaintedOnceAtItsFirstRead) {
  const auto paint = [](glm::vec2 uv) { return glm::vec4(uv.x, uv.y, 0.25f, 1.f); };
  const auto eager = Texture::Generate(8, 4, paint);
  int calls = 0;
  const auto counted = [&calls, paint](glm::vec2 uv) {
    ++calls;
    return paint(uv);
  };
  EXPECT_EQ(calls, 0);
  Texture::GenerateOnDemand(8, 4, counted);
  // One call for each pixel, 8 * 4 = 32.
  EXPECT_EQ(calls, 32) << "painted at once unless asked to wait";

  Texture::SetPaintOnDemand(true);
  calls = 0;
  const auto lazy = Texture::GenerateOnDemand(8, 4, counted);
  const auto lazyToo = Texture::GenerateOnDemand(8, 4, counted);
  // Switched off before any pixel is read: the two textures already made must stay unpainted all
  // the same, so waiting is settled when a texture is made.
  Texture::SetPaintOnDemand(false);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(lazy->width(), 8);
  EXPECT_EQ(lazy->pixels(), eager->pixels());
  EXPECT_EQ(calls, 32);
  EXPECT_EQ(lazy->pixels(), eager->pixels());
  EXPECT_EQ(calls, 32) << "painted once";
  // A pixel written before any read lands on the painted picture.
  lazyToo->SetPixel(0, 0, glm::vec4(1.f));
  EXPECT_EQ(lazyToo->GetPixel(0, 0), glm::vec4(1.f));
  // The neighbour shows that the picture was painted around the written pixel, and the check above
  // that painting did not wipe the write.
  EXPECT_EQ(lazyToo->GetPixel(1, 0), eager->GetPixel(1, 0));
}

TEST(RenderModelTest, ScreenshotRoundTripsThroughPng) {
  // Needed for its log, which the last check reads.
  engine::testing::TestWorld world;
  // The process id keeps test runs going on at the same time from sharing a file.
  const auto path = std::filesystem::path(::testing::TempDir()) / ("shot-" + std::to_string(getpid()) + ".png");
  const auto picture = Texture::Generate(8, 6, [](glm::vec2 uv) { return glm::vec4(uv.x, 0.5f, uv.y, 1.f); });
  ASSERT_TRUE(engine::Screenshot::WritePng(path.string(), 8, 6, picture->pixels()));
  const auto back = Texture::Load(path.string());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->width(), 8);
  EXPECT_EQ(back->pixels(), picture->pixels());
  std::filesystem::remove(path);

  // Nine columns need more pixels than the 8 by 6 picture holds, so the size mismatch is refused.
  EXPECT_FALSE(engine::Screenshot::WritePng(path.string(), 9, 6, picture->pixels()));
  EXPECT_FALSE(engine::Screenshot::WritePng("/no/such/folder/x.png", 8, 6, picture->pixels()));
  EXPECT_EQ(Texture::Load("/no/such/file.png"), nullptr);
  EXPECT_TRUE(world.Logged("cannot read /no/such/file.png"));
}

TEST(RenderModelTest, OverlayKeepsOneFrameOfDrawingAndSettingsResetWithTheScene) {
  engine::testing::TestWorld world;
  engine::Overlay::DrawText({10.f, 10.f, 100.f, 25.f}, "FPS: 60", {0.f, 1.f, 0.f, 1.f}, 60.f);
  engine::Overlay::DrawTexture({0.f, 0.f, 1.f, 1.f}, nullptr);  // nothing to draw
  auto& overlay = world.engine().Service<engine::Overlay>();
  // One command, not two: the null texture added none.
  ASSERT_EQ(overlay.commands().size(), 1u);
  EXPECT_EQ(overlay.commands().front().text, "FPS: 60");
  world.Frame();
  EXPECT_TRUE(overlay.commands().empty());
  // With nothing showing the frames there is nothing to draw into.
  engine::Screen::SetShown(false);
  engine::Overlay::DrawText({10.f, 10.f, 100.f, 25.f}, "FPS: 60", {0.f, 1.f, 0.f, 1.f}, 60.f);
  engine::Overlay::DrawRect({0.f, 0.f, 1.f, 1.f}, glm::vec4(1.f));
  // Put back before the check, since the setting outlives this test.
  engine::Screen::SetShown(true);
  EXPECT_TRUE(overlay.commands().empty());

  auto& settings = engine::RenderSettings::Current();
  settings.fogEnd = 12.f;
  // Called directly in place of unloading a scene; a freshly made RenderSettings supplies the
  // expected default.
  settings.OnSceneUnloaded();
  EXPECT_EQ(settings.fogEnd, engine::RenderSettings().fogEnd);
}

}  // namespace
