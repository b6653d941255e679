/*
 * Computes a gun's statistics and upgrade prices from its level, and moves them to and from the
 * stored preferences. The preload statistics are the base of the level arithmetic, while damage,
 * accuracy, fireRate and magazine hold the current values. ApplyLevel writes those current values,
 * whereas SaveLevelStats and LoadSavedStats leave them alone and work from the base. The base
 * therefore has to be filled in before levels are applied or saved.
 */
#include "game/arsenal/GunData.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Prefs.h"

namespace game {
namespace {

constexpr double kMinInt32 = std::numeric_limits<int32_t>::min();
constexpr double kMaxInt32 = std::numeric_limits<int32_t>::max();

// Clamps before the cast, because converting a double outside the 32-bit range to int32_t is
// undefined behaviour.
int32_t Saturate(double value) { return static_cast<int32_t>(std::clamp(value, kMinInt32, kMaxInt32)); }

// 2^n as a double; beyond 2^64 every price is saturated anyway.
double PowerOfTwo(int64_t n) { return std::ldexp(1.0, static_cast<int>(std::clamp<int64_t>(n, 0, 64))); }

}  // namespace

// A zero or negative rate gives 0.1 seconds instead of a division by zero; a rate of 10 gives the
// same interval.
float GunData::SecondsPerShot() const { return fireRate > 0.f ? 1.f / fireRate : 0.1f; }

void GunData::ResetToPreload() {
  damage = preloadStats.baseDamage;
  accuracy = preloadStats.baseAccuracy;
  fireRate = preloadStats.baseFireRate;
  magazine = preloadStats.baseMagazine;
}

void GunData::SaveAsPreload() {
  preloadStats.baseDamage = damage;
  preloadStats.baseAccuracy = accuracy;
  preloadStats.baseFireRate = fireRate;
  preloadStats.baseMagazine = magazine;
}

void GunData::InitIfNeeded() {
  // Base damage alone tells whether the base was filled in. Once it is positive, further calls
  // change nothing, so upgraded statistics do not become the base.
  if (preloadStats.baseDamage <= 0.f && damage > 0.f) SaveAsPreload();
}

GunStats GunData::GetStatsAtLevel(int32_t level) const {
  const PreloadStats& b = preloadStats;
  // Level 1 is the bare base, and zero or negative levels are treated alike.
  if (level < 2) return {b.baseDamage, b.baseAccuracy, b.baseFireRate, b.baseMagazine};
  // Level 4 means three steps: with a base magazine of 30 and 5 per level it holds 45. Widening
  // first keeps the subtraction in 64 bits.
  const int64_t n = static_cast<int64_t>(level) - 1;
  const auto steps = static_cast<float>(n);
  const UpgradeConfig& u = upgradeConfig;
  return {
      b.baseDamage + u.damagePerLevel * steps,
      std::min(b.baseAccuracy + u.accuracyPerLevel * steps, MAX_ACCURACY),
      b.baseFireRate + u.fireRatePerLevel * steps,
      // Summed wide so that a silly level cannot overflow.
      Saturate(static_cast<double>(b.baseMagazine) + static_cast<double>(u.magazinePerLevel) * static_cast<double>(n)),
  };
}

void GunData::ApplyLevel(int32_t level) {
  // Computed from the base each time, so applying the same level twice does not add the bonus
  // twice.
  const GunStats s = GetStatsAtLevel(level);
  damage = s.damage;
  accuracy = s.accuracy;
  fireRate = s.fireRate;
  magazine = s.magazine;
}

int32_t GunData::GetUpgradeCost(int32_t currentLevel) const {
  if (currentLevel <= 0) return baseUpgradeCost;
  // With a base cost of 100, level 1 costs 100, level 2 costs 200 and level 3 costs 400. From
  // level 26 on the result is held at the 32-bit maximum.
  return Saturate(baseUpgradeCost * PowerOfTwo(static_cast<int64_t>(currentLevel) - 1));
}

int32_t GunData::GetTotalCostToLevel(int32_t targetLevel) const {
  if (targetLevel < 2) return 0;
  // The doubling prices sum to base * (2^(n-1) - 1): reaching level 4 at a base of 100 costs 100 +
  // 200 + 400 = 700.
  return Saturate(baseUpgradeCost * (PowerOfTwo(static_cast<int64_t>(targetLevel) - 1) - 1.0));
}

bool GunData::CanBePurchased() const { return isAvailableForPurchase && !isPurchased; }

// Returns false and changes nothing for a gun that is already owned or not on sale. No gold is
// touched here.
bool GunData::PurchaseGun() {
  if (!CanBePurchased()) return false;
  isPurchased = true;
  return true;
}

std::string GunData::DamageKey(std::string_view gunName) { return std::string(gunName) + "_Damage"; }
std::string GunData::AccuracyKey(std::string_view gunName) { return std::string(gunName) + "_Accuracy"; }
std::string GunData::FireRateKey(std::string_view gunName) { return std::string(gunName) + "_FireRate"; }
std::string GunData::MagazineKey(std::string_view gunName) { return std::string(gunName) + "_Magazine"; }
std::string GunData::LevelKey(std::string_view gunName) { return std::string(gunName) + "_Level"; }

int32_t GunData::RoundStat(float value) {
  // Infinity and NaN become 0, since neither has a whole number to round to.
  if (!std::isfinite(value)) return 0;
  const double v = value;
  double nearest = std::round(v);  // halves away from zero
  // Only exact halves are redone: 2.5 halves to 1.25, rounds to 1 and doubles to 2, while 3.5 goes
  // through 1.75 and 2 to 4.
  if (std::abs(v - std::trunc(v)) == 0.5) nearest = 2.0 * std::round(v / 2.0);
  return Saturate(nearest);
}

void GunData::SaveLevelStats(engine::Prefs& prefs, int32_t level) const {
  const GunStats s = GetStatsAtLevel(level);
  prefs.SetFloat(DamageKey(displayName), static_cast<float>(RoundStat(s.damage)));
  prefs.SetFloat(AccuracyKey(displayName), static_cast<float>(RoundStat(s.accuracy)));
  // Kept unrounded, because a level may add as little as 0.1 and rounding would lose it.
  prefs.SetFloat(FireRateKey(displayName), s.fireRate);
  prefs.SetInt(MagazineKey(displayName), s.magazine);
  prefs.SetInt(LevelKey(displayName), level);
  prefs.Save();
}

GunStats GunData::LoadSavedStats(const engine::Prefs& prefs) const {
  const PreloadStats& b = preloadStats;
  // Each key falls back on its own, so a partly stored gun mixes stored and base values.
  return {
      prefs.GetFloat(DamageKey(displayName), b.baseDamage),
      prefs.GetFloat(AccuracyKey(displayName), b.baseAccuracy),
      prefs.GetFloat(FireRateKey(displayName), b.baseFireRate),
      prefs.GetInt(MagazineKey(displayName), b.baseMagazine),
  };
}

int32_t GunData::SavedLevel(const engine::Prefs& prefs) const { return prefs.GetInt(LevelKey(displayName), 1); }

}  // namespace game
