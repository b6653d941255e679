#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

class PlayerDataManager;

// The seven-day login reward: one claim a day, in order, at least 24 hours apart; 48 hours
// without a claim start the week again. The seven buttons refresh themselves once a second.
class DailyReward : public engine::Behaviour {
 public:
  static constexpr std::string_view LAST_CLAIM_DATE_KEY = "LastClaimDate";
  static constexpr std::string_view CURRENT_DAY_KEY = "CurrentDay";
  static constexpr std::string_view CLAIMED_DAYS_KEY = "ClaimedDays";
  static constexpr int64_t ONE_DAY_IN_SECONDS = 86400;

  std::vector<engine::Ref<engine::ui::Button>> dayButtons;  // day order; each with a label inside
  std::vector<engine::Ref<engine::GameObject>> checkMarks;  // optional entries
  engine::Ref<engine::ui::Text> rewardTexts;
  engine::Ref<PlayerDataManager> dataManager;
  engine::Ref<engine::GameObject> PanelGift;
  engine::Ref<engine::ui::Text> rewardResultText;
  std::array<int, 7> coinRewards{50, 100, 150, 200, 250, 300, 500};
  std::array<int, 7> goldRewards{0, 0, 5, 0, 10, 0, 20};

  void Start() override;

  void ClaimReward(int day);
  void UpdateRewardStatus();
  static std::string FormatTime(int64_t seconds);
  void ResetProgress();
  static int64_t GetCurrentUnixTime();

 private:
  void ShowGift(int index);
  void ScheduleRefresh();
};

}  // namespace game
