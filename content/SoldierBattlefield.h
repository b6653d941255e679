#pragma once

#include <functional>

#include "engine/core/GameObject.h"

namespace game {
class GM;
}

namespace content {

// The soldiers' side of the battle scene: the coast marked walkable, the stone wall in front
// of the strongholds, the battle manager with its four positions and their defenders on the
// "Player" layer, and the cover points of every soldier kind. The positions' damage displays,
// move buttons and the blood overlay go under `display`. It bakes the navigation mesh, so it
// runs after every static collider of the scene exists; the battle manager starts at once, so
// the sound manager must exist before. `equip`, when given, finishes the manager (weapons,
// display) just before it starts.
game::GM& BuildBattlefield(engine::GameObject& ground, engine::GameObject& player, engine::Transform& display,
                           const std::function<void(game::GM&)>& equip = {});

}  // namespace content
