#pragma once

#include <string>

#include <glm/vec4.hpp>

#include "engine/ui/Rect.h"

namespace engine::ui {

// Immediate-mode drawing over the whole interface: what is asked during a frame is drawn at
// the end of that frame only. Rectangles are in pixels from the screen's top-left corner.
class Overlay {
 public:
  static void Label(Rect rect, std::string text, glm::vec4 color = {1.f, 1.f, 1.f, 1.f}, int fontSize = 14);
};

}  // namespace engine::ui
