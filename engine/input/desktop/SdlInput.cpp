/*
 * Sorts SDL events into calls on the engine's input system, after translating codes and
 * coordinates. It keeps its own record of the keys, pad buttons and fingers that are down, which
 * filters out repeated states and lets everything be released when the window loses focus. Update
 * runs once at construction and then each frame, setting the sizes, text entry state and cursor
 * capture that Handle relies on for the events that follow.
 */
#include "engine/input/desktop/SdlInput.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/input/InputSystem.h"
#include "engine/input/desktop/SdlTranslate.h"
#include "engine/platform/desktop/Window.h"
#include "engine/ui/UiSystem.h"

namespace engine::desktop {

SdlInput::SdlInput(InputSystem& input, Window* window) : input_(input), window_(window) {
  if (!window_) return;
  // The listener captures this, so the destructor has to remove it before the object goes.
  listener_ = window_->events.AddListener([this](const SDL_Event& e) { Handle(e); });
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    Log::Warning("Input: no game controllers ({})", SDL_GetError());
  } else if (const std::string extra = Resources::AssetPath("data/gamecontrollerdb.txt");
             std::filesystem::exists(extra)) {
    // Controllers SDL does not know yet; SDL_GAMECONTROLLERCONFIG adds more.
    if (SDL_GameControllerAddMappingsFromFile(extra.c_str()) < 0) Log::Warning("Input: {} unreadable", extra);
  }
  // SDL starts with text entry on; it is for a field being edited only.
  SDL_StopTextInput();
  // Run at once so that the first events are scaled by the real window size and not the 1 by 1
  // default.
  Update();
}

SdlInput::~SdlInput() {
  if (!window_) return;
  window_->events.RemoveListener(listener_);
  // Controllers are closed while their subsystem is still up; quitting it comes last.
  for (auto& [id, controller] : controllers_) SDL_GameControllerClose(controller);
  if (captured_) SDL_SetRelativeMouseMode(SDL_FALSE);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlInput::SetSizes(glm::ivec2 window, glm::ivec2 drawable) {
  windowSize_ = window;
  drawableSize_ = drawable;
}

// Mouse buttons come through here too, so keys_ also holds Mouse0 to Mouse2. A state equal to the
// recorded one is dropped, so the input system hears only real changes.
void SdlInput::Key(KeyCode key, bool down) {
  if (key == KeyCode::None || keys_.contains(key) == down) return;
  if (down) keys_.insert(key);
  else keys_.erase(key);
  input_.SetKey(key, down);
}

void SdlInput::PadButton(GamepadButton button, bool down) {
  if (padButtons_.contains(button) == down) return;
  if (down) padButtons_.insert(button);
  else padButtons_.erase(button);
  input_.SetGamepadButton(button, down);
}

// Nothing stays held while the window is not looking: its releases would go elsewhere.
void SdlInput::ReleaseEverything() {
  // Loops over a copy, because Key erases from keys_ and would invalidate the iterator of a loop
  // over the set itself.
  for (KeyCode key : std::set<KeyCode>(keys_)) Key(key, false);
  for (GamepadButton button : std::set<GamepadButton>(padButtons_)) PadButton(button, false);
  // Forgetting the fingers means that later motion or release events for them are ignored until
  // they go down again.
  for (const auto& [finger, slot] : fingers_) input_.TouchUp(slot);
  fingers_.clear();
  for (GamepadAxis axis : {GamepadAxis::LeftX, GamepadAxis::LeftY, GamepadAxis::RightX, GamepadAxis::RightY}) {
    input_.SetGamepadAxis(axis, 0.f);
  }
}

// Fingers get the lowest free number, so the first finger down is 0.
int SdlInput::FingerSlot(SDL_FingerID finger) {
  // With fingers in slots 0 and 1, lifting the first frees 0. The next new finger then takes 0,
  // while the other keeps 1 for as long as it stays down.
  if (auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
  int slot = 0;
  while (std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& entry) { return entry.second == slot; })) ++slot;
  fingers_[finger] = slot;
  return slot;
}

