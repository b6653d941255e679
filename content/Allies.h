#pragma once

#include "engine/core/Component.h"
#include "game/enemies/FriendsStatsSO.h"

namespace game {
class GM;
}

namespace content {

// The allies' tables for one battle; the allies refer to them and go with the scene.
class AllyTables : public engine::Component {
 public:
  game::FriendsStatsSO tables;
};

// Arms the figures of the machine-gun, field-cannon and sniper positions: each gets its
// `Friend` on the allies' tables, a weapon of its kind in hand and an `AllyGunner` that
// turns the figure and fires while the player is elsewhere.
void ManAllies(game::GM& gm);

}  // namespace content
