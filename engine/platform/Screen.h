#pragma once

#include <glm/vec2.hpp>

namespace engine {

// Size of the window or phone screen in pixels. Screen points have their origin at the
// bottom-left corner with y up; the pointer, cameras and the interface all use them.
class Screen {
 public:
  static int width();
  static int height();
  static glm::vec2 size();
  // Set by the window backend; sizes below one pixel are refused.
  static void SetResolution(int width, int height);
  // Whether anything shows the frames. A headless run clears it: what exists only to be seen
  // (poses of figures, bars over heads) may then be left alone.
  static bool shown();
  static void SetShown(bool shown);
};

}  // namespace engine
