/*
 * Builds the game's particle effects by composing small emitters under one root object.
 * World-placed effects go through Root, which positions and aims the object, then Burst, which
 * starts an emitter at once; they end by scheduling the root's destruction a little after their
 * longest particle. Smoke and Fire emit steadily under a parent, while Blast and MuzzleBlast use
 * Once under a root created switched off, and none of these four schedules a destruction.
 * Lifetimes and destroy delays are separate literals, so lengthening a particle's life means
 * checking the delay as well.
 */
#include "content/kit/Effects.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "content/kit/Palette.h"
#include "content/kit/Shape.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/render/MeshRenderer.h"

namespace content::kit::effects {
namespace {

namespace pal = palette;
using engine::GameObject;
using engine::ParticleSystem;

// Emitters throw along their object's forward axis, so aiming the root aims every child emitter.
// The default direction points up, which suits effects that rise from the ground.
GameObject& Root(const char* name, glm::vec3 at, glm::vec3 direction = {0.f, 1.f, 0.f}) {
  GameObject& root = GameObject::Create(name);
  root.transform().SetPosition(at);
  // Normalizing a zero vector would give NaN and spoil the rotation, so a direction without length
  // falls back to straight up.
  const glm::vec3 d = glm::length(direction) > 1e-6f ? glm::normalize(direction) : glm::vec3(0.f, 1.f, 0.f);
  // LookAt needs an up vector that is not parallel to the view direction. Within about 8 degrees
  // of vertical (|y| above 0.99) world Y would be nearly parallel, so Z takes its place; the
  // default upward direction takes this branch.
  root.transform().LookAt(at + d, std::abs(d.y) > 0.99f ? glm::vec3(0.f, 0.f, 1.f) : glm::vec3(0.f, 1.f, 0.f));
  return root;
}

// A one-shot emitter: its bursts only, played at once.
ParticleSystem& Burst(GameObject& root, const char* name, int count, float delay = 0.f) {
  GameObject& go = GameObject::Create(name, &root.transform());
  auto* ps = go.AddComponent<ParticleSystem>();
  // The system is halted and cleared before its settings change, then started again by Play below.
  // Callers set lifetimes, speeds and colours on the returned reference straight afterwards.
  ps->Stop(true);
  ps->looping = false;
  // The duration has to reach past the delayed burst, or a system that does not loop would end
  // before firing it. A delay of 0.05 gives 0.06 s; no delay gives the 0.05 s minimum.
  ps->duration = std::max(0.05f, delay + 0.01f);
  ps->rateOverTime = 0.f;
  ps->bursts = {{delay, count}};
  // The single burst is all this emitter ever releases, so its count is also the exact capacity
  // needed.
  ps->maxParticles = count;
  ps->Play();
  return *ps;
}

// Replaces the alpha and keeps the colour. Used with 0 for an end colour, it lets a particle fade
// out without shifting towards black.
glm::vec4 Alpha(glm::vec4 c, float a) { return {c.r, c.g, c.b, a}; }

// One motionless particle that swells to 1.4 times its size while fading. Equal minimum and
// maximum lifetimes make its length exact.
void Flash(GameObject& root, float size, float life) {
  ParticleSystem& f = Burst(root, "Flash", 1);
  f.startLifetime = {life, life};
  f.startSpeed = {0.f, 0.f};
  f.startSize = glm::vec2(size);
  f.endSizeScale = 1.4f;
  f.startColor = pal::kFlash;
  f.endColor = Alpha(pal::kFlame, 0.f);
  f.additive = true;
}

// The burst waits 0.05 s so that a flash is seen before the smoke covers it; the last particle is
// therefore gone after life + 0.05 s, which the root's destroy delay must exceed. Speed, size and
// spawn radius all follow size: at 1.6 the particles start 0.96 to 1.76 wide and grow 2.4 times.
// Gravity has a positive y, so the smoke rises, with a slight drift along X.
void SmokePuff(GameObject& root, int count, float size, float life, glm::vec4 colour) {
  ParticleSystem& s = Burst(root, "Smoke", count, 0.05f);
  s.startLifetime = {0.6f * life, life};
  s.startSpeed = {0.4f * size, 1.4f * size};
  s.startSize = {0.6f * size, 1.1f * size};
  s.startSpin = {-40.f, 40.f};
  s.endSizeScale = 2.4f;
  s.coneAngle = 40.f;
  s.shapeRadius = 0.2f * size;
  s.startColor = colour;
  s.endColor = Alpha(colour, 0.f);
  s.gravity = {0.3f, 0.6f, 0.f};
  s.drag = 1.2f;
}

}  // namespace

// Size scales the speeds and sizes but not the lifetimes, so the fixed delay of 1 s holds for any
// size: the smoke, the longest part, ends by 0.85 s.
GameObject& MuzzleFlash(glm::vec3 at, glm::vec3 direction, float size) {
  GameObject& root = Root("MuzzleFlashEffect", at, direction);
  ParticleSystem& jet = Burst(root, "Jet", 5);
  jet.startLifetime = {0.04f, 0.07f};
  jet.startSpeed = {2.f * size, 5.f * size};
  jet.startSize = {0.15f * size, 0.3f * size};
  jet.coneAngle = 12.f;
  jet.startColor = pal::kFlash;
  jet.endColor = Alpha(pal::kFlame, 0.f);
  jet.additive = true;
  Flash(root, 0.35f * size, 0.05f);
  SmokePuff(root, 3, 0.4f * size, 0.8f, Alpha(pal::kSmoke, 0.35f));
  engine::Object::Destroy(root, 1.f);
  return root;
}

GameObject& SandSpurt(glm::vec3 at, float size) {
  GameObject& root = Root("SandSpurt", at);
  ParticleSystem& grains = Burst(root, "Grains", 10);
  grains.startLifetime = {0.4f, 0.8f};
  grains.startSpeed = {2.f * size, 4.5f * size};
  grains.startSize = {0.06f * size, 0.14f * size};
  grains.coneAngle = 25.f;
  grains.startColor = pal::kSand;
  grains.endColor = Alpha(pal::kSand, 0.f);
  grains.gravity = {0.f, -9.8f, 0.f};
  SmokePuff(root, 3, 0.5f * size, 1.2f, pal::kDust);
  engine::Object::Destroy(root, 1.5f);
  return root;
}

// The spray follows the shot in a 30 degree cone; a zero direction sends it upwards through Root's
// fallback.
GameObject& Hit(glm::vec3 at, glm::vec3 direction) {
  GameObject& root = Root("HitEffect", at, direction);
  ParticleSystem& spray = Burst(root, "Spray", 8);
  spray.startLifetime = {0.2f, 0.45f};
  spray.startSpeed = {1.5f, 3.5f};
  spray.startSize = {0.05f, 0.12f};
  spray.coneAngle = 30.f;
  spray.startColor = pal::kBlood;
  spray.endColor = Alpha(pal::kBlood, 0.f);
  spray.gravity = {0.f, -9.8f, 0.f};
  SmokePuff(root, 2, 0.3f, 0.5f, Alpha(pal::kDust, 0.4f));
  engine::Object::Destroy(root, 0.8f);
  return root;
}

// Must outlast the smoke in Explosion, which lives up to 2 + size seconds after its 0.05 s delay.
// Size 1 gives 3.7 s against 3.05 s, size 3 gives 6.1 s against 5.05 s. The scorch mark is not
// covered, as it has its own timer.
float ExplosionLife(float size) { return 2.5f + 1.2f * size; }

// Particle counts grow with size and are truncated to whole numbers: size 1 makes 46 particles in
// all, size 3 makes 72. The dust ring keeps 8 and only spreads faster.
GameObject& Explosion(glm::vec3 at, float size) {
  GameObject& root = Root("ExplosionEffect", at);
  Flash(root, 3.f * size, 0.12f);
  ParticleSystem& ball = Burst(root, "Fireball", 8 + static_cast<int>(6 * size));
  ball.startLifetime = {0.35f, 0.7f};
  ball.startSpeed = {1.5f * size, 4.f * size};
  ball.startSize = {0.9f * size, 1.6f * size};
  ball.endSizeScale = 1.8f;
  ball.coneAngle = 60.f;
  ball.shapeRadius = 0.3f * size;
  ball.startColor = pal::kFlash;
  ball.endColor = Alpha(pal::kFlame, 0.f);
  ball.drag = 3.f;
  ball.additive = true;
  ParticleSystem& debris = Burst(root, "Debris", 10 + static_cast<int>(4 * size));
  debris.startLifetime = {0.8f, 1.6f};
  // The height reached grows with the square of the speed, so the square root makes the debris fly
  // roughly in proportion to size. Size 3 gives about 8.7 to 19 m/s instead of 15 to 33.
  debris.startSpeed = {5.f * std::sqrt(size), 11.f * std::sqrt(size)};
  debris.startSize = {0.08f, 0.2f};
  debris.startSpin = {-360.f, 360.f};
  debris.endSizeScale = 1.f;
  debris.coneAngle = 55.f;
  debris.startColor = pal::kEarth;
  debris.endColor = Alpha(pal::kEarth, 0.6f);
  debris.gravity = {0.f, -9.8f, 0.f};
  SmokePuff(root, 6 + static_cast<int>(3 * size), 1.6f * size, 2.f + size, pal::kSmoke);
  ParticleSystem& dust = Burst(root, "DustRing", 8);
  dust.startLifetime = {1.f, 1.8f};
  dust.startSpeed = {3.f * size, 5.f * size};
  dust.startSize = {0.8f * size, 1.3f * size};
  dust.endSizeScale = 2.f;
  // A cone this wide is almost a flat half-space around the upward axis, so dust can run out close
  // to the ground.
  dust.coneAngle = 88.f;
  dust.startColor = pal::kDust;
  dust.endColor = Alpha(pal::kDust, 0.f);
  dust.drag = 2.5f;

  // The scorch stays longer than the smoke, as a dark patch on the sand.
  static const auto scorch = [] {
    // A disc of radius 1, built on the first explosion and shared by every later one; each mark's
    // own scale sets its real radius.
    Shape s;
    s.Cylinder({0.f, 0.f, 0.f}, 1.f, 0.02f, pal::kScorch, {}, 9);
    return s.Build();
  }();
  // The mark has no parent, because as a child of the root it would vanish with the smoke.
  GameObject& mark = GameObject::Create("Scorch");
  // Raised slightly so that the disc does not share a plane with the ground and flicker.
  mark.transform().SetPosition(at + glm::vec3(0.f, 0.02f, 0.f));
  mark.transform().SetLocalScale({1.1f * size, 1.f, 1.1f * size});
  // Turns the nine-sided outline by an amount taken from size, 37 degrees at 1 and 111 at 3. Marks
  // of equal size look the same.
  mark.transform().SetEulerAngles({0.f, 37.f * size, 0.f});
  auto* r = mark.AddComponent<engine::MeshRenderer>();
  r->mesh = scorch;
  r->material = Painted();
  r->castShadows = false;
  engine::Object::Destroy(mark, 20.f);
  engine::Object::Destroy(root, ExplosionLife(size));
  return root;
}

// A narrow 18 degree column is thrown up while the foam spreads nearly flat and is slowed by drag.
// The foam lives longest, 1.4 s, so the root goes at 1.6 s.
GameObject& Splash(glm::vec3 at, float size) {
  GameObject& root = Root("SplashEffect", at);
  ParticleSystem& water = Burst(root, "Water", 14);
  water.startLifetime = {0.6f, 1.1f};
  water.startSpeed = {3.f * size, 7.f * size};
  water.startSize = {0.2f * size, 0.5f * size};
  water.endSizeScale = 1.6f;
  water.coneAngle = 18.f;
  water.startColor = pal::kFoam;
  water.endColor = Alpha(pal::kFoam, 0.f);
  water.gravity = {0.f, -9.8f, 0.f};
  ParticleSystem& ring = Burst(root, "Foam", 8);
  ring.startLifetime = {0.8f, 1.4f};
  ring.startSpeed = {1.f * size, 2.f * size};
  ring.startSize = {0.5f * size, 0.9f * size};
  ring.endSizeScale = 2.f;
  ring.coneAngle = 88.f;
  ring.startColor = Alpha(pal::kFoam, 0.8f);
  ring.endColor = Alpha(pal::kFoam, 0.f);
  ring.drag = 2.f;
  engine::Object::Destroy(root, 1.6f);
  return root;
}

GameObject& Dust(glm::vec3 at, float size) {
  GameObject& root = Root("DustEffect", at);
  SmokePuff(root, 6, 1.2f * size, 2.f, pal::kDust);
  engine::Object::Destroy(root, 2.2f);
  return root;
}

// Lives until its parent or the caller removes it. The returned system can be adjusted further, as
// Fire does with its position.
ParticleSystem& Smoke(engine::Transform& parent, float size, bool dark) {
  GameObject& go = GameObject::Create("SmokeColumn", &parent);
  go.transform().SetEulerAngles({-90.f, 0.f, 0.f});  // forward points up
  auto* s = go.AddComponent<ParticleSystem>();
  s->maxParticles = 40;
  // Very small columns still get 1.5 particles a second. With a mean life of 3.75 s, size 1 keeps
  // about 19 alive and size 2 about 38, so from slightly above that the cap of 40 limits the
  // density.
  s->rateOverTime = 5.f * std::max(0.3f, size);
  s->startLifetime = {3.f, 4.5f};
  s->startSpeed = {0.8f * size, 1.6f * size};
  s->startSize = {0.7f * size, 1.2f * size};
  s->startSpin = {-20.f, 20.f};
  s->endSizeScale = 3.f;
  s->coneAngle = 12.f;
  const glm::vec4 colour = dark ? glm::vec4(0.14f, 0.13f, 0.12f, 0.7f) : pal::kSmoke;
  s->startColor = colour;
  s->endColor = {0.55f, 0.55f, 0.56f, 0.f};
  s->gravity = {0.4f, 0.3f, 0.2f};
  return *s;
}

// About 18 x 0.6 = 11 flames are alive on average, well under the cap of 30. They shrink to 0.3 of
// their size, which gives pointed tips.
GameObject& Fire(engine::Transform& parent, float size) {
  GameObject& go = GameObject::Create("Fire", &parent);
  go.transform().SetEulerAngles({-90.f, 0.f, 0.f});
  auto* f = go.AddComponent<ParticleSystem>();
  f->maxParticles = 30;
  f->rateOverTime = 18.f;
  f->startLifetime = {0.4f, 0.8f};
  f->startSpeed = {0.8f * size, 1.8f * size};
  f->startSize = {0.4f * size, 0.8f * size};
  f->endSizeScale = 0.3f;
  f->coneAngle = 15.f;
  f->shapeRadius = 0.3f * size;
  f->startColor = pal::kFlash;
  f->endColor = Alpha(pal::kFlame, 0.f);
  f->additive = true;
  // The offset is along Z because this node is turned so that its forward axis points up: the
  // smoke starts 0.6 x size above the flames' origin.
  Smoke(go.transform(), size, true).transform().SetLocalPosition({0.f, 0.f, 0.6f * size});
  return go;
}

// Chips keep half their alpha until they die, so they read as solid pieces rather than fading like
// dust.
GameObject& Chips(glm::vec3 at, glm::vec3 normal, glm::vec4 colour) {
  GameObject& root = Root("ChipsEffect", at, normal);
  ParticleSystem& chips = Burst(root, "Chips", 6);
  chips.startLifetime = {0.3f, 0.6f};
  chips.startSpeed = {2.f, 4.f};
  chips.startSize = {0.06f, 0.14f};
  chips.startSpin = {-360.f, 360.f};
  chips.endSizeScale = 1.f;
  chips.coneAngle = 35.f;
  chips.startColor = colour;
  chips.endColor = Alpha(colour, 0.5f);
  chips.gravity = {0.f, -9.8f, 0.f};
  // The dust is halfway between the surface's colour and the common dust colour, so it suits
  // whatever was struck. It ends by 0.85 s, only just before the root is destroyed at 0.9 s.
  SmokePuff(root, 3, 0.45f, 0.8f, Alpha(glm::mix(colour, pal::kDust, 0.5f), 0.6f));
  engine::Object::Destroy(root, 0.9f);
  return root;
}

GameObject& Sparks(glm::vec3 at, glm::vec3 normal) {
  GameObject& root = Root("SparksEffect", at, normal);
  ParticleSystem& sparks = Burst(root, "Sparks", 8);
  sparks.startLifetime = {0.08f, 0.2f};
  sparks.startSpeed = {3.f, 7.f};
  sparks.startSize = {0.03f, 0.07f};
  sparks.endSizeScale = 0.4f;
  sparks.coneAngle = 45.f;
  sparks.startColor = pal::kFlash;
  sparks.endColor = Alpha(pal::kFlame, 0.f);
  sparks.gravity = {0.f, -9.8f, 0.f};
  sparks.additive = true;
  engine::Object::Destroy(root, 0.4f);
  return root;
}

namespace {

// An emitter under a prepared effect: bursts only, once, from when it is switched on.
ParticleSystem& Once(GameObject& root, const char* name, float duration, int burst) {
  // Unlike Burst, this neither stops nor plays the system: the inactive root holds it back until
  // it is switched on.
  GameObject& go = GameObject::Create(name, &root.transform());
  auto* ps = go.AddComponent<ParticleSystem>();
  ps->looping = false;
  ps->duration = duration;
  ps->rateOverTime = 0.f;
  ps->bursts = {{0.f, burst}};
  return *ps;
}

}  // namespace

GameObject& Blast(engine::Transform& parent, float size) {
  // The root is created inactive before any emitter is added, so nothing can start while the
  // effect is being put together.
  GameObject& root = GameObject::Create("Explosion", &parent, false);
  root.transform().SetEulerAngles({-90.f, 0.f, 0.f});  // forward points up
  ParticleSystem& flash = Once(root, "Flash", 0.3f, 6);
  flash.additive = true;
  flash.startLifetime = {0.12f, 0.25f};
  flash.startSpeed = {0.f, 0.5f};
  flash.startSize = {3.5f * size, 5.f * size};
  flash.startColor = pal::kFlash;
  flash.endColor = Alpha(pal::kFlame, 0.f);
  ParticleSystem& ball = Once(root, "Fireball", 1.f, 26);
  ball.additive = true;
  ball.startLifetime = {0.5f, 1.2f};
  ball.startSpeed = {2.f * size, 7.f * size};
  ball.startSize = {1.2f * size, 2.4f * size};
  ball.endSizeScale = 1.7f;
  ball.coneAngle = 75.f;
  ball.shapeRadius = 0.6f * size;
  ball.startColor = pal::kFlash;
  ball.endColor = Alpha(pal::kFlame, 0.f);
  ball.drag = 2.5f;
  ParticleSystem& debris = Once(root, "Debris", 1.f, 24);
  debris.startLifetime = {1.f, 2.f};
  debris.startSpeed = {6.f * size, 14.f * size};
  debris.startSize = {0.12f * size, 0.3f * size};
  debris.startSpin = {-400.f, 400.f};
  debris.coneAngle = 60.f;
  debris.startColor = pal::kScorch;
  debris.endColor = pal::kScorch;
  debris.gravity = {0.f, -9.81f, 0.f};
  ParticleSystem& cloud = Once(root, "Smoke", 2.f, 16);
  // Adds to the opening burst: 16 at once and then about 10 more over the 2 s duration. The last
  // of them can live 4.5 s, so the blast needs up to 6.5 s after being switched on before it can
  // be removed without cutting off smoke.
  cloud.rateOverTime = 5.f;
  cloud.startLifetime = {3.f, 4.5f};
  cloud.startSpeed = {1.f * size, 3.5f * size};
  cloud.startSize = {1.6f * size, 2.6f * size};
  cloud.startSpin = {-30.f, 30.f};
  cloud.endSizeScale = 2.4f;
  cloud.coneAngle = 45.f;
  cloud.shapeRadius = 0.8f * size;
  cloud.startColor = pal::kSmokeDark;
  cloud.endColor = Alpha(pal::kStone, 0.f);
  cloud.gravity = {0.5f, 0.9f, 0.f};
  cloud.drag = 0.6f;
  return root;
}

// The root is left unturned, so the flash follows the parent's forward axis. The puff is the
// longest part and is over 1 s after switching on.
GameObject& MuzzleBlast(engine::Transform& parent, float size) {
  GameObject& root = GameObject::Create("MuzzleBlast", &parent, false);
  ParticleSystem& flash = Once(root, "Flash", 0.2f, 8);
  flash.additive = true;
  flash.startLifetime = {0.06f, 0.14f};
  flash.startSpeed = {2.f * size, 6.f * size};
  flash.startSize = {0.5f * size, 1.1f * size};
  flash.coneAngle = 15.f;
  flash.startColor = pal::kFlash;
  flash.endColor = Alpha(pal::kFlame, 0.f);
  ParticleSystem& puff = Once(root, "Puff", 0.5f, 5);
  puff.startLifetime = {0.6f, 1.f};
  puff.startSpeed = {1.f * size, 2.5f * size};
  puff.startSize = {0.4f * size, 0.8f * size};
  puff.endSizeScale = 2.5f;
  puff.coneAngle = 30.f;
  puff.startColor = Alpha(pal::kSmoke, 0.6f);
  puff.endColor = Alpha(pal::kStone, 0.f);
  puff.drag = 1.5f;
  return root;
}

}  // namespace content::kit::effects
