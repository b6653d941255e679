#pragma once

#include <cstddef>

namespace engine {

// Keys and mouse buttons. Escape doubles as the phone's back key.
enum class KeyCode {
  None,
  Backspace, Tab, Return, Escape, Space, Delete, KeypadEnter,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  UpArrow, DownArrow, RightArrow, LeftArrow,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  Mouse0, Mouse1, Mouse2,
  Count
};
inline constexpr std::size_t kKeyCodeCount = static_cast<std::size_t>(KeyCode::Count);

// A game controller's buttons and sticks, as SDL's controller mapping names them. The
// triggers are fed as buttons (pressed past half way).
enum class GamepadButton {
  South, East, West, North,
  LeftShoulder, RightShoulder, LeftTrigger, RightTrigger,
  Back, Start, LeftStick, RightStick,
  DPadUp, DPadDown, DPadLeft, DPadRight,
  Count
};
inline constexpr std::size_t kGamepadButtonCount = static_cast<std::size_t>(GamepadButton::Count);

// Stick axes in [-1, 1], right and up positive.
enum class GamepadAxis { None, LeftX, LeftY, RightX, RightY, Count };
inline constexpr std::size_t kGamepadAxisCount = static_cast<std::size_t>(GamepadAxis::Count);

}  // namespace engine
