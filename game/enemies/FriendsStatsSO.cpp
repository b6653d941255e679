/*
 * Works out an ally's current statistics and next price from its level, and finds, raises or
 * resets the stored records. Statistics are computed on each call, so a changed level shows at
 * once with nothing to refresh. Lookups return pointers into friendsData, which go stale if that
 * vector reallocates.
 */
#include "game/enemies/FriendsStatsSO.h"

#include <algorithm>
#include <climits>

#include "engine/core/Log.h"

namespace game {
namespace {

// The wider type lets a doubling pass the int limit before the loop stops: 1,500,000,000 doubled
// once is 3,000,000,000 and comes back as INT_MAX.
int Doubled(int cost, int times) {
  const long long limit = INT_MAX;
  long long price = cost;
  for (int i = 0; i < times && price < limit; ++i) price *= 2;
  return static_cast<int>(std::min(price, limit));
}

}  // namespace

float FriendData::GetCurrentDamage() const { return defaultDamage + damagePerLevel * static_cast<float>(currentLevel - 1); }

float FriendData::GetCurrentAccuracy() const {
  return std::min(defaultAccuracy + accuracyPerLevel * static_cast<float>(currentLevel - 1), MAX_ACCURACY);
}

float FriendData::GetCurrentFireRate() const {
  return defaultFireRate + fireRatePerLevel * static_cast<float>(currentLevel - 1);
}

float FriendData::GetCurrentRange() const { return defaultRange + rangePerLevel * static_cast<float>(currentLevel - 1); }

std::pair<int, int> FriendData::GetUpgradeCost() const {
  if (currentLevel >= maxLevel) return {0, 0};
  // The plain price buys the step from level 1 to 2. At level 4 a coinCost of 100 is doubled three
  // times, to 800.
  if (currentLevel > 1 && doubleCostPerLevel) {
    return {Doubled(coinCost, currentLevel - 1), Doubled(goldCost, currentLevel - 1)};
  }
  return {coinCost, goldCost};
}

FriendData* FriendsStatsSO::GetFriendData(std::string_view type) {
  if (friendsData.empty()) {
    engine::Log::Error("FriendsData array is null or empty!");
    return nullptr;
  }
  for (FriendData& data : friendsData) {
    if (data.friendType == type) return &data;
  }
  engine::Log::Warning("Friend data not found for type: {}", type);
  return nullptr;
}

FriendData* FriendsStatsSO::GetFriendDataByIndex(int index) {
  if (index < 0 || index >= static_cast<int>(friendsData.size())) return nullptr;
  return &friendsData[static_cast<size_t>(index)];
}

void FriendsStatsSO::UpdateFriendLevel(std::string_view type, int newLevel) {
  // The inner max keeps the upper bound at 1 or more, since std::clamp is undefined when its
  // bounds cross.
  if (FriendData* data = GetFriendData(type)) data->currentLevel = std::clamp(newLevel, 1, std::max(1, data->maxLevel));
}

bool FriendsStatsSO::UpgradeFriend(std::string_view type) {
  FriendData* data = GetFriendData(type);
  if (!data || data->currentLevel >= data->maxLevel) return false;
  data->currentLevel += 1;
  return true;
}

void FriendsStatsSO::ResetAllFriends() {
  for (FriendData& data : friendsData) data.ResetToDefaults();
}

}  // namespace game
