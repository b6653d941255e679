#pragma once

#include "engine/core/GameObject.h"
#include "game/arsenal/CombatStatsSO.h"

namespace engine {
class Camera;
}

namespace game {
class GM;
}

namespace content {

// The catalogue of the player's guns for the battles, loaded once; weapons keep a pointer to it.
const game::CombatStatsSO& BattleGunCatalogue();

// The player's side of the battle, before the battle manager wakes: each position's weapon rig
// in front of the eye (the own guns at the first, the machine gun, the field gun, the sniper
// rifle), the guns the profile owns, and the battle display and controls wired to the manager.
void BuildPlayerArsenal(game::GM& gm, engine::Camera& eye, engine::Transform& hud, engine::Transform& controls);
// Makes the blood at the view's edges, once; pure work that a background load does off the
// main thread.
void PrepareArsenalPictures();

}  // namespace content