void SdlInput::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const KeyCode key = KeyFromSdl(e.key.keysym.scancode);
      // Repeats end here whatever the key, so holding one down never counts as a new press.
      if (e.key.repeat) {
        // A held Backspace keeps deleting while a field is being edited.
        if (key == KeyCode::Backspace && textInput_ && e.type == SDL_KEYDOWN) input_.AddText("\b");
        return;
      }
      Key(key, e.type == SDL_KEYDOWN);
      return;
    }
    case SDL_TEXTINPUT:
      if (textInput_) input_.AddText(e.text.text);
      return;
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) return;  // a finger, fed as a finger
      // While captured, only relative movement is fed and the last cursor position stays as it
      // was.
      if (captured_) {
        const glm::vec2 motion(static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel));
        input_.AddMouseMotion(WindowMotionToScreen(motion, windowSize_, drawableSize_));
        return;
      }
      const glm::vec2 at(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      const glm::vec2 point = WindowToScreen(at, windowSize_, drawableSize_);
      input_.SetMousePosition(point);
      // The first place seen is where the cursor was, not a movement from the corner.
      if (!hasCursor_) input_.AddMouseMotion(-point);
      hasCursor_ = true;
      return;
    }
    case SDL_MOUSEWHEEL:
      if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
      // SDL reports the opposite sign when the wheel is flipped; negating it gives the same
      // direction for both settings.
      input_.AddScroll(static_cast<float>(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y));
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return;
      if (!captured_) {
        const glm::vec2 at(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        const glm::vec2 point = WindowToScreen(at, windowSize_, drawableSize_);
        // The position is set before the button, so the press is seen where the click happened
        // even if no motion event came first.
        input_.SetMousePosition(point);
        if (!hasCursor_) input_.AddMouseMotion(-point);
        hasCursor_ = true;
      }
      // Buttons with no KeyCode translate to None, which Key drops.
      Key(MouseButtonFromSdl(e.button.button), e.type == SDL_MOUSEBUTTONDOWN);
      return;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;  // the mouse, fed as the mouse
      const glm::vec2 point = FingerToScreen({e.tfinger.x, e.tfinger.y}, drawableSize_);
      const auto known = fingers_.find(e.tfinger.fingerId);
      // A second down event for a finger already known falls through to the last branch and is
      // treated as a move, so it never takes another slot.
      if (e.type == SDL_FINGERDOWN && known == fingers_.end()) {
        input_.TouchDown(FingerSlot(e.tfinger.fingerId), point);
      } else if (known == fingers_.end()) {
        return;  // a finger that went down before we listened
      } else if (e.type == SDL_FINGERUP) {
        // The slot is read from the entry, so TouchUp has to come before the erase.
        input_.TouchUp(known->second);
        fingers_.erase(known);
      } else {
        input_.TouchMove(known->second, point);
      }
      return;
    }
    case SDL_CONTROLLERDEVICEADDED:
      if (!window_) return;
      if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
        // Keyed by instance id because the added event carries a device index, while the removed
        // event carries the instance id.
        controllers_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
        Log::Info("Input: controller \"{}\"", SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "?");
      }
      return;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (auto it = controllers_.find(e.cdevice.which); it != controllers_.end()) {
        SDL_GameControllerClose(it->second);
        controllers_.erase(it);
        for (GamepadButton button : std::set<GamepadButton>(padButtons_)) PadButton(button, false);
      }
      return;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (auto button = PadButtonFromSdl(e.cbutton.button)) PadButton(*button, e.type == SDL_CONTROLLERBUTTONDOWN);
      return;
    case SDL_CONTROLLERAXISMOTION:
      if (auto trigger = PadTriggerFromSdl(e.caxis.axis)) {
        // The threshold is 16383, so 16384 is the first value that counts as pressed. A trigger
        // sends many motion events on its way, and PadButton lets through only those that cross
        // the threshold.
        PadButton(*trigger, e.caxis.value > 32767 / 2);
      } else if (GamepadAxis axis = PadAxisFromSdl(e.caxis.axis); axis != GamepadAxis::None) {
        input_.SetGamepadAxis(axis, PadAxisValue(e.caxis.axis, e.caxis.value));
      }
      return;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseEverything();
      return;
    default: return;
  }
}

void SdlInput::Update() {
  const ui::UiSystem* ui = Engine::Current().FindService<ui::UiSystem>();
  const bool typing = ui && ui->focusedField();
  // SDL is told only when the state changes. Without a window the flag below still follows the
  // focused field, so Handle accepts typed text there as well.
  if (typing != textInput_ && window_) {
    if (typing) SDL_StartTextInput();
    else SDL_StopTextInput();
  }
  textInput_ = typing;
  if (!window_) return;

  int w = 0, h = 0;
  SDL_GetWindowSize(window_->handle(), &w, &h);
  SetSizes({w, h}, window_->drawableSize());

  const bool focused = (SDL_GetWindowFlags(window_->handle()) & SDL_WINDOW_INPUT_FOCUS) != 0;
  // Mouse1 is found in keys_ because Handle passes mouse buttons through Key. Losing focus or
  // starting to type ends the capture even with captureMouse set.
  const bool capture = focused && !typing && (captureMouse || keys_.contains(KeyCode::Mouse1));
  // After one refusal, capture is not requested again, which avoids a failing call and a warning
  // every frame. Setting the cursor free is still let through.
  if (capture != captured_ && !(capture && captureRefused_)) {
    if (SDL_SetRelativeMouseMode(capture ? SDL_TRUE : SDL_FALSE) == 0) {
      // Recorded only when SDL succeeds, so a failed attempt to free the cursor is repeated on the
      // next frame.
      captured_ = capture;
    } else if (capture) {
      // Some displays (a bare X server) cannot capture; the cursor's places are fed instead.
      Log::Warning("Input: the cursor cannot be captured ({})", SDL_GetError());
      captureRefused_ = true;
    }
  }
}

}  // namespace engine::desktop
