/*
 * Builds the tanks, the biplane and the landing boat under a parent node, along with the fire,
 * smoke and blast effects they use. The fixed parts of a vehicle are merged into one
 * vertex-coloured mesh, made at the first build and shared by later copies, while parts that must
 * move, such as tracks and propeller, stay separate objects. Empty child nodes mark muzzles, seats
 * and places of damage. The builders return plain pointers to these nodes and renderers, which are
 * valid only as long as the objects under the parent exist.
 */
#include "content/models/Machines.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "content/Visuals.h"
#include "content/kit/Effects.h"
#include "content/kit/Palette.h"
#include "content/kit/Shape.h"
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

namespace pal = kit::palette;
constexpr glm::vec4 kWhite{1.f, 1.f, 1.f, 1.f};  // the tracks' shapes: their material colours them

// Tread plates across the track, so that a scrolling offset shows the track running.
std::shared_ptr<engine::Texture> TreadTexture() {
  static const auto tread = engine::Texture::Generate(16, 64, [](glm::vec2 uv) {
    // Eight plates share 64 rows, so each takes eight, of which the first quarter is the dark gap:
    // at uv.y 0.15 the product is 1.2, its fraction 0.2, and the result dark. A whole number of
    // plates lets the pattern wrap without a seam while it scrolls.
    const float plate = std::fmod(uv.y * 8.f, 1.f);
    const float v = plate < 0.25f ? 0.45f : 1.f;
    return glm::vec4(v, v, v, 1.f);
  });
  return tread;
}

// Each copy gets its own track material: scrolling one must not scroll every tank's.
engine::MeshRenderer& Track(Transform& parent, const std::shared_ptr<Mesh>& mesh) {
  // No material is passed because one is set below. The code relies on the object having a mesh
  // renderer, as the pointer is used without a check.
  GameObject& track = visuals::Solid("Track", mesh, nullptr, {0.f, 0.f, 0.f}, &parent);
  auto* renderer = track.GetComponent<engine::MeshRenderer>();
  auto material = Material::Colored(pal::kTread, "Tread");
  // The texture can be shared between tanks, as the scrolling offset belongs to the material.
  material->mainTexture = TreadTexture();
  renderer->material = material;
  return *renderer;
}

// An empty node without a turn of its own; it moves with the vehicle, so callers can read its
// place in the world at any time.
Transform& Point(Transform& parent, std::string_view name, glm::vec3 at) {
  GameObject& point = GameObject::Create(name, &parent);
  point.transform().SetLocalPosition(at);
  return point.transform();
}

// Points of an ellipse in the XY plane, in order of rising angle. The turn is counted in steps,
// not degrees: with 8 sides, 0.5 starts at 22.5 degrees, which puts flats rather than corners at
// top, bottom and sides. The radii reach to the corners, so the flats lie a little nearer the
// centre.
std::vector<glm::vec3> Ring(glm::vec3 centre, float rx, float ry, int sides, float turn = 0.5f) {
  std::vector<glm::vec3> ring;
  for (int i = 0; i < sides; ++i) {
    const float a = 2.f * engine::math::kPi * (static_cast<float>(i) + turn) / static_cast<float>(sides);
    ring.push_back(centre + glm::vec3(rx * std::cos(a), ry * std::sin(a), 0.f));
  }
  return ring;
}

std::vector<glm::vec3> Rect(float z, float x0, float x1, float y0, float y1) {
  // Corners run round the outline from (x0, y0). Two rectangles made here therefore pair up corner
  // by corner when lofted, without a twist.
  return {{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}};
}

// The frame inside a track's run: the profile shrunk about its middle, a little proud of the
// track on both sides, so that the tread shows only round the rim.
void SidePlates(kit::Shape& b, const std::vector<glm::vec2>& profile, float x, float width, glm::vec4 colour) {
  // The middle is the average of the corners, not the centre of the area, so extra corners at one
  // end pull it that way. The division needs a profile with at least one point.
  glm::vec2 middle(0.f);
  for (glm::vec2 p : profile) middle += p;
  middle /= static_cast<float>(profile.size());
  std::vector<glm::vec2> inner;
  // For the light tank the middle is about (0.7, 0.26), so the corner (0.05, 1.6) moves in to
  // about (0.18, 1.33).
  for (glm::vec2 p : profile) inner.push_back(middle + (p - middle) * 0.8f);
  // The added 0.08 is split over both faces, 4 cm each. Without it plate and track would share the
  // same side planes and flicker.
  b.ExtrudeX(inner, -x, width + 0.08f, colour).ExtrudeX(inner, x, width + 0.08f, colour);
}

