/*
 * Dresses scenes in code, building the coast's light and sea and the simple machines from
 * primitive meshes and tinted materials. Most shapes pass through Solid, which makes one object
 * with a mesh renderer; soldiers, bunkers and sandbag walls are handed on to the kit. Grained
 * surfaces get their picture from DetailTexture, whose map is shared by all callers and guarded by
 * a lock. PrepareTextures can fill that map ahead of time, but nothing depends on it having run.
 */
#include "content/Visuals.h"

#include "content/kit/Coast.h"
#include "content/kit/Figure.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <utility>

#include <glm/common.hpp>

#include "engine/math/Math.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture.h"

namespace content::visuals {
namespace {

using engine::Material;
using engine::Mesh;

std::shared_ptr<Material> Textured(glm::vec4 colour, const char* name, uint32_t seed, float contrast) {
  auto material = Material::Colored(colour, name);
  material->mainTexture = DetailTexture(seed, contrast);
  return material;
}

// The slot is a static of the calling function, so colour and name count only on the call that
// fills it; later calls get the same material back whatever they pass.
std::shared_ptr<Material> Cached(std::shared_ptr<Material>& slot, glm::vec4 colour, const char* name) {
  if (!slot) slot = Material::Colored(colour, name);
  return slot;
}

std::shared_ptr<Material> Steel() {
  static std::shared_ptr<Material> m;
  return Cached(m, {0.14f, 0.15f, 0.16f, 1.f}, "Steel");
}

}  // namespace

engine::GameObject& Solid(std::string_view name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                          glm::vec3 localPosition, engine::Transform* parent) {
  engine::GameObject& go = engine::GameObject::Create(name, parent);
  go.transform().SetLocalPosition(localPosition);
  auto* renderer = go.AddComponent<engine::MeshRenderer>();
  renderer->mesh = std::move(mesh);
  renderer->material = std::move(material);
  return go;
}

std::shared_ptr<engine::Texture> DetailTexture(uint32_t seed, float contrast) {
  // Made once for each look and shared: noise takes milliseconds a picture, and a scene loaded
  // in the background makes them off the main thread (PrepareTextures).
  static std::mutex mutex;
  // The key compares the contrast exactly, so two looks share a picture only when both seed and
  // float are equal.
  static std::map<std::pair<uint32_t, float>, std::shared_ptr<engine::Texture>> made;
  const std::pair<uint32_t, float> key{seed, contrast};
  {
    std::lock_guard lock(mutex);
    if (auto it = made.find(key); it != made.end()) return it->second;
  }
  // Built with the lock released, so a slow picture does not hold up threads asking for another
  // one.
  auto texture = engine::Texture::GenerateOnDemand(128, 128, [=](glm::vec2 uv) {
    const float n = engine::Texture::TileableNoise(uv, 8, 4, seed);
    // Centred on 1 so that the grain keeps the material's tint: with contrast 0.4, noise of 0, 0.5
    // and 1 gives 0.8, 1 and 1.2.
    const float v = 1.f - contrast * 0.5f + contrast * n;
    return glm::vec4(v, v, v, 1.f);
  });
  texture->grain = true;
  std::lock_guard lock(mutex);
  // Two threads may both miss and build the same look; emplace keeps the first entry and the later
  // thread returns that one, dropping its own.
  return made.emplace(key, std::move(texture)).first->second;
}

void PrepareTextures() {
  // The beach, stone, concrete and sandbags.
  for (const auto& [seed, contrast] : {std::pair{3u, 0.35f}, {23u, 0.45f}, {11u, 0.25f}, {17u, 0.4f}}) {
    DetailTexture(seed, contrast);
  }
}

void Daylight(float sunPitch, float sunYaw) {
  auto& s = engine::RenderSettings::Current();
  s.skyTop = {0.20f, 0.40f, 0.70f};
  s.skyHorizon = {0.70f, 0.78f, 0.85f};
  s.skyBottom = {0.55f, 0.62f, 0.68f};
  s.fogColor = {0.70f, 0.77f, 0.84f};
  s.fogStart = 40.f;
  s.fogEnd = 380.f;
  s.ambientSky = {0.52f, 0.57f, 0.66f};
  s.ambientGround = {0.40f, 0.36f, 0.30f};
  s.ambientIntensity = 1.25f;

  // Each call adds another sun, while the settings above are merely overwritten, so call it once
  // for a scene.
  engine::GameObject& sun = engine::GameObject::Create("Sun");
  sun.transform().SetEulerAngles({sunPitch, sunYaw, 0.f});
  auto* light = sun.AddComponent<engine::Light>();
  light->color = {1.f, 0.94f, 0.82f};
  light->intensity = 1.05f;
}

engine::GameObject& Sea(glm::vec3 centre, float width, float depth) {
  // Built on the first call and shared by every sea; width and depth go into the mesh alone.
  static std::shared_ptr<Material> sea = [] {
    auto m = std::make_shared<Material>();
    m->name = "Sea";
    m->color = {0.16f, 0.38f, 0.46f, 0.86f};
    m->mainTexture = engine::Texture::GenerateOnDemand(128, 128, [](glm::vec2 uv) {
      const float n = engine::Texture::TileableNoise(uv, 6, 4, 7);
      // Four whole sine cycles span the picture, and the noise that bends them tiles too, so its
      // edges meet; a fractional count would show a seam.
      const float ripple = 0.5f + 0.5f * std::sin((uv.x + 0.3f * n) * 2.f * engine::math::kPi * 4.f);
      const float v = 0.82f + 0.18f * (0.6f * n + 0.4f * ripple);
      return glm::vec4(v, v, v, 1.f);
    });
    m->scrollSpeed = {0.02f, 0.035f};
    m->transparent = true;
    m->specular = 0.7f;
    m->shininess = 90.f;
    m->waveHeight = 0.22f;
    m->waveLength = 11.f;
    m->waveSpeed = 1.3f;
    return m;
  }();
  engine::GameObject& water = Solid("Sea", Mesh::Water(width, depth, 40, 9.f), sea, centre);
  water.tag = "water";
  return water;
}

engine::GameObject& SoldierFigure(engine::Transform& parent, Side side) {
  return kit::BuildFigure(parent, {side == Side::Enemy ? kit::Uniform::Attacker : kit::Uniform::Defender, kit::Arms::Rifle, false});
}

void Bunker(engine::Transform& parent, int number) { kit::coast::Bunker(parent, number); }

void Sandbags(engine::Transform& parent, float width) { kit::coast::SandbagWall(parent, width, 5); }

void StoneWall(engine::Transform& wall) {
  // Read once, so the wall must have its final scale before this call.
  const glm::vec3 size = wall.lossyScale();
  // A new material for each wall, because the tiling below depends on its size; the picture itself
  // is still shared.
  auto stone = Textured({0.58f, 0.55f, 0.50f, 1.f}, "Stone", 23, 0.45f);
  // One repeat per 1.5 units, never less than one: a wall 6 long and 1.5 high gets 4 by 1.
  stone->mainTextureScale = {std::max(1.f, size.x / 1.5f), std::max(1.f, size.y / 1.5f)};
  engine::GameObject& stones = Solid("Stones", Mesh::Box(size), stone, {0.f, 0.5f, 0.f}, &wall);
  // The mesh already has the wall's full size, so the inverse scale cancels the parent's; without
  // it a wall 6 long would be drawn 36 long. The floor of 1e-3 avoids dividing by zero on a flat
  // axis.
  stones.transform().SetLocalScale(1.f / glm::max(size, glm::vec3(1e-3f)));
}

void TankHull(engine::Transform& parent, float length) {
  static std::shared_ptr<Material> olive;
  auto paint = Cached(olive, {0.33f, 0.35f, 0.24f, 1.f}, "TankPaint");
  Solid("Hull", Mesh::Box({length * 0.55f, 1.4f, length}), paint, {0.f, 1.1f, 0.f}, &parent);
  Solid("TrackLeft", Mesh::Box({0.5f, 1.f, length * 1.05f}), Steel(), {-length * 0.3f, 0.5f, 0.f}, &parent);
  Solid("TrackRight", Mesh::Box({0.5f, 1.f, length * 1.05f}), Steel(), {length * 0.3f, 0.5f, 0.f}, &parent);
  // The heights are fixed while the plan grows with length: the hull's top is at 1.1 + 0.7 = 1.8,
  // just where the turret's underside lies.
  engine::GameObject& turret = Solid("Turret", Mesh::Box({length * 0.35f, 0.8f, length * 0.35f}), paint,
                                     {0.f, 2.2f, -length * 0.05f}, &parent);
  // Child of the turret, so it turns with it; the quarter turn about X lays the upright cylinder
  // along +Z.
  Solid("Gun", Mesh::Cylinder(0.1f, length * 0.45f, 10), Steel(), {0.f, 0.f, length * 0.35f}, &turret.transform())
      .transform()
      .SetLocalEulerAngles({90.f, 0.f, 0.f});
}

void Aeroplane(engine::Transform& parent) {
  static std::shared_ptr<Material> canvas;
  auto doped = Cached(canvas, {0.55f, 0.50f, 0.38f, 1.f}, "DopedCanvas");
  Solid("Fuselage", Mesh::Capsule(0.55f, 6.f, 12, 4), doped, {0.f, 0.f, 0.f}, &parent)
      .transform()
      .SetLocalEulerAngles({90.f, 0.f, 0.f});
  Solid("UpperWing", Mesh::Box({9.f, 0.12f, 1.4f}), doped, {0.f, 0.9f, 0.8f}, &parent);
  Solid("LowerWing", Mesh::Box({8.f, 0.12f, 1.3f}), doped, {0.f, -0.4f, 0.8f}, &parent);
  Solid("Tail", Mesh::Box({3.f, 0.1f, 0.9f}), doped, {0.f, 0.2f, -2.8f}, &parent);
  // Its lower edge, 0.7 - 0.5 = 0.2, rests at the height of the tailplane.
  Solid("Fin", Mesh::Box({0.1f, 1.f, 0.9f}), doped, {0.f, 0.7f, -2.8f}, &parent);
}

void LandingBoat(engine::Transform& parent) {
  static std::shared_ptr<Material> hull;
  auto grey = Cached(hull, {0.30f, 0.32f, 0.33f, 1.f}, "BoatHull");
  Solid("Hull", Mesh::Box({3.f, 1.3f, 8.f}), grey, {0.f, 0.4f, 0.f}, &parent);
  // Stands against the bow: the hull ends at z = 4 and the ramp fills 4 to 4.2.
  Solid("Ramp", Mesh::Box({2.8f, 1.5f, 0.2f}), grey, {0.f, 0.6f, 4.1f}, &parent);
}

// Everyone gets the same material, so a change made through the pointer shows on all concrete.
std::shared_ptr<engine::Material> Concrete() {
  static std::shared_ptr<Material> m = Textured({0.62f, 0.61f, 0.57f, 1.f}, "Concrete", 11, 0.25f);
  return m;
}

std::shared_ptr<engine::Material> SandbagCloth() {
  static std::shared_ptr<Material> m = Textured({0.64f, 0.56f, 0.40f, 1.f}, "Sandbag", 17, 0.4f);
  return m;
}

}  // namespace content::visuals
