/*
 * Searches the gun table, sells guns from it and applies resets to the whole of it. Lookups by
 * name go through GetGunIndexByName, and a purchase marks the entry in place, leaving the caller
 * to store the gold that remains. The pointers handed out lead into GunDatas itself, so they must
 * not be kept across a change to the vector's size.
 */
#include "game/arsenal/CombatStatsSO.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/core/Log.h"

namespace game {

const GunData* CombatStatsSO::GetGunDataByName(std::string_view gunName) const {
  const int32_t index = GetGunIndexByName(gunName);
  return index < 0 ? nullptr : &GunDatas[static_cast<size_t>(index)];
}

GunData* CombatStatsSO::GetGunDataByName(std::string_view gunName) {
  // The const overload does the search; the cast is allowed because this object is not const here.
  return const_cast<GunData*>(std::as_const(*this).GetGunDataByName(gunName));
}

// Matches the exact name and returns the first of any duplicates, or -1. An empty name is refused,
// so an entry with a blank displayName cannot be found by it.
int32_t CombatStatsSO::GetGunIndexByName(std::string_view gunName) const {
  if (gunName.empty()) return -1;
  for (size_t i = 0; i < GunDatas.size(); ++i) {
    if (GunDatas[i].displayName == gunName) return static_cast<int32_t>(i);
  }
  return -1;
}

std::vector<GunData*> CombatStatsSO::GetAvailableGuns() {
  std::vector<GunData*> out;
  for (GunData& gun : GunDatas) {
    if (gun.CanBePurchased()) out.push_back(&gun);
  }
  return out;
}

std::vector<GunData*> CombatStatsSO::GetPurchasedGuns() {
  std::vector<GunData*> out;
  for (GunData& gun : GunDatas) {
    if (gun.isPurchased) out.push_back(&gun);
  }
  return out;
}

bool CombatStatsSO::TryPurchaseGun(std::string_view gunName, int32_t playerGold, int32_t& remainingGold) {
  // Set before the checks, so a refused purchase reports the gold unchanged. With 500 gold, a cost
  // of 300 leaves 200.
  remainingGold = playerGold;
  GunData* gun = GetGunDataByName(gunName);
  if (!gun || !gun->CanBePurchased() || playerGold < gun->purchaseCost) return false;
  remainingGold = playerGold - gun->purchaseCost;
  gun->isPurchased = true;
  return true;
}

int32_t CombatStatsSO::GetTotalPurchaseCostForAllGuns() const {
  // Summed in 64 bits and clamped at the end, since several large costs could overflow 32 bits.
  int64_t total = 0;
  for (const GunData& gun : GunDatas) {
    if (gun.CanBePurchased()) total += gun.purchaseCost;
  }
  return static_cast<int32_t>(std::clamp<int64_t>(total, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

void CombatStatsSO::LockAllGuns() {
  for (GunData& gun : GunDatas) gun.LockGun();
}

void CombatStatsSO::ResetAllGunsToPreload() {
  for (GunData& gun : GunDatas) gun.ResetToPreload();
}

void CombatStatsSO::SaveAllGunsAsPreload() {
  for (GunData& gun : GunDatas) gun.SaveAsPreload();
}

void CombatStatsSO::InitAllIfNeeded() {
  for (GunData& gun : GunDatas) gun.InitIfNeeded();
}

void CombatStatsSO::ClearCacheAndResetAll() {
  if (GunDatas.empty()) {
    engine::Log::Warning("No gun data found to reset!");
    return;
  }
  for (GunData& gun : GunDatas) {
    gun.isAvailableForPurchase = true;
    gun.isPurchased = false;
    // Runs after the two flags are set, so whatever it writes to them stands.
    gun.ResetToPreload();
    engine::Log::Info("Gun '{}' reset to default state", gun.displayName);
  }
  engine::Log::Info("Clear Cache completed! All guns reset to default state.");
}

}  // namespace game
