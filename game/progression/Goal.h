#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Prefs;
}

namespace game {

// What a mission and an achievement share: one line of a list asset, counted towards a
// target and paid once when claimed.
struct Goal {
  int Id = 0;  // 1-based position of the line in its asset; keys the stored state
  std::string Description;
  int Target = 1;
  int Progress = 0;  // may pass Target
  bool IsCompleted = false;
  bool IsRewardClaimed = false;
  int CoinReward = 0;

  void Clear() {
    Progress = 0;
    IsCompleted = false;
    IsRewardClaimed = false;
  }
};

// value + amount, held at the int32 limits instead of overflowing.
int SaturatingAdd(int value, long long amount);

// "{family}_{Id}_Progress", "_Completed" and "_RewardClaimed" (booleans as 1 or 0).
void StoreGoalState(engine::Prefs& prefs, std::string_view family, const Goal& goal);
void LoadGoalState(const engine::Prefs& prefs, std::string_view family, Goal& goal);

template <typename T>
std::shared_ptr<T> FindGoal(const std::vector<std::shared_ptr<T>>& goals, int id) {
  for (const auto& goal : goals) {
    if (goal->Id == id) return goal;
  }
  return nullptr;
}

template <typename T>
bool Holds(const std::vector<std::shared_ptr<T>>& goals, const std::shared_ptr<T>& goal) {
  return std::find(goals.begin(), goals.end(), goal) != goals.end();
}

template <typename T>
std::vector<int> IdsOf(const std::vector<std::shared_ptr<T>>& goals) {
  std::vector<int> ids;
  for (const auto& goal : goals) ids.push_back(goal->Id);
  return ids;
}

}  // namespace game
