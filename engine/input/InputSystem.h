#pragma once

#include <array>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/NameTable.h"
#include "engine/core/Subsystem.h"
#include "engine/input/InputMap.h"
#include "engine/input/KeyCode.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
  int fingerId = 0;
  glm::vec2 position{0.f};
  glm::vec2 deltaPosition{0.f};
  TouchPhase phase = TouchPhase::Began;
};

// One pointer as the interface sees it: the mouse (id -1, its left button) or a finger.
struct Pointer {
  int id = -1;
  glm::vec2 position{0.f};
  glm::vec2 delta{0.f};
  bool held = false;
  bool pressedThisFrame = false;
  bool releasedThisFrame = false;
};

// The input state of the running engine. Devices (the desktop backend, tests) feed events in
// between frames; the frame's input sampling turns them into the state that the game reads
// for the whole frame. A press and a release of the same control between two samplings are
// seen over two frames, so a quick tap is never lost. The touch-control kit adds its held
// buttons and axis movements during the sampling, before any Update.
class InputSystem : public Subsystem {
 public:
  InputMap map = InputMap::Desktop();

  // Device feed.
  void SetKey(KeyCode key, bool down);
  void SetGamepadButton(GamepadButton button, bool down);
  void SetGamepadAxis(GamepadAxis axis, float value);
  // Moves the cursor; the movement also drives the mouse axes.
  void SetMousePosition(glm::vec2 screenPoint);
  // Relative movement with the cursor captured.
  void AddMouseMotion(glm::vec2 delta);
  // Turns of the mouse wheel, positive away from the user.
  void AddScroll(float notches);
  void TouchDown(int fingerId, glm::vec2 screenPoint);
  void TouchMove(int fingerId, glm::vec2 screenPoint);
  void TouchUp(int fingerId);
  void AddText(std::string_view utf8);

  // The touch-control kit: a virtual button held by on-screen controls (counted, so two
  // controls can hold the same name) and axis movement for the current frame.
  void HoldVirtualButton(std::string_view name);
  void ReleaseVirtualButton(std::string_view name);
  void AddAxisInput(std::string_view name, float value);
  // Takes the virtual buttons' state for the frame; the sampling does, and the interface
  // again once the touch-control kit has had the pointers. Changes after it show next frame.
  void SnapshotVirtualButtons();

  // State of the frame.
  bool GetKey(KeyCode key) const;
  bool GetKeyDown(KeyCode key) const;
  bool GetKeyUp(KeyCode key) const;
  bool GetButton(std::string_view name) const;
  bool GetButtonDown(std::string_view name) const;
  bool GetButtonUp(std::string_view name) const;
  float GetAxis(std::string_view name) const;
  // The primary pointer: the left mouse button, or the first finger on a touch screen.
  bool primaryHeld() const { return primaryHeld_; }
  bool primaryPressed() const { return primaryHeld_ && !primaryWasHeld_; }
  bool primaryReleased() const { return !primaryHeld_ && primaryWasHeld_; }
  glm::vec2 primaryPosition() const;
  glm::vec2 mouseDelta() const { return mouseDelta_; }
  float scrollDelta() const { return scroll_; }
  const std::vector<Touch>& touches() const { return touches_; }
  const std::vector<Pointer>& pointers() const { return pointers_; }
  const std::string& inputString() const { return text_; }

  void SampleInput() override;

 private:
  enum class Control { Key, PadButton, Touch };
  struct DeviceEvent {
    Control control;
    int code;  // key, pad button or finger id
    bool press;
    bool release;
    glm::vec2 position{0.f};
  };
  struct ButtonState {
    bool device = false;
    int holds = 0;
    bool frame = false;  // as seen this frame
    bool previous = false;
  };

  void Queue(DeviceEvent event);
  void Apply(const DeviceEvent& event);
  void UpdateVirtualButtons();
  void UpdateAxes();
  void BuildPointers();
  const ButtonState* FindButton(std::string_view name) const;
  bool DeviceKey(KeyCode key) const;

  std::vector<DeviceEvent> queue_;
  std::array<bool, kKeyCodeCount> deviceKeys_{};
  std::array<bool, kGamepadButtonCount> padButtons_{};
  std::array<float, kGamepadAxisCount> padAxes_{};
  std::array<bool, kKeyCodeCount> keys_{};
  std::array<bool, kKeyCodeCount> previousKeys_{};
  glm::vec2 mousePosition_{0.f};
  glm::vec2 pendingMousePosition_{0.f};
  glm::vec2 pendingMouseDelta_{0.f};
  glm::vec2 mouseDelta_{0.f};
  float pendingScroll_ = 0.f;
  float scroll_ = 0.f;
  std::vector<Touch> touches_;
  std::vector<Pointer> pointers_;
  std::string pendingText_;
  std::string text_;
  bool primaryHeld_ = false;
  bool primaryWasHeld_ = false;
  NameTable<ButtonState> buttons_;
  NameTable<float> axes_;
  NameTable<float> frameAxisInput_;
  mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace engine
