/*
 * Makes the enemy's tanks, biplane and landing boat, along with their fire, smoke and blasts.
 * Every solid shape comes down to Loft, which joins two rings of points and hands the flat pieces
 * to Face, where vertices and triangles are written. Each model function builds its meshes once in
 * function statics, then hangs fresh objects under the parent and returns pointers to the parts
 * that callers drive, such as tracks and muzzles. Those pointers own nothing and last only as long
 * as the objects do. Effects come back switched off, and setting one active plays it.
 */
#include "content/models/Machines.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "content/Visuals.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "content/SoundLibrary.h"

namespace content::models {
namespace {

using engine::GameObject;
using engine::Material;
using engine::Mesh;
using engine::Transform;

// One period palette for the enemy's machines.
constexpr glm::vec4 kOlive{0.36f, 0.37f, 0.24f, 1.f};
constexpr glm::vec4 kOliveDark{0.27f, 0.28f, 0.18f, 1.f};
constexpr glm::vec4 kFieldGrey{0.42f, 0.44f, 0.42f, 1.f};
constexpr glm::vec4 kIronGrey{0.33f, 0.35f, 0.36f, 1.f};
constexpr glm::vec4 kSteel{0.16f, 0.16f, 0.16f, 1.f};
constexpr glm::vec4 kLinen{0.76f, 0.70f, 0.54f, 1.f};
constexpr glm::vec4 kDopedGreen{0.42f, 0.47f, 0.30f, 1.f};
constexpr glm::vec4 kWood{0.42f, 0.29f, 0.17f, 1.f};
constexpr glm::vec4 kBlack{0.07f, 0.07f, 0.07f, 1.f};
constexpr glm::vec4 kWhite{0.92f, 0.92f, 0.88f, 1.f};
constexpr glm::vec4 kBoatGrey{0.34f, 0.36f, 0.37f, 1.f};

// Vertex colours carry the paint; one white material draws every painted model.
std::shared_ptr<Material> Paint() {
  // Made on the first call and shared from then on by the hulls, the plane and its propeller, so a
  // change to this material shows on all of them at once.
  static const auto paint = [] {
    auto m = Material::Colored({1.f, 1.f, 1.f, 1.f}, "MachinePaint");
    m->mainTexture = visuals::DetailTexture(31, 0.18f);
    m->specular = 0.15f;
    return m;
  }();
  return paint;
}

// Tread plates across the track, so that a scrolling offset shows the track running.
std::shared_ptr<engine::Texture> TreadTexture() {
  // Eight plates fill one unit of v, which is 8 of the 64 rows each. The first quarter of a plate,
  // about two rows, is darkened to 0.45 and reads as the gap between plates.
  static const auto tread = engine::Texture::Generate(16, 64, [](glm::vec2 uv) {
    const float plate = std::fmod(uv.y * 8.f, 1.f);
    const float v = plate < 0.25f ? 0.45f : 1.f;
    return glm::vec4(v, v, v, 1.f);
  });
  return tread;
}

// Each copy gets its own track material: scrolling one must not scroll every tank's.
engine::MeshRenderer& Track(Transform& parent, const std::shared_ptr<Mesh>& mesh) {
  // No material is passed because the track's own one is set below. The mesh and the tread texture
  // stay shared between copies; only the material is new for each.
  GameObject& track = visuals::Solid("Track", mesh, nullptr, {0.f, 0.f, 0.f}, &parent);
  auto* renderer = track.GetComponent<engine::MeshRenderer>();
  auto material = Material::Colored({0.30f, 0.27f, 0.23f, 1.f}, "Tread");
  material->mainTexture = TreadTexture();
  renderer->material = material;
  return *renderer;
}

// An empty object that marks a place on the model. Being a child, it follows the machine as it
// moves and turns, so a muzzle or seat position needs no sums from the caller.
Transform& Point(Transform& parent, std::string_view name, glm::vec3 at) {
  GameObject& point = GameObject::Create(name, &parent);
  point.transform().SetLocalPosition(at);
  return point.transform();
}

// Points of an ellipse in the XY plane, counted from +X. The half-step turn puts the corners on
// either side of the axis, so a flat side faces +X: with 8 sides they start at 22.5 degrees and go
// on by 45.
std::vector<glm::vec3> Ring(glm::vec3 centre, float rx, float ry, int sides, float turn = 0.5f) {
  std::vector<glm::vec3> ring;
  for (int i = 0; i < sides; ++i) {
    const float a = 2.f * engine::math::kPi * (static_cast<float>(i) + turn) / static_cast<float>(sides);
    ring.push_back(centre + glm::vec3(rx * std::cos(a), ry * std::sin(a), 0.f));
  }
  return ring;
}

// The corners go round the edge in a fixed order. Loft joins corner i of one ring to corner i of
// the other, so two rectangles made here pair up without a twist.
std::vector<glm::vec3> Rect(float z, float x0, float x1, float y0, float y1) {
  return {{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}};
}

// The frame inside a track's run: the profile shrunk about its middle, a little proud of the
// track on both sides, so that the tread shows only round the rim.
void SidePlates(MeshBuilder& b, const std::vector<glm::vec2>& profile, float x, float width, glm::vec4 colour) {
  // The middle is the plain average of the corner points, not the centre of area, so adding points
  // at one end of a profile shifts the plate toward that end.
  glm::vec2 middle(0.f);
  for (glm::vec2 p : profile) middle += p;
  middle /= static_cast<float>(profile.size());
  std::vector<glm::vec2> inner;
  for (glm::vec2 p : profile) inner.push_back(middle + (p - middle) * 0.8f);
  // The extra 0.08 is split between both faces, so the plate stands 0.04 m out from the track on
  // each side and does not share a plane with it. For the light tank that is 0.44 m against 0.36
  // m.
  b.ExtrudeX(inner, -x, width + 0.08f, colour).ExtrudeX(inner, x, width + 0.08f, colour);
}

// Side profiles (height, length) of the tracks' runs.
const std::vector<glm::vec2>& LightTrack() {
  // The points must go round the outline in order and keep it convex, because ExtrudeX caps it
  // with a triangle fan and finds the outside from the average point. The same holds for the two
  // profiles below.
  static const std::vector<glm::vec2> p{{0.05f, 1.6f}, {0.45f, 2.45f}, {1.05f, 2.5f}, {1.25f, 2.1f},
                                        {1.2f, -2.1f}, {0.8f, -2.5f}, {0.1f, -2.2f}};
  return p;
}
// The rhomboid: the tracks run right round the hull, nose raised to climb trenches.
const std::vector<glm::vec2>& HeavyTrack() {
  static const std::vector<glm::vec2> p{{0.0f, 2.3f}, {1.25f, 4.05f}, {2.45f, 3.3f}, {2.5f, -3.1f},
                                        {1.05f, -4.0f}, {0.05f, -3.3f}};
  return p;
}
// The longest run, 14 m from -7.0 to 7.0, and only 1.7 m high, so the lower hull and casemate rise
// above it.
const std::vector<glm::vec2>& IroncladTrack() {
  static const std::vector<glm::vec2> p{{0.0f, 5.9f}, {0.9f, 7.0f}, {1.7f, 6.6f}, {1.7f, -6.6f},
                                        {0.9f, -7.0f}, {0.0f, -6.0f}};
  return p;
}

engine::ParticleSystem& Particles(GameObject& object) {
  auto* p = object.AddComponent<engine::ParticleSystem>();
  return *p;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Mesh building

void MeshBuilder::Face(const std::vector<glm::vec3>& points, glm::vec3 inside, glm::vec4 colour) {
  // Fewer than three points enclose no area, so nothing is added.
  if (points.size() < 3) return;
  glm::vec3 centre(0.f);
  for (glm::vec3 p : points) centre += p;
  centre /= static_cast<float>(points.size());
  // The first three points alone decide the plane. The rest are taken to lie in it, and a slightly
  // warped quad is still lit with this single normal.
  glm::vec3 normal = glm::cross(points[1] - points[0], points[2] - points[0]);
  // The squared length is near zero when those three points coincide or lie on one line.
  // Normalizing it would give a useless normal, so the face is dropped.
  if (glm::dot(normal, normal) < 1e-12f) return;
  normal = glm::normalize(normal);
  std::vector<glm::vec3> ordered = points;
  // Outward, so that the face winds the way the renderer expects a front face.
  if (glm::dot(normal, centre - inside) < 0.f) {
    // Order and normal must be flipped together, or the lighting would disagree with the winding.
    // Thanks to this step callers may list their points in either direction, as long as the inside
    // point is truly inside.
    std::reverse(ordered.begin(), ordered.end());
    normal = -normal;
  }
  // Taken before the new vertices go in, so that the indices below point at this face's own
  // corners and not at those of earlier faces.
  const auto base = static_cast<uint32_t>(mesh_->vertices.size());
  for (glm::vec3 p : ordered) {
    engine::Vertex v;
    v.position = p;
    v.normal = normal;
    // Z runs along v at half scale, so a texture repeats every 2 m of the machine's length and the
    // tread's eight plates come out 0.25 m apart. Adding x and y for u keeps both the flat tops
    // and the upright sides from collapsing to a single line of the texture.
    v.uv = glm::vec2(p.x + p.y, p.z) * 0.5f;
    v.color = colour;
    mesh_->vertices.push_back(v);
  }
  // A fan from the first corner: n points give n - 2 triangles, so a quad gives 0-1-2 and 0-2-3.
  // This covers the face correctly only when it is convex.
  for (uint32_t i = 1; i + 1 < ordered.size(); ++i) mesh_->indices.insert(mesh_->indices.end(), {base, base + i, base + i + 1});
}

// Rings of unequal size, or with fewer than three points, add nothing and raise no error; the
// piece is simply absent from the model. The average of all the points serves as the inside point
// for the sides and both caps, which is why the solid must be convex.
MeshBuilder& MeshBuilder::Loft(const std::vector<glm::vec3>& a, const std::vector<glm::vec3>& b, glm::vec4 colour) {
  if (a.size() != b.size() || a.size() < 3) return *this;
  glm::vec3 inside(0.f);
  for (size_t i = 0; i < a.size(); ++i) inside += a[i] + b[i];
  inside /= static_cast<float>(a.size() * 2);
  for (size_t i = 0; i < a.size(); ++i) {
    // Wraps round to 0 after the last point, closing the side wall.
    const size_t j = (i + 1) % a.size();
    Face({a[i], a[j], b[j], b[i]}, inside, colour);
  }
  Face(a, inside, colour);
  Face(b, inside, colour);
  return *this;
}

// In a profile point x is the height and y the length along Z, so {1.25, 4.05} lands 1.25 m up and
// 4.05 m forward. Both ends come from the same profile, so the rings match in size.
MeshBuilder& MeshBuilder::ExtrudeX(const std::vector<glm::vec2>& profile, float x, float width, glm::vec4 colour) {
  std::vector<glm::vec3> left, right;
  for (glm::vec2 p : profile) {
    left.push_back({x - width * 0.5f, p.x, p.y});
    right.push_back({x + width * 0.5f, p.x, p.y});
  }
  return Loft(left, right, colour);
}

MeshBuilder& MeshBuilder::Box(glm::vec3 c, glm::vec3 s, glm::vec4 colour) {
  const glm::vec3 h = s * 0.5f;
  return Loft(Rect(c.z - h.z, c.x - h.x, c.x + h.x, c.y - h.y, c.y + h.y),
              Rect(c.z + h.z, c.x - h.x, c.x + h.x, c.y - h.y, c.y + h.y), colour);
}

// Both rings are laid out about the origin first and moved to the centre only after the axes are
// swapped; otherwise the centre's own coordinates would be swapped too. An axis other than 0 or 1
// is treated as Z.
MeshBuilder& MeshBuilder::Cylinder(glm::vec3 centre, float radius, float length, int axis, int sides, glm::vec4 colour) {
  std::vector<glm::vec3> a = Ring({0.f, 0.f, -length * 0.5f}, radius, radius, sides);
  std::vector<glm::vec3> b = Ring({0.f, 0.f, length * 0.5f}, radius, radius, sides);
  // The ring lies across Z; swap axes for the other two.
  auto place = [&](glm::vec3 p) {
    // Swapping two axes mirrors the ring and so reverses its winding. That does no harm, as Face
    // turns each piece outward again.
    if (axis == 0) return centre + glm::vec3(p.z, p.y, p.x);
    if (axis == 1) return centre + glm::vec3(p.x, p.z, p.y);
    return centre + p;
  };
  for (auto& p : a) p = place(p);
  for (auto& p : b) p = place(p);
  return Loft(a, b, colour);
}

// Hands out a copy, so the builder can go on adding pieces without changing a mesh already in use.
std::shared_ptr<Mesh> MeshBuilder::Build() const {
  auto out = std::make_shared<Mesh>(*mesh_);
  out->MarkChanged();
  return out;
}

// The small turn is multiplied on the right, which applies it about the object's own Z axis
// whatever way it already points. At 1440 degrees per second it makes four turns a second, or 24
// degrees in a frame of 1/60 s.
void Propeller::Update() {
  transform().SetLocalRotation(transform().localRotation() *
                               engine::math::AngleAxis(degreesPerSecond * engine::Time::deltaTime(), {0.f, 0.f, 1.f}));
}

// ---------------------------------------------------------------------------------------------
// Tanks

TankParts LightTank(Transform& parent) {
  // Built by the first tank and shared by later ones. Nothing that differs between copies, such as
  // damage or a turned turret, can go into this mesh.
  static const auto body = [] {
    MeshBuilder b;
    b.Box({0.f, 0.95f, -0.2f}, {1.1f, 0.85f, 3.9f}, kOlive);
    // Sloped nose plate and a raised engine deck.
    b.Loft(Rect(1.75f, -0.55f, 0.55f, 0.55f, 1.37f), Rect(2.35f, -0.5f, 0.5f, 0.6f, 0.95f), kOliveDark);
    b.Box({0.f, 1.45f, -1.3f}, {1.0f, 0.3f, 1.6f}, kOliveDark);
    b.Cylinder({0.f, 1.75f, 0.5f}, 0.58f, 0.75f, 1, 8, kOlive);       // turret
    b.Cylinder({0.f, 2.2f, 0.45f}, 0.3f, 0.25f, 1, 8, kOliveDark);    // cupola
    b.Box({0.f, 1.8f, 1.05f}, {0.35f, 0.3f, 0.25f}, kOliveDark);      // mantlet
    b.Cylinder({0.f, 1.82f, 1.6f}, 0.07f, 1.0f, 2, 6, kSteel);        // gun
    b.Box({0.f, 0.75f, -2.85f}, {0.9f, 0.22f, 0.9f}, kSteel);         // tail skid
    SidePlates(b, LightTrack(), 0.78f, 0.36f, kOliveDark);
    return b.Build();
  }();
  // Kept apart from the body because the tread needs its own material. The white vertex colour
  // leaves the track's tint to that material, and both sides are in one mesh, so they scroll
  // together.
  static const auto track = [] {
    const std::vector<glm::vec2>& profile = LightTrack();
    MeshBuilder b;
    b.ExtrudeX(profile, -0.78f, 0.36f, {1, 1, 1, 1}).ExtrudeX(profile, 0.78f, 0.36f, {1, 1, 1, 1});
    return b.Build();
  }();
  visuals::Solid("Body", body, Paint(), {0.f, 0.f, 0.f}, &parent);
  TankParts parts;
  parts.tracks.push_back(&Track(parent, track));
  // The gun is centred at z 1.6 and 1 m long, so it ends at 2.1; the muzzle sits 0.05 m beyond
  // that.
  parts.muzzles.push_back(&Point(parent, "Muzzle", {0.f, 1.82f, 2.15f}));
  // Stays hidden here. Whoever receives the parts switches it on when the damage calls for it.
  parts.damageSmoke = &FireAndSmoke(Point(parent, "Damage", {0.f, 1.6f, -1.2f}), 0.8f);
  return parts;
}

TankParts HeavyTank(Transform& parent) {
  static const auto body = [] {
    MeshBuilder b;
    b.Box({0.f, 1.35f, 0.f}, {2.2f, 1.7f, 6.2f}, kOlive);                 // hull between the tracks
    b.Box({0.f, 2.45f, 2.1f}, {1.5f, 0.55f, 1.3f}, kOliveDark);           // driver's cab
    b.Box({0.f, 2.3f, -1.2f}, {1.1f, 0.3f, 2.0f}, kOliveDark);            // engine deck
    b.Cylinder({0.f, 2.6f, -2.6f}, 0.12f, 0.7f, 1, 6, kSteel);            // exhaust
    for (float side : {-1.f, 1.f}) {
      // For the left side the factor of -1 swaps the lower and upper x, so the corners run the
      // other way round. Both rectangles swap alike and still match, and Face corrects the
      // winding.
      b.Loft(Rect(-0.4f, side * 1.55f, side * 2.05f, 0.9f, 2.0f), Rect(1.2f, side * 1.55f, side * 2.0f, 1.0f, 1.9f),
             kOliveDark);                                                 // sponson
      b.Cylinder({side * 1.95f, 1.45f, 1.85f}, 0.09f, 1.3f, 2, 6, kSteel);  // its gun
    }
    SidePlates(b, HeavyTrack(), 1.35f, 0.55f, kOlive);
    return b.Build();
  }();
  static const auto track = [] {
    const std::vector<glm::vec2>& profile = HeavyTrack();
    MeshBuilder b;
    b.ExtrudeX(profile, -1.35f, 0.55f, {1, 1, 1, 1}).ExtrudeX(profile, 1.35f, 0.55f, {1, 1, 1, 1});
    return b.Build();
  }();
  visuals::Solid("Body", body, Paint(), {0.f, 0.f, 0.f}, &parent);
  TankParts parts;
  parts.tracks.push_back(&Track(parent, track));
  // The left gun goes in first and so counts as the main one. Each gun reaches 1.85 + 0.65 = 2.5,
  // and the points lie 0.05 m in front.
  parts.muzzles.push_back(&Point(parent, "Muzzle", {-1.95f, 1.45f, 2.55f}));
  parts.muzzles.push_back(&Point(parent, "MuzzleRight", {1.95f, 1.45f, 2.55f}));
  parts.damageSmoke = &FireAndSmoke(Point(parent, "Damage", {0.f, 2.5f, -1.5f}), 1.2f);
  return parts;
}

TankParts Ironclad(Transform& parent) {
  static const auto body = [] {
    MeshBuilder b;
    b.Box({0.f, 1.55f, -0.2f}, {4.4f, 1.5f, 12.4f}, kIronGrey);  // lower hull
    // The armoured casemate, its sides sloped to throw off shells.
    b.Loft({{-2.3f, 2.3f, -5.8f}, {2.3f, 2.3f, -5.8f}, {2.3f, 2.3f, 5.4f}, {-2.3f, 2.3f, 5.4f}},
           {{-1.5f, 4.0f, -4.6f}, {1.5f, 4.0f, -4.6f}, {1.5f, 4.0f, 4.3f}, {-1.5f, 4.0f, 4.3f}}, kFieldGrey);
    // A ram at the bow.
    b.Loft(Rect(6.0f, -2.2f, 2.2f, 0.8f, 2.3f), Rect(7.3f, -0.5f, 0.5f, 1.0f, 1.7f), kIronGrey);
    b.Cylinder({0.f, 4.35f, 2.4f}, 1.05f, 0.75f, 1, 10, kIronGrey);   // fore turret
    b.Cylinder({0.f, 4.5f, 4.3f}, 0.15f, 2.4f, 2, 8, kSteel);         // its gun
    b.Box({0.f, 4.7f, -2.8f}, {1.6f, 1.0f, 1.6f}, kFieldGrey);        // raised aft barbette
    b.Cylinder({0.f, 5.45f, -2.8f}, 0.95f, 0.6f, 1, 10, kIronGrey);   // aft turret
    b.Cylinder({0.f, 5.55f, -0.9f}, 0.14f, 2.4f, 2, 8, kSteel);       // its gun, over the funnel's side
    b.Cylinder({0.9f, 5.0f, 0.2f}, 0.45f, 2.2f, 1, 8, kBlack);        // funnel
    b.Box({0.f, 4.2f, 0.2f}, {0.25f, 0.6f, 0.25f}, kSteel);           // mast foot
    b.Cylinder({0.f, 5.6f, 0.2f}, 0.06f, 3.0f, 1, 5, kWood);          // mast
    // Portholes along the casemate.
    for (float z = -3.5f; z <= 3.6f; z += 1.4f) {
      // Six pairs, from z -3.5 to 3.5. The loop's limit of 3.6 leaves room for rounding in the
      // repeated 1.4 steps, so that the last pair is not lost. At this height the sloped wall is
      // about 1.97 m out, and the boxes begin there.
      b.Box({-2.02f, 3.0f, z}, {0.1f, 0.3f, 0.4f}, kBlack).Box({2.02f, 3.0f, z}, {0.1f, 0.3f, 0.4f}, kBlack);
    }
    b.Box({0.f, 4.05f, 5.6f}, {0.6f, 0.1f, 0.3f}, kWhite);
    SidePlates(b, IroncladTrack(), 2.6f, 1.1f, kIronGrey);
    return b.Build();
  }();
  static const auto track = [] {
    const std::vector<glm::vec2>& profile = IroncladTrack();
    MeshBuilder b;
    b.ExtrudeX(profile, -2.6f, 1.1f, {1, 1, 1, 1}).ExtrudeX(profile, 2.6f, 1.1f, {1, 1, 1, 1});
    return b.Build();
  }();
  visuals::Solid("Body", body, Paint(), {0.f, 0.f, 0.f}, &parent);
  TankParts parts;
  parts.tracks.push_back(&Track(parent, track));
  parts.muzzles.push_back(&Point(parent, "Muzzle", {0.f, 4.5f, 5.5f}));
  // The aft gun is centred at z -0.9 and 2.4 m long, which puts its end at 0.3. The order matters
  // to callers: the fore gun is first, this one second.
  parts.muzzles.push_back(&Point(parent, "MuzzleAft", {0.f, 5.55f, 0.3f}));
  // The funnel smokes all the time; the hull burns when badly hit.
  SmokeTrail(Point(parent, "FunnelSmoke", {0.9f, 6.1f, 0.2f}), 2.f).SetActive(true);
  parts.damageSmoke = &FireAndSmoke(Point(parent, "Damage", {0.f, 4.1f, -4.2f}), 2.f);
  return parts;
}

// ---------------------------------------------------------------------------------------------
// The biplane

PlaneParts Biplane(Transform& parent) {
  static const auto body = [] {
    MeshBuilder b;
    // Both rings need the same 8 sides for Loft to join them. The rear one is smaller and 0.15 m
    // higher, which tapers the body and lifts the tail.
    b.Loft(Ring({0.f, 0.f, 2.4f}, 0.55f, 0.6f, 8), Ring({0.f, 0.15f, -3.9f}, 0.12f, 0.16f, 8), kDopedGreen);  // fuselage
    b.Cylinder({0.f, 0.f, 2.75f}, 0.6f, 0.7f, 2, 10, kSteel);                // engine cowling
    b.Box({0.f, 1.15f, 0.5f}, {9.2f, 0.12f, 1.5f}, kLinen);                  // upper wing
    b.Box({0.f, -0.4f, 0.7f}, {8.2f, 0.12f, 1.35f}, kLinen);                 // lower wing
    for (float x : {-2.9f, -1.0f, 1.0f, 2.9f}) {
      // Struts 1.45 m tall centred at 0.37 reach from -0.355 to 1.095. The wings' facing surfaces
      // are at -0.34 and 1.09, so both ends sink in slightly and no gap shows.
      b.Box({x, 0.37f, 0.2f}, {0.07f, 1.45f, 0.07f}, kWood).Box({x, 0.37f, 1.05f}, {0.07f, 1.45f, 0.07f}, kWood);
    }
    b.Box({0.f, 0.2f, -3.6f}, {3.0f, 0.08f, 0.85f}, kLinen);                 // tailplane
    b.Box({0.f, 0.65f, -3.75f}, {0.08f, 1.0f, 0.8f}, kLinen);                // fin
    b.Box({0.f, 0.55f, 0.9f}, {0.5f, 0.3f, 0.9f}, kSteel);                   // gun over the cowling
    b.Cylinder({0.f, 0.62f, 1.6f}, 0.05f, 0.9f, 2, 5, kSteel);
    for (float x : {-0.65f, 0.65f}) {
      b.Box({x, -0.75f, 1.3f}, {0.07f, 0.8f, 0.07f}, kWood);                  // undercarriage
      b.Cylinder({x, -1.15f, 1.3f}, 0.34f, 0.14f, 0, 10, kBlack);             // wheels
    }
    // Crosses on the wings and the fin.
    for (float x : {-3.3f, 3.3f}) {
      // The upper wing's top is at 1.21 and the cross spans 1.21 to 1.23, so it lies on the
      // surface. The next line does the same below the lower wing, whose underside is at -0.46.
      // Moving a wing means moving its crosses.
      b.Box({x, 1.22f, 0.5f}, {1.0f, 0.02f, 0.26f}, kBlack).Box({x, 1.22f, 0.5f}, {0.26f, 0.02f, 1.0f}, kBlack);
      b.Box({x, -0.47f, 0.7f}, {0.9f, 0.02f, 0.24f}, kBlack).Box({x, -0.47f, 0.7f}, {0.24f, 0.02f, 0.9f}, kBlack);
    }
    // The fin is 0.04 m thick to each side and the crosses start at 0.045, just clear of it.
    for (float x : {-0.05f, 0.05f}) b.Box({x, 0.65f, -3.75f}, {0.01f, 0.5f, 0.16f}, kBlack).Box({x, 0.65f, -3.75f}, {0.01f, 0.16f, 0.5f}, kBlack);
    return b.Build();
  }();
  // Modelled about its own origin and kept out of the body mesh, because it has to turn about its
  // hub.
  static const auto blades = [] {
    MeshBuilder b;
    b.Box({0.f, 0.f, 0.f}, {0.16f, 2.5f, 0.06f}, kWood).Cylinder({0.f, 0.f, 0.05f}, 0.14f, 0.2f, 2, 8, kSteel);
    return b.Build();
  }();
  visuals::Solid("Body", body, Paint(), {0.f, 0.f, 0.f}, &parent);
  // The cowling ends at z 3.1, and the hub reaches back to that same plane from here.
  GameObject& propeller = visuals::Solid("Propeller", blades, Paint(), {0.f, 0.f, 3.15f}, &parent);
  propeller.AddComponent<Propeller>();
  PlaneParts parts;
  parts.muzzle = &Point(parent, "Muzzle", {0.f, 0.62f, 2.1f});
  parts.propeller = &propeller.transform();
  return parts;
}

// ---------------------------------------------------------------------------------------------
// The landing boat

std::vector<Transform*> LandingBoat(Transform& parent, int seats) {
  // One hull mesh serves all boats; only the seat points are made anew each time, and a count of
  // zero gives a boat with an empty list.
  static const auto hull = [] {
    MeshBuilder b;
    // A flat-bottomed hull, narrowing to a blunt bow with a ramp.
    b.Loft({{-1.05f, -0.5f, -4.f}, {1.05f, -0.5f, -4.f}, {1.5f, 0.75f, -4.f}, {-1.5f, 0.75f, -4.f}},
           {{-0.9f, -0.3f, 3.2f}, {0.9f, -0.3f, 3.2f}, {1.4f, 0.8f, 3.2f}, {-1.4f, 0.8f, 3.2f}}, kBoatGrey);
    b.Loft(Rect(3.2f, -1.35f, 1.35f, -0.25f, 0.95f), Rect(3.9f, -1.2f, 1.2f, 0.15f, 1.05f), kIronGrey);  // ramp
    b.Box({0.f, 0.85f, 0.f}, {3.05f, 0.12f, 7.0f}, kWood);                                               // gunwale
    b.Box({0.f, 1.3f, -3.4f}, {1.1f, 0.9f, 0.9f}, kIronGrey);                                            // helm shelter
    b.Box({0.f, 1.78f, -3.4f}, {1.2f, 0.06f, 1.0f}, kBlack);
    return b.Build();
  }();
  visuals::Solid("Hull", hull, Paint(), {0.f, 0.f, 0.f}, &parent);
  std::vector<Transform*> out;
  for (int i = 0; i < seats; ++i) {
    // Seats fill in pairs from the bow, even ones at x -0.6 and odd ones at 0.6. The whole-number
    // division gives the row: seat 5 is in row 2, at z 2.2 - 2.6 = -0.4. The stern is at -4, which
    // leaves room for five rows, or ten seats.
    const float x = i % 2 == 0 ? -0.6f : 0.6f;
    const float z = 2.2f - 1.3f * static_cast<float>(i / 2);
    out.push_back(&Point(parent, "Seat", {x, -0.2f, z}));
  }
  return out;
}

// ---------------------------------------------------------------------------------------------
// Effects

GameObject& FireAndSmoke(Transform& parent, float scale) {
  // Created inactive, so it does not play until the caller decides.
  GameObject& root = GameObject::Create("FireAndSmoke", &parent, false);
  root.transform().SetEulerAngles({-90.f, 0.f, 0.f});  // forward points up
  GameObject& flames = GameObject::Create("Flames", &root.transform());
  auto& fire = Particles(flames);
  fire.additive = true;
  fire.rateOverTime = 28.f;
  fire.startLifetime = {0.35f, 0.8f};
  // Scale stretches speeds, sizes and the radius of the source but not lifetimes or rates. A
  // larger fire therefore rises higher and looks bigger with the same number of particles.
  fire.startSpeed = {1.2f * scale, 2.4f * scale};
  fire.startSize = {0.5f * scale, 0.9f * scale};
  fire.endSizeScale = 0.3f;
  fire.coneAngle = 18.f;
  fire.shapeRadius = 0.3f * scale;
  fire.startColor = {1.f, 0.72f, 0.25f, 1.f};
  fire.endColor = {0.9f, 0.2f, 0.03f, 0.f};
  GameObject& column = GameObject::Create("Smoke", &root.transform());
  auto& smoke = Particles(column);
  smoke.rateOverTime = 9.f;
  smoke.startLifetime = {2.5f, 4.f};
  smoke.startSpeed = {1.2f * scale, 2.f * scale};
  smoke.startSize = {0.8f * scale, 1.4f * scale};
  smoke.startSpin = {-25.f, 25.f};
  smoke.endSizeScale = 3.f;
  smoke.coneAngle = 14.f;
  smoke.startColor = {0.12f, 0.11f, 0.10f, 0.85f};
  smoke.endColor = {0.45f, 0.45f, 0.47f, 0.f};
  // Y is slightly positive here, so the smoke is carried up and aside instead of falling as the
  // debris of an explosion does.
  smoke.gravity = {0.6f, 0.3f, 0.2f};
  return root;
}

GameObject& SmokeTrail(Transform& parent, float scale) {
  GameObject& root = GameObject::Create("SmokeTrail", &parent, false);
  // Turned like the fire so that the cone opens upward. The particles sit on the root itself, as
  // there is only one system.
  root.transform().SetEulerAngles({-90.f, 0.f, 0.f});
  auto& smoke = Particles(root);
  smoke.rateOverTime = 14.f;
  smoke.startLifetime = {2.f, 3.5f};
  smoke.startSpeed = {0.4f * scale, 0.9f * scale};
  smoke.startSize = {0.4f * scale, 0.7f * scale};
  smoke.startSpin = {-30.f, 30.f};
  smoke.endSizeScale = 3.5f;
  smoke.coneAngle = 20.f;
  smoke.startColor = {0.22f, 0.21f, 0.20f, 0.7f};
  smoke.endColor = {0.6f, 0.6f, 0.62f, 0.f};
  smoke.gravity = {0.4f, 0.25f, 0.1f};
  return root;
}

GameObject& Explosion(Transform& parent, float scale) {
  GameObject& root = GameObject::Create("Explosion", &parent, false);
  root.transform().SetEulerAngles({-90.f, 0.f, 0.f});
  // Turns a system into a single burst at time zero with no steady flow. It overwrites the rate,
  // so any steady flow has to be set after the call.
  auto once = [](engine::ParticleSystem& p, float duration, int burst) {
    p.looping = false;
    p.duration = duration;
    p.rateOverTime = 0.f;
    p.bursts = {{0.f, burst}};
  };
  GameObject& flashObject = GameObject::Create("Flash", &root.transform());
  auto& flash = Particles(flashObject);
  once(flash, 0.3f, 6);
  flash.additive = true;
  flash.startLifetime = {0.12f, 0.25f};
  flash.startSpeed = {0.f, 0.5f};
  flash.startSize = {3.5f * scale, 5.f * scale};
  flash.startColor = {1.f, 0.95f, 0.8f, 1.f};
  flash.endColor = {1.f, 0.6f, 0.2f, 0.f};
  GameObject& ballObject = GameObject::Create("Fireball", &root.transform());
  auto& ball = Particles(ballObject);
  once(ball, 1.f, 26);
  ball.additive = true;
  ball.startLifetime = {0.5f, 1.2f};
  ball.startSpeed = {2.f * scale, 7.f * scale};
  ball.startSize = {1.2f * scale, 2.4f * scale};
  ball.endSizeScale = 1.7f;
  ball.coneAngle = 75.f;
  ball.shapeRadius = 0.6f * scale;
  ball.startColor = {1.f, 0.8f, 0.4f, 1.f};
  ball.endColor = {0.8f, 0.18f, 0.03f, 0.f};
  ball.gravity = {0.f, 0.f, 0.f};
  ball.drag = 2.5f;
  GameObject& debrisObject = GameObject::Create("Debris", &root.transform());
  auto& debris = Particles(debrisObject);
  once(debris, 1.f, 24);
  debris.startLifetime = {1.f, 2.f};
  debris.startSpeed = {6.f * scale, 14.f * scale};
  debris.startSize = {0.12f * scale, 0.3f * scale};
  debris.startSpin = {-400.f, 400.f};
  debris.coneAngle = 60.f;
  debris.startColor = {0.1f, 0.09f, 0.08f, 1.f};
  debris.endColor = {0.1f, 0.09f, 0.08f, 1.f};
  // Full downward gravity, so the pieces arc back to the ground, while the fireball above has none
  // and is slowed by drag.
  debris.gravity = {0.f, -9.81f, 0.f};
  GameObject& cloudObject = GameObject::Create("Smoke", &root.transform());
  auto& cloud = Particles(cloudObject);
  once(cloud, 2.f, 16);
  // Must come after the call above, which sets the rate to zero. Over its 2 s it adds about 10
  // puffs to the 16 of the burst, so the cloud keeps growing after the flash is gone.
  cloud.rateOverTime = 5.f;
  cloud.startLifetime = {3.f, 4.5f};
  cloud.startSpeed = {1.f * scale, 3.5f * scale};
  cloud.startSize = {1.6f * scale, 2.6f * scale};
  cloud.startSpin = {-30.f, 30.f};
  cloud.endSizeScale = 2.4f;
  cloud.coneAngle = 45.f;
  cloud.shapeRadius = 0.8f * scale;
  cloud.startColor = {0.2f, 0.18f, 0.16f, 0.8f};
  cloud.endColor = {0.55f, 0.55f, 0.55f, 0.f};
  cloud.gravity = {0.5f, 0.9f, 0.f};
  cloud.drag = 0.6f;
  auto* bang = root.AddComponent<engine::AudioSource>();
  bang->clip = SoundLibrary::Get("explosion");
  bang->spatialBlend = 1.f;
  bang->minDistance = 20.f;
  return root;
}

GameObject& MuzzleBlast(Transform& parent, float scale) {
  // Not turned upward like the other effects: the cone keeps the parent's forward direction, so
  // the flash leaves along the barrel.
  GameObject& root = GameObject::Create("MuzzleBlast", &parent, false);
  auto& flash = Particles(root);
  flash.looping = false;
  flash.duration = 0.2f;
  flash.rateOverTime = 0.f;
  flash.bursts = {{0.f, 8}};
  flash.additive = true;
  flash.startLifetime = {0.06f, 0.14f};
  flash.startSpeed = {2.f * scale, 6.f * scale};
  flash.startSize = {0.5f * scale, 1.1f * scale};
  flash.coneAngle = 15.f;
  flash.startColor = {1.f, 0.9f, 0.55f, 1.f};
  flash.endColor = {1.f, 0.45f, 0.1f, 0.f};
  GameObject& puffObject = GameObject::Create("Puff", &root.transform());
  auto& puff = Particles(puffObject);
  puff.looping = false;
  puff.duration = 0.5f;
  puff.rateOverTime = 0.f;
  puff.bursts = {{0.f, 5}};
  puff.startLifetime = {0.6f, 1.f};
  puff.startSpeed = {1.f * scale, 2.5f * scale};
  puff.startSize = {0.4f * scale, 0.8f * scale};
  puff.endSizeScale = 2.5f;
  puff.coneAngle = 30.f;
  puff.startColor = {0.5f, 0.48f, 0.45f, 0.6f};
  puff.endColor = {0.7f, 0.7f, 0.7f, 0.f};
  puff.drag = 1.5f;
  return root;
}

}  // namespace content::models
