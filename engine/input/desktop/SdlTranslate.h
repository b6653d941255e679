#pragma once

#include <cstdint>
#include <optional>

#include <SDL.h>
#include <glm/vec2.hpp>

#include "engine/input/KeyCode.h"

namespace engine::desktop {

// Keys by their place on the keyboard, not the letter the layout gives them, so that WASD
// stays where it is on a Persian layout too. Android's back key is Escape.
KeyCode KeyFromSdl(SDL_Scancode scancode);
// SDL's left, right and middle buttons as Mouse0, Mouse1, Mouse2; others are None.
KeyCode MouseButtonFromSdl(uint8_t button);
std::optional<GamepadButton> PadButtonFromSdl(uint8_t button);
// The sticks (the triggers are fed as buttons); None for the triggers.
GamepadAxis PadAxisFromSdl(uint8_t axis);
// A stick's raw value in -1..1, up positive (SDL's y is down).
float PadAxisValue(uint8_t axis, int16_t raw);
// The triggers: whether SDL's axis is a trigger, and its button.
std::optional<GamepadButton> PadTriggerFromSdl(uint8_t axis);

// A window point (SDL's, from the top-left) as a screen point in drawable pixels from the
// bottom-left corner.
glm::vec2 WindowToScreen(glm::vec2 point, glm::ivec2 windowSize, glm::ivec2 drawableSize);
// A relative movement in window points as one in drawable pixels, y up.
glm::vec2 WindowMotionToScreen(glm::vec2 motion, glm::ivec2 windowSize, glm::ivec2 drawableSize);
// A finger's place (SDL's 0..1 of the window, from the top-left) as a screen point.
glm::vec2 FingerToScreen(glm::vec2 normalized, glm::ivec2 drawableSize);

}  // namespace engine::desktop
