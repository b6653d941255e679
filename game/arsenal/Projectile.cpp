/*
 * Drives two kinds of shot. A Projectile resets its velocity every frame, may steer toward a
 * tagged target, and ends in Explode through contact or age. A BulletProjectile gets its motion
 * elsewhere and ends on its first trigger contact or when the delayed Destroy from Awake falls
 * due. Both keep a flag so that several contacts in one step count once.
 */
#include "game/arsenal/Projectile.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/arsenal/Health.h"
#include "game/enemies/Enemy.h"

namespace game {

void Projectile::UpdateEnemyList() {
  enemyList.clear();
  for (engine::GameObject* target : engine::GameObject::FindGameObjectsWithTag(seekTag)) enemyList.emplace_back(target);
  targetListUpdateTimer = 0.f;
}

void Projectile::Start() { UpdateEnemyList(); }

void Projectile::Update() {
  const float dt = engine::Time::deltaTime();
  lifeTimer += dt;
  if (lifeTimer >= lifetime) {
    Explode(transform().position());
    return;
  }
  // Set anew each frame so that the flight follows the nose after Seek has turned it; other
  // changes to the velocity do not last.
  if (auto* body = GetComponent<engine::Rigidbody>()) body->velocity = transform().forward() * speed;
  if (projectileType == ProjectileType::Seeker) Seek();
}

void Projectile::Seek() {
  targetListUpdateTimer += engine::Time::deltaTime();
  if (targetListUpdateTimer >= targetListUpdateRate) UpdateEnemyList();
  const glm::vec3 position = transform().position();
  const glm::vec3 forward = transform().forward();
  float best = -1.f;
  glm::vec3 aim = forward * 1000.f;  // a point seen from the world origin
  for (const engine::Ref<engine::GameObject>& target : enemyList) {
    // The list is rebuilt only every targetListUpdateRate seconds, so an entry can be empty by the
    // time it is read.
    if (!target) continue;
    const glm::vec3 to = target->transform().position() - position;
    const float length = glm::length(to);
    const glm::vec3 direction = length > 0.f ? to / length : glm::vec3(0.f);
    // Dot product of unit vectors: 1 is dead ahead, 0 is abeam, -1 is behind. The best aligned
    // target wins, not the nearest.
    const float alignment = glm::dot(forward, direction);
    if (alignment > best) {
      best = alignment;
      aim = target->transform().position();
    }
  }
  const glm::vec3 look = aim - position;
  if (glm::length(look) <= 0.f) return;
  const glm::quat goal = engine::math::LookRotation(glm::normalize(look));
  transform().SetRotation(engine::math::Lerp(transform().rotation(), goal, engine::Time::deltaTime() * seekRate));
}

void Projectile::OnCollisionEnter(const engine::Collision& collision) { Hit(collision); }

void Projectile::Hit(const engine::Collision& collision) {
  // Checked before Explode sets the flag, so a second contact neither explodes nor deals damage
  // again.
  if (exploded_) return;
  Explode(collision.contacts.empty() ? transform().position() : collision.GetContact(0).point);
  if (damageType != DamageType::Direct) return;
  engine::GameObject& other = collision.gameObject();
  if (auto* health = other.GetComponent<Health>()) health->ChangeHealth(-damage);
  if (auto* soldier = other.GetComponent<Enemy>()) soldier->TakeDamage(damage);
}

void Projectile::Explode(glm::vec3 position) {
  if (exploded_) return;
  exploded_ = true;
  if (explosion) Instantiate(*explosion, position, engine::math::Identity());
  Destroy(gameObject());
}

void BulletProjectile::Awake() { Destroy(gameObject(), lifetime); }

void BulletProjectile::OnTriggerEnter(engine::Collider& other) {
  // One contact is the bullet's whole life, though a step may report several.
  if (spent_) return;
  spent_ = true;
  if (auto* soldier = other.gameObject().GetComponent<Enemy>()) soldier->TakeDamage(damage);
  if (other.CompareTag("BodyHit") || other.CompareTag("HeadHit")) {
    // A tagged hit zone can be a child of the soldier, so the Enemy component is sought on the
    // root object.
    if (auto* soldier = other.transform().root()->gameObject().GetComponent<Enemy>()) soldier->TakeDamage(damage);
  }
  Destroy(gameObject());
}

}  // namespace game