// Side profiles (height, length) of the tracks' runs.
const std::vector<glm::vec2>& LightTrack() {
  // The points go round the outline in order, starting at the bottom front. Keep the outline
  // convex when changing it, since the kit's faces are convex ones. The body's plates and the
  // track mesh both read this list, so they stay in step.
  static const std::vector<glm::vec2> p{{0.05f, 1.6f}, {0.45f, 2.45f}, {1.05f, 2.5f}, {1.25f, 2.1f},
                                        {1.2f, -2.1f}, {0.8f, -2.5f}, {0.1f, -2.2f}};
  return p;
}
// The rhomboid: the tracks run right round the hull, nose raised to climb trenches.
const std::vector<glm::vec2>& HeavyTrack() {
  // The foremost point, at length 4.05, is 1.25 above the ground, which gives the raised nose.
  static const std::vector<glm::vec2> p{{0.0f, 2.3f}, {1.25f, 4.05f}, {2.45f, 3.3f}, {2.5f, -3.1f},
                                        {1.05f, -4.0f}, {0.05f, -3.3f}};
  return p;
}
const std::vector<glm::vec2>& IroncladTrack() {
  // The longest outline, 14 m from nose to tail, and almost the same at both ends.
  static const std::vector<glm::vec2> p{{0.0f, 5.9f}, {0.9f, 7.0f}, {1.7f, 6.6f}, {1.7f, -6.6f},
                                        {0.9f, -7.0f}, {0.0f, -6.0f}};
  return p;
}

}  // namespace

void Propeller::Update() {
  // The small turn is multiplied on the right, so it goes about the propeller's own Z axis however
  // the plane is banked. Scaling by the frame time keeps the speed the same at any frame rate.
  transform().SetLocalRotation(transform().localRotation() *
                               engine::math::AngleAxis(degreesPerSecond * engine::Time::deltaTime(), {0.f, 0.f, 1.f}));
}

// ---------------------------------------------------------------------------------------------
// Tanks

TankParts LightTank(Transform& parent) {
  // The lambda runs at the first call and later tanks reuse the mesh, so nothing particular to one
  // tank may go into it.
  static const auto body = [] {
    kit::Shape b;
    b.Box({0.f, 0.95f, -0.2f}, {1.1f, 0.85f, 3.9f}, pal::kHelmetOlive);
    // Sloped nose plate and a raised engine deck.
    b.Loft(Rect(1.75f, -0.55f, 0.55f, 0.55f, 1.37f), Rect(2.35f, -0.5f, 0.5f, 0.6f, 0.95f), pal::kOliveDark);
    b.Box({0.f, 1.45f, -1.3f}, {1.0f, 0.3f, 1.6f}, pal::kOliveDark);
    // Turret and gun are merged into the body mesh and cannot turn on their own. Aiming them
    // separately would need a mesh and a node of their own, as the propeller has.
    b.Cylinder({0.f, 1.75f, 0.5f}, 0.58f, 0.75f, pal::kHelmetOlive, {}, 8);       // turret
    b.Cylinder({0.f, 2.2f, 0.45f}, 0.3f, 0.25f, pal::kOliveDark, {}, 8);    // cupola
    b.Box({0.f, 1.8f, 1.05f}, {0.35f, 0.3f, 0.25f}, pal::kOliveDark);      // mantlet
    b.Cylinder({0.f, 1.82f, 1.6f}, 0.07f, 1.0f, pal::kGunMetal, {90.f, 0.f, 0.f}, 6);        // gun
    b.Box({0.f, 0.75f, -2.85f}, {0.9f, 0.22f, 0.9f}, pal::kGunMetal);         // tail skid
    SidePlates(b, LightTrack(), 0.78f, 0.36f, pal::kOliveDark);
    return b.Build();
  }();
  static const auto track = [] {
    const std::vector<glm::vec2>& profile = LightTrack();
    kit::Shape b;
    // Left and right runs form one mesh under one renderer, so the tank reports a single track
    // entry and both sides scroll together.
    b.ExtrudeX(profile, -0.78f, 0.36f, kWhite).ExtrudeX(profile, 0.78f, 0.36f, kWhite);
    return b.Build();
  }();
  visuals::Solid("Body", body, kit::Painted(), {0.f, 0.f, 0.f}, &parent);
  TankParts parts;
  parts.tracks.push_back(&Track(parent, track));
  // The gun reaches from 1.1 to 2.1, so this point is 5 cm ahead of it. It is a number apart from
  // the mesh, and both must change together.
  parts.muzzles.push_back(&Point(parent, "Muzzle", {0.f, 1.82f, 2.15f}));
  // The fire comes back inactive, and the pointer is kept so that the caller can switch it on when
  // the tank is damaged.
  parts.damageSmoke = &FireAndSmoke(Point(parent, "Damage", {0.f, 1.6f, -1.2f}), 0.8f);
  return parts;
}

