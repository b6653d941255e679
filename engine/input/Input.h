#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/InputSystem.h"
#include "engine/input/KeyCode.h"

namespace engine {

// What the game reads: virtual buttons ("Fire1", "Fire2", "Use", "Reload"), axes ("Mouse X",
// "Mouse Y" as this frame's pointer movement, "Horizontal", "Vertical"), keys and the primary
// pointer, all as sampled at the start of the frame.
class Input {
 public:
  static bool GetButton(std::string_view name);
  static bool GetButtonDown(std::string_view name);
  static bool GetButtonUp(std::string_view name);
  static float GetAxis(std::string_view name);
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  // Button 0 is the primary pointer (left mouse or first finger); 1 right, 2 middle.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static glm::vec2 mousePosition();
  // Notches the mouse wheel turned this frame, positive away from the user.
  static float mouseScrollDelta();
  static int touchCount();
  static Touch GetTouch(int index);  // a default touch when out of range
  static const std::string& inputString();  // text typed this frame

  static InputSystem& system();
};

}  // namespace engine
