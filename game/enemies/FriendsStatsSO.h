#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game {

// One ally kind's table: its statistics at level 1, what each level adds, its highest level
// and the price of the next level.
class FriendData {
 public:
  std::string friendType;
  std::string displayName;
  int currentLevel = 1;
  int maxLevel = 10;
  int coinCost = 0;
  int goldCost = 0;
  bool doubleCostPerLevel = false;
  float defaultDamage = 10.f;
  float defaultAccuracy = 80.f;
  float defaultFireRate = 1.f;
  float defaultRange = 50.f;
  float damagePerLevel = 1.f;
  float accuracyPerLevel = 1.f;
  float fireRatePerLevel = 0.1f;
  float rangePerLevel = 1.f;

  static constexpr float MAX_ACCURACY = 100.f;

  float GetCurrentDamage() const;
  float GetCurrentAccuracy() const;
  float GetCurrentFireRate() const;
  float GetCurrentRange() const;
  // (coins, gold) for the next level; (0, 0) at the top. Doubling prices stop at the largest
  // 32-bit value instead of wrapping.
  std::pair<int, int> GetUpgradeCost() const;
  bool RequiresCoins() const { return coinCost > 0; }
  bool RequiresGold() const { return goldCost > 0; }
  void ResetToDefaults() { currentLevel = 1; }

  // The stored level key: the type text followed by "_Level".
  static std::string LevelKey(std::string_view type) { return std::string(type) + "_Level"; }
};

// The three allies' tables, shared by the ally shop and the battle.
class FriendsStatsSO {
 public:
  std::vector<FriendData> friendsData;

  FriendData* GetFriendData(std::string_view type);
  FriendData* GetFriendDataByIndex(int index);
  // Clamped to 1 .. the record's maximum.
  void UpdateFriendLevel(std::string_view type, int newLevel);
  bool UpgradeFriend(std::string_view type);
  void ResetAllFriends();
};

}  // namespace game
