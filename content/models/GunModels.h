#pragma once

#include <string_view>

#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "game/arsenal/Weapon.h"

// The first-person models of the player's guns, built from the mesh primitives: wooden stocks,
// steel barrels, magazines and sights, the machine gun on its tripod. Each lies along +Z with
// its rest pose at the origin of the node it is built under.
namespace content::models {

enum class GunLook { Rifle, Pistol, Shotgun, Submachine, LightMachineGun, MachineGun, Cannon, SniperRifle };

// The look for a catalogue gun, by the kind written in its name ("... (Pistol)").
GunLook LookFor(std::string_view gunName);

// Builds the model's parts under the node and returns its muzzle node.
engine::Transform& BuildGun(engine::Transform& model, GunLook look);

// The items in hand: the medical kit (a satchel with its red cross) or the ammunition box.
engine::Transform& BuildItem(engine::Transform& model, bool medical);

// Short-lived effects: the flash at the muzzle.
const engine::Template& MuzzleFlash();
// Where a bullet lands, by what it lands on: a sand spurt, a splash, a hit on a soldier, chips of
// stone or sandbag, sparks off a machine (the kit's effects, each a few particles).
void BulletHit(game::HitSurface surface, glm::vec3 at, glm::vec3 normal);
// A battle weapon's hits: the effects by surface, and the battle's sea for the splashes.
void DressHits(game::Weapon& weapon);
// A spent brass case, thrown out to the right and gone after a moment.
const engine::Template& ShellCasing();

}  // namespace content::models
