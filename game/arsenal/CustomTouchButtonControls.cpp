/*
 * Lets the player drag four on-screen buttons and keeps their places in the stored preferences.
 * Start records where each button stood before it applies any stored place, so a reset can return
 * to that layout. Update then runs press, follow and release through selectedButton and
 * isDragging, and the release writes all four places at once. Loading, saving and resetting walk
 * the table from Slots and go through PositionOf and Place, so reads and writes use the same
 * coordinate space.
 */
#include "game/arsenal/CustomTouchButtonControls.h"

#include "engine/core/Prefs.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace game {

// Ties each button to its start position and its two keys. The entries point at this object's own
// fields, so writing through slot.start fills the matching Start member, and the table is rebuilt
// on each call.
std::array<CustomTouchButtonControls::Slot, 4> CustomTouchButtonControls::Slots() {
  return {{{&shootButton, &shootButtonStart, "ShootButtonPosX", "ShootButtonPosY"},
           {&reloadButton, &reloadButtonStart, "ReloadButtonPosX", "ReloadButtonPosY"},
           {&zoomButton, &zoomButtonStart, "ZoomButtonPosX", "ZoomButtonPosY"},
           {&changeWeaponButton, &changeWeaponButtonStart, "ChangeWeaponButtonPosX", "ChangeWeaponButtonPosY"}}};
}

glm::vec3 CustomTouchButtonControls::PositionOf(const engine::GameObject& button) const {
  if (screenSpace) {
    if (const auto* rect = button.GetComponent<engine::ui::RectTransform>()) return glm::vec3(rect->position(), 0.f);
  }
  // Also reached in screen space when the button has no RectTransform; Place falls back the same
  // way.
  return button.transform().position();
}

void CustomTouchButtonControls::Place(engine::GameObject& button, glm::vec3 position) const {
  if (screenSpace) {
    if (auto* rect = button.GetComponent<engine::ui::RectTransform>()) {
      rect->SetPosition({position.x, position.y});
      return;
    }
  }
  button.transform().SetPosition(position);
}

void CustomTouchButtonControls::Start() {
  if (started_) return;
  started_ = true;
  for (const Slot& slot : Slots()) {
    // Must run before LoadButtonPositions moves the buttons, or a reset would return to the stored
    // layout instead of the original one.
    if (*slot.button) *slot.start = PositionOf(**slot.button);
  }
  LoadButtonPositions();
}

void CustomTouchButtonControls::LoadButtonPositions() {
  engine::Prefs& prefs = engine::Prefs::Current();
  for (const Slot& slot : Slots()) {
    // The X key alone decides whether a place was stored. A button without one stays put, and a
    // missing Y falls back to the current height.
    if (!*slot.button || !prefs.HasKey(slot.keyX)) continue;
    const glm::vec3 current = PositionOf(**slot.button);
    Place(**slot.button, {prefs.GetFloat(slot.keyX, current.x), prefs.GetFloat(slot.keyY, current.y), current.z});
  }
}

void CustomTouchButtonControls::SaveButtonPositions() {
  engine::Prefs& prefs = engine::Prefs::Current();
  for (const Slot& slot : Slots()) {
    if (!*slot.button) continue;
    const glm::vec3 position = PositionOf(**slot.button);
    prefs.SetFloat(slot.keyX, position.x);
    prefs.SetFloat(slot.keyY, position.y);
  }
  prefs.Save();
}

void CustomTouchButtonControls::ResetButtonPositions() {
  for (const Slot& slot : Slots()) {
    if (*slot.button) Place(**slot.button, *slot.start);
  }
  // The restored places are stored too, overwriting the dragged ones, so the next start loads the
  // reset layout.
  SaveButtonPositions();
}

void CustomTouchButtonControls::StartDragging(engine::GameObject& button) {
  selectedButton = &button;
  isDragging = true;
}

void CustomTouchButtonControls::Update() {
  if (!editing) return;
  const glm::vec2 pointer = engine::Input::mousePosition();
  if (!isDragging && engine::Input::GetMouseButtonDown(0)) {
    // A press on one of the four picks it up.
    for (const Slot& slot : Slots()) {
      engine::GameObject* button = slot.button->get();
      // Hidden buttons cannot be picked up. Where buttons overlap, the first in Slots order wins,
      // since the loop stops there.
      if (!button || !button->activeInHierarchy()) continue;
      const auto* rect = button->GetComponent<engine::ui::RectTransform>();
      if (rect && rect->ContainsScreenPoint(pointer)) {
        StartDragging(*button);
        break;
      }
    }
  }
  if (!isDragging || !selectedButton) return;
  if (screenSpace) {
    Place(*selectedButton, {pointer.x, pointer.y, 0.f});
  } else if (engine::Camera* camera = engine::Camera::main()) {
    // The pointer is projected 10 units from the camera, then z is flattened to 0 so the button
    // stays in that plane.
    glm::vec3 world = camera->ScreenToWorldPoint({pointer.x, pointer.y, 10.f});
    world.z = 0.f;
    Place(*selectedButton, world);
  }
  // Checked after the move, so the place saved is the one under the pointer on the release frame.
  if (engine::Input::GetMouseButtonUp(0)) {
    isDragging = false;
    selectedButton = nullptr;
    SaveButtonPositions();
  }
}

}  // namespace game
