/*
 * Turns UTF-8 text into the joined, visually ordered form that Font::Layout expects. Shape decodes
 * to code points, passes each line to FriBidi through ShapeLine, puts the line breaks back and
 * encodes the result. Nothing is kept between calls.
 */
#include "engine/text/Shape.h"

#include <fribidi.h>

#include <vector>

namespace engine::text {

std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    const unsigned char lead = static_cast<unsigned char>(s[i]);
    size_t extra = 0;
    char32_t cp = lead;
    if (lead >= 0xF0 && lead < 0xF8) {
      extra = 3;
      cp = lead & 0x07;
    } else if (lead >= 0xE0) {
      extra = lead < 0xF0 ? 2 : 0;
      cp = lead & 0x0F;
    } else if (lead >= 0xC0) {
      extra = 1;
      cp = lead & 0x1F;
    }
    // Stray continuation bytes (0x80 to 0xBF) and leads from 0xF8 up arrive here with extra at 0
    // and are rejected. A good pair such as 0xD8 0xB3 gives 0x18 first, then 0x18 << 6 | 0x33 =
    // U+0633.
    bool valid = lead < 0x80 || extra > 0;
    if (valid && i + extra >= s.size()) {
      valid = false;
    }
    for (size_t k = 1; valid && k <= extra; ++k) {
      const unsigned char cont = static_cast<unsigned char>(s[i + k]);
      if ((cont & 0xC0) != 0x80) valid = false;
      cp = (cp << 6) | (cont & 0x3F);
    }
    if (!valid) {
      out.push_back(0xFFFD);
      // Only one byte is skipped, so decoding resumes at the very next one: a text cut off after
      // 0xE2 0x82 yields two U+FFFD.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += extra + 1;
  }
  return out;
}

std::string EncodeUtf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (char32_t cp : text) {
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

namespace {

std::u32string ShapeLine(const std::u32string& line) {
  if (line.empty()) return line;
  std::vector<FriBidiChar> logical(line.begin(), line.end());
  std::vector<FriBidiChar> visual(logical.size() + 1);
  // The base direction is fixed, not detected: a line that opens with a Latin word still has that
  // word placed to the right of the Persian after it.
  FriBidiParType direction = FRIBIDI_PAR_RTL;
  // log2vis runs the bidi analysis, Arabic joining and shaping to presentation forms.
  const FriBidiStrIndex length = static_cast<FriBidiStrIndex>(logical.size());
  FriBidiLevel level = fribidi_log2vis(logical.data(), length, &direction, visual.data(), nullptr, nullptr,
                                       nullptr);
  // Level 0 is FriBidi's failure result; the line then stays unshaped in logical order.
  if (level == 0) return line;
  return std::u32string(visual.begin(), visual.begin() + length);
}

}  // namespace

std::string Shape(std::string_view utf8) {
  const std::u32string text = DecodeUtf8(utf8);
  std::u32string out;
  size_t start = 0;
  // The <= gives the empty line after a final newline its turn. The last line sets start past
  // size(), which ends the loop.
  while (start <= text.size()) {
    size_t end = text.find(U'\n', start);
    if (end == std::u32string::npos) end = text.size();
    out += ShapeLine(text.substr(start, end - start));
    if (end < text.size()) out.push_back(U'\n');
    start = end + 1;
  }
  return EncodeUtf8(out);
}

}  // namespace engine::text
