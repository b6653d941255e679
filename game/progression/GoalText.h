#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The text rules of the mission and achievement list assets. Digits are Latin, Persian or
// Arabic-Indic;
// white space is Unicode white space (the zero-width non-joiner inside words is not).
namespace game::goal_text {

bool IsWhiteSpace(char32_t c);

// Pieces between line feeds, empty pieces dropped, each trimmed. A piece that is blank after
// trimming stays as an empty entry so that it keeps its number.
std::vector<std::string> SplitEntries(std::string_view text);

std::string Trim(std::string_view text);
// Every run of white space becomes one blank; the result is trimmed.
std::string CollapseWhiteSpace(std::string_view text);
std::string ToLowerAscii(std::string_view text);

// The first count "digits, optional white space, optional «بار», one white-space character".
// With skipNumbering a leading "digits-" and white space before the count are passed over,
// so "3- 50 ..." gives 50. Numbers past the int32 range read as its maximum.
std::optional<int> FindCount(std::string_view text, bool skipNumbering);
// The number of the first "(digits)".
std::optional<int> FindNumberInParentheses(std::string_view text);
// Every run of digits written in parentheses.
std::string ParenthesizeNumbers(std::string_view text);
// The text behind a leading "digits-" and white space; the text itself when it has none.
std::string StripNumbering(std::string_view text);

// A keyword test of a kind: the text contains `text` (and `alsoRequired`, when given).
template <typename Kind>
struct Keyword {
  std::string_view text;
  std::string_view alsoRequired;
  Kind kind;
};

// The kind of the first keyword the lower-cased description contains; `none` without a hit.
template <typename Kind, size_t N>
Kind DetectKind(std::string_view description, const Keyword<Kind> (&keywords)[N], Kind none) {
  const std::string text = ToLowerAscii(description);
  for (const Keyword<Kind>& keyword : keywords) {
    if (text.find(keyword.text) == std::string::npos) continue;
    if (!keyword.alsoRequired.empty() && text.find(keyword.alsoRequired) == std::string::npos) continue;
    return keyword.kind;
  }
  return none;
}

std::string JoinIds(const std::vector<int>& ids);
// Comma-separated decimal ids; a piece that is not a number is skipped with a warning
// naming the stored key.
std::vector<int> ParseIds(std::string_view text, std::string_view key);

}  // namespace game::goal_text
