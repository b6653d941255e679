/*
 * Gives game code static access to input: each query fetches the InputSystem service of the
 * current engine and forwards to it, with no state kept here. Mouse button 0 goes to the primary
 * pointer, so a finger counts as well, while the other buttons are looked up as keys.
 */
#include "engine/input/Input.h"

#include "engine/core/Engine.h"

namespace engine {
namespace {
// Numbers other than 1 and 2 become None, for which the key queries answer false.
KeyCode MouseKey(int button) {
  return button == 1 ? KeyCode::Mouse1 : button == 2 ? KeyCode::Mouse2 : KeyCode::None;
}
}  // namespace

InputSystem& Input::system() { return Engine::Current().Service<InputSystem>(); }

bool Input::GetButton(std::string_view name) { return system().GetButton(name); }
bool Input::GetButtonDown(std::string_view name) { return system().GetButtonDown(name); }
bool Input::GetButtonUp(std::string_view name) { return system().GetButtonUp(name); }
float Input::GetAxis(std::string_view name) { return system().GetAxis(name); }
bool Input::GetKey(KeyCode key) { return system().GetKey(key); }
bool Input::GetKeyDown(KeyCode key) { return system().GetKeyDown(key); }
bool Input::GetKeyUp(KeyCode key) { return system().GetKeyUp(key); }

bool Input::GetMouseButton(int button) {
  return button == 0 ? system().primaryHeld() : system().GetKey(MouseKey(button));
}
bool Input::GetMouseButtonDown(int button) {
  return button == 0 ? system().primaryPressed() : system().GetKeyDown(MouseKey(button));
}
bool Input::GetMouseButtonUp(int button) {
  return button == 0 ? system().primaryReleased() : system().GetKeyUp(MouseKey(button));
}

// While a touch is listed, this is the first finger's position and not the cursor's.
glm::vec2 Input::mousePosition() { return system().primaryPosition(); }

float Input::mouseScrollDelta() { return system().scrollDelta(); }
int Input::touchCount() { return static_cast<int>(system().touches().size()); }

Touch Input::GetTouch(int index) {
  const auto& touches = system().touches();
  if (index < 0 || index >= static_cast<int>(touches.size())) return {};
  // Returns a copy, so a touch the caller keeps does not follow later samplings.
  return touches[static_cast<size_t>(index)];
}

const std::string& Input::inputString() { return system().inputString(); }

}  // namespace engine
