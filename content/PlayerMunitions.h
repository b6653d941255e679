#pragma once

#include "engine/core/GameObject.h"

namespace engine {
class Camera;
}

namespace game {
class BackpackController;
class GM;
}  // namespace game

namespace content {

class PlayerControls;

// The field cannon's launcher and its previewed arc at the third position; the hand grenade,
// the gas grenade and the air strike's flare in hand at the first; and the backpack that brings
// them (and the medical kit and the ammunition box) out, with its panel of five items.
game::BackpackController& BuildMunitions(game::GM& gm, engine::Camera& eye, engine::Transform& controls,
                                         PlayerControls& keys);

}  // namespace content
