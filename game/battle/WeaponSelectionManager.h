#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine::ui {
class Image;
class Slider;
class Text;
struct Sprite;
}  // namespace engine::ui

namespace game {

class GM;
class PlayerDataManager;

// One consumable kind the items panel can show.
struct DisplayItem {
  std::string itemName;          // Persian name
  std::string itemName_English;  // "Grenade", "gas", "Airstrike", "Medkit", "Ammo"
  int quantity = 0;
  std::shared_ptr<const engine::ui::Sprite> itemIcon;
};

// The loadout screen before a battle: the owned guns in one panel, the chosen ones in the other,
// a tap moving a gun across. The backpack's level is how many may be chosen; the capacity slider
// fills green, yellow, red, pulses when full and shakes, with a message, at one gun too many.
// A third panel lists the consumables in the backpack.
class WeaponSelectionManager : public engine::Behaviour {
 public:
  // Configuration
  engine::Ref<engine::Transform> purchasedWeaponsContent;  // one entry per gun, named as the gun
  engine::Ref<engine::Transform> selectedWeaponsContent;
  engine::Ref<engine::ui::Text> upgradeBackpackMessage;
  engine::Ref<engine::ui::Text> LevelTextBackpack;
  engine::Ref<engine::ui::Slider> backpackCapacitySlider;
  engine::Ref<engine::ui::Text> capacityText;
  engine::Ref<engine::ui::Image> sliderFillImage;
  glm::vec4 normalColor{0.f, 1.f, 0.f, 1.f};
  glm::vec4 warningColor{1.f, 235.f / 255.f, 4.f / 255.f, 1.f};
  glm::vec4 fullColor{1.f, 0.f, 0.f, 1.f};
  std::vector<DisplayItem> displayItems;
  engine::Ref<engine::Transform> itemsContent;
  const engine::Template* itemDisplayTemplate = nullptr;  // 2nd child an image, 3rd a text

  // State
  std::vector<std::string> purchasedWeapons;  // owned and not chosen
  std::vector<std::string> selectedWeapons;   // chosen, in the order chosen
  std::map<std::string, engine::Ref<engine::GameObject>> purchasedWeaponUIObjects;
  std::map<std::string, engine::Ref<engine::GameObject>> selectedWeaponUIObjects;
  int backpackLevel = 1;
  engine::Ref<GM> gameManager;
  engine::Ref<PlayerDataManager> playerDataManager;

  static constexpr float kMessageSeconds = 3.f;
  static constexpr float kPulseSeconds = 0.3f;
  static constexpr float kShakeSeconds = 0.5f;
  static constexpr int kMaxBackpackLevel = 7;

  void OnEnable() override;

  void SelectWeapon(const std::string& gunName);
  void DeselectWeapon(const std::string& gunName);
  int GetMaxAllowedWeapons() const;
  void HideUpgradeMessage();
  void UpdateBackpackSlider();
  void PopulateItemsDisplay();

 private:
  void BuildScreen();
  void SetupWeaponPanels();
  void ConfigureWeaponUI(const std::string& gunName, int gunLevel, engine::Transform* panel,
                         std::map<std::string, engine::Ref<engine::GameObject>>& map, bool owned);
  void RefreshPanels();
  void LogCount() const;
  void ShowUpgradeMessage();
  engine::Routine Pulse();
  engine::Routine Shake();

  bool built_ = false;
  engine::RoutineHandle pulse_;
  engine::RoutineHandle shake_;
  bool pulsing_ = false;
  bool shaking_ = false;
  glm::vec3 restScale_{1.f};
  glm::vec3 restPosition_{0.f};
  uint64_t messageTimer_ = 0;
};

}  // namespace game
