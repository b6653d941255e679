/*
 * Moves a focus between the controls on screen and presses the focused one, from keyboard or pad.
 * Update reads the input and calls Move, Next or Press; LateUpdate then fits the highlight to
 * whatever holds the focus. Candidates are gathered afresh for each move, by a raycast at every
 * control's centre, so nothing has to register when panels open or close. A focused control that
 * stops being reachable loses the focus at the next Update, unless a text field is being edited.
 */
#include "game/interface/FocusNavigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"

namespace game {
namespace {

using engine::ui::Selectable;

glm::vec2 Centre(const Selectable& s) { return s.rectTransform()->screenRect().center(); }

// A control is reachable when the pointer, put on its centre, would land on it.
bool Reachable(Selectable& s) {
  // The rectTransform test has to come before the raycast, because Centre dereferences it.
  if (!s.isActiveAndEnabled() || !s.IsInteractable() || !s.rectTransform()) return false;
  const engine::ui::Graphic* hit = engine::ui::UiSystem::Get().Raycast(Centre(s));
  // A hit on a child, such as a button's caption, counts as a hit on the control.
  return hit && (&hit->gameObject() == &s.gameObject() || hit->transform().IsChildOf(s.transform()));
}

// -1, 0 or 1 from an axis, with a dead band.
float Step(float axis) { return axis > 0.5f ? 1.f : (axis < -0.5f ? -1.f : 0.f); }

}  // namespace

void FocusNavigator::Awake() {
  // The pad's cross drives the arrows, so it moves the focus like the stick does.
  using B = engine::GamepadButton;
  using K = engine::KeyCode;
  auto& keys = engine::Input::system().map.padKeys;
  for (engine::PadKey pair : {engine::PadKey{B::DPadUp, K::UpArrow}, engine::PadKey{B::DPadDown, K::DownArrow},
                              engine::PadKey{B::DPadLeft, K::LeftArrow}, engine::PadKey{B::DPadRight, K::RightArrow},
                              engine::PadKey{B::Start, K::Return}}) {
    // A button that already has a mapping keeps it, which also stops a second navigator from
    // adding the pairs again.
    const bool known = std::any_of(keys.begin(), keys.end(), [&](const engine::PadKey& k) { return k.button == pair.button; });
    if (!known) keys.push_back(pair);
  }
}

std::vector<Selectable*> FocusNavigator::Reachable() {
  std::vector<Selectable*> out;
  for (Selectable* s : engine::Object::FindObjectsOfType<Selectable>()) {
    if (game::Reachable(*s)) out.push_back(s);
  }
  return out;
}

void FocusNavigator::SetFocus(Selectable* selectable) { focused_ = selectable; }

// Expects a unit direction along one axis. Without a focus, the first push only gives it to the
// first candidate; with no control ahead, the focus stays where it is.
void FocusNavigator::Move(glm::vec2 direction) {
  const std::vector<Selectable*> candidates = Reachable();
  if (candidates.empty()) return;
  if (!focused_) {
    focused_ = candidates.front();
    return;
  }
  const glm::vec2 from = Centre(*focused_);
  Selectable* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (Selectable* s : candidates) {
    if (s == focused_.get()) continue;
    const glm::vec2 d = Centre(*s) - from;
    const float along = d.x * direction.x + d.y * direction.y;
    // Controls behind, level with or at most one unit ahead of the focused one are not ahead in
    // this direction.
    if (along <= 1.f) continue;
    const float across = std::abs(d.x * direction.y - d.y * direction.x);
    // Straight ahead wins over nearer but far off to the side.
    const float score = along + 2.f * across;
    // The lowest score wins: a control 100 ahead and 0 aside scores 100, one 60 ahead and 40 aside
    // scores 140, so the farther one is taken. On a tie the earlier candidate stays.
    if (score < bestScore) {
      bestScore = score;
      best = s;
    }
  }
  if (best) focused_ = best;
}

void FocusNavigator::Next(int step) {
  const std::vector<Selectable*> candidates = Reachable();
  if (candidates.empty()) return;
  auto at = std::find(candidates.begin(), candidates.end(), focused_.get());
  const int n = static_cast<int>(candidates.size());
  // Without a focus, a forward step starts from -1 and lands on 0, and a step of -1 starts from 0
  // and wraps to the last.
  int index = at == candidates.end() ? (step > 0 ? -1 : 0) : static_cast<int>(at - candidates.begin());
  // The remainder of a negative number is negative in C++, hence the added n: with 4 controls, -1
  // becomes 3.
  index = ((index + step) % n + n) % n;
  focused_ = candidates[static_cast<size_t>(index)];
}

void FocusNavigator::Press() {
  Selectable* s = focused_.get();
  // Checked again here, since a Move or Next in the same frame may have changed the focus and
  // Press can be called from outside.
  if (!s || !game::Reachable(*s)) return;
  if (onPress) onPress();
  if (auto* button = dynamic_cast<engine::ui::Button*>(s)) {
    button->onClick.Invoke();
  } else if (auto* toggle = dynamic_cast<engine::ui::Toggle*>(s)) {
    toggle->SetIsOn(!toggle->isOn());
  } else if (auto* field = dynamic_cast<engine::ui::InputField*>(s)) {
    field->ActivateInputField();
  }
}

void FocusNavigator::Update() {
  using engine::Input;
  using K = engine::KeyCode;
  // A field being edited keeps the keys, Return included (it ends the edit).
  if (engine::ui::UiSystem::Get().focusedField()) {
    // Forgetting the held direction makes one still held when the edit ends count as a new push.
    held_ = {0.f, 0.f};
    return;
  }
  if (focused_ && !game::Reachable(*focused_)) focused_.reset();

  const glm::vec2 held{Step(Input::GetAxis("Horizontal")), Step(Input::GetAxis("Vertical"))};
  // A step is taken only when an axis changes to a new non-zero value, so holding it does not
  // repeat. The axes are compared separately, so a diagonal push can move twice.
  if (held.x != 0.f && held.x != held_.x) Move({held.x, 0.f});
  if (held.y != 0.f && held.y != held_.y) Move({0.f, held.y});
  held_ = held;

  if (Input::GetKeyDown(K::Tab)) Next(Input::GetKey(K::LeftShift) || Input::GetKey(K::RightShift) ? -1 : 1);
  if (Input::GetKeyDown(K::Return) || Input::GetKeyDown(K::KeypadEnter) || Input::GetKeyDown(K::Space)) Press();
}

void FocusNavigator::LateUpdate() {
  if (!highlight) return;
  Selectable* s = focused_.get();
  const bool show = s && s->rectTransform();
  if (highlight->gameObject().activeSelf() != show) highlight->gameObject().SetActive(show);
  if (!show) return;
  const engine::ui::Rect rect = s->rectTransform()->screenRect();
  const engine::ui::Canvas* canvas = highlight->gameObject().GetComponentInParent<engine::ui::Canvas>();
  const float scale = canvas ? canvas->scaleFactor() : 1.f;
  // The screen size is brought back to canvas units before padding: 200 wide at scale 2 with
  // padding 8 gives 116. The lower bound keeps a zero scale from dividing.
  highlight->sizeDelta = rect.size / std::max(scale, 1e-3f) + glm::vec2(2.f * highlightPadding);
  highlight->SetPosition(rect.center());
}

}  // namespace game
