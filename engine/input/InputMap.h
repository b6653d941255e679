#pragma once

#include <string>
#include <vector>

#include "engine/input/KeyCode.h"

namespace engine {

// Which device controls drive a virtual button.
struct ButtonBinding {
  std::string name;
  std::vector<KeyCode> keys;
  std::vector<GamepadButton> padButtons;
};

enum class PointerAxis { None, X, Y };

// What drives a virtual axis: a pair of keys (and an alternative pair), the mouse movement
// of the frame, and a stick.
struct AxisBinding {
  std::string name;
  KeyCode negative = KeyCode::None;
  KeyCode positive = KeyCode::None;
  KeyCode altNegative = KeyCode::None;
  KeyCode altPositive = KeyCode::None;
  PointerAxis pointer = PointerAxis::None;
  float pointerScale = 0.1f;  // axis units per pixel of mouse movement
  GamepadAxis pad = GamepadAxis::None;
  // Stick deflection times this; for the pointer axes a rate per second, since they are
  // per-frame movements.
  float padScale = 1.f;
};

// A controller button that works as a key (the pad's back button as Escape).
struct PadKey {
  GamepadButton button;
  KeyCode key;
};

// The mapping from device controls to the game's virtual buttons and axes. The desktop
// backend only feeds device events in; this table gives them their meaning.
struct InputMap {
  std::vector<ButtonBinding> buttons;
  std::vector<AxisBinding> axes;
  std::vector<PadKey> padKeys;
  float padDeadZone = 0.15f;

  // Left mouse Fire1, right mouse Fire2, R Reload, E Use, mouse motion the Mouse axes,
  // WASD and the arrows the keyboard axes, Escape the back key; the controller likewise.
  static InputMap Desktop();
};

}  // namespace engine
