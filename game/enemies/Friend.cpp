#include "game/enemies/Friend.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "game/arsenal/Weapon.h"
#include "game/enemies/FriendsStatsSO.h"

namespace game {

void Friend::OnEnable() {
  if (started_) return;
  started_ = true;
  if (!friendsStats) return;
  myData = friendsStats->GetFriendData(friendType);
  if (!myData) return;
  engine::Prefs& prefs = engine::Prefs::Current();
  const std::string key = FriendData::LevelKey(friendType);
  // Taken as stored: the shop only ever writes levels it has clamped.
  if (prefs.HasKey(key)) myData->currentLevel = prefs.GetInt(key, 1);
  CalculateStats();
  ApplyStatsToWeapon();
}

void Friend::RefreshStats() {
  if (!myData) return;
  CalculateStats();
  ApplyStatsToWeapon();
}

int Friend::Level() const { return myData ? myData->currentLevel : 0; }

void Friend::CalculateStats() {
  currentDamage = myData->GetCurrentDamage();
  currentAccuracy = myData->GetCurrentAccuracy();
  currentFireRate = myData->GetCurrentFireRate();
  currentRange = myData->GetCurrentRange();
}

void Friend::ApplyStatsToWeapon() {
  Weapon* weapon = GetComponent<Weapon>();
  if (!weapon) weapon = GetComponentInChildren<Weapon>(true);
  weaponComponent = weapon;
  if (!weapon) return;
  weapon->power = currentDamage;
  weapon->rateOfFire = currentFireRate;
  weapon->accuracy = currentAccuracy;
  // The shot interval follows the rate at once, also for a weapon that has already started.
  if (currentFireRate > 0.f) weapon->actualROF = 1.f / currentFireRate;
  weapon->currentAccuracy = currentAccuracy;
}

}  // namespace game
