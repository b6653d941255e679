#pragma once

#include <string>
#include <string_view>

namespace engine::text {

// Persian (and Arabic) text for a label that draws left to right: letters become their joined
// presentation forms and the line is put in visual order. Digits and Latin runs keep their
// left-to-right order inside it. Each line of a multi-line text is shaped on its own.
std::string Shape(std::string_view utf8);

// Code points of a UTF-8 text (invalid bytes become U+FFFD).
std::u32string DecodeUtf8(std::string_view utf8);
std::string EncodeUtf8(std::u32string_view text);

}  // namespace engine::text