TankParts HeavyTank(Transform& parent) {
  static const auto body = [] {
    kit::Shape b;
    b.Box({0.f, 1.35f, 0.f}, {2.2f, 1.7f, 6.2f}, pal::kHelmetOlive);                 // hull between the tracks
    b.Box({0.f, 2.45f, 2.1f}, {1.5f, 0.55f, 1.3f}, pal::kOliveDark);           // driver's cab
    b.Box({0.f, 2.3f, -1.2f}, {1.1f, 0.3f, 2.0f}, pal::kOliveDark);            // engine deck
    b.Cylinder({0.f, 2.6f, -2.6f}, 0.12f, 0.7f, pal::kGunMetal, {}, 6);            // exhaust
    for (float side : {-1.f, 1.f}) {
      // On the left, side is -1 and the corners run the other way round. That does no harm, as the
      // kit winds faces away from an inside point. The inner edge at 1.55 is buried in the side
      // plate, which reaches out to 1.665.
      b.Loft(Rect(-0.4f, side * 1.55f, side * 2.05f, 0.9f, 2.0f), Rect(1.2f, side * 1.55f, side * 2.0f, 1.0f, 1.9f),
             pal::kOliveDark);                                                 // sponson
      b.Cylinder({side * 1.95f, 1.45f, 1.85f}, 0.09f, 1.3f, pal::kGunMetal, {90.f, 0.f, 0.f}, 6);  // its gun
    }
    SidePlates(b, HeavyTrack(), 1.35f, 0.55f, pal::kHelmetOlive);
    return b.Build();
  }();
  static const auto track = [] {
    const std::vector<glm::vec2>& profile = HeavyTrack();
    kit::Shape b;
    b.ExtrudeX(profile, -1.35f, 0.55f, kWhite).ExtrudeX(profile, 1.35f, 0.55f, kWhite);
    return b.Build();
  }();
  visuals::Solid("Body", body, kit::Painted(), {0.f, 0.f, 0.f}, &parent);
  TankParts parts;
  parts.tracks.push_back(&Track(parent, track));
  // The left gun comes first and the right second; code that picks a muzzle by index depends on
  // this order. Both points are 5 cm ahead of guns that end at 2.5.
  parts.muzzles.push_back(&Point(parent, "Muzzle", {-1.95f, 1.45f, 2.55f}));
  parts.muzzles.push_back(&Point(parent, "MuzzleRight", {1.95f, 1.45f, 2.55f}));
  parts.damageSmoke = &FireAndSmoke(Point(parent, "Damage", {0.f, 2.5f, -1.5f}), 1.2f);
  return parts;
}

