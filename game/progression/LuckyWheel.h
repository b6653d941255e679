#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

class PlayerDataManager;

// One segment of the wheel.
struct WheelReward {
  enum class RewardType { Nothing = 0, Coin = 1, Gold = 2, Gem = 3 };
  std::string rewardName = "جایزه";
  int amount = 0;
  RewardType type = RewardType::Coin;
  int order = 0;
};

// The prize wheel: a segment is drawn with equal chance, then the wheel turns several full
// turns and stops on that segment's angle, pays the prize and announces it.
class LuckyWheel : public engine::Behaviour {
 public:
  using RewardType = WheelReward::RewardType;
  static constexpr std::string_view LAST_SPIN_DATE_KEY = "LastSpinDate";
  static constexpr int COIN_SPIN_COST = 50;
  static constexpr int GOLD_SPIN_COST = 10;

  engine::Ref<engine::GameObject> wheelTransform;
  engine::Ref<engine::ui::Button> freeSpinButton;
  engine::Ref<engine::ui::Button> coinSpinButton;
  engine::Ref<engine::ui::Button> goldSpinButton;
  engine::Ref<engine::ui::Text> resultText;
  engine::Ref<engine::ui::Text> timerText;
  std::vector<engine::Ref<engine::ui::Text>> rewardTexts;
  engine::Ref<PlayerDataManager> dataManager;
  std::vector<WheelReward> wheelRewards = DefaultRewards();
  int freeSpinCooldownHours = 24;
  float spinDuration = 4.f;
  int minRotations = 3;
  int maxRotations = 5;
  bool counterClockwise = true;

  // The menu's data refresh after a charge or a payment.
  engine::Event<> onDataChanged;

  static std::vector<WheelReward> DefaultRewards();
  static std::string GetTypeText(RewardType type);
  static std::string GetDisplayText(const WheelReward& reward);

  void Start() override;
  void Update() override { UpdateTimerText(); }

  void OnFreeSpin();
  void OnCoinSpin();
  void OnGoldSpin();
  bool CanSpinFree() const;
  void StartSpin();
  void GiveReward(int index);
  void UpdateButtonStatus();
  void UpdateTimerText();
  void UpdateWheelTexts();
  void SortRewards();

  // Wheel rotation at which segment `index` sits under the pointer, in degrees.
  float TargetAngle(int index) const;
  // The wheel's rotation about its facing axis, in 0..360.
  float WheelAngle() const;

  bool isSpinning() const { return isSpinning_; }
  int lastTarget() const { return lastTarget_; }  // -1 before the first spin
  float lastRotation() const { return lastRotation_; }  // degrees the last spin turned
  const std::vector<WheelReward>& sortedRewards() const { return sortedRewards_; }
  float anglePerSegment() const { return anglePerSegment_; }

 private:
  void SetWheelAngle(float degrees);
  void PaidSpin(bool gold);

  std::vector<WheelReward> sortedRewards_;
  float anglePerSegment_ = 72.f;
  bool isSpinning_ = false;
  int lastTarget_ = -1;
  float lastRotation_ = 0.f;
};

}  // namespace game
