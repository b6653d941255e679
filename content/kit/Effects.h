#pragma once

#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"

// Effects from the particle system in the kit's palette, cheap enough for the frame budget
// (tens of particles each, no full-screen layers). One-shot effects are placed in the world,
// play at once and remove themselves when their last particle is gone; lasting ones (smoke,
// fire) are attached to a parent and live with it.
namespace content::kit::effects {

// A flash and a puff of smoke at a muzzle, along its direction.
engine::GameObject& MuzzleFlash(glm::vec3 at, glm::vec3 direction, float size = 1.f);
// Sand thrown up where a bullet strikes the beach.
engine::GameObject& SandSpurt(glm::vec3 at, float size = 1.f);
// A bullet striking a soldier, along the shot.
engine::GameObject& Hit(glm::vec3 at, glm::vec3 direction);
// A shell or a grenade: flash, fireball, flying debris, smoke and a scorch mark on the ground
// (y of at is the ground). size 1 is a grenade, 3 a shell.
engine::GameObject& Explosion(glm::vec3 at, float size = 1.f);
// Water thrown up where something strikes the sea.
engine::GameObject& Splash(glm::vec3 at, float size = 1.f);
// Dust kicked up (a tank's tracks, a landing): a low, spreading cloud.
engine::GameObject& Dust(glm::vec3 at, float size = 1.f);

// A rising column of smoke under parent, from its origin; darker for burning oil.
engine::ParticleSystem& Smoke(engine::Transform& parent, float size = 1.f, bool dark = false);
// Flames with smoke over them under parent (a burning machine).
engine::GameObject& Fire(engine::Transform& parent, float size = 1.f);

// A bullet striking something hard (stone, concrete, a sandbag): a few chips of its colour
// thrown off the surface along its normal, and a little dust.
engine::GameObject& Chips(glm::vec3 at, glm::vec3 normal, glm::vec4 colour);
// A bullet striking a machine's plate: a handful of sparks off the surface.
engine::GameObject& Sparks(glm::vec3 at, glm::vec3 normal);

// Prepared for later (a machine's end, a gun's shot): built under parent and off, they play
// when switched on. A blast: a flash, a fireball, debris and a cloud of smoke.
engine::GameObject& Blast(engine::Transform& parent, float size = 1.f);
// A short flash with a puff of smoke at a gun's muzzle, along the parent's forward axis.
engine::GameObject& MuzzleBlast(engine::Transform& parent, float size = 1.f);

// How long a one-shot effect of that size lives at most, in seconds.
float ExplosionLife(float size);

}  // namespace content::kit::effects
