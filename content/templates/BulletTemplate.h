#pragma once

#include "engine/core/GameObject.h"

namespace content::templates {

// An enemy bullet: a small tracer carrying the Bullet behaviour. Pools copy it.
const engine::Template& EnemyBullet();

}  // namespace content::templates
