/*
 * Builds the loadout screen once and then moves guns between two lists of names, purchasedWeapons
 * and selectedWeapons. Those lists are the truth: a tap changes them, and RefreshPanels then
 * derives from them which entries show and in what order. Each owned gun can have an entry in both
 * panels, and only the one matching its list is visible. GetMaxAllowedWeapons sets the limit for
 * choosing, for the slider and for its colour. A refused tap leaves the lists alone and answers
 * with a timed message and a shake.
 */
#include "game/battle/WeaponSelectionManager.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Timer.h"
#include "engine/text/Shape.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/arsenal/GunData.h"
#include "game/battle/GM.h"
#include "game/profile/PlayerDataManager.h"

namespace game {
namespace {

void Show(engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

bool Contains(const std::vector<std::string>& list, const std::string& name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

}  // namespace

// The flag is set before the build, so a build that gives up for lack of data is not tried again
// when the component is next enabled.
void WeaponSelectionManager::OnEnable() {
  if (built_) return;
  built_ = true;
  BuildScreen();
}

// The order matters: SetupWeaponPanels fills the lists and entry maps that RefreshPanels reads,
// and the slider gets its range before UpdateBackpackSlider writes a value into it.
void WeaponSelectionManager::BuildScreen() {
  if (!gameManager) gameManager = FindObjectOfType<GM>(true);
  if (!playerDataManager) playerDataManager = PlayerDataManager::instance;
  if (!playerDataManager) playerDataManager = FindObjectOfType<PlayerDataManager>(true);
  if (!gameManager || !playerDataManager || gameManager->Gun.empty()) {
    engine::Log::Warning("WeaponSelectionManager: no battle manager, gun list or profile; the loadout is off");
    SetEnabled(false);
    return;
  }
  SetupWeaponPanels();
  RefreshPanels();
  PopulateItemsDisplay();
  if (upgradeBackpackMessage) upgradeBackpackMessage->gameObject().SetActive(false);

  // Kept as a fallback: the capacity and the message use this copy when the profile object is no
  // longer there.
  backpackLevel = playerDataManager->GetBackpackLevel();
  if (LevelTextBackpack) LevelTextBackpack->text = std::to_string(backpackLevel);
  if (backpackCapacitySlider) {
    backpackCapacitySlider->SetMaxValue(static_cast<float>(GetMaxAllowedWeapons()));
    backpackCapacitySlider->SetMinValue(0.f);
    backpackCapacitySlider->SetWholeNumbers(true);
    // The slider only displays the count; a player dragging it would make it disagree with
    // selectedWeapons.
    backpackCapacitySlider->interactable = false;
  }
  UpdateBackpackSlider();
}

// Hides every entry first. RefreshPanels touches only entries recorded in the maps, so those of
// guns that are not owned would otherwise stay as the scene left them.
void WeaponSelectionManager::SetupWeaponPanels() {
  for (engine::Transform* panel : {purchasedWeaponsContent.get(), selectedWeaponsContent.get()}) {
    if (!panel) continue;
    for (engine::Transform* entry : panel->children()) entry->gameObject().SetActive(false);
  }
  // Any stored value owns the gun, 0 included: the store writes the key when it sells it.
  const engine::Prefs& prefs = engine::Prefs::Current();
  for (const Guns& gun : gameManager->Gun) {
    if (!prefs.HasKey(GunData::OwnershipKey(gun.name))) continue;
    // A name that appears twice in the gun list is taken once; a second copy in purchasedWeapons
    // would count as another gun.
    if (Contains(purchasedWeapons, gun.name)) continue;
    purchasedWeapons.push_back(gun.name);
    const int level = playerDataManager->GetGunLevel(gun.name);
    ConfigureWeaponUI(gun.name, level, purchasedWeaponsContent.get(), purchasedWeaponUIObjects, true);
    ConfigureWeaponUI(gun.name, level, selectedWeaponsContent.get(), selectedWeaponUIObjects, false);
  }
}

// Finds the panel's entry by the gun's name, records it in the map and wires its tap. Without a
// panel or a matching entry the gun stays in its list but has nothing to tap in that panel.
void WeaponSelectionManager::ConfigureWeaponUI(const std::string& gunName, int gunLevel, engine::Transform* panel,
                                               std::map<std::string, engine::Ref<engine::GameObject>>& map,
                                               bool owned) {
  if (!panel) return;
  engine::Transform* entry = panel->Find(gunName);
  if (!entry) return;
  map[gunName] = &entry->gameObject();
  if (engine::Transform* level = entry->Find("LevelText")) {
    if (auto* text = level->gameObject().GetComponent<engine::ui::Text>()) {
      text->text = std::to_string(gunLevel) + engine::text::Shape("سطح:");
    }
  }
  if (engine::Transform* name = entry->Find("NameGunText")) {
    if (auto* text = name->gameObject().GetComponent<engine::ui::Text>()) text->text = gunName;
  }
  auto* button = entry->gameObject().GetComponent<engine::ui::Button>();
  if (!button) button = entry->gameObject().AddComponent<engine::ui::Button>();
  // Clears earlier listeners so that one tap makes one move.
  button->onClick.RemoveAllListeners();
  engine::Ref<WeaponSelectionManager> self(*this);
  // The name is captured by value because the parameter is a reference that need not outlive this
  // call. The Ref is tested at each tap, since the button may outlast the manager.
  button->onClick.AddListener([self, gunName, owned] {
    if (!self) return;
    if (owned) {
      self->SelectWeapon(gunName);
    } else {
      self->DeselectWeapon(gunName);
    }
  });
}

void WeaponSelectionManager::RefreshPanels() {
  for (auto& [name, entry] : purchasedWeaponUIObjects) Show(entry, Contains(purchasedWeapons, name));
  for (auto& [name, entry] : selectedWeaponUIObjects) Show(entry, Contains(selectedWeapons, name));
  // Shown entries follow their list's order, so a gun put back lands at the end of its panel.
  auto order = [](const std::vector<std::string>& list, std::map<std::string, engine::Ref<engine::GameObject>>& map) {
    // Each entry in turn goes to the end, so the list A, B, C ends up as A, B, C whatever the
    // order was before, with the hidden entries ahead of them.
    for (const std::string& name : list) {
      auto it = map.find(name);
      if (it != map.end() && it->second) it->second->transform().SetAsLastSibling();
    }
  };
  order(purchasedWeapons, purchasedWeaponUIObjects);
  order(selectedWeapons, selectedWeaponUIObjects);
}

// One gun per backpack level, held between 1 and kMaxBackpackLevel: level 3 allows 3 guns, 0
// allows 1 and 9 allows 7. The lower bound also keeps the division in UpdateBackpackSlider away
// from zero.
int WeaponSelectionManager::GetMaxAllowedWeapons() const {
  const int level = playerDataManager ? playerDataManager->GetBackpackLevel() : backpackLevel;
  return std::clamp(level, 1, kMaxBackpackLevel);
}

// Moves the gun if there is room, otherwise shows the message and shakes the slider. The name is
// used again after the erase, so it must not be a reference to an element of purchasedWeapons; the
// tap listener passes its own copy.
void WeaponSelectionManager::SelectWeapon(const std::string& gunName) {
  if (!Contains(purchasedWeapons, gunName)) return;  // a stale tap on a gun already moved
  if (static_cast<int>(selectedWeapons.size()) < GetMaxAllowedWeapons()) {
    std::erase(purchasedWeapons, gunName);
    selectedWeapons.push_back(gunName);
    RefreshPanels();
    LogCount();
    UpdateBackpackSlider();
    return;
  }
  ShowUpgradeMessage();
  // One shake at a time: a second would record a displaced position as the place to return to. A
  // pulse may overlap it, as that changes the scale and not the position.
  if (backpackCapacitySlider && !shaking_) shake_ = StartRoutine(Shake());
}

// Needs no capacity check, since giving a gun back only frees room. As in SelectWeapon, the name
// must not refer into the list it is erased from.
void WeaponSelectionManager::DeselectWeapon(const std::string& gunName) {
  if (!Contains(selectedWeapons, gunName)) return;
  std::erase(selectedWeapons, gunName);
  purchasedWeapons.push_back(gunName);
  RefreshPanels();
  LogCount();
  UpdateBackpackSlider();
}

void WeaponSelectionManager::LogCount() const {
  if (!upgradeBackpackMessage) return;
  engine::Log::Info("اسلحههای انتخابی: {}/{}", selectedWeapons.size(), GetMaxAllowedWeapons());
}

void WeaponSelectionManager::UpdateBackpackSlider() {
  if (!backpackCapacitySlider) return;
  const int chosen = static_cast<int>(selectedWeapons.size());
  const int capacity = GetMaxAllowedWeapons();
  backpackCapacitySlider->SetValue(static_cast<float>(chosen));
  if (capacityText) capacityText->text = fmt::format("{}/{}", chosen, capacity);
  if (sliderFillImage) {
    // Both counts become floats first, as integer division would give 0 until the backpack is
    // full. With a capacity of 7, 4 guns give 0.57 and the normal colour, 5 give 0.71 and the
    // warning colour, and 7 the full colour. With a capacity of 3 the warning colour is skipped: 2
    // guns give 0.67.
    const float ratio = static_cast<float>(chosen) / static_cast<float>(capacity);
    sliderFillImage->color = ratio >= 1.f ? fullColor : ratio >= 0.7f ? warningColor : normalColor;
  }
  if (chosen == capacity && !pulsing_) pulse_ = StartRoutine(Pulse());
}

// One swell of the slider, back to its own size at the end.
engine::Routine WeaponSelectionManager::Pulse() {
  // The scale follows half a sine wave: 1 at the start, 1.1 after 0.15 s and back to 1 at 0.3 s.
  // The pulsing_ flag keeps a second pulse from taking a swollen size as the rest size.
  engine::Transform& t = backpackCapacitySlider->transform();
  pulsing_ = true;
  restScale_ = t.localScale();
  for (float elapsed = 0.f; elapsed < kPulseSeconds; elapsed += engine::Time::deltaTime()) {
    t.SetLocalScale(restScale_ * (1.f + 0.1f * std::sin(std::numbers::pi_v<float> * elapsed / kPulseSeconds)));
    co_await engine::NextFrame();
  }
  // The last frame seldom falls exactly on the end of the wave, so the rest size is put back
  // outright.
  t.SetLocalScale(restScale_);
  pulsing_ = false;
}

engine::Routine WeaponSelectionManager::Shake() {
  engine::Transform& t = backpackCapacitySlider->transform();
  shaking_ = true;
  restPosition_ = t.localPosition();
  for (float elapsed = 0.f; elapsed < kShakeSeconds; elapsed += engine::Time::deltaTime()) {
    // Each offset is taken from the rest position, not from the current one, so the jitter stays
    // within 5 units sideways and does not wander.
    t.SetLocalPosition(restPosition_ + glm::vec3(engine::Random::Range(-5.f, 5.f), 0.f, 0.f));
    co_await engine::NextFrame();
  }
  t.SetLocalPosition(restPosition_);
  shaking_ = false;
}

// Below the top level the text gives the level and the same number as the gun limit; at the top
// level it says that the level is the highest.
void WeaponSelectionManager::ShowUpgradeMessage() {
  if (!upgradeBackpackMessage) return;
  const int level = playerDataManager ? playerDataManager->GetBackpackLevel() : backpackLevel;
  // Shaped whole, digits included: the shaper puts the numbers and brackets of a right-to-left
  // line where a reader expects them.
  upgradeBackpackMessage->text = engine::text::Shape(
      level < kMaxBackpackLevel ? fmt::format("ظرفیت کولهپشتی پر است! (سطح {0} - حداکثر {1} اسلحه)", level, level)
                                : std::string("ظرفیت کولهپشتی پر است! (حداکثر سطح)"));
  upgradeBackpackMessage->gameObject().SetActive(true);
  // A repeated tap restarts the wait. Without the cancel, a tap one second after the first would
  // have its message hidden by the first timer two seconds later instead of three.
  if (messageTimer_ != 0) engine::Timer::Cancel(messageTimer_);
  messageTimer_ = engine::Timer::After(*this, kMessageSeconds, [this] {
    messageTimer_ = 0;
    HideUpgradeMessage();
  });
}

void WeaponSelectionManager::HideUpgradeMessage() {
  if (upgradeBackpackMessage) upgradeBackpackMessage->gameObject().SetActive(false);
}

// Rebuilds the panel from the profile's counts; the quantity field of a DisplayItem is not read.
// Names are matched exactly, case included, and an item with an unknown name or a count of zero or
// less gets no entry.
void WeaponSelectionManager::PopulateItemsDisplay() {
  if (!itemsContent || !itemDisplayTemplate || !playerDataManager) return;
  // Walks a copy of the child list, so that destroying entries cannot disturb the iteration.
  for (engine::Transform* child : std::vector<engine::Transform*>(itemsContent->children())) {
    Destroy(&child->gameObject());
  }
  const PlayerDataManager& profile = *playerDataManager;
  for (const DisplayItem& item : displayItems) {
    int count = 0;
    if (item.itemName_English == "Grenade") {
      count = profile.GetGrenadeCount();
    } else if (item.itemName_English == "gas") {
      count = profile.GetMustardgasCount();
    } else if (item.itemName_English == "Airstrike") {
      count = profile.GetAirstrikeCount();
    } else if (item.itemName_English == "Medkit") {
      count = profile.GetMedkitCount();
    } else if (item.itemName_English == "Ammo") {
      count = profile.GetAmmoCount();
    } else {
      continue;
    }
    if (count <= 0) continue;
    engine::GameObject& entry = Instantiate(*itemDisplayTemplate, itemsContent.get());
    // Child indices start at 0, so 1 is the template's second child, the image, and 2 its third,
    // the label.
    if (engine::Transform* icon = entry.transform().GetChild(1)) {
      if (auto* image = icon->gameObject().GetComponent<engine::ui::Image>()) image->sprite = item.itemIcon;
    }
    if (engine::Transform* label = entry.transform().GetChild(2)) {
      if (auto* text = label->gameObject().GetComponent<engine::ui::Text>()) text->text = fmt::format("x{}", count);
    }
  }
}

}  // namespace game
