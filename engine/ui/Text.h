#pragma once

#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

namespace engine::ui {

// A label. Its text is drawn as it stands, left to right: Persian texts are set already shaped
// (engine::text::Shape). rightToLeft tells the renderer to break long lines from the right.
class Text : public Graphic {
 public:
  std::string text;
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool rightToLeft = false;
  bool bold = false;
  bool wrap = true;
  std::string font;  // empty: the default font
};

}  // namespace engine::ui
