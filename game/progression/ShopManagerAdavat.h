#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace game {

class MenuManager;
class PlayerDataManager;
class SoundManager;

// The equipment shop panel: seven item buttons, the chosen item's picture, name, stock or
// level and price, and one action button (buy, upgrade, or the complete marker at the top
// level). The profile holds the prices and the stock and does every purchase.
class ShopManagerAdavat : public engine::Behaviour {
 public:
  using ButtonRef = engine::Ref<engine::ui::Button>;
  using TextRef = engine::Ref<engine::ui::Text>;
  using Picture = std::shared_ptr<const engine::ui::Sprite>;

  ButtonRef buttonGrenade, buttonAirstrike, buttonBackpack, buttonDefense, buttonGas, buttonMedkit, buttonAmmo;
  // Each with its label among its children.
  ButtonRef buttonBuy, buttonUpgrade, buttonComplete;
  engine::Ref<engine::ui::Image> centerIcon;
  TextRef centerText, DisplayName, NextLevel, backpakTextLevel, wallTextLevel;
  Picture grenadeIcon, airstrikeIcon, backpackIcon, defenseIcon, gasIcon, medkitIcon, ammoIcon;
  // Set by the scene; the panel does not write them.
  TextRef grenadeCostText, airstrikeCostText, backpackCostText, defenseCostText, gasCostText, medkitCostText,
      ammoCostText;
  int maxDefenseLevel = 5;
  int maxBackpackLevel = 5;
  // The action button's colour while the player cannot pay; it stays pressable so the shortage
  // panel can say what is missing.
  glm::vec4 unaffordableColor{0.45f, 0.42f, 0.38f, 1.f};

  std::string selectedItem;
  engine::Ref<PlayerDataManager> dataManager;
  engine::Ref<MenuManager> menuManager;
  engine::Ref<SoundManager> soundManager;

  // After every purchase that was kept, for the scene's confirmation.
  engine::Event<> onPurchased;

  void Start() override;

  void OnItemClicked(std::string_view itemName);
  void BuyOrUpgrade();
  void UpdateButtonStates();

 private:
  glm::vec4 actionColor_{1.f};
  bool actionColorKnown_ = false;
};

}  // namespace game
