#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {
class Prefs;
}

namespace game {

// A gun's statistics at level 1.
struct PreloadStats {
  float baseDamage = 10.f;
  float baseAccuracy = 80.f;
  float baseFireRate = 10.f;
  int32_t baseMagazine = 30;
};

// What each upgrade level adds.
struct UpgradeConfig {
  float damagePerLevel = 1.f;
  float accuracyPerLevel = 1.f;
  float fireRatePerLevel = 0.1f;
  int32_t magazinePerLevel = 5;
};

// The four statistics of a gun at some level.
struct GunStats {
  float damage = 0.f;
  float accuracy = 0.f;
  float fireRate = 0.f;
  int32_t magazine = 0;
};

// One gun of the catalogue. The name is its key everywhere, compared exactly.
class GunData {
 public:
  static constexpr float MAX_ACCURACY = 100.f;

  std::string displayName;
  int32_t purchaseCost = 500;
  bool isAvailableForPurchase = true;
  bool isPurchased = false;
  float damage = 10.f;
  float accuracy = 80.f;
  float fireRate = 10.f;
  int32_t magazine = 30;
  PreloadStats preloadStats;
  UpgradeConfig upgradeConfig;
  int32_t baseUpgradeCost = 100;

  float SecondsPerShot() const;

  void ResetToPreload();
  void SaveAsPreload();
  // Takes the current statistics as the base ones when the base was never filled in.
  void InitIfNeeded();
  void ApplyLevel(int32_t level);
  GunStats GetStatsAtLevel(int32_t level) const;
  // Coins for going from currentLevel to the next. Prices double per level; far up they would
  // leave the 32-bit range, so they stop at the largest 32-bit value instead of wrapping.
  int32_t GetUpgradeCost(int32_t currentLevel) const;
  // Coins for every upgrade from level 1 to targetLevel, saturated the same way.
  int32_t GetTotalCostToLevel(int32_t targetLevel) const;
  bool CanBePurchased() const;
  bool PurchaseGun();
  void UnlockGun() { isPurchased = true; }
  void LockGun() { isPurchased = false; }
  int32_t GetPurchaseCost() const { return purchaseCost; }

  // The per-gun stored keys: the name followed by a suffix; ownership is the bare name.
  static std::string DamageKey(std::string_view gunName);
  static std::string AccuracyKey(std::string_view gunName);
  static std::string FireRateKey(std::string_view gunName);
  static std::string MagazineKey(std::string_view gunName);
  static std::string LevelKey(std::string_view gunName);
  static std::string OwnershipKey(std::string_view gunName) { return std::string(gunName); }

  // A statistic shown or stored as a whole number: nearest, halves to the even neighbour.
  static int32_t RoundStat(float value);

  // Stores the statistics of a level under the gun's keys (damage and accuracy as whole
  // numbers) with the level itself, and flushes the store.
  void SaveLevelStats(engine::Prefs& prefs, int32_t level) const;
  // What a battle weapon loads: each stored statistic, or the base one where its key is missing.
  GunStats LoadSavedStats(const engine::Prefs& prefs) const;
  // The stored level, 1 when none is stored.
  int32_t SavedLevel(const engine::Prefs& prefs) const;
};

}  // namespace game
