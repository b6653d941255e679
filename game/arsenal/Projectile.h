#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

enum class ProjectileType : int32_t { Standard = 0, Seeker = 1 };
enum class DamageType : int32_t { Direct = 0, Explosion = 1 };

// A self-propelled shot: flies along its forward direction, optionally turning toward the
// best-aligned target, and explodes on contact or at the end of its life.
class Projectile : public engine::Behaviour {
 public:
  ProjectileType projectileType = ProjectileType::Standard;
  DamageType damageType = DamageType::Direct;  // Explosion leaves the damage to its explosion
  float damage = 100.f;
  float speed = 10.f;
  float lifetime = 30.f;
  float seekRate = 1.f;
  std::string seekTag = "Enemy";
  const engine::Template* explosion = nullptr;
  float targetListUpdateRate = 1.f;
  float lifeTimer = 0.f;
  float targetListUpdateTimer = 0.f;
  std::vector<engine::Ref<engine::GameObject>> enemyList;

  void UpdateEnemyList();
  void Explode(glm::vec3 position);
  void Hit(const engine::Collision& collision);

  void Start() override;
  void Update() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

 private:
  void Seek();
  bool exploded_ = false;
};

// A plain physical bullet: hurts the soldier whose collider it enters, and goes.
class BulletProjectile : public engine::Behaviour {
 public:
  float damage = 10.f;
  float lifetime = 2.f;

  void Awake() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  bool spent_ = false;
};

}  // namespace game
