/*
 * Wraps greedily, adding one word at a time and measuring the whole candidate line through the
 * caller's width function.
 */
#include "engine/text/desktop/TextWrap.h"

#include <algorithm>

namespace engine::text {

std::vector<std::string> WrapLine(std::string_view line, float maxWidth, bool fromRight,
                                  const std::function<float(std::string_view)>& width) {
  // A maxWidth of zero or less turns wrapping off.
  if (maxWidth <= 0.f || width(line) <= maxWidth) return {std::string(line)};
  std::vector<std::string_view> words;
  for (size_t start = 0;;) {
    const size_t space = line.find(' ', start);
    // Double spaces give an empty word, so joining restores both.
    words.push_back(line.substr(start, space == std::string_view::npos ? std::string_view::npos : space - start));
    if (space == std::string_view::npos) break;
    start = space + 1;
  }
  if (fromRight) std::reverse(words.begin(), words.end());

  std::vector<std::string> lines;
  std::string current(words.front());
  for (size_t i = 1; i < words.size(); ++i) {
    const std::string word(words[i]);
    // From the right, words are prepended to keep visual order: "c b a" grows as "a", then "b a".
    const std::string candidate = fromRight ? word + " " + current : current + " " + word;
    if (width(candidate) <= maxWidth) {
      current = candidate;
    } else {
      lines.push_back(std::move(current));
      current = word;
    }
  }
  lines.push_back(std::move(current));
  return lines;
}

}  // namespace engine::text
