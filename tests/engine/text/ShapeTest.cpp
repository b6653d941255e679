#include <gtest/gtest.h>

#include <ostream>

#include "engine/text/Shape.h"

namespace {

using engine::text::DecodeUtf8;
using engine::text::Shape;

struct ShapeCase {
  const char* name;
  const char* logical;
  std::u32string visual;  // presentation forms, left to right as drawn
};

void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class ShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeTest, GivesPresentationFormsInVisualOrder) {
  EXPECT_EQ(DecodeUtf8(Shape(GetParam().logical)), GetParam().visual);
}

INSTANTIATE_TEST_SUITE_P(
    GameStrings, ShapeTest,
    ::testing::Values(
        // meem initial, waw final, jeem isolated
        ShapeCase{"Wave", "موج", U"\uFE9D\uFEEE\uFEE3"},
        // peh initial, Farsi yeh medial, reh final, waw, zain, Farsi yeh isolated; "!" ends the line
        ShapeCase{"Victory", "پیروزی!", U"!\uFBFC\uFEAF\uFEED\uFEAE\uFBFF\uFB58"},
        // sheen initial, keheh medial, seen medial, teh final
        ShapeCase{"Defeat", "شکست!", U"!\uFE96\uFEB4\uFB91\uFEB7"},
        // digits keep their order inside the line
        ShapeCase{"WaveNumber", "موج 12", U"12 \uFE9D\uFEEE\uFEE3"},
        ShapeCase{"Empty", "", U""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ShapeTest, LatinRunStaysLeftToRightAndLinesAreShapedApart) {
  EXPECT_EQ(DecodeUtf8(Shape("vz. 24")), U"vz. 24");
  EXPECT_EQ(DecodeUtf8(Shape("موج\nموج")), U"\uFE9D\uFEEE\uFEE3\n\uFE9D\uFEEE\uFEE3");
}

TEST(ShapeTest, InvalidUtf8BecomesReplacementCharacters) {
  EXPECT_EQ(DecodeUtf8("a\xFF" "b\xE2\x82"), U"a\uFFFDb\uFFFD\uFFFD");
}

}  // namespace
