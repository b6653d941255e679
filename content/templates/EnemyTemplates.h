#pragma once

#include <string_view>

#include "engine/core/GameObject.h"

namespace content::templates {

// The enemy template of that name ("Enemy Soldier", "Tank", "Giant", ...), or none.
// Templates live for the whole program, so catalogue rows may point at them.
const engine::Template* Enemy(std::string_view name);
// Makes every enemy template with its kinds and cries, once: pure work, which a background
// load does off the main thread.
void PrepareEnemies();

}  // namespace content::templates
