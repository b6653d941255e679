#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::text {

// Breaks one line of text (already in visual order) at its spaces into lines no wider than
// maxWidth, as measured. Left-to-right text fills its first line from the left; fromRight fills
// it from the right, which is where a right-to-left text begins. A word wider than maxWidth
// keeps a line to itself.
std::vector<std::string> WrapLine(std::string_view line, float maxWidth, bool fromRight,
                                  const std::function<float(std::string_view)>& width);

}  // namespace engine::text
