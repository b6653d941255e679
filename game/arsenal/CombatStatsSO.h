#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "game/arsenal/GunData.h"

namespace game {

// The catalogue of the player's guns, in catalogue order. It is changed only in memory; what
// survives a run are the per-gun stored keys that the gun store writes.
class CombatStatsSO {
 public:
  std::vector<GunData> GunDatas;

  // The first gun with exactly that name (case and spaces count); null for none.
  GunData* GetGunDataByName(std::string_view gunName);
  const GunData* GetGunDataByName(std::string_view gunName) const;
  int32_t GetGunIndexByName(std::string_view gunName) const;
  // Guns on sale and not owned, in catalogue order.
  std::vector<GunData*> GetAvailableGuns();
  std::vector<GunData*> GetPurchasedGuns();
  // Checks and marks the purchase; the caller spends the gold.
  bool TryPurchaseGun(std::string_view gunName, int32_t playerGold, int32_t& remainingGold);
  // Gold for every gun still on sale, saturated at the largest 32-bit value.
  int32_t GetTotalPurchaseCostForAllGuns() const;
  void LockAllGuns();
  void ResetAllGunsToPreload();
  void SaveAllGunsAsPreload();
  void InitAllIfNeeded();
  // Puts every gun back on sale, unowned, at its base statistics. Stored keys stay.
  void ClearCacheAndResetAll();
};

}  // namespace game
