#include "content/templates/BulletTemplate.h"

#include "game/enemies/Bullet.h"

namespace content::templates {

const engine::Template& EnemyBullet() {
  static const engine::Template bullet{"EnemyBullet", [](engine::GameObject& root) {
                                         root.transform().SetLocalScale({0.05f, 0.05f, 0.4f});
                                         root.AddComponent<game::Bullet>();
                                       }};
  return bullet;
}

}  // namespace content::templates
