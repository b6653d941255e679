/*
 * Checks glyph layout on the desktop against an installed copy of DejaVu Sans. Strings go through
 * Shape first where they hold joined letters, then Layout turns them into positioned quads, and
 * the tests compare glyph counts, positions and atlas texels. The fixture shares one loaded font
 * between its tests, while the fallback test loads its own because AddFallback changes the font it
 * is called on.
 */
#if QORVEX_HAS_DESKTOP
#include <gtest/gtest.h>

#include <memory>

#include "engine/text/Shape.h"
#include "engine/text/desktop/Font.h"

namespace {

using engine::text::Font;

class FontTest : public ::testing::Test {
 protected:
  // The raw static pointer takes ownership from Load until TearDownTestSuite deletes it. A failed
  // load leaves it null, which SetUp turns into a skip for each test.
  static void SetUpTestSuite() { font_ = Font::Load(Font::DefaultPath()).release(); }
  static void TearDownTestSuite() {
    delete font_;
    font_ = nullptr;
  }
  void SetUp() override {
    if (!font_) GTEST_SKIP() << "DejaVu Sans is not installed";
  }
  static Font* font_;
};
Font* FontTest::font_ = nullptr;

TEST_F(FontTest, WaveLabelIsOneGlyphPerJoinedLetterSpaceAndDigit) {
  const auto run = font_->Layout(engine::text::Shape("موج") + " 1", 48.f);
  EXPECT_EQ(run.glyphCount, 5);
  EXPECT_EQ(run.missingGlyphs, 0);
  ASSERT_EQ(run.glyphs.size(), 4u);  // the space advances but draws nothing
  for (size_t i = 1; i < run.glyphs.size(); ++i) EXPECT_GT(run.glyphs[i].min.x, run.glyphs[i - 1].min.x);
  EXPECT_GT(run.width, run.glyphs.back().max.x - 1.f);
  EXPECT_GT(run.ascent, 30.f);
  // Joined forms are not the isolated letters: the first glyph is the final form of jim.
  const auto isolated = font_->Layout("\u062C", 48.f);
  EXPECT_NE(run.glyphs.front().glyph, isolated.glyphs.front().glyph);
}

TEST_F(FontTest, InvisibleControlsAreDroppedBeforeLayout) {
  const auto plain = font_->Layout(engine::text::Shape("میخواهم"), 24.f);
  // Three letters must give three glyphs: the control between them is neither counted nor reported
  // missing.
  for (const char* control : {"\u200C", "\u200F", "\u202B", "\uFEFF"}) {
    const auto run = font_->Layout(std::string("ab") + control + "c", 24.f);
    EXPECT_EQ(run.glyphCount, 3) << control;
    EXPECT_EQ(run.missingGlyphs, 0) << control;
  }
  EXPECT_GT(plain.glyphCount, 0);
  EXPECT_EQ(plain.missingGlyphs, 0);
}

TEST_F(FontTest, GlyphsLandInTheAtlasWithInk) {
  const auto run = font_->Layout("Q", 64.f);
  ASSERT_EQ(run.glyphs.size(), 1u);
  const auto& g = run.glyphs.front();
  int ink = 0;
  // UVs are fractions of the atlas side, so multiplying by kAtlasSize gives texel bounds, with x1
  // and y1 exclusive.
  const int x0 = static_cast<int>(g.uvMin.x * Font::kAtlasSize), x1 = static_cast<int>(g.uvMax.x * Font::kAtlasSize);
  const int y0 = static_cast<int>(g.uvMin.y * Font::kAtlasSize), y1 = static_cast<int>(g.uvMax.y * Font::kAtlasSize);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) ink += font_->atlas()[static_cast<size_t>(y * Font::kAtlasSize + x)] > 128;
  EXPECT_GT(ink, 100);
  // The newline at the end opens a third, empty line after "a" and "bb".
  EXPECT_EQ(font_->LayoutLines("a\nbb\n", 20.f).size(), 3u);
  EXPECT_EQ(Font::Load("/no/such/font.ttf"), nullptr);
}

// The reward panels' texts open with emoji DejaVu lacks: drawn from the fallback face, never as
// the missing-glyph box.
TEST(FontFallbackTest, SymbolsTheFontLacksComeFromTheFallbackOrAreLeftOut) {
  auto font = Font::Load(Font::DefaultPath());
  if (!font) GTEST_SKIP() << "DejaVu Sans is not installed";
  const std::string gift = "\U0001F381 " + engine::text::Shape("جایزه");
  const auto alone = font->Layout(gift, 32.f);
  // Without a fallback the emoji is counted as missing but adds no quad, so the drawn glyphs equal
  // those of the word alone.
  EXPECT_EQ(alone.missingGlyphs, 1);
  EXPECT_EQ(alone.glyphs.size(), font->Layout(engine::text::Shape("جایزه"), 32.f).glyphs.size());
  EXPECT_FALSE(font->AddFallback("/no/such/font.ttf"));

  if (!font->AddFallback(Font::FallbackPath())) GTEST_SKIP() << "Symbola is not installed";
  const auto run = font->Layout(gift, 32.f);
  EXPECT_EQ(run.missingGlyphs, 0);
  ASSERT_EQ(run.glyphs.size(), alone.glyphs.size() + 1);
  const auto& g = run.glyphs.front();
  EXPECT_GT(g.max.x - g.min.x, 16.f);                     // a picture the size of a letter
  EXPECT_GT(run.glyphs[1].min.x, g.max.x - 1.f);           // advanced past with its own width
  // Both strings share the space and the word, so the difference in width is the emoji's own
  // advance.
  EXPECT_GT(run.width, font->Layout(" " + engine::text::Shape("جایزه"), 32.f).width + 16.f);
}

}  // namespace
#endif
