/*
 * Switches between the battle's control layouts and points the battle manager at the controls of
 * the one shown. InitializedController restores the stored choice and hooks up the toggles; from
 * then on a toggle change runs ToggleObject, which activates the layout, rewires GM and turns the
 * other toggles off. The layout index and the toggle states are kept in Prefs under separate keys
 * and read back at the next initialization.
 */
#include "game/battle/ObjectActivator.h"

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "game/battle/GM.h"

namespace game {

engine::GameObject* ObjectActivator::FindDeep(engine::Transform& root, std::string_view name) {
  for (engine::Transform* child : root.children()) {
    // A child is tested before its own descendants, and the root itself is not tested.
    if (child->gameObject().name == name) return &child->gameObject();
    if (engine::GameObject* found = FindDeep(*child, name)) return found;
  }
  return nullptr;
}

void ObjectActivator::InitializedController() {
  if (!GM) GM = GetComponent<game::GM>();
  // Runs before the listeners are renewed, and sets the toggles without notifying, so restoring
  // them does not set off ToggleObject.
  LoadToggleStates();
  int index = engine::Prefs::Current().GetInt(activeObjectKey, -1);
  // Nothing stored reads as -1 and falls back to the first layout.
  if (index < 0) index = 0;
  ActivateObjectByIndex(index);
  // Old listeners go first, so a second initialization does not make one toggle press run
  // ToggleObject twice.
  for (auto& [toggle, id] : listeners_) {
    if (toggle) toggle->onValueChanged.RemoveListener(id);
  }
  listeners_.clear();
  for (size_t i = 0; i < toggles.size(); ++i) {
    if (!toggles[i]) continue;
    const int at = static_cast<int>(i);
    listeners_.emplace_back(toggles[i], toggles[i]->onValueChanged.AddListener([this, at](bool on) { ToggleObject(on, at); }));
  }
}

// The callbacks capture this object, so they must not outlive it on the toggles.
void ObjectActivator::OnDestroy() {
  for (auto& [toggle, id] : listeners_) {
    if (toggle) toggle->onValueChanged.RemoveListener(id);
  }
}

void ObjectActivator::LoadToggleStates() {
  engine::Prefs& prefs = engine::Prefs::Current();
  for (size_t i = 0; i < toggles.size(); ++i) {
    if (toggles[i]) toggles[i]->SetIsOnWithoutNotify(prefs.GetInt(ToggleKey(static_cast<int>(i)), 0) == 1);
  }
}

void ObjectActivator::DeactivateAllObjects() {
  for (auto& layout : objects) {
    if (layout) layout->SetActive(false);
  }
}

void ObjectActivator::ActivateObjectByIndex(int index) {
  DeactivateAllObjects();
  if (index < 0 || index >= static_cast<int>(objects.size()) || !objects[static_cast<size_t>(index)]) {
    // Only indices of existing layouts are ever stored.
    engine::Log::Warning("ObjectActivator: no layout {}", index);
    // By now every layout is off, while the stored index keeps its earlier value.
    return;
  }
  engine::GameObject& layout = *objects[static_cast<size_t>(index)];
  layout.SetActive(true);
  engine::Transform& root = layout.transform();
  hotGunImage = FindDeep(root, "HotGunImage");
  haloCannon = FindDeep(root, "HaloCannon");
  zoom = FindDeep(root, "Button-Zoom");
  change = FindDeep(root, "ChangeGun");
  reload = FindDeep(root, "TouchZone-Weapon-Scroller");
  fire = FindDeep(root, "Button-Fire");
  if (GM) {
    // A layout without this indicator clears the pointer, so the manager does not go on driving
    // the previous layout's image.
    GM->HotGun = hotGunImage ? hotGunImage->GetComponent<engine::ui::Image>() : nullptr;
    GM->Halocanoon = haloCannon ? haloCannon->GetComponent<engine::ui::Image>() : nullptr;
    // Slots 0, 1, 2 and 4 are written below; slot 3 is left as the manager has it.
    if (GM->UIButtonsGuns.size() < 5) GM->UIButtonsGuns.resize(5);
    GM->UIButtonsGuns[0] = zoom;
    GM->UIButtonsGuns[1] = change;
    GM->UIButtonsGuns[2] = reload;
    GM->UIButtonsGuns[4] = fire;
    // The fire control that the manager shows and hides by itself goes with the layout too,
    // and the new indicators show as the old ones did at the position held.
    if (fire) GM->BtnFire = fire;
    if (GM->HotGun) GM->HotGun->gameObject().SetActive(GM->GetIndexStrongleHold == 1);
    if (GM->Halocanoon) GM->Halocanoon->gameObject().SetActive(GM->GetIndexStrongleHold == 2);
    GM->UpdateAmmoUI();
    GM->UpdateButtonsUI();  // the new layout's buttons as the position wants them
    // Comes after UpdateButtonsUI so that hiding the change button at position 3 has the last
    // word.
    if (GM->GetIndexStrongleHold == 3 && change) change->SetActive(false);
  }
  engine::Prefs& prefs = engine::Prefs::Current();
  prefs.SetInt(activeObjectKey, index);
  prefs.Save();
}

void ObjectActivator::ToggleObject(bool isOn, int index) {
  if (isOn) {
    ActivateObjectByIndex(index);
    // Each toggle switched off here comes back through its listener as ToggleObject(false, i),
    // which hides that layout and stores its 0. With toggle 0 on and 2 pressed, layout 2 stays up
    // and toggle 0 is saved as off.
    DeactivateOtherToggles(index);
  } else if (index >= 0 && index < static_cast<int>(objects.size()) && objects[static_cast<size_t>(index)]) {
    objects[static_cast<size_t>(index)]->SetActive(false);
  }
  engine::Prefs& prefs = engine::Prefs::Current();
  prefs.SetInt(ToggleKey(index), isOn ? 1 : 0);
  prefs.Save();
}

void ObjectActivator::DeactivateOtherToggles(int activeIndex) {
  for (size_t i = 0; i < toggles.size(); ++i) {
    if (static_cast<int>(i) != activeIndex && toggles[i]) toggles[i]->SetIsOn(false);
  }
}

void ObjectActivator::ResetToDefault() {
  DeactivateAllObjects();
  engine::Prefs& prefs = engine::Prefs::Current();
  // With the key gone, the next InitializedController starts from layout 0 again.
  prefs.DeleteKey(activeObjectKey);
  for (size_t i = 0; i < toggles.size(); ++i) prefs.DeleteKey(ToggleKey(static_cast<int>(i)));
  prefs.Save();
}

}  // namespace game
