#pragma once

#include <cstdint>
#include <map>
#include <set>

#include <SDL.h>
#include <glm/vec2.hpp>

#include "engine/input/KeyCode.h"

namespace engine {
class InputSystem;
}

namespace engine::desktop {

class Window;

// Feeds SDL's events into the engine's input: keys (by their place on the keyboard), mouse
// buttons and the cursor (relative movement while captured), typed text while a field is
// being edited, fingers (never also as the mouse), game controllers through SDL's
// controller mapping. The cursor is captured while the right button aims, or always with
// captureMouse. Without a window (tests) it only translates the events it is given.
class SdlInput {
 public:
  SdlInput(InputSystem& input, Window* window);
  ~SdlInput();
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  bool captureMouse = false;

  void Handle(const SDL_Event& event);
  // Once a frame, before the engine's: text entry on while a field has the focus, the cursor
  // captured or set free, the window's size for the next events.
  void Update();
  // Window points and drawable pixels (HiDPI windows have more of these).
  void SetSizes(glm::ivec2 window, glm::ivec2 drawable);

  bool mouseCaptured() const { return captured_; }
  bool textInput() const { return textInput_; }

 private:
  void Key(KeyCode key, bool down);
  void PadButton(GamepadButton button, bool down);
  void ReleaseEverything();
  int FingerSlot(SDL_FingerID finger);

  InputSystem& input_;
  Window* window_;
  uint64_t listener_ = 0;
  glm::ivec2 windowSize_{1, 1};
  glm::ivec2 drawableSize_{1, 1};
  bool hasCursor_ = false;
  bool captured_ = false;
  bool captureRefused_ = false;
  bool textInput_ = false;
  std::set<KeyCode> keys_;
  std::set<GamepadButton> padButtons_;
  std::map<SDL_FingerID, int> fingers_;
  std::map<SDL_JoystickID, SDL_GameController*> controllers_;
};

}  // namespace engine::desktop
