/*
 * Turns the prize wheel and pays what it lands on. Start sorts the rewards into segment order and
 * derives the segment angle, and the later steps index that sorted list. The free and paid
 * handlers check their own conditions and then call StartSpin, which draws the segment first and
 * works out a rotation that ends on it. When the tween completes, or at once if there is no wheel
 * object, the same closing step fixes the angle, calls GiveReward and unlocks the buttons. The
 * free spin's cooldown lives in Prefs as Unix seconds.
 */
#include "game/progression/LuckyWheel.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/text/Shape.h"
#include "engine/tween/Tween.h"
#include "game/profile/PlayerDataManager.h"

namespace game {
namespace {

int64_t UnixNow() {
  using namespace std::chrono;
  return duration_cast<seconds>(engine::Clock::UtcNow().time_since_epoch()).count();
}

// floor rounds towards minus infinity, so negative angles come out right too: -30 gives -30 + 360
// = 330, and 725 gives 5.
float Wrap360(float degrees) { return degrees - 360.f * std::floor(degrees / 360.f); }

}  // namespace

// The last number is the place on the wheel. Five entries make segments of 360 / 5 = 72 degrees.
std::vector<WheelReward> LuckyWheel::DefaultRewards() {
  return {
      {"پوچ", 0, RewardType::Nothing, 0}, {"20 سکه", 20, RewardType::Coin, 1}, {"5 طلا", 5, RewardType::Gold, 2},
      {"30 سکه", 30, RewardType::Coin, 3}, {"10 سکه", 10, RewardType::Coin, 4},
  };
}

std::string LuckyWheel::GetTypeText(RewardType type) {
  switch (type) {
    case RewardType::Coin: return "سکه";
    case RewardType::Gold: return "طلا";
    case RewardType::Gem: return "الماس";
    default: return "";
  }
}

std::string LuckyWheel::GetDisplayText(const WheelReward& reward) {
  if (reward.type == RewardType::Nothing) return "پوچ";
  return fmt::format("{0} {1}", reward.amount, GetTypeText(reward.type));
}

// Sorts a copy and leaves wheelRewards as it was; rewards with equal order keep their relative
// places. The segment angle is computed in Start alone, so a later call with a different number of
// rewards would need it updated too.
void LuckyWheel::SortRewards() {
  sortedRewards_ = wheelRewards;
  std::stable_sort(sortedRewards_.begin(), sortedRewards_.end(),
                   [](const WheelReward& a, const WheelReward& b) { return a.order < b.order; });
}

void LuckyWheel::Start() {
  SortRewards();
  // The empty case avoids a division by 0; StartSpin then refuses to turn.
  anglePerSegment_ = sortedRewards_.empty() ? 360.f : 360.f / static_cast<float>(sortedRewards_.size());
  UpdateWheelTexts();
  if (freeSpinButton) freeSpinButton->onClick.AddListener([this] { OnFreeSpin(); });
  if (coinSpinButton) coinSpinButton->onClick.AddListener([this] { OnCoinSpin(); });
  if (goldSpinButton) goldSpinButton->onClick.AddListener([this] { OnGoldSpin(); });
  UpdateButtonStatus();
}

void LuckyWheel::UpdateWheelTexts() {
  // Labels and segments are paired by index, so the counts must match. Otherwise no label is
  // touched and the mismatch is logged.
  if (!rewardTexts.empty() && rewardTexts.size() == sortedRewards_.size()) {
    for (size_t i = 0; i < rewardTexts.size(); ++i)
      if (rewardTexts[i]) rewardTexts[i]->text = engine::text::Shape(GetDisplayText(sortedRewards_[i]));
    return;
  }
  engine::Log::Warning("⚠️ تعداد rewardTexts ({0}) باید برابر با تعداد rewards ({1}) باشه!",
                       rewardTexts.empty() ? std::string() : std::to_string(rewardTexts.size()),
                       sortedRewards_.size());
}

void LuckyWheel::UpdateButtonStatus() {
  if (freeSpinButton) freeSpinButton->interactable = CanSpinFree() && !isSpinning_;
  if (coinSpinButton) coinSpinButton->interactable = !isSpinning_;
  if (goldSpinButton) goldSpinButton->interactable = !isSpinning_;
}

bool LuckyWheel::CanSpinFree() const {
  const int64_t last = engine::Prefs::Current().GetInt(LAST_SPIN_DATE_KEY, 0);
  // 0 stands for "no free spin yet". With a 24-hour cooldown the spin opens once 86400 seconds
  // have passed, that second included.
  return last == 0 || UnixNow() - last >= static_cast<int64_t>(freeSpinCooldownHours) * 3600;
}

void LuckyWheel::UpdateTimerText() {
  if (!timerText) return;
  // Asked first so that the subtraction below runs only while time is still left.
  if (CanSpinFree()) {
    timerText->text = engine::text::Shape("✅ چرخش رایگان آماده است!");
    return;
  }
  const int64_t last = engine::Prefs::Current().GetInt(LAST_SPIN_DATE_KEY, 0);
  const int64_t left = last + static_cast<int64_t>(freeSpinCooldownHours) * 3600 - UnixNow();
  timerText->text = engine::text::Shape(fmt::format("{0:02}:{1:02}:{2:02}", (left / 3600) % 24, (left / 60) % 60, left % 60));
}

void LuckyWheel::OnFreeSpin() {
  // The handler checks the cooldown itself, so a call that does not come from the button is held
  // to it as well.
  if (!CanSpinFree()) {
    engine::Log::Warning("⏳ هنوز زمان چرخش رایگان تمام نشده!");
    return;
  }
  StartSpin();
  engine::Prefs::Current().SetInt(LAST_SPIN_DATE_KEY, static_cast<int32_t>(UnixNow()));
}

void LuckyWheel::OnCoinSpin() { PaidSpin(false); }

void LuckyWheel::OnGoldSpin() { PaidSpin(true); }

void LuckyWheel::PaidSpin(bool gold) {
  // Must come before the charge: StartSpin also returns during a spin, but by then the price would
  // be gone.
  if (isSpinning_) return;
  // Without a manager the balance counts as 0. Both prices are above 0, so the method returns
  // before the pointer is used below.
  const int balance = !dataManager ? 0 : (gold ? dataManager->GetGold() : dataManager->GetCoins());
  if (balance < (gold ? GOLD_SPIN_COST : COIN_SPIN_COST)) {
    engine::Log::Write(engine::LogLevel::Warning, gold ? "🏆 طلا کافی نیست!" : "💰 سکه کافی نیست!");
    return;
  }
  if (gold) {
    dataManager->UseGold(GOLD_SPIN_COST);
  } else {
    dataManager->UseCoins(COIN_SPIN_COST);
  }
  // Lets the menu show the reduced balance while the wheel turns; GiveReward fires the event again
  // after the prize.
  onDataChanged.Invoke();
  StartSpin();
}

float LuckyWheel::TargetAngle(int index) const {
  // The middle of the segment, so the wheel does not stop on a border. Index 0 at 72 degrees has
  // its centre at 36, which gives 126 counter-clockwise or 54 clockwise. Results may lie outside
  // 0..360.
  const float centre = anglePerSegment_ * static_cast<float>(index) + anglePerSegment_ * 0.5f;
  return counterClockwise ? centre + 90.f : 90.f - centre;
}

float LuckyWheel::WheelAngle() const {
  if (!wheelTransform) return 0.f;
  return Wrap360(wheelTransform->transform().localEulerAngles().z);
}

void LuckyWheel::SetWheelAngle(float degrees) {
  if (wheelTransform) wheelTransform->transform().SetLocalEulerAngles({0.f, 0.f, degrees});
}

void LuckyWheel::StartSpin() {
  if (isSpinning_ || sortedRewards_.empty()) return;
  isSpinning_ = true;
  const int count = static_cast<int>(sortedRewards_.size());
  const int target = engine::Random::Range(0, count);
  lastTarget_ = target;
  // Range leaves out its upper bound, so + 1 lets maxRotations itself be drawn.
  const int turns = engine::Random::Range(minRotations, maxRotations + 1);
  const float angle = TargetAngle(target);
  const float current = WheelAngle();
  // Negative, so the wheel turns in one direction on each spin. From 0 to 126 degrees with 3 turns
  // it is 126 - 1080 = -954. The loop below adds whole turns until there is at least one; they do
  // not change where the wheel stops.
  float delta = angle - 360.f * static_cast<float>(turns) - current;
  while (delta > -360.f) delta -= 360.f;
  lastRotation_ = delta;
  engine::Log::Info("🎯 Target: {0} ({1}), Current: {2}°, Rotation: {3}°", target, sortedRewards_[target].rewardName,
                    current, delta);
  // target and angle are captured by value because the tween calls this after StartSpin has
  // returned.
  auto finish = [this, target, angle] {
    SetWheelAngle(Wrap360(angle));
    GiveReward(target);
    // Cleared before UpdateButtonStatus, which reads it, and after the payout, so listeners to
    // onDataChanged still see a spin in progress.
    isSpinning_ = false;
    UpdateButtonStatus();
  };
  if (!wheelTransform) {
    finish();
    return;
  }
  engine::Tween::Value(gameObject(), current, current + delta, spinDuration, [this](float z) { SetWheelAngle(z); })
      .SetEase(engine::Ease::OutQuart)
      .SetOnComplete(finish);
}

void LuckyWheel::GiveReward(int index) {
  // index refers to the sorted list, not to wheelRewards.
  if (index < 0 || index >= static_cast<int>(sortedRewards_.size())) return;
  const WheelReward& reward = sortedRewards_[index];
  if (dataManager && reward.amount > 0) {
    if (reward.type == RewardType::Gold) dataManager->AddGold(reward.amount);
    if (reward.type == RewardType::Coin) dataManager->AddCoins(reward.amount);
  }
  if (resultText) {
    resultText->text = engine::text::Shape(reward.type == RewardType::Nothing
                                               ? "❌ متاسفم! پوچ درآوردید!"
                                               : "🎉 تبریک! " + GetDisplayText(reward) + " برنده شدید!");
    // Starts from size 0 so that the tween makes the message pop up anew for each result.
    resultText->transform().SetLocalScale(glm::vec3(0.f));
    engine::Tween::Scale(resultText->gameObject(), glm::vec3(1.f), 0.5f).SetEase(engine::Ease::OutBack);
  }
  engine::Log::Info("🎁 جایزه: {}", reward.rewardName);
  onDataChanged.Invoke();
}

}  // namespace game
