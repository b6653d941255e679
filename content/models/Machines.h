#pragma once

#include <memory>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {
class MeshRenderer;
class ParticleSystem;
}  // namespace engine

// Low-poly, flat-shaded models of the enemy's machines, made in code with the kit (its shapes,
// palette and effects), and the fire, smoke and explosions they make. Each model lies along +Z
// with its base at the parent's origin.
namespace content::models {

// Spins its object about its own forward axis: a propeller.
class Propeller : public engine::Behaviour {
 public:
  float degreesPerSecond = 1440.f;
  void Update() override;
};

// The parts of a model that the templates hook their behaviours to.
struct TankParts {
  std::vector<engine::MeshRenderer*> tracks;  // each with its own material, scrolled while driving
  std::vector<engine::Transform*> muzzles;    // the first is the main gun
  engine::GameObject* damageSmoke = nullptr;  // hidden until badly hit
};

// A light tank with a tall turret and a tail skid, about 5 m long.
TankParts LightTank(engine::Transform& parent);
// A heavy rhomboid tank with tracks running round its hull and guns in side sponsons, 8 m long.
TankParts HeavyTank(engine::Transform& parent);
// A land ironclad: a casemate on tracks with two turrets and a funnel, 14 m long.
TankParts Ironclad(engine::Transform& parent);

struct PlaneParts {
  engine::Transform* muzzle = nullptr;
  engine::Transform* propeller = nullptr;
};
// A biplane with its propeller spinning, about 7 m long and 9 m across.
PlaneParts Biplane(engine::Transform& parent);

// A landing boat, 8 m long, with benches; the seats are the returned points.
std::vector<engine::Transform*> LandingBoat(engine::Transform& parent, int seats);

// The kit's effects, each a child object of the parent, set to play when it becomes active.
// A column of dark smoke with flames at its foot, for a burning machine.
engine::GameObject& FireAndSmoke(engine::Transform& parent, float scale);
// A thin trail of grey smoke.
engine::GameObject& SmokeTrail(engine::Transform& parent, float scale);
// A blast: a flash, a fireball, debris and a cloud of smoke.
engine::GameObject& Explosion(engine::Transform& parent, float scale);
// A short flash at a gun's muzzle.
engine::GameObject& MuzzleBlast(engine::Transform& parent, float scale);

}  // namespace content::models
