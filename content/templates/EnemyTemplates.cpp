#include "content/templates/EnemyTemplates.h"

#include <deque>
#include <functional>

#include "content/Visuals.h"
#include "content/templates/SoldierTemplate.h"
#include "engine/physics/CapsuleCollider.h"

namespace content::templates {
namespace {

// A body of the enemy's rough size, so that spawn points see it and shots can find it, dressed
// in its look. These kinds have no behaviour of their own yet.
engine::Template Figure(std::string name, float radius, float height,
                        std::function<void(engine::Transform&)> dress) {
  return {std::move(name), [radius, height, dress](engine::GameObject& root) {
            auto* body = root.AddComponent<engine::CapsuleCollider>();
            body->radius = radius;
            body->height = height;
            body->center = {0.f, height * 0.5f, 0.f};
            dress(root.transform());
          }};
}

void Giant(engine::Transform& root) {
  visuals::SoldierFigure(root, visuals::Side::Enemy).transform().SetLocalScale(glm::vec3(2.2f));
}

const std::deque<engine::Template>& All() {
  static const std::deque<engine::Template> all{
      Figure("Light Tank", 1.5f, 3.f, [](engine::Transform& t) { visuals::TankHull(t, 4.5f); }),
      Figure("Tank", 1.8f, 3.5f, [](engine::Transform& t) { visuals::TankHull(t, 6.f); }),
      Figure("Airplane", 1.f, 6.f, visuals::Aeroplane),
      Figure("Landing Boat", 1.5f, 8.f, visuals::LandingBoat),
      Figure("Giant", 1.2f, 4.f, Giant),
  };
  return all;
}

}  // namespace

const engine::Template* Enemy(std::string_view name) {
  if (const engine::Template* soldier = Soldier(name)) return soldier;
  for (const engine::Template& t : All()) {
    if (t.name == name) return &t;
  }
  return nullptr;
}

}  // namespace content::templates
