/*
 * Builds the template for an enemy bullet: a thin box stretched along its z axis, drawn unlit and
 * carrying the Bullet behaviour. The template is made on the first call and shared afterwards.
 */
#include "content/templates/BulletTemplate.h"

#include "engine/render/MeshRenderer.h"
#include "game/enemies/Bullet.h"

namespace content::templates {

const engine::Template& EnemyBullet() {
  static const engine::Template bullet{"EnemyBullet", [](engine::GameObject& root) {
                                         root.transform().SetLocalScale({0.05f, 0.05f, 0.4f});
                                         root.AddComponent<game::Bullet>();
                                         // A tracer: a short bright streak along its flight.
                                         static const auto streak = [] {
                                           // Material and mesh are static, so the first bullet
                                           // built creates them and later ones share them; a
                                           // change made through one bullet would show on the
                                           // others too.
                                           auto m = engine::Material::Colored({1.f, 0.85f, 0.4f, 1.f}, "Tracer");
                                           m->unlit = true;
                                           return m;
                                         }();
                                         static const auto box = engine::Mesh::Box();
                                         auto* r = root.AddComponent<engine::MeshRenderer>();
                                         r->mesh = box;
                                         r->material = streak;
                                       }};
  return bullet;
}

}  // namespace content::templates
