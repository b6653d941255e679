#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace game {

class FriendData;
class FriendsStatsSO;
class MenuManager;
class PlayerDataManager;
class SoundManager;

// The menu panel where the player levels the three allies with coins and gold: three item
// buttons, the chosen ally's picture, name, level, four statistic bars with their values, the
// next level and the upgrade button with its price.
class FriendShop : public engine::Behaviour {
 public:
  using ButtonRef = engine::Ref<engine::ui::Button>;
  using TextRef = engine::Ref<engine::ui::Text>;
  using SliderRef = engine::Ref<engine::ui::Slider>;

  std::shared_ptr<FriendsStatsSO> friendsStats;
  ButtonRef buttonSniper, buttonMachineGunner, buttonArtillery;
  ButtonRef buttonUpgrade;
  ButtonRef buttonComplete;  // shown at the top level; does nothing
  TextRef upgradeText, completeText;
  TextRef costTextSniper, costTextMachineGunner, costTextArtillery;
  TextRef Sniper_LevelItem_Down, MGH_LevelItem_Down, Connoner_LevelItem_Down;
  engine::Ref<engine::ui::Image> CenterImage;
  std::array<std::shared_ptr<const engine::ui::Sprite>, 3> FriendIcon;  // sniper, machine gunner, cannon crew
  TextRef DisplayName, centerText;
  SliderRef sliderDamage, sliderAccuracy, sliderFireRate, sliderRange;
  TextRef textDamageValue, textAccuracyValue, textFireRateValue, textRangeValue;
  TextRef NextLevelUpdate;

  engine::Ref<PlayerDataManager> dataManager;
  engine::Ref<MenuManager> menuManager;
  engine::Ref<SoundManager> soundManager;
  std::string selectedFriend;
  FriendData* sniperData = nullptr;
  FriendData* machineGunnerData = nullptr;
  FriendData* artilleryData = nullptr;

  // After every level bought and kept, for the scene's confirmation.
  engine::Event<> onPurchased;

  void Start() override;

  void OnFriendClicked(std::string_view type);
  void UpgradeFriend();
  void UpdateUI();
  void LoadFriendsDataFromSO();
  void ResetAllFriendsToDefault();
  static std::string FormatCostText(int coins, int gold);

 private:
  FriendData* DataOf(std::string_view type) const;
  void UpdateButtonStates();
  void UpdateCostTexts();
};

}  // namespace game
