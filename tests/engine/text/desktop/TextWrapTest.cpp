/*
 * Runs WrapLine over a table of cases with a measure of one unit per byte, so that each width can
 * be checked by counting characters.
 */
#if QORVEX_HAS_DESKTOP
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/desktop/TextWrap.h"

namespace {

// One unit a byte.
float Width(std::string_view s) { return static_cast<float>(s.size()); }

// The width limit is inclusive: at 5, "aa bb" measures exactly 5 and stays whole. Filled from the
// right, the first line returned is "bb cc" and "aa" is left over.
TEST(TextWrapTest, BreaksAtSpacesFromTheSideTheTextBegins) {
  using V = std::vector<std::string>;
  struct Case {
    const char* line;
    float width;
    bool fromRight;
    V expected;
  };
  const Case cases[] = {
      {"aa bb cc", 8.f, false, V{"aa bb cc"}},
      {"aa bb cc", 5.f, false, V{"aa bb", "cc"}},
      {"aa bb cc", 5.f, true, V{"bb cc", "aa"}},
      {"aa bb cc", 1.f, false, V{"aa", "bb", "cc"}},  // a long word keeps its own line
      {"aaaaaa", 2.f, false, V{"aaaaaa"}},
      {"aa bb", 0.f, false, V{"aa bb"}},  // no width: no wrapping
      {"", 3.f, false, V{""}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(engine::text::WrapLine(c.line, c.width, c.fromRight, Width), c.expected)
        << c.line << " in " << c.width << (c.fromRight ? " from the right" : "");
  }
}

}  // namespace
#endif
