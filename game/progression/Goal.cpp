/*
 * Keeps goal counters within int and moves a goal's progress and flags to and from Prefs, under
 * keys built from a family name and the goal's Id.
 */
#include "game/progression/Goal.h"

#include <fmt/format.h>

#include <limits>

#include "engine/core/Prefs.h"

namespace game {

int SaturatingAdd(int value, long long amount) {
  // Added in 64 bits, so 2147483647 plus 5 is clamped back to 2147483647 instead of wrapping
  // negative.
  const long long sum = static_cast<long long>(value) + amount;
  return static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void StoreGoalState(engine::Prefs& prefs, std::string_view family, const Goal& goal) {
  prefs.SetInt(fmt::format("{}_{}_Progress", family, goal.Id), goal.Progress);
  prefs.SetInt(fmt::format("{}_{}_Completed", family, goal.Id), goal.IsCompleted ? 1 : 0);
  prefs.SetInt(fmt::format("{}_{}_RewardClaimed", family, goal.Id), goal.IsRewardClaimed ? 1 : 0);
}

void LoadGoalState(const engine::Prefs& prefs, std::string_view family, Goal& goal) {
  goal.Progress = prefs.GetInt(fmt::format("{}_{}_Progress", family, goal.Id), 0);
  // Exactly 1 means true; a missing key reads as false.
  goal.IsCompleted = prefs.GetInt(fmt::format("{}_{}_Completed", family, goal.Id), 0) == 1;
  goal.IsRewardClaimed = prefs.GetInt(fmt::format("{}_{}_RewardClaimed", family, goal.Id), 0) == 1;
}

}  // namespace game
