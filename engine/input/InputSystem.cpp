/*
 * Turns device events into one steady picture of input per frame. Between frames, key, pad button
 * and touch changes wait in a queue, while mouse motion, scroll and text add up in pending fields.
 * SampleInput first saves the last frame's state, then applies the queue, takes the pending
 * values, and derives virtual buttons, axes and pointers from the result. The queries compare
 * current with previous state to find presses and releases, so both must come from the same
 * sampling.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
size_t Index(KeyCode key) { return static_cast<size_t>(key); }
size_t Index(GamepadButton button) { return static_cast<size_t>(button); }
size_t Index(GamepadAxis axis) { return static_cast<size_t>(axis); }
}  // namespace

// ---------------------------------------------------------------------------------------------
// Device feed

void InputSystem::Queue(DeviceEvent event) { queue_.push_back(event); }

void InputSystem::SetKey(KeyCode key, bool down) {
  // The code later indexes the key arrays unchecked, so values that are no real key stop here.
  if (key == KeyCode::None || key == KeyCode::Count) return;
  Queue({Control::Key, static_cast<int>(key), down, !down});
}

void InputSystem::SetGamepadButton(GamepadButton button, bool down) {
  if (button == GamepadButton::Count) return;
  Queue({Control::PadButton, static_cast<int>(button), down, !down});
}

void InputSystem::SetGamepadAxis(GamepadAxis axis, float value) {
  if (axis == GamepadAxis::None || axis == GamepadAxis::Count || !std::isfinite(value)) return;
  // Not queued: the stick holds its latest value, so movements between two samples are
  // overwritten. Non-finite values are refused above because clamp would let NaN through.
  padAxes_[Index(axis)] = std::clamp(value, -1.f, 1.f);
}

void InputSystem::SetMousePosition(glm::vec2 screenPoint) {
  // Steps add up across calls: from x 10 to 15 and then 12 gives a frame movement of 2.
  pendingMouseDelta_ += screenPoint - pendingMousePosition_;
  pendingMousePosition_ = screenPoint;
}

void InputSystem::AddMouseMotion(glm::vec2 delta) { pendingMouseDelta_ += delta; }

void InputSystem::AddScroll(float notches) {
  if (std::isfinite(notches)) pendingScroll_ += notches;
}

void InputSystem::TouchDown(int fingerId, glm::vec2 screenPoint) {
  Queue({Control::Touch, fingerId, true, false, screenPoint});
}

void InputSystem::TouchMove(int fingerId, glm::vec2 screenPoint) {
  // Neither a press nor a release, so any number of moves of a finger can be applied in one frame.
  Queue({Control::Touch, fingerId, false, false, screenPoint});
}

void InputSystem::TouchUp(int fingerId) { Queue({Control::Touch, fingerId, false, true}); }

void InputSystem::AddText(std::string_view utf8) { pendingText_ += utf8; }

void InputSystem::HoldVirtualButton(std::string_view name) {
  // Counted, so two holders need two releases before the button lets go.
  buttons_[name].holds += 1;
}

void InputSystem::ReleaseVirtualButton(std::string_view name) {
  ButtonState* b = buttons_.Find(name);
  // A release without a hold is ignored; a negative count would swallow a later hold.
  if (b && b->holds > 0) b->holds -= 1;
}

void InputSystem::AddAxisInput(std::string_view name, float value) {
  if (!std::isfinite(value)) return;
  // Adds up until the next SampleInput clears it, and GetAxis sees it at once.
  frameAxisInput_[name] += value;
}

// ---------------------------------------------------------------------------------------------
// Sampling

void InputSystem::SampleInput() {
  // Must precede any change below, or presses and releases could not be told apart from steady
  // state.
  previousKeys_ = keys_;
  primaryWasHeld_ = primaryHeld_;
  for (ButtonState& state : buttons_.values()) state.previous = state.frame;
  frameAxisInput_.clear();
  // An ended touch stays through the frame that reports its end and goes at the next sample.
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = glm::vec2(0.f);
  }

  // Each control changes at most once per frame; later changes of it wait for the next one.
  std::set<std::pair<Control, int>> changed;
  size_t applied = 0;
  for (; applied < queue_.size(); ++applied) {
    const DeviceEvent& event = queue_[applied];
    const bool change = event.press || event.release;
    // Stops the whole queue, not just this control, to keep events in order. A key pressed and
    // released between two samples is thus down for one frame and up in the next, instead of being
    // lost.
    if (change && changed.contains({event.control, event.code})) break;
    Apply(event);
    if (change) changed.insert({event.control, event.code});
  }
  queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(applied));

  mouseDelta_ = pendingMouseDelta_;
  pendingMouseDelta_ = glm::vec2(0.f);
  scroll_ = pendingScroll_;
  pendingScroll_ = 0.f;
  mousePosition_ = pendingMousePosition_;
  // The swap hands over the typed text; clearing then drops last frame's text, which came back in
  // exchange.
  text_.swap(pendingText_);
  pendingText_.clear();

  // Rebuilt from the device state each frame, so letting go of a pad button does not release the
  // same key held on the keyboard.
  keys_ = deviceKeys_;
  for (const PadKey& alias : map.padKeys) {
    if (padButtons_[Index(alias.button)]) keys_[Index(alias.key)] = true;
  }
  primaryHeld_ = keys_[Index(KeyCode::Mouse0)] ||
                 std::any_of(touches_.begin(), touches_.end(),
                             [](const Touch& t) { return t.phase != TouchPhase::Ended; });
  // Runs after keys_ is complete, since bindings also see keys set by the pad; the snapshot then
  // fixes what the button queries report.
  UpdateVirtualButtons();
  SnapshotVirtualButtons();
  UpdateAxes();
  BuildPointers();
}

void InputSystem::SnapshotVirtualButtons() {
  // Holds made in code and device state are kept apart, so releasing one does not cancel the
  // other.
  for (ButtonState& state : buttons_.values()) state.frame = state.device || state.holds > 0;
}

void InputSystem::Apply(const DeviceEvent& event) {
  switch (event.control) {
    case Control::Key:
      deviceKeys_[static_cast<size_t>(event.code)] = event.press;
      return;
    case Control::PadButton:
      padButtons_[static_cast<size_t>(event.code)] = event.press;
      return;
    case Control::Touch: break;
  }
  auto it = std::find_if(touches_.begin(), touches_.end(),
                         [&](const Touch& t) { return t.fingerId == event.code; });
  if (it == touches_.end()) {
    // Only a press starts a touch; a move or release of an unknown finger is dropped.
    if (event.press) touches_.push_back({event.code, event.position, glm::vec2(0.f), TouchPhase::Began});
    return;
  }
  if (event.release) {
    // The position stays at the last known point, because a release event carries none.
    it->phase = TouchPhase::Ended;
    return;
  }
  it->deltaPosition += event.position - it->position;
  it->position = event.position;
  // A finger that lands and moves in one frame still reports Began, so its start is not missed.
  if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
}

void InputSystem::UpdateVirtualButtons() {
  for (const ButtonBinding& binding : map.buttons) {
    bool held = std::any_of(binding.keys.begin(), binding.keys.end(), [&](KeyCode k) { return keys_[Index(k)]; });
    held = held || std::any_of(binding.padButtons.begin(), binding.padButtons.end(),
                               [&](GamepadButton b) { return padButtons_[Index(b)]; });
    buttons_[binding.name].device = held;
  }
}

void InputSystem::UpdateAxes() {
  for (const AxisBinding& binding : map.axes) {
    float value = 0.f;
    // Opposite keys held together cancel to 0, and a key plus its alternative still counts as 1.
    if (DeviceKey(binding.positive) || DeviceKey(binding.altPositive)) value += 1.f;
    if (DeviceKey(binding.negative) || DeviceKey(binding.altNegative)) value -= 1.f;
    float stick = binding.pad == GamepadAxis::None ? 0.f : padAxes_[Index(binding.pad)];
    // A cutoff without rescaling: with a zone of 0.15, a deflection of 0.1 gives 0 and 0.2 stays
    // 0.2.
    if (std::abs(stick) < map.padDeadZone) stick = 0.f;
    if (binding.pointer == PointerAxis::None) {
      value = std::clamp(value + stick * binding.padScale, -1.f, 1.f);
    } else {
      const float moved = binding.pointer == PointerAxis::X ? mouseDelta_.x : mouseDelta_.y;
      // Mouse movement is already a distance per frame, while the stick is a rate and needs the
      // frame time: 10 pixels at 0.1 give 1, and half deflection at 150 over 0.02 s gives 1.5.
      // Unscaled time keeps the stick working at a time scale of 0, and the sum is not clamped.
      value += moved * binding.pointerScale + stick * binding.padScale * Time::unscaledDeltaTime();
    }
    axes_[binding.name] = value;
  }
}

void InputSystem::BuildPointers() {
  pointers_.clear();
  const bool mouse = keys_[Index(KeyCode::Mouse0)];
  const bool mouseWas = previousKeys_[Index(KeyCode::Mouse0)];
  // The mouse comes first with id -1, and is listed even when no button is down.
  pointers_.push_back({-1, mousePosition_, mouseDelta_, mouse, mouse && !mouseWas, !mouse && mouseWas});
  for (const Touch& t : touches_) {
    pointers_.push_back({t.fingerId, t.position, t.deltaPosition, t.phase != TouchPhase::Ended,
                         t.phase == TouchPhase::Began, t.phase == TouchPhase::Ended});
  }
}

// ---------------------------------------------------------------------------------------------
// Queries

bool InputSystem::DeviceKey(KeyCode key) const { return key != KeyCode::None && keys_[Index(key)]; }

bool InputSystem::GetKey(KeyCode key) const { return DeviceKey(key); }

bool InputSystem::GetKeyDown(KeyCode key) const { return DeviceKey(key) && !previousKeys_[Index(key)]; }

bool InputSystem::GetKeyUp(KeyCode key) const {
  // Tests None itself, since a negated DeviceKey would be true for it.
  return key != KeyCode::None && !keys_[Index(key)] && previousKeys_[Index(key)];
}

const InputSystem::ButtonState* InputSystem::FindButton(std::string_view name) const {
  if (const ButtonState* found = buttons_.Find(name)) return found;
  const bool mapped = std::any_of(map.buttons.begin(), map.buttons.end(),
                                  [&](const ButtonBinding& b) { return b.name == name; });
  // Warns once per name, in a set shared with the axes. A mapped button without state yet, as
  // before the first sample, returns null silently.
  if (!mapped && warned_.emplace(name).second) Log::Warning("Input button \"{}\" is not set up", name);
  return nullptr;
}

bool InputSystem::GetButton(std::string_view name) const {
  const ButtonState* b = FindButton(name);
  return b && b->frame;
}

bool InputSystem::GetButtonDown(std::string_view name) const {
  const ButtonState* b = FindButton(name);
  // True for one sampled frame, the one where the state turned from up to down.
  return b && b->frame && !b->previous;
}

bool InputSystem::GetButtonUp(std::string_view name) const {
  const ButtonState* b = FindButton(name);
  return b && !b->frame && b->previous;
}

float InputSystem::GetAxis(std::string_view name) const {
  float value = 0.f;
  bool known = false;
  if (const float* v = axes_.Find(name)) {
    value += *v;
    known = true;
  }
  if (const float* v = frameAxisInput_.Find(name)) {
    // Added on top of the sampled value without a clamp, so 1 from a key plus 0.5 from code reads
    // 1.5.
    value += *v;
    known = true;
  }
  known = known || std::any_of(map.axes.begin(), map.axes.end(), [&](const AxisBinding& a) { return a.name == name; });
  if (!known && warned_.emplace(name).second) Log::Warning("Input axis \"{}\" is not set up", name);
  return value;
}

glm::vec2 InputSystem::primaryPosition() const {
  // The oldest remaining touch wins over the mouse, including in the frame where it ends.
  return touches_.empty() ? mousePosition_ : touches_.front().position;
}

}  // namespace engine