TankParts Ironclad(Transform& parent) {
  static const auto body = [] {
    kit::Shape b;
    b.Box({0.f, 1.55f, -0.2f}, {4.4f, 1.5f, 12.4f}, pal::kIronGrey);  // lower hull
    // The armoured casemate, its sides sloped to throw off shells.
    b.Loft({{-2.3f, 2.3f, -5.8f}, {2.3f, 2.3f, -5.8f}, {2.3f, 2.3f, 5.4f}, {-2.3f, 2.3f, 5.4f}},
           {{-1.5f, 4.0f, -4.6f}, {1.5f, 4.0f, -4.6f}, {1.5f, 4.0f, 4.3f}, {-1.5f, 4.0f, 4.3f}}, pal::kFieldGrey);
    // A ram at the bow.
    b.Loft(Rect(6.0f, -2.2f, 2.2f, 0.8f, 2.3f), Rect(7.3f, -0.5f, 0.5f, 1.0f, 1.7f), pal::kIronGrey);
    // The underside at 3.975 sinks 2.5 cm into the casemate's roof at 4.0, so no gap shows.
    b.Cylinder({0.f, 4.35f, 2.4f}, 1.05f, 0.75f, pal::kIronGrey, {}, 10);   // fore turret
    b.Cylinder({0.f, 4.5f, 4.3f}, 0.15f, 2.4f, pal::kGunMetal, {90.f, 0.f, 0.f}, 8);         // its gun
    b.Box({0.f, 4.7f, -2.8f}, {1.6f, 1.0f, 1.6f}, pal::kFieldGrey);        // raised aft barbette
    b.Cylinder({0.f, 5.45f, -2.8f}, 0.95f, 0.6f, pal::kIronGrey, {}, 10);   // aft turret
    b.Cylinder({0.f, 5.55f, -0.9f}, 0.14f, 2.4f, pal::kGunMetal, {90.f, 0.f, 0.f}, 8);       // its gun, over the funnel's side
    // Stands 0.9 to the right, leaving its near side at 0.45, clear of the aft gun on the centre
    // line. The top is at 5.0 + 1.1 = 6.1, the height where the smoke below starts.
    b.Cylinder({0.9f, 5.0f, 0.2f}, 0.45f, 2.2f, pal::kSoot, {}, 8);        // funnel
    b.Box({0.f, 4.2f, 0.2f}, {0.25f, 0.6f, 0.25f}, pal::kGunMetal);           // mast foot
    b.Cylinder({0.f, 5.6f, 0.2f}, 0.06f, 3.0f, pal::kWalnut, {}, 5);          // mast
    // Portholes along the casemate.
    for (float z = -3.5f; z <= 3.6f; z += 1.4f) {
      // Six to a side, from -3.5 to 3.5; the limit of 3.6 leaves room for rounding in the summed
      // steps, which could otherwise drop the last pair. At height 3.0 the sloped wall is about
      // 1.97 out, so the boxes stand about 10 cm proud there.
      b.Box({-2.02f, 3.0f, z}, {0.1f, 0.3f, 0.4f}, pal::kSoot).Box({2.02f, 3.0f, z}, {0.1f, 0.3f, 0.4f}, pal::kSoot);
    }
    b.Box({0.f, 4.05f, 5.6f}, {0.6f, 0.1f, 0.3f}, pal::kFoam);
    SidePlates(b, IroncladTrack(), 2.6f, 1.1f, pal::kIronGrey);
    return b.Build();
  }();
  static const auto track = [] {
    const std::vector<glm::vec2>& profile = IroncladTrack();
    kit::Shape b;
    b.ExtrudeX(profile, -2.6f, 1.1f, kWhite).ExtrudeX(profile, 2.6f, 1.1f, kWhite);
    return b.Build();
  }();
  visuals::Solid("Body", body, kit::Painted(), {0.f, 0.f, 0.f}, &parent);
  TankParts parts;
  parts.tracks.push_back(&Track(parent, track));
  parts.muzzles.push_back(&Point(parent, "Muzzle", {0.f, 4.5f, 5.5f}));
  // The aft gun points forward too, from -2.1 to 0.3, so its muzzle lies amidships and not at the
  // stern.
  parts.muzzles.push_back(&Point(parent, "MuzzleAft", {0.f, 5.55f, 0.3f}));
  // The funnel smokes all the time; the hull burns when badly hit.
  SmokeTrail(Point(parent, "FunnelSmoke", {0.9f, 6.1f, 0.2f}), 2.f).SetActive(true);
  // Unlike the funnel's trail, this one is left switched off for the caller to start.
  parts.damageSmoke = &FireAndSmoke(Point(parent, "Damage", {0.f, 4.1f, -4.2f}), 2.f);
  return parts;
}

// ---------------------------------------------------------------------------------------------
// The biplane

