#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics/Physics.h"

namespace game {

class Enemy;
class Friend;
class GM;
class PlaneEnemy;
class TankEnemy;
class Weapon;

// How an ally at a position fights: it picks a target of its kind of work among the enemies
// it can see within its range, turns its figure and weapon to it, and holds the trigger of the
// same `Weapon` the player uses once the aim is on, so level, rate and accuracy come from the
// weapon that its `Friend` has set up. It stands down while the player holds its position or
// when the position has fallen.
class AllyGunner : public engine::Behaviour {
 public:
  // Sniper: soldiers, the farthest first. Machine gunner: the nearest soldier, then
  // aeroplanes. Cannon crew: the nearest tank, then the soldier with most comrades around.
  enum class Work { Sniper, MachineGunner, Cannon };

  Work work = Work::MachineGunner;
  int positionIndex = 1;                    // the stronghold it mans
  engine::Ref<GM> gm;                       // found in the scene when unset
  engine::Ref<Friend> ally;                 // on the own object when unset; gives the range
  engine::Ref<Weapon> weapon;               // found below the own object when unset
  engine::Ref<engine::Transform> turret;    // turns left and right; the own object when unset
  engine::Ref<engine::Transform> barrel;    // pitches up and down; the weapon's aim
  float retargetInterval = 0.25f;           // seconds between two choices of target
  float rescanInterval = 1.f;               // seconds between two looks for newcomers
  float turnSpeed = 160.f;                  // degrees per second
  float fireCone = 2.5f;                    // degrees off the target within which it fires
  float groupRadius = 5.f;                  // metres: comrades nearer than this make a group
  float fallbackRange = 60.f;               // without a `Friend`
  float resumeHeat = 0.5f;                   // a hot machine gun fires again once this cool
  int sightLayers = engine::Physics::DefaultRaycastLayers;
  engine::Ref<engine::GameObject> target;

  bool StandingDown() const;
  float Range() const;
  // The enemy it would engage now, or none.
  engine::GameObject* ChooseTarget() const;
  // Where it aims on an enemy: the middle of a soldier's body, a machine's hull.
  static glm::vec3 AimPoint(const engine::GameObject& enemy);

  void Awake() override;
  void OnDisable() override;
  void Update() override;

 private:
  bool Visible(const engine::GameObject& enemy, float range) const;
  void Rescan() const;
  bool AimAt(glm::vec3 point);
  void HoldFire();
  float retargetTimer_ = 0.f;
  bool cooling_ = false;
  // The enemies on the field as last looked up: a scene-wide search is dear, so it runs only
  // every `rescanInterval` (and the dead and the destroyed drop out in between).
  mutable std::vector<engine::Ref<Enemy>> soldiers_;
  mutable std::vector<engine::Ref<TankEnemy>> tanks_;
  mutable std::vector<engine::Ref<PlaneEnemy>> planes_;
  mutable float lastScan_ = -1e9f;
  struct Candidate {
    engine::GameObject* enemy;
    float score;
  };
  // Kept between choices so that choosing allocates nothing.
  mutable std::vector<Candidate> candidates_;
  mutable std::vector<Enemy*> soldierScratch_;
};

}  // namespace game
