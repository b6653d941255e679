/*
 * Parses and rewrites the text of goal lists and of stored id lists. Functions that look at
 * characters decode UTF-8 to code points first, so that a Persian digit or a wide space is one
 * element, and encode the result again at the end. The count search is built from small matchers
 * that take a position and return nothing when the pattern does not start there. Several helpers
 * return views, which are valid only while the text they were cut from lives.
 */
#include "game/progression/GoalText.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <charconv>
#include <limits>

#include "engine/core/Log.h"
#include "engine/text/Shape.h"

namespace game::goal_text {
namespace {

using engine::text::DecodeUtf8;
using engine::text::EncodeUtf8;

constexpr std::u32string_view kTimes = U"بار";

// Latin, Persian and Arabic-Indic digits: the lists are written in all three.
int DigitValue(char32_t c) {
  if (c >= U'0' && c <= U'9') return static_cast<int>(c - U'0');
  if (c >= 0x06F0 && c <= 0x06F9) return static_cast<int>(c - 0x06F0);
  if (c >= 0x0660 && c <= 0x0669) return static_cast<int>(c - 0x0660);
  return -1;
}

bool IsDigit(char32_t c) { return DigitValue(c) >= 0; }

// Returns p itself when no digit stands there, which callers use as the test for "no number".
size_t DigitsEnd(std::u32string_view s, size_t p) {
  while (p < s.size() && IsDigit(s[p])) ++p;
  return p;
}

int ToInt(std::u32string_view digits) {
  long long value = 0;
  for (char32_t c : digits) {
    value = value * 10 + DigitValue(c);
    // Checked after every digit, so value never exceeds the int maximum before the next
    // multiplication and the 64-bit sum cannot overflow, however long the run.
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  }
  return static_cast<int>(value);
}

// Digits at p followed by white space, or by «بار» and white space.
std::optional<int> CountAt(std::u32string_view s, size_t p) {
  const size_t end = DigitsEnd(s, p);
  // Digits at the very end of the text are no count, as white space has to follow.
  if (end == p || end >= s.size()) return std::nullopt;
  size_t next = end;
  if (!IsWhiteSpace(s[next])) {
    // Handles the word written directly against the digits. With a space between them the digits
    // already qualify by themselves.
    if (!s.substr(next).starts_with(kTimes)) return std::nullopt;
    next += kTimes.size();
    if (next >= s.size() || !IsWhiteSpace(s[next])) return std::nullopt;
  }
  return ToInt(s.substr(p, end - p));
}

// "digits-", optional white space, then a count.
std::optional<int> NumberedCountAt(std::u32string_view s, size_t p) {
  const size_t end = DigitsEnd(s, p);
  if (end == p || end >= s.size() || s[end] != U'-') return std::nullopt;
  size_t next = end + 1;
  while (next < s.size() && IsWhiteSpace(s[next])) ++next;
  // For "3- 50 x" the position is now at the 5, and the result is 50.
  return CountAt(s, next);
}

// Gives one piece more than there are separators: "a,,b" yields "a", "" and "b", and an empty text
// yields one empty piece.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  size_t start = 0;
  while (true) {
    const size_t end = text.find(separator, start);
    if (end == std::string_view::npos) break;
    pieces.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  pieces.push_back(text.substr(start));
  return pieces;
}

std::u32string_view TrimView(std::u32string_view s) {
  size_t begin = 0;
  size_t end = s.size();
  while (begin < end && IsWhiteSpace(s[begin])) ++begin;
  while (end > begin && IsWhiteSpace(s[end - 1])) --end;
  return s.substr(begin, end - begin);
}

}  // namespace

bool IsWhiteSpace(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

std::vector<std::string> SplitEntries(std::string_view text) {
  std::vector<std::string> entries;
  for (std::string_view piece : Split(text, '\n')) {
    // Tested before trimming: "a\n\nb" gives two entries, but "a\n \nb" gives three, the middle
    // one empty. Achievement Ids depend on this difference.
    if (!piece.empty()) entries.push_back(Trim(piece));
  }
  return entries;
}

// The decoded temporary lives until the whole expression ends, so the trimmed view into it is
// still valid while it is encoded.
std::string Trim(std::string_view text) { return EncodeUtf8(TrimView(DecodeUtf8(text))); }

std::string CollapseWhiteSpace(std::string_view text) {
  std::u32string out;
  bool inRun = false;
  for (char32_t c : DecodeUtf8(text)) {
    if (IsWhiteSpace(c)) {
      inRun = true;
      continue;
    }
    // The blank is written only when another character follows, which drops leading and trailing
    // runs: "  a \n b " becomes "a b".
    if (inRun && !out.empty()) out.push_back(U' ');
    inRun = false;
    out.push_back(c);
  }
  return EncodeUtf8(out);
}

std::string ToLowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    // Bytes of multi-byte UTF-8 characters lie outside A to Z, so Persian text passes through
    // unchanged.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::optional<int> FindCount(std::string_view text, bool skipNumbering) {
  const std::u32string s = DecodeUtf8(text);
  for (size_t p = 0; p < s.size(); ++p) {
    if (!IsDigit(s[p])) continue;
    if (skipNumbering) {
      if (auto count = NumberedCountAt(s, p)) return count;
    }
    // Trying every digit cannot cut a number short: all positions in a run share the same end, so
    // if the first one fails the later ones fail too.
    if (auto count = CountAt(s, p)) return count;
  }
  return std::nullopt;
}

std::optional<int> FindNumberInParentheses(std::string_view text) {
  const std::u32string s = DecodeUtf8(text);
  for (size_t p = 0; p < s.size(); ++p) {
    if (s[p] != U'(') continue;
    const size_t end = DigitsEnd(s, p + 1);
    // At least one digit and the closing parenthesis are required, so "()" and "(5" are passed
    // over and "(a) (7)" gives 7.
    if (end > p + 1 && end < s.size() && s[end] == U')')
      return ToInt(std::u32string_view(s).substr(p + 1, end - p - 1));
  }
  return std::nullopt;
}

std::string ParenthesizeNumbers(std::string_view text) {
  const std::u32string s = DecodeUtf8(text);
  std::u32string out;
  for (size_t p = 0; p < s.size();) {
    const size_t end = DigitsEnd(s, p);
    if (end == p) {
      out.push_back(s[p++]);
      continue;
    }
    // Digits are copied in their own script: "5 x 12" becomes "(5) x (12)".
    out += U'(' + s.substr(p, end - p) + U')';
    p = end;
  }
  return EncodeUtf8(out);
}

std::string StripNumbering(std::string_view text) {
  const std::u32string s = DecodeUtf8(text);
  const size_t end = DigitsEnd(s, 0);
  // Without the hyphen the digits belong to the text: "12- Title" becomes "Title", but "12 Title"
  // stays whole.
  if (end == 0 || end >= s.size() || s[end] != U'-') return std::string(text);
  size_t rest = end + 1;
  while (rest < s.size() && IsWhiteSpace(s[rest])) ++rest;
  return EncodeUtf8(std::u32string_view(s).substr(rest));
}

std::string JoinIds(const std::vector<int>& ids) { return fmt::format("{}", fmt::join(ids, ",")); }

std::vector<int> ParseIds(std::string_view text, std::string_view key) {
  std::vector<int> ids;
  // Split would return one empty piece here and cause a needless warning.
  if (text.empty()) return ids;
  for (std::string_view raw : Split(text, ',')) {
    const std::string piece = Trim(raw);
    int id = 0;
    const auto [ptr, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), id);
    // The number must fill the whole piece, so "12x" is skipped rather than read as 12; values too
    // large for int are skipped as well.
    if (piece.empty() || ec != std::errc() || ptr != piece.data() + piece.size()) {
      engine::Log::Warning("Stored \"{}\" holds \"{}\", which is not an id; skipped", key, piece);
    } else {
      ids.push_back(id);
    }
  }
  return ids;
}

}  // namespace game::goal_text