PlaneParts Biplane(Transform& parent) {
  static const auto body = [] {
    kit::Shape b;
    // Both rings need the same number of points, here eight, as the loft joins them one to one.
    // The tail ring sits 0.15 higher, so the fuselage rises towards the back.
    b.Loft(Ring({0.f, 0.f, 2.4f}, 0.55f, 0.6f, 8), Ring({0.f, 0.15f, -3.9f}, 0.12f, 0.16f, 8), pal::kDopedGreen);  // fuselage
    b.Cylinder({0.f, 0.f, 2.75f}, 0.6f, 0.7f, pal::kGunMetal, {90.f, 0.f, 0.f}, 10);                // engine cowling
    b.Box({0.f, 1.15f, 0.5f}, {9.2f, 0.12f, 1.5f}, pal::kLinen);                  // upper wing
    b.Box({0.f, -0.4f, 0.7f}, {8.2f, 0.12f, 1.35f}, pal::kLinen);                 // lower wing
    for (float x : {-2.9f, -1.0f, 1.0f, 2.9f}) {
      // The struts span -0.355 to 1.095, and the gap between the wings -0.34 to 1.09, so both ends
      // disappear into the wings.
      b.Box({x, 0.37f, 0.2f}, {0.07f, 1.45f, 0.07f}, pal::kWalnut).Box({x, 0.37f, 1.05f}, {0.07f, 1.45f, 0.07f}, pal::kWalnut);
    }
    b.Box({0.f, 0.2f, -3.6f}, {3.0f, 0.08f, 0.85f}, pal::kLinen);                 // tailplane
    b.Box({0.f, 0.65f, -3.75f}, {0.08f, 1.0f, 0.8f}, pal::kLinen);                // fin
    b.Box({0.f, 0.55f, 0.9f}, {0.5f, 0.3f, 0.9f}, pal::kGunMetal);                   // gun over the cowling
    b.Cylinder({0.f, 0.62f, 1.6f}, 0.05f, 0.9f, pal::kGunMetal, {90.f, 0.f, 0.f}, 5);
    for (float x : {-0.65f, 0.65f}) {
      b.Box({x, -0.75f, 1.3f}, {0.07f, 0.8f, 0.07f}, pal::kWalnut);                  // undercarriage
      // Turned 90 degrees about Z, which lays the axle along X, across the plane.
      b.Cylinder({x, -1.15f, 1.3f}, 0.34f, 0.14f, pal::kSoot, {0.f, 0.f, 90.f}, 10);             // wheels
    }
    // Crosses on the wings and the fin.
    for (float x : {-3.3f, 3.3f}) {
      // Each cross is two bars in one colour, so their overlap does not show. These lie on top of
      // the upper wing at 1.21; the pair below hangs under the lower wing at -0.46, to be seen
      // from the ground.
      b.Box({x, 1.22f, 0.5f}, {1.0f, 0.02f, 0.26f}, pal::kSoot).Box({x, 1.22f, 0.5f}, {0.26f, 0.02f, 1.0f}, pal::kSoot);
      b.Box({x, -0.47f, 0.7f}, {0.9f, 0.02f, 0.24f}, pal::kSoot).Box({x, -0.47f, 0.7f}, {0.24f, 0.02f, 0.9f}, pal::kSoot);
    }
    // The fin's sides are at 0.04 and the bars begin at 0.045, a gap of 5 mm that prevents
    // flicker. One cross is set on either side.
    for (float x : {-0.05f, 0.05f}) b.Box({x, 0.65f, -3.75f}, {0.01f, 0.5f, 0.16f}, pal::kSoot).Box({x, 0.65f, -3.75f}, {0.01f, 0.16f, 0.5f}, pal::kSoot);
    return b.Build();
  }();
  static const auto blades = [] {
    kit::Shape b;
    // Modelled round its own origin, because the node turns about that point; an offset here would
    // make the propeller wobble. The longer hub runs through the blades from front to back.
    b.Box({0.f, 0.f, 0.f}, {0.16f, 2.5f, 0.06f}, pal::kWalnut).Cylinder({0.f, 0.f, 0.05f}, 0.14f, 0.2f, pal::kGunMetal, {90.f, 0.f, 0.f}, 8);
    return b.Build();
  }();
  visuals::Solid("Body", body, kit::Painted(), {0.f, 0.f, 0.f}, &parent);
  // The cowling ends at 3.1 and the blades begin at 3.12, so they turn just clear of it.
  GameObject& propeller = visuals::Solid("Propeller", blades, kit::Painted(), {0.f, 0.f, 3.15f}, &parent);
  propeller.AddComponent<Propeller>();
  PlaneParts parts;
  // The gun ends at 2.05, so shots start 5 cm ahead of it and behind the propeller's disc at 3.15.
  parts.muzzle = &Point(parent, "Muzzle", {0.f, 0.62f, 2.1f});
  parts.propeller = &propeller.transform();
  return parts;
}

