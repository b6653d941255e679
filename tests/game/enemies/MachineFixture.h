#pragma once

#include <initializer_list>
#include <string>

#include <glm/vec3.hpp>

#include "content/templates/BulletTemplate.h"
#include "content/templates/SoldierTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/LineRenderer.h"
#include "game/enemies/Bullet.h"
#include "game/enemies/PlaneEnemy.h"
#include "game/enemies/TankEnemy.h"
#include "tests/game/battle/GMFixture.h"

namespace game::testing {

// The player at the origin behind four strongholds, with helpers to lay out the named point
// groups and drawn lines the machines look for.
class MachineField {
 public:
  MachineField() {
    player = &engine::GameObject::Create("Player");
    player->tag = "Player";
  }

  // A named object whose children, in order, stand at the points.
  engine::GameObject& Points(const std::string& name, std::initializer_list<glm::vec3> points) {
    engine::GameObject& group = engine::GameObject::Create(name);
    int n = 0;
    for (glm::vec3 p : points) {
      engine::GameObject& child = engine::GameObject::Create(name + std::to_string(n++), &group.transform());
      child.transform().SetPositionAndRotation(p, engine::math::Euler(0.f, 180.f, 0.f));
    }
    return group;
  }

  // A drawn line through the points, on an object of that name and tag.
  engine::ui::LineRenderer& Line(const std::string& name, const std::string& tag, std::initializer_list<glm::vec3> points) {
    engine::GameObject& carrier = engine::GameObject::Create(name);
    carrier.tag = tag;
    auto* line = carrier.AddComponent<engine::ui::LineRenderer>();
    line->positions = points;
    return *line;
  }

  // A tank driving in straight lines, its body weightless.
  TankEnemy& Tank(glm::vec3 at = {0.f, 0.f, 50.f}, float moveChance = 0.5f) {
    engine::GameObject& root = engine::GameObject::Create("Tank", nullptr, false);
    root.transform().SetPosition(at);
    root.AddComponent<engine::BoxCollider>()->size = {3.f, 2.f, 5.f};
    root.AddComponent<engine::Rigidbody>()->useGravity = false;
    engine::GameObject& muzzle = engine::GameObject::Create("Muzzle", &root.transform());
    muzzle.transform().SetLocalPosition({0.f, 2.f, 3.f});
    auto* tank = root.AddComponent<TankEnemy>();
    tank->useNavigation = false;
    tank->bulletTemplate = &content::templates::EnemyBullet();
    tank->firePoint = &muzzle.transform();
    tank->moveChance = moveChance;
    root.SetActive(true);
    return *tank;
  }

  // An aeroplane on the named path, with a trigger body for its ground contacts.
  PlaneEnemy& Plane(const std::string& pathName = "PlanePath1") {
    engine::GameObject& root = engine::GameObject::Create("Plane", nullptr, false);
    auto* body = root.AddComponent<engine::SphereCollider>();
    body->isTrigger = true;
    body->radius = 1.f;
    auto* plane = root.AddComponent<PlaneEnemy>();
    plane->pathLineName = pathName;
    plane->bulletTemplate = &content::templates::EnemyBullet();
    root.SetActive(true);
    return *plane;
  }

  engine::GameObject* player = nullptr;
  StrongholdLine line{1000};
};

}  // namespace game::testing
