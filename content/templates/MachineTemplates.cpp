/*
 * Builds the enemy tanks, the aeroplane and the landing boat out of colliders, behaviours and
 * primitive models, together with the shell and the effects they use. A template pairs a name with
 * a build function that fills in an empty root object; Machines() holds the list and Machine()
 * searches it. The tank and plane builders hand their behaviours the addresses of shell and effect
 * templates. Those are function-local statics, so the pointers stay good while the game runs.
 */
#include "content/templates/MachineTemplates.h"

#include <algorithm>
#include <string>

#include "content/Layers.h"
#include "content/SoundLibrary.h"
#include "content/models/Machines.h"
#include "content/templates/BulletTemplate.h"
#include "engine/audio/AudioSource.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/enemies/BoatMover.h"
#include "game/enemies/Bullet.h"
#include "game/enemies/PlaneEnemy.h"
#include "game/enemies/TankEnemy.h"

namespace content::templates {
namespace {

using engine::GameObject;

// A bar over the machine: a world-space canvas turned to the camera, and on it the slider
// with its dark back and its fill, so that hiding the slider (on death) hides the whole bar.
// A little thicker than the soldiers': it is read from further off.
engine::ui::Slider& HealthBar(GameObject& root, float height, float width) {
  // The thickness is 8% of the width but at least 0.3: the light tank's 1.9 gives 0.152 and is
  // raised to 0.3, while the boss's 6.2 gives 0.496.
  const glm::vec2 size{width, std::max(0.3f, width * 0.08f)};
  GameObject& panel = GameObject::Create("HealthBar", &root.transform());
  panel.layer = root.layer;
  panel.transform().SetLocalPosition({0.f, height, 0.f});
  panel.AddComponent<engine::ui::RectTransform>()->sizeDelta = size;
  auto* canvas = panel.AddComponent<engine::ui::Canvas>();
  canvas->renderMode = engine::ui::Canvas::RenderMode::WorldSpace;
  canvas->faceCamera = true;  // the machines turn and bank; the bar stays square to the eye
  GameObject& bar = GameObject::Create("Slider", &panel.transform());
  bar.AddComponent<engine::ui::RectTransform>()->sizeDelta = size;
  bar.AddComponent<engine::ui::Image>()->color = {0.08f, 0.08f, 0.08f, 0.75f};
  auto* slider = bar.AddComponent<engine::ui::Slider>();
  // The bar only shows health, so it must not react to the player's pointer.
  slider->interactable = false;
  GameObject& fill = GameObject::Create("Fill", &bar.transform());
  auto* fillRect = fill.AddComponent<engine::ui::RectTransform>();
  fillRect->Stretch();
  fill.AddComponent<engine::ui::Image>()->color = {0.8f, 0.1f, 0.1f, 1.f};
  slider->fillRect = fillRect;
  return *slider;
}

// How a tank looks: the function that builds its model, the hull's size and the height of its bar.
// The hull's size also sets the agent's radius and height, the explosion's offset and the bar's
// width, so a change to it reaches all of these.
struct TankLook {
  models::TankParts (*model)(engine::Transform&);
  glm::vec3 hull;  // collider size
  float barHeight;
};

// Numbers copied unchanged into TankEnemy. The rows in Machines() fill this by position, so a
// field moved or inserted here would shift the values in those rows.
struct TankStats {
  int maxHealth;
  float moveSpeed;
  float fireRate;
  int power;
  float moveChance;
  float stoppingDistance;
};

// Puts together a tank from its look and stats. The boss flag picks the mass, turning speed,
// explosion, path and spawn names, and adds the extra muzzles and the boss report; the rest is
// built alike for all the tanks.
void BuildTank(GameObject& root, const TankLook& look, const TankStats& stats, bool boss) {
  root.tag = "Enemy";
  root.layer = kTankLayer;
  auto* hull = root.AddComponent<engine::BoxCollider>();
  hull->size = look.hull;
  // Raised by half its height, the box stands on the root's origin: a hull 2.6 high spans 0 to
  // 2.6.
  hull->center = {0.f, look.hull.y * 0.5f, 0.f};
  auto* body = root.AddComponent<engine::Rigidbody>();
  body->mass = boss ? 60000.f : 12000.f;
  // The agent drives it; a dynamic body free to move would be held back by every sandbag it
  // brushed and stick there.
  body->constraints = engine::RigidbodyConstraints::FreezeAll;
  auto* agent = root.AddComponent<engine::NavMeshAgent>();
  // Half the hull's width, not its length: the tank of 3.4 by 8 gets a radius of 1.7, so it can
  // take gaps that its length alone would rule out.
  agent->radius = look.hull.x * 0.5f;
  agent->height = look.hull.y;
  agent->acceleration = 3.f;
  agent->angularSpeed = 60.f;
  agent->updateRotation = false;  // the tank turns itself
  auto* audio = root.AddComponent<engine::AudioSource>();
  audio->playOnAwake = false;
  audio->spatialBlend = 1.f;
  audio->minDistance = 12.f;

  // The model is built before the behaviour is filled in, because its tracks, muzzles and damage
  // smoke are handed over below.
  const models::TankParts parts = look.model(root.transform());
  auto* tank = root.AddComponent<game::TankEnemy>();
  tank->maxHealth = stats.maxHealth;
  tank->moveSpeed = stats.moveSpeed;
  tank->fireRate = stats.fireRate;
  tank->PowerDamage = stats.power;
  tank->moveChance = stats.moveChance;
  tank->stoppingDistance = stats.stoppingDistance;
  tank->rotationSpeed = boss ? 1.f : 2.f;
  tank->bulletTemplate = &TankShell();
  tank->muzzleFlashTemplate = &GunBlast();
  tank->explosionEffectTemplate = boss ? &BigExplosion() : &MachineExplosion();
  tank->offsetExplosion = {0.f, look.hull.y * 0.5f, 0.f};
  tank->moveClip = SoundLibrary::Get("tank_engine_loop");
  tank->wheelRenderers.assign(parts.tracks.begin(), parts.tracks.end());
  tank->wheelRotationSpeed = 0.5f;
  // front() needs the model to supply at least one muzzle; an empty list here is undefined
  // behaviour.
  tank->firePoint = parts.muzzles.front();
  if (boss) {
    // Starts at 1 because muzzle 0 is already the main fire point.
    for (size_t i = 1; i < parts.muzzles.size(); ++i) tank->extraFirePoints.emplace_back(parts.muzzles[i]);
    tank->pathParentName = kGiantPath;
    tank->spawnPointsParentName = kGiantSpawnPoints;
    tank->reportType = game::WaveEnemyType::Boss;
  } else {
    tank->pathParentName = kTankPath;
    tank->spawnPointsParentName = kTankSpawnPoints;
  }
  tank->smokeEffectLowHealth = parts.damageSmoke;
  tank->healthBar = &HealthBar(root, look.barHeight, look.hull.x);
}

// Puts together the aeroplane. Unlike the tanks it gets no navigation agent, and its body is
// kinematic and without gravity, so while it stays that way its movement has to come from script
// and not from forces.
void BuildPlane(GameObject& root) {
  root.tag = "Enemy";
  root.layer = kEnemyLayer;
  // One trigger box for the shots that find it and for its contact with the ground.
  auto* box = root.AddComponent<engine::BoxCollider>();
  box->isTrigger = true;
  box->size = {9.f, 2.2f, 7.f};
  box->center = {0.f, 0.2f, 0.f};
  auto* body = root.AddComponent<engine::Rigidbody>();
  body->isKinematic = true;
  body->useGravity = false;

  const models::PlaneParts parts = models::Biplane(root.transform());
  auto* plane = root.AddComponent<game::PlaneEnemy>();
  // Faster, and a wider strafing run, than the bare defaults: the route is a long loop over
  // the coast and the player may stand at any of four positions.
  plane->flySpeed = 16.f;
  plane->rotationSpeed = 2.f;
  // The nose follows the dive quickly, so that a plane shot down over the beach comes down
  // there rather than gliding out of sight.
  plane->fallRotationSpeed = 40.f;
  plane->fireRate = 0.15f;
  plane->attackRange = 14.f;
  plane->scatterRange = 3.f;
  plane->DamagePower = 3;
  plane->maxHealth = 60;
  plane->bulletTemplate = &EnemyBullet();
  plane->firePoint = parts.muzzle;
  plane->muzzleFlashTemplate = &GunBlast();
  const auto shot = SoundLibrary::Get("machinegun_shot");
  plane->shootSound = {shot, shot, shot};
  plane->flySound = SoundLibrary::Get("plane_drone_loop");
  plane->nearPlayerSound = SoundLibrary::Get("airstrike_run");
  plane->crashSound = SoundLibrary::Get("whistle");
  plane->nearPlayerDistance = 40.f;
  // These three effects are built now as children of the plane, so they move with it and go when
  // it is destroyed. The wreck's fire is passed as a template instead, so that it can be created
  // apart from the plane and outlast it.
  plane->smokeEffectLowHealth = &models::SmokeTrail(root.transform(), 1.2f);
  plane->smokeEffectCrash = &models::FireAndSmoke(root.transform(), 1.4f);
  plane->explosionEffect = &models::Explosion(root.transform(), 1.6f);
  plane->explosionEffectDead = &CrashFire();
  plane->healthBar = &HealthBar(root, 2.f, 4.f);
}

// Puts together the landing boat, which gets no health bar or agent here; BoatMover does the
// moving.
void BuildBoat(GameObject& root) {
  auto* boat = root.AddComponent<game::BoatMover>();
  boat->speed = 5.f;
  boat->rotationSpeed = 1.5f;
  boat->invisibilityLine = true;
  boat->CountEnemy = 5;
  // The model returns the transforms of its seats, and each is stored as a place for a soldier, in
  // the order the model gives them.
  for (engine::Transform* seat : models::LandingBoat(root.transform(), 6)) boat->BoatSoldiresPlace.emplace_back(seat);
  // Its engine's exhaust.
  models::SmokeTrail(root.transform(), 0.6f);
}

// Wraps a build function as a template whose objects can end themselves. A lifetime above zero
// makes the build also schedule the root's destruction after that delay; zero schedules nothing
// here and leaves the removal to others. Both arguments are captured by value, since the template
// outlives this call.
engine::Template Effect(std::string name, float lifetime, void (*build)(engine::GameObject&)) {
  return {std::move(name), [lifetime, build](GameObject& root) {
            build(root);
            if (lifetime > 0.f) engine::Object::Destroy(root, lifetime);
          }};
}

}  // namespace

// The list is made on the first call and stays constant, so pointers to its elements remain valid.
// In a tank's row the first braces are the look and the second the stats: "Tank" reads as 300
// health, speed 2.2, fire rate 2, power 30, move chance 0.35 and stopping distance 2.
const std::deque<engine::Template>& Machines() {
  static const std::deque<engine::Template> all{
      {"Light Tank",
       [](GameObject& root) { BuildTank(root, {models::LightTank, {1.9f, 2.3f, 5.2f}, 2.8f}, {150, 3.5f, 2.5f, 20, 0.4f, 2.f}, false); }},
      {"Tank",
       [](GameObject& root) { BuildTank(root, {models::HeavyTank, {3.4f, 2.6f, 8.f}, 3.2f}, {300, 2.2f, 2.f, 30, 0.35f, 2.f}, false); }},
      {"Airplane", BuildPlane},
      {"Landing Boat", BuildBoat},
      {"Giant",
       [](GameObject& root) { BuildTank(root, {models::Ironclad, {6.2f, 5.f, 14.f}, 7.f}, {3000, 1.2f, 3.f, 40, 0.3f, 3.f}, true); }},
  };
  return all;
}

// Returns the first machine whose name matches exactly, case included, or null when there is none.
const engine::Template* Machine(std::string_view name) {
  for (const engine::Template& t : Machines()) {
    if (t.name == name) return &t;
  }
  return nullptr;
}

// Twice as long as the enemy bullet, 0.8 against 0.4, and with its speed set here instead of left
// at the behaviour's default. Shells share one mesh and one material.
const engine::Template& TankShell() {
  static const engine::Template shell{"TankShell", [](GameObject& root) {
                                        root.transform().SetLocalScale({0.14f, 0.14f, 0.8f});
                                        root.AddComponent<game::Bullet>()->speed = 70.f;
                                        static const auto glow = [] {
                                          auto m = engine::Material::Colored({1.f, 0.7f, 0.3f, 1.f}, "Shell");
                                          m->unlit = true;
                                          return m;
                                        }();
                                        static const auto box = engine::Mesh::Box();
                                        auto* r = root.AddComponent<engine::MeshRenderer>();
                                        r->mesh = box;
                                        r->material = glow;
                                      }};
  return shell;
}

// With a lifetime of 0 no removal is scheduled here. The effect is switched on explicitly, a step
// the plane's own attached effects are not given when they are built.
const engine::Template& GunBlast() {
  static const engine::Template blast = Effect("GunBlast", 0.f, [](GameObject& root) {
    models::MuzzleBlast(root.transform(), 1.f).SetActive(true);
  });
  return blast;
}

// The ordinary tanks' end. The boss uses BigExplosion, which has the same two parts at double the
// scale.
const engine::Template& MachineExplosion() {
  static const engine::Template explosion = Effect("MachineExplosion", 0.f, [](GameObject& root) {
    models::Explosion(root.transform(), 1.3f).SetActive(true);
    models::FireAndSmoke(root.transform(), 1.f).SetActive(true);
  });
  return explosion;
}

const engine::Template& BigExplosion() {
  static const engine::Template explosion = Effect("BigExplosion", 0.f, [](GameObject& root) {
    models::Explosion(root.transform(), 2.6f).SetActive(true);
    models::FireAndSmoke(root.transform(), 2.f).SetActive(true);
  });
  return explosion;
}

// The one effect here with a lifetime of its own: its root is destroyed after 12 seconds, which
// takes the fire and smoke beneath it along.
const engine::Template& CrashFire() {
  static const engine::Template fire = Effect("CrashFire", 12.f, [](GameObject& root) {
    models::FireAndSmoke(root.transform(), 1.5f).SetActive(true);
  });
  return fire;
}

}  // namespace content::templates
