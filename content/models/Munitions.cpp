/*
 * Defines the templates for what is fired, thrown or dropped, and the models of throwables held in
 * the hand. A munition is a physics body with a trigger and a switched-off payload child that
 * carries the blast or gas zone, and its BulletCannon is given the Blast template. The templates
 * are function statics, so references to them stay good while the program runs, and their
 * functions furnish a new root for each copy. Each root is also given a timed Destroy, so nothing
 * is left behind if it never bursts.
 */
#include "content/models/Munitions.h"

#include <string>

#include "content/SoundLibrary.h"
#include "content/Visuals.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Prefs.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "game/arsenal/Airstrike_Dily.h"
#include "game/arsenal/BulletCannon.h"
#include "content/models/Machines.h"

namespace content::models {
namespace {

using engine::GameObject;
using engine::Material;
using engine::Mesh;

// Makes a new material on each call, so callers that want to share one keep it in a static.
std::shared_ptr<Material> Paint(glm::vec4 colour, const char* name, bool unlit = false) {
  auto m = Material::Colored(colour, name);
  m->unlit = unlit;
  return m;
}

// Shared by the shells of all munitions and the head of the hand grenade; a change to it shows on
// every one.
const std::shared_ptr<Material>& Iron() {
  static const auto m = Paint({0.13f, 0.13f, 0.12f, 1.f}, "Iron");
  return m;
}

// The sound of the burst plays when the payload comes on, unless the effects are off (a ball
// mutes its payload itself; the strike's bombs are muted here).
void BurstSound(GameObject& payload) {
  auto* sound = payload.AddComponent<engine::AudioSource>();
  // Read once, when the payload is built, so a later change of the setting does not reach it. With
  // no stored value the default of 0 counts as off.
  sound->mute = engine::Prefs::Current().GetInt("Effect", 0) == 0;
  sound->clip = SoundLibrary::Get("explosion");
  sound->spatialBlend = 1.f;
  sound->minDistance = 15.f;
  sound->playOnAwake = true;
}

engine::ParticleSystem& GasParticles(GameObject& object, float radius) {
  auto* gas = object.AddComponent<engine::ParticleSystem>();
  gas->looping = true;
  gas->duration = 1.f;
  gas->rateOverTime = 26.f;
  gas->bursts = {{0.f, 30}};
  // Leaves headroom: 26 a second living up to 5 s makes about 130, and the opening burst adds 30,
  // so the cap is not reached in normal running.
  gas->maxParticles = 260;
  gas->startLifetime = {3.f, 5.f};
  gas->startSpeed = {0.3f, 1.2f};
  gas->startSize = {2.5f, 4.5f};
  gas->endSizeScale = 1.8f;
  gas->coneAngle = 180.f;
  gas->shapeRadius = radius;
  gas->gravity = {0.f, 0.08f, 0.f};
  gas->drag = 0.4f;
  gas->startColor = {0.86f, 0.80f, 0.22f, 0.55f};
  gas->endColor = {0.74f, 0.70f, 0.25f, 0.f};
  return *gas;
}

// A body that flies under gravity and bursts; its first child is the payload.
void Munition(GameObject& root, float radius, const std::shared_ptr<Mesh>& mesh, bool gas, float zone) {
  auto* trigger = root.AddComponent<engine::SphereCollider>();
  trigger->isTrigger = true;
  trigger->radius = radius;
  auto* body = root.AddComponent<engine::Rigidbody>();
  // The mass of a solid shell follows from its trigger radius: 4.8 for the cannon ball at 0.12 and
  // 3.2 for the hand grenade at 0.08.
  body->mass = gas ? 0.6f : radius * 40.f;
  // These bodies are small and fast, and could pass through a thin collider between two physics
  // steps if only their end positions were tested.
  body->collisionDetectionMode = engine::CollisionDetectionMode::Continuous;
  // Has to be created before the shell below to stay the first child. It is inactive, so its zone,
  // sound and gas do nothing while the munition is in flight.
  GameObject& payload = GameObject::Create(gas ? "GasCloud" : "BlastZone", &root.transform(), false);
  payload.tag = gas ? "Gas" : "bomb";
  auto* area = payload.AddComponent<engine::SphereCollider>();
  area->isTrigger = true;
  area->radius = zone;
  if (gas) {
    GasParticles(payload, zone * 0.5f);
    payload.AddComponent<DriftingCloud>();
  } else {
    BurstSound(payload);
  }
  visuals::Solid("Shell", mesh, Iron(), {0.f, 0.f, 0.f}, &root.transform());
  // Storing the address is sound because the template is a static that outlives every munition.
  root.AddComponent<game::BulletCannon>()->ExplotionCannon = &Blast();
}

}  // namespace

void DriftingCloud::Start() {
  // The cloud stays on after the grenade that carried it is gone. Leaving the parent here
  // rather than while the parent is switching it on keeps the hierarchy still during that.
  if (transform().parent()) transform().SetParent(nullptr, true);
  transform().SetRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
  // The countdown begins here, when the cloud first comes on, and not when the grenade was made,
  // so a long flight does not shorten the gas.
  Destroy(gameObject(), lifetime);
}

// Scaled by the frame time, so wind is a speed per second and the drift does not depend on the
// frame rate.
void DriftingCloud::Update() { transform().Translate(wind * engine::Time::deltaTime(), false); }

void FlyOver::Update() { transform().Translate(velocity * engine::Time::deltaTime(), false); }

const engine::Template& Blast() {
  static const engine::Template blast{"Blast", [](GameObject& root) {
    // Upright whatever the ball's turn when it burst.
    root.transform().SetRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    models::Explosion(root.transform(), 1.4f).SetActive(true);
    static const auto scorch = Paint({0.16f, 0.13f, 0.1f, 1.f}, "Crater");
    static const auto disc = Mesh::Cylinder(1.6f, 0.04f, 20);
    visuals::Solid("Crater", disc, scorch, {0.f, 0.03f, 0.f}, &root.transform());
    // Outlasts the smoke, which flows for 2 s and lives up to 4.5 s more, so it is gone after
    // about 6.5 s and only the crater remains until the end.
    engine::Object::Destroy(root, 12.f);
  }};
  return blast;
}

const engine::Template& CannonBall() {
  static const engine::Template ball{"CannonBall", [](GameObject& root) {
    static const auto mesh = Mesh::Sphere(0.12f, 12, 8);
    Munition(root, 0.12f, mesh, false, 4.5f);
    engine::Object::Destroy(root, 20.f);  // one that never lands
  }};
  return ball;
}

const engine::Template& HandGrenade() {
  static const engine::Template grenade{"HandGrenade", [](GameObject& root) {
    static const auto mesh = Mesh::Capsule(0.05f, 0.16f, 8, 4);
    // The trigger radius of 0.08 is wider than the 0.05 capsule, so contact comes slightly before
    // the visible shell touches.
    Munition(root, 0.08f, mesh, false, 5.f);
    engine::Object::Destroy(root, 20.f);
  }};
  return grenade;
}

const engine::Template& GasGrenade() {
  static const engine::Template grenade{"GasGrenade", [](GameObject& root) {
    static const auto mesh = Mesh::Cylinder(0.05f, 0.16f, 10);
    Munition(root, 0.08f, mesh, true, 7.f);
    // Removes only the grenade. A cloud that has already left its parent runs on its own timer.
    engine::Object::Destroy(root, 20.f);
  }};
  return grenade;
}

const engine::Template& Airstrike() {
  static const engine::Template strike{"Airstrike", [](GameObject& root) {
    root.tag = "bomb";
    auto* zone = root.AddComponent<engine::BoxCollider>();
    zone->isTrigger = true;
    zone->size = {34.f, 8.f, 60.f};
    zone->center = {0.f, 2.f, 0.f};
    // Off at first, so the strike harms nobody merely by being created.
    zone->SetEnabled(false);
    // It needs a body of its own to meet the soldiers' colliders.
    root.AddComponent<engine::Rigidbody>()->isKinematic = true;
    auto* run = root.AddComponent<game::Airstrike_Dily>();
    root.AddComponent<game::Airstrike_Delay>();
    // The bombs walk down the beach from the shore toward the positions.
    constexpr int kBombs = 7;
    for (int i = 0; i < kBombs; ++i) {
      GameObject& bomb = GameObject::Create("Bomb" + std::to_string(i), &root.transform(), false);
      // Sides alternate and the distance cycles through 4, 7 and 10, giving x of -4, 7, -10, 4,
      // -7, 10, -4. Along Z they step by 8 from 26 down to -22, so all seven fall inside the 34 by
      // 60 zone.
      const float x = (i % 2 == 0 ? -1.f : 1.f) * (4.f + 3.f * static_cast<float>(i % 3));
      bomb.transform().SetLocalPosition({x, 0.f, 26.f - 8.f * static_cast<float>(i)});
      // Active in itself but held back by its inactive bomb, so switching the bomb on sets off the
      // whole effect.
      models::Explosion(bomb.transform(), 1.6f).SetActive(true);
      BurstSound(bomb);
      run->BombsVFX.emplace_back(&bomb);
    }
    // Three bombers in a vee, passing over from behind the positions toward the sea.
    for (int i = 0; i < 3; ++i) {
      GameObject& plane = GameObject::Create("Bomber" + std::to_string(i), &root.transform());
      const float side = static_cast<float>(i - 1);
      // Side is -1, 0 or 1. The leader flies at 38 m up and 150 m back, and its wingmen 14 m to
      // either side, 2 m higher and 12 m further behind.
      plane.transform().SetLocalPosition({side * 14.f, 38.f + std::abs(side) * 2.f, -150.f - std::abs(side) * 12.f});
      visuals::Aeroplane(plane.transform());
      plane.transform().SetLocalScale(glm::vec3(1.4f));
      plane.AddComponent<FlyOver>();
    }
    // Uses the delay as it stands when the strike is built: that delay, half a second for each of
    // the seven bombs, and 3 s over, or the delay plus 6.5 s.
    engine::Object::Destroy(root, run->TimerDelay + 0.5f * kBombs + 3.f);
  }};
  return strike;
}

// Kind 0 is the stick grenade, 1 the gas canister and any other value the flare. All share the
// fist, and the parts are added under the model without clearing what is already there.
void BuildThrowable(engine::Transform& model, int kind) {
  static const auto wood = Paint({0.45f, 0.31f, 0.16f, 1.f}, "GrenadeHandle");
  static const auto olive = Paint({0.33f, 0.35f, 0.2f, 1.f}, "GasCanister");
  static const auto flare = Paint({0.85f, 0.15f, 0.1f, 1.f}, "Flare");
  static const auto skin = Paint({0.72f, 0.55f, 0.42f, 1.f}, "Hand");
  visuals::Solid("Fist", Mesh::Sphere(0.045f, 10, 6), skin, {0.f, -0.03f, 0.f}, &model)
      .transform()
      .SetLocalScale({1.1f, 0.9f, 1.3f});
  if (kind == 0) {
    visuals::Solid("Head", Mesh::Cylinder(0.035f, 0.1f, 12), Iron(), {0.f, 0.1f, 0.f}, &model);
    visuals::Solid("Handle", Mesh::Cylinder(0.014f, 0.2f, 8), wood, {0.f, 0.0f, 0.f}, &model);
  } else if (kind == 1) {
    visuals::Solid("Canister", Mesh::Cylinder(0.04f, 0.13f, 12), olive, {0.f, 0.05f, 0.f}, &model);
    // Its radius is 0.002 m larger than the canister's, so the band shows round the outside
    // instead of being hidden within it.
    visuals::Solid("Band", Mesh::Cylinder(0.042f, 0.02f, 12), Paint({0.85f, 0.78f, 0.2f, 1.f}, "GasBand"),
                   {0.f, 0.07f, 0.f}, &model);
  } else {
    visuals::Solid("Flare", Mesh::Cylinder(0.022f, 0.22f, 10), flare, {0.f, 0.06f, 0.f}, &model);
  }
}

}  // namespace content::models
