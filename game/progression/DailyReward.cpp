/*
 * Runs a seven-day reward cycle whose state lives in three Prefs keys: the current day, the
 * claimed days and the time of the last claim. Start wires the buttons and begins a repeating
 * refresh; UpdateRewardStatus derives each button's look from the stored keys and the clock, and
 * ClaimReward checks the same keys again before paying. Nothing about the cycle is cached in the
 * component, so the keys have to be written before the buttons are refreshed.
 */
#include "game/progression/DailyReward.h"

#include <chrono>

#include <fmt/format.h>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Timer.h"
#include "engine/text/Shape.h"
#include "game/profile/PlayerDataManager.h"

namespace game {
namespace {

// The list looks like "1,2,3,". A plain substring search is enough because days 1 to 7 are single
// digits; a day 10 would also match a search for 1.
bool Contains(const std::string& claimed, int day) { return claimed.find(std::to_string(day)) != std::string::npos; }

}  // namespace

void DailyReward::Start() {
  // UpdateRewardStatus indexes dayButtons for all seven days without a bounds check, so a list of
  // any other size must stop here. Single empty entries are fine and are skipped.
  if (!dataManager || dayButtons.size() != 7) {
    engine::Log::Error("DailyReward: the profile and seven day buttons are needed");
    SetEnabled(false);
    return;
  }
  for (size_t i = 0; i < dayButtons.size(); ++i) {
    if (!dayButtons[i]) continue;
    dayButtons[i]->onClick.RemoveAllListeners();
    // Captured by value, so each button keeps its own day after the loop moves on.
    const int day = static_cast<int>(i) + 1;
    dayButtons[i]->onClick.AddListener([this, day] { ClaimReward(day); });
    if (rewardTexts) {
      std::string text = fmt::format("{0} سکه", coinRewards[i]);
      if (goldRewards[i] > 0) text += fmt::format("\n{0} طلا", goldRewards[i]);
      rewardTexts->text = engine::text::Shape(text);
    }
  }
  UpdateRewardStatus();
  ScheduleRefresh();
}

void DailyReward::ScheduleRefresh() {
  // A timer, not a routine: the countdown goes on while the panel is hidden.
  engine::Timer::After(*this, 1.f, [this] {
    UpdateRewardStatus();
    // Each run arms the next, so the one call in Start keeps the refresh going.
    ScheduleRefresh();
  });
}

int64_t DailyReward::GetCurrentUnixTime() {
  using namespace std::chrono;
  return duration_cast<seconds>(engine::Clock::UtcNow().time_since_epoch()).count();
}

// 3725 seconds give "01:02:05" and 125 give "02:05"; the hours are left out when they are zero.
std::string DailyReward::FormatTime(int64_t seconds) {
  if (seconds <= 0) return "آماده";
  const int64_t hours = (seconds / 3600) % 24;
  const int64_t minutes = (seconds / 60) % 60;
  const int64_t secs = seconds % 60;
  if (hours == 0) return fmt::format("{0:02}:{1:02}", minutes, secs);
  return fmt::format("{0:02}:{1:02}:{2:02}", hours, minutes, secs);
}

// Only sets the keys; flushing them is left to the caller.
void DailyReward::ResetProgress() {
  engine::Prefs& prefs = engine::Prefs::Current();
  prefs.SetInt(CURRENT_DAY_KEY, 1);
  prefs.SetString(CLAIMED_DAYS_KEY, "");
  prefs.SetInt(LAST_CLAIM_DATE_KEY, 0);
}

void DailyReward::UpdateRewardStatus() {
  engine::Prefs& prefs = engine::Prefs::Current();
  const int64_t now = GetCurrentUnixTime();
  const int64_t last = prefs.GetInt(LAST_CLAIM_DATE_KEY, 0);
  int current = prefs.GetInt(CURRENT_DAY_KEY, 1);
  std::string claimed = prefs.GetString(CLAIMED_DAYS_KEY, "");
  const int64_t elapsed = now - last;
  // True from 172800 seconds on, so exactly 48 hours already restarts the week. A last claim of 0
  // means none is recorded and is exempt.
  if (last > 0 && elapsed > 2 * ONE_DAY_IN_SECONDS - 1) {
    ResetProgress();
    // The local copies must follow the reset, since the buttons below are drawn from them.
    current = 1;
    claimed.clear();
  }
  // After a reset elapsed is still over a day, so day 1 is claimable at once.
  const bool ready = elapsed >= ONE_DAY_IN_SECONDS || last == 0;

  for (int d = 1; d <= 7; ++d) {
    engine::ui::Button* button = dayButtons[d - 1].get();
    if (!button) continue;
    engine::ui::Text* label = button->gameObject().GetComponentInChildren<engine::ui::Text>(true);
    engine::Transform* parent = button->transform().parent();
    // checkMarks may hold fewer than seven entries; days beyond its end have no mark.
    engine::GameObject* mark = static_cast<size_t>(d - 1) < checkMarks.size() ? checkMarks[d - 1].get() : nullptr;
    std::string text;
    bool clickable = false;
    bool shown = true;
    bool marked = false;
    // A day before the current one counts as received even when the claimed list does not name it.
    if (Contains(claimed, d) || d < current) {
      text = "دریافت شده";
      marked = true;
    } else if (d == current) {
      clickable = ready;
      text = ready ? "دریافت جایزه" : FormatTime(ONE_DAY_IN_SECONDS - elapsed);
    } else {
      text = "قفل";
      shown = false;
    }
    button->interactable = clickable;
    // Locked days hide the button's parent, and with it the whole day entry, until their turn
    // comes.
    if (parent) parent->gameObject().SetActive(shown);
    if (label) label->text = engine::text::Shape(text);
    if (mark) mark->SetActive(marked);
  }
}

void DailyReward::ClaimReward(int day) {
  engine::Prefs& prefs = engine::Prefs::Current();
  const int current = prefs.GetInt(CURRENT_DAY_KEY, 1);
  if (day != current) {
    engine::Log::Warning("فقط میتوانید جایزه روز {0} را دریافت کنید!", current);
    return;
  }
  // The stored day may itself be out of range, and a matching argument would then index past the
  // seven-entry reward arrays.
  if (day < 1 || day > 7 || !dataManager) return;
  const int64_t now = GetCurrentUnixTime();
  const int64_t last = prefs.GetInt(LAST_CLAIM_DATE_KEY, 0);
  if (last > 0 && now - last < ONE_DAY_IN_SECONDS) {
    engine::Log::Warning("هنوز 24 ساعت نگذشته است!");
    return;
  }
  const int index = day - 1;
  const int coins = coinRewards[index];
  const int gold = goldRewards[index];
  dataManager->AddCoins(coins);
  if (gold > 0) dataManager->AddGold(gold);
  std::string line = fmt::format("جایزه روز {0}: {1} سکه", day, coins);
  if (gold > 0) line += fmt::format(" + {0} طلا", gold);
  engine::Log::Info("{} دریافت شد!", line);

  prefs.SetInt(LAST_CLAIM_DATE_KEY, static_cast<int32_t>(now));
  std::string claimed = prefs.GetString(CLAIMED_DAYS_KEY, "");
  if (!Contains(claimed, day)) prefs.SetString(CLAIMED_DAYS_KEY, claimed + std::to_string(day) + ",");
  // The seventh claim goes back to day 1 and empties the claimed list just written; any other day
  // only moves on, so claiming 3 stores 4.
  if (day >= 7) {
    ResetProgress();
  } else {
    prefs.SetInt(CURRENT_DAY_KEY, day + 1);
  }
  prefs.Save();
  // Reads the keys back, so it has to follow the writes above.
  UpdateRewardStatus();
  ShowGift(index);
}

// Takes the zero-based index: 2 shows 150 coins and 5 gold, while 0 shows 50 coins and no gold
// line.
void DailyReward::ShowGift(int index) {
  if (PanelGift) PanelGift->SetActive(true);
  if (!rewardResultText) return;
  std::string text = "🎁 جایزه شما:";
  if (coinRewards[index] > 0) text += fmt::format("\n{0} سکه", coinRewards[index]);
  if (goldRewards[index] > 0) text += fmt::format("\n{0} طلا", goldRewards[index]);
  rewardResultText->text = engine::text::Shape(text);
}

}  // namespace game
