#pragma once

#include <string_view>

#include "engine/core/GameObject.h"

namespace content {

// What a gun looks like, from the kind in brackets at the end of its name: a bolt rifle, a
// revolver, a pump shotgun, a submachine gun with its side magazine or a drum-fed machine gun.
// The model lies along +X, muzzle at +X, its grip at the parent's origin, about a metre long
// for a rifle.
engine::GameObject& GunModel(engine::Transform& parent, std::string_view gunName);

// The three allies as they stand at their positions: the sniper and the machine gunner with
// their weapons, the cannon crew beside a field gun. Feet at the parent's origin, facing -Z.
engine::GameObject& AllyModel(engine::Transform& parent, std::string_view friendType);

}  // namespace content