// ---------------------------------------------------------------------------------------------
// The landing boat

std::vector<Transform*> LandingBoat(Transform& parent, int seats) {
  static const auto hull = [] {
    kit::Shape b;
    // A flat-bottomed hull, narrowing to a blunt bow with a ramp.
    b.Loft({{-1.05f, -0.5f, -4.f}, {1.05f, -0.5f, -4.f}, {1.5f, 0.75f, -4.f}, {-1.5f, 0.75f, -4.f}},
           {{-0.9f, -0.3f, 3.2f}, {0.9f, -0.3f, 3.2f}, {1.4f, 0.8f, 3.2f}, {-1.4f, 0.8f, 3.2f}}, pal::kIronGrey);
    // The ramp's rear edge shares the plane z 3.2 with the bow, so moving one means moving the
    // other.
    b.Loft(Rect(3.2f, -1.35f, 1.35f, -0.25f, 0.95f), Rect(3.9f, -1.2f, 1.2f, 0.15f, 1.05f), pal::kIronGrey);  // ramp
    b.Box({0.f, 0.85f, 0.f}, {3.05f, 0.12f, 7.0f}, pal::kWalnut);                                               // gunwale
    b.Box({0.f, 1.3f, -3.4f}, {1.1f, 0.9f, 0.9f}, pal::kIronGrey);                                            // helm shelter
    b.Box({0.f, 1.78f, -3.4f}, {1.2f, 0.06f, 1.0f}, pal::kSoot);
    return b.Build();
  }();
  visuals::Solid("Hull", hull, kit::Painted(), {0.f, 0.f, 0.f}, &parent);
  std::vector<Transform*> out;
  for (int i = 0; i < seats; ++i) {
    // Seats fill from the bow backwards in pairs, left then right. The integer division gives both
    // of a pair the same row: seats 0 and 1 are at 2.2, seats 2 and 3 at 0.9. Eight seats stay
    // ahead of the helm shelter, whose front is at -2.95; a ninth would be at -3.0. A count of
    // zero or less gives an empty list.
    const float x = i % 2 == 0 ? -0.6f : 0.6f;
    const float z = 2.2f - 1.3f * static_cast<float>(i / 2);
    out.push_back(&Point(parent, "Seat", {x, -0.2f, z}));
  }
  return out;
}

// ---------------------------------------------------------------------------------------------
// Effects

GameObject& FireAndSmoke(Transform& parent, float scale) {
  // Created inactive, with the effect hung beneath it, so one switch on the root starts or stops
  // the whole of it.
  GameObject& root = GameObject::Create("FireAndSmoke", &parent, false);
  kit::effects::Fire(root.transform(), scale);
  return root;
}

GameObject& SmokeTrail(Transform& parent, float scale) {
  // Inactive at first, like the fire: whoever wants the trail from the beginning must activate it,
  // as the ironclad does for its funnel.
  GameObject& root = GameObject::Create("SmokeTrail", &parent, false);
  kit::effects::Smoke(root.transform(), scale, true);
  return root;
}

GameObject& Explosion(Transform& parent, float scale) {
  GameObject& root = kit::effects::Blast(parent, scale);
  // The sound sits on the blast's own root, so it comes from the same place and goes when that
  // object goes. A full spatial blend makes it heard from there rather than evenly everywhere.
  auto* bang = root.AddComponent<engine::AudioSource>();
  bang->clip = SoundLibrary::Get("explosion");
  bang->spatialBlend = 1.f;
  bang->minDistance = 20.f;
  return root;
}

GameObject& MuzzleBlast(Transform& parent, float scale) { return kit::effects::MuzzleBlast(parent, scale); }

}  // namespace content::models
