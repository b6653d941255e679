/*
 * Stateless translation from SDL's codes and coordinates to the engine's. Codes without a
 * counterpart come back as None or an empty optional, leaving the caller to ignore them. Positions
 * and movements are scaled to drawable pixels and turned upside down, since SDL measures y from
 * the top and the engine from the bottom.
 */
#include "engine/input/desktop/SdlTranslate.h"

#include <algorithm>

namespace engine::desktop {

KeyCode KeyFromSdl(SDL_Scancode scancode) {
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
    // Needs A to Z to be consecutive and in the same order in both enums: SDL's C is 2 past its A,
    // and KeyCode::A plus 2 is C.
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (scancode - SDL_SCANCODE_A));
  }
  // SDL counts the digit row from 1 to 9, then 0.
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
    // Alpha1 to Alpha9 have to stay consecutive too. Zero comes before Alpha1 in KeyCode but after
    // 9 in SDL, so the switch handles it.
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (scancode - SDL_SCANCODE_1));
  }
  switch (scancode) {
    case SDL_SCANCODE_0: return KeyCode::Alpha0;
    case SDL_SCANCODE_BACKSPACE: return KeyCode::Backspace;
    case SDL_SCANCODE_TAB: return KeyCode::Tab;
    case SDL_SCANCODE_RETURN: return KeyCode::Return;
    case SDL_SCANCODE_KP_ENTER: return KeyCode::KeypadEnter;
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK: return KeyCode::Escape;
    case SDL_SCANCODE_SPACE: return KeyCode::Space;
    case SDL_SCANCODE_DELETE: return KeyCode::Delete;
    case SDL_SCANCODE_UP: return KeyCode::UpArrow;
    case SDL_SCANCODE_DOWN: return KeyCode::DownArrow;
    case SDL_SCANCODE_LEFT: return KeyCode::LeftArrow;
    case SDL_SCANCODE_RIGHT: return KeyCode::RightArrow;
    case SDL_SCANCODE_LSHIFT: return KeyCode::LeftShift;
    case SDL_SCANCODE_RSHIFT: return KeyCode::RightShift;
    case SDL_SCANCODE_LCTRL: return KeyCode::LeftControl;
    case SDL_SCANCODE_RCTRL: return KeyCode::RightControl;
    case SDL_SCANCODE_LALT: return KeyCode::LeftAlt;
    case SDL_SCANCODE_RALT: return KeyCode::RightAlt;
    default: return KeyCode::None;
  }
}

KeyCode MouseButtonFromSdl(uint8_t button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return KeyCode::Mouse0;
    case SDL_BUTTON_RIGHT: return KeyCode::Mouse1;
    case SDL_BUTTON_MIDDLE: return KeyCode::Mouse2;
    default: return KeyCode::None;
  }
}

// The face buttons are matched by position: SDL's A is the bottom one, hence South. GamepadButton
// has no None value, so an unmapped button is an empty optional.
std::optional<GamepadButton> PadButtonFromSdl(uint8_t button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return GamepadButton::South;
    case SDL_CONTROLLER_BUTTON_B: return GamepadButton::East;
    case SDL_CONTROLLER_BUTTON_X: return GamepadButton::West;
    case SDL_CONTROLLER_BUTTON_Y: return GamepadButton::North;
    case SDL_CONTROLLER_BUTTON_BACK: return GamepadButton::Back;
    case SDL_CONTROLLER_BUTTON_START: return GamepadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return GamepadButton::LeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return GamepadButton::RightStick;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return GamepadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return GamepadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return GamepadButton::DPadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return GamepadButton::DPadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return GamepadButton::DPadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return GamepadButton::DPadRight;
    default: return std::nullopt;
  }
}

GamepadAxis PadAxisFromSdl(uint8_t axis) {
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX: return GamepadAxis::LeftX;
    case SDL_CONTROLLER_AXIS_LEFTY: return GamepadAxis::LeftY;
    case SDL_CONTROLLER_AXIS_RIGHTX: return GamepadAxis::RightX;
    case SDL_CONTROLLER_AXIS_RIGHTY: return GamepadAxis::RightY;
    default: return GamepadAxis::None;
  }
}

float PadAxisValue(uint8_t axis, int16_t raw) {
  // The raw range is lopsided: -32768 / 32767 falls just below -1, and the clamp brings it back.
  const float value = std::clamp(static_cast<float>(raw) / 32767.f, -1.f, 1.f);
  const bool vertical = axis == SDL_CONTROLLER_AXIS_LEFTY || axis == SDL_CONTROLLER_AXIS_RIGHTY;
  // A left stick pushed fully up arrives as a negative y, so a raw -32767 becomes 1.
  return vertical ? -value : value;
}

// An empty result tells the caller that the axis may be a stick, to be looked up with
// PadAxisFromSdl.
std::optional<GamepadButton> PadTriggerFromSdl(uint8_t axis) {
  if (axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT) return GamepadButton::LeftTrigger;
  if (axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) return GamepadButton::RightTrigger;
  return std::nullopt;
}

namespace {
glm::vec2 Scale(glm::ivec2 windowSize, glm::ivec2 drawableSize) {
  // A window without area would cause a division by zero, so points are then left unscaled.
  if (windowSize.x <= 0 || windowSize.y <= 0) return glm::vec2(1.f);
  return glm::vec2(drawableSize) / glm::vec2(windowSize);
}
}  // namespace

// With an 800 by 600 window and a 1600 by 1200 drawable, the point (100, 50) scales to (200, 100)
// and ends up at (200, 1100).
glm::vec2 WindowToScreen(glm::vec2 point, glm::ivec2 windowSize, glm::ivec2 drawableSize) {
  const glm::vec2 pixels = point * Scale(windowSize, drawableSize);
  return {pixels.x, static_cast<float>(drawableSize.y) - pixels.y};
}

glm::vec2 WindowMotionToScreen(glm::vec2 motion, glm::ivec2 windowSize, glm::ivec2 drawableSize) {
  const glm::vec2 pixels = motion * Scale(windowSize, drawableSize);
  // A movement has no origin, so y only changes sign and the drawable height is not added.
  return {pixels.x, -pixels.y};
}

// Needs no window size, because the input is already a fraction: (0.25, 0.25) on a 1600 by 1200
// drawable gives (400, 900).
glm::vec2 FingerToScreen(glm::vec2 normalized, glm::ivec2 drawableSize) {
  const glm::vec2 size(drawableSize);
  return {normalized.x * size.x, (1.f - normalized.y) * size.y};
}

}  // namespace engine::desktop
