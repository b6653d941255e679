#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class FriendData;
class FriendsStatsSO;
class Weapon;

// An ally's level, read from the stored preferences when it first comes on, decides the
// statistics of the weapon on its object or below it.
class Friend : public engine::Behaviour {
 public:
  std::string friendType;                  // "Sniper", "MachineGunner" or "Cannon"
  FriendsStatsSO* friendsStats = nullptr;  // the shared tables outlive the battle
  float currentDamage = 0.f;
  float currentAccuracy = 0.f;
  float currentFireRate = 0.f;
  float currentRange = 0.f;
  FriendData* myData = nullptr;
  engine::Ref<Weapon> weaponComponent;

  void RefreshStats();
  float Damage() const { return currentDamage; }
  float Accuracy() const { return currentAccuracy; }
  float FireRate() const { return currentFireRate; }
  float Range() const { return currentRange; }
  int Level() const;

  void OnEnable() override;

 private:
  void CalculateStats();
  void ApplyStatsToWeapon();
  bool started_ = false;
};

}  // namespace game
