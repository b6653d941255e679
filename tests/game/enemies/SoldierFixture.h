/*
 * Builds the scene in which tests run a single foot soldier and offers ways to observe it.
 * Constructing the field creates the player, the aiming rig, the wall and one soldier kind; Spawn
 * then makes soldiers that share that kind, so changing it affects every soldier holding it.
 * Flying reports the bullets in the air, and the death log listens to the global event hub for as
 * long as it lives. The field needs a running world, since its objects are created in the current
 * one.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "content/Layers.h"
#include "content/templates/BulletTemplate.h"
#include "content/templates/SoldierTemplate.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/math/Math.h"
#include "game/arsenal/GunLerpRotation.h"
#include "game/enemies/Bullet.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyEvents.h"

namespace game::testing {

// A small battlefield for one soldier that moves in straight lines: the player and a second
// defender on the "Player" layer, the stone wall in front of the player, and cover points.
class SoldierField {
 public:
  SoldierField() {
    content::NameLayers();
    player = &Defender("Player", "Player", {0.f, 1.6f, 0.f});
    engine::GameObject& rig = engine::GameObject::Create("Gun", &player->transform());
    aim = rig.AddComponent<GunLerpRotation>();
    wall = &engine::GameObject::Create("StoneWall");
    wall->tag = "StoneWall";
    wall->transform().SetPosition({0.f, 0.f, 3.f});
    wall->transform().SetLocalScale({20.f, 1.5f, 0.5f});
    kinds = std::make_shared<EnemyScriptable>();
    Enemies kind;
    kind.name = "Test Soldier";
    kind.speed = 3.f;
    kind.Health = 100.f;
    kind.PowerDamage = 4;
    kind.WrongAccuracy = 3;
    kind.firingRate = 0.5f;
    kind.MinDis_cover = 0.5f;
    kind.Player_detection_distance = 200.f;
    kind.Min_Dis_Player = 2.f;
    kind.clip = {content::templates::SoldierCries()[0]};
    kind.clipdead = content::templates::SoldierCries();
    kind.MuzleFlash = &content::templates::MuzzleFlash();
    // The list has one entry, so index 0 is the only valid one until a test adds more kinds.
    kinds->enemys = {kind};
  }

  engine::GameObject& Defender(const std::string& name, const std::string& tag, glm::vec3 at) {
    // Created inactive so that tag, layer and body are all in place when the object is switched
    // on.
    engine::GameObject& d = engine::GameObject::Create(name, nullptr, false);
    d.tag = tag;
    d.layer = content::kPlayerLayer;
    d.transform().SetPosition(at);
    auto* body = d.AddComponent<engine::CapsuleCollider>();
    body->radius = 0.5f;
    body->height = 2.f;
    // The player is placed 1.6 m up, so the capsule's centre lies at 1.0 m and its 2 m height
    // reaches from the ground to 2 m.
    body->center = {0.f, -0.6f, 0.f};
    d.SetActive(true);
    return d;
  }

  engine::GameObject& Cover(glm::vec3 at, const std::string& tag = "EnemyCover") {
    engine::GameObject& c = engine::GameObject::Create("Cover");
    c.tag = tag;
    c.transform().SetPosition(at);
    return c;
  }

  // A soldier of the test kind at the point, moving without navigation.
  Enemy& Spawn(glm::vec3 at, int enemyIndex = 0) {
    // The soldier stays inactive until the end, so its components and settings are complete before
    // it starts to act.
    engine::GameObject& root = engine::GameObject::Create("Soldier", nullptr, false);
    root.transform().SetPosition(at);
    // Half a turn makes it face -Z, towards the player when it is spawned at a positive z.
    root.transform().SetRotation(engine::math::Euler(0.f, 180.f, 0.f));
    root.AddComponent<engine::CapsuleCollider>()->center = {0.f, 1.f, 0.f};
    // The field has no floor, so with gravity the soldier would fall.
    root.AddComponent<engine::Rigidbody>()->useGravity = false;
    root.AddComponent<engine::AudioSource>()->playOnAwake = false;
    root.AddComponent<engine::Animator>()->SetController(content::templates::SoldierAnimator());
    engine::GameObject& muzzle = engine::GameObject::Create("Muzzle", &root.transform());
    muzzle.transform().SetLocalPosition({0.f, 1.4f, 0.f});
    auto* soldier = root.AddComponent<Enemy>();
    soldier->enemyScriptable = kinds;
    soldier->enemyIndex = enemyIndex;
    soldier->useNavigation = false;
    soldier->pointhit = &muzzle.transform();
    soldier->bulletTemplate = &content::templates::EnemyBullet();
    root.SetActive(true);
    return *soldier;
  }

  // Bullets in flight, over every pool.
  std::vector<Bullet*> Flying() {
    std::vector<Bullet*> out;
    for (Bullet* b : engine::Object::FindObjectsOfType<Bullet>()) {
      // Pooled bullets that are idle are found as well, and this flag separates them from those in
      // flight.
      if (b->isActive) out.push_back(b);
    }
    return out;
  }

  engine::GameObject* player = nullptr;
  GunLerpRotation* aim = nullptr;
  engine::GameObject* wall = nullptr;
  std::shared_ptr<EnemyScriptable> kinds;
};

// Counts the deaths reported to the hub while it lives.
class DeathLog {
 public:
  DeathLog() {
    // The listener captures this object's address, so it must be removed before the log is gone.
    id_ = EnemyEvents::OnEnemyDied().AddListener([this](engine::GameObject* dead, WaveEnemyType type) {
      deaths.push_back({dead, type});
    });
  }
  ~DeathLog() { EnemyEvents::OnEnemyDied().RemoveListener(id_); }
  // A copy would carry the same id and remove the listener of the original when destroyed.
  DeathLog(const DeathLog&) = delete;
  DeathLog& operator=(const DeathLog&) = delete;

  // In order of report. The pointers do not keep the dead objects alive, so after removal they
  // serve only for comparison.
  std::vector<std::pair<engine::GameObject*, WaveEnemyType>> deaths;

 private:
  uint64_t id_ = 0;
};

}  // namespace game::testing
