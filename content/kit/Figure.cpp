/*
 * Builds a soldier from boxes, cylinders and balls and hangs the parts on a tree of joint objects.
 * BuildFigure takes a style, lets a function per body part fill a Shape measured from its own
 * joint, and puts the finished mesh on a node at that joint. Meshes stay in a cache keyed by part
 * and look, so a crowd of one kind shares its geometry and adds nodes. Joint offsets in
 * BuildFigure and part lengths in the part functions depend on each other and have to change
 * together. The ready pose goes on last, once the named nodes exist.
 */
#include "content/kit/Figure.h"

#include <map>
#include <string>

#include "content/kit/Palette.h"
#include "content/kit/Pose.h"
#include "content/kit/Shape.h"
#include "engine/render/MeshRenderer.h"

namespace content::kit {
namespace {

namespace pal = palette;
using engine::GameObject;
using MeshPtr = std::shared_ptr<engine::Mesh>;

// The cloth and gear colours a uniform gives to the part functions. The shin has its own entry,
// lower, because attackers show boot leather there and defenders trouser cloth.
struct Colours {
  glm::vec4 tunic, trousers, lower, helmet, belt;
};

Colours ColoursOf(const FigureStyle& s) {
  if (s.uniform == Uniform::Defender) return {pal::kKhaki, pal::kKhakiDark, pal::kKhakiDark, pal::kHelmetOlive, pal::kWebbing};
  // Attackers wear tall leather boots; officers a leather belt.
  return {pal::kFieldGrey, pal::kFieldGreyDark, pal::kLeather, pal::kFieldGreyDark, s.officer ? pal::kLeather : pal::kLeather};
}

// Meshes are made once per part and look.
MeshPtr Cached(const std::string& key, const std::function<void(Shape&)>& build) {
  // A key has to name everything its build function depends on: build runs for the first request,
  // and later callers with the same key get that mesh whatever they pass. The pointer is shared,
  // so a change to a returned mesh shows on each figure that uses it.
  static std::map<std::string, MeshPtr> meshes;
  auto& slot = meshes[key];
  if (!slot) {
    Shape shape;
    build(shape);
    slot = shape.Build();
  }
  return slot;
}

// A defending rifleman's torso gives "Torso/1/0/m". A new field in FigureStyle that changes the
// look of a part has to be added here, or two looks would share one mesh.
std::string KeyOf(const char* part, const FigureStyle& s) {
  return std::string(part) + "/" + std::to_string(static_cast<int>(s.uniform)) + "/" +
         std::to_string(static_cast<int>(s.arms)) + "/" + (s.officer ? "o" : "m");
}

GameObject& Node(std::string_view name, engine::Transform& parent, glm::vec3 at, MeshPtr mesh = nullptr) {
  GameObject& go = GameObject::Create(name, &parent);
  // The layer is copied once, at creation, from parent to child down the tree. Set it on the
  // figure's parent before building; a later change there does not reach the parts through this
  // code.
  go.layer = parent.gameObject().layer;
  go.transform().SetLocalPosition(at);
  // Without a mesh the node is a bare joint, as for Figure itself and for the Weapon node of a man
  // with a pistol.
  if (mesh) {
    auto* r = go.AddComponent<engine::MeshRenderer>();
    r->mesh = std::move(mesh);
    r->material = Painted();
  }
  return go;
}

void Hips(Shape& s, const FigureStyle& style) {
  const Colours c = ColoursOf(style);
  s.Box({0.f, -0.06f, 0.f}, {0.34f, 0.2f, 0.21f}, c.trousers);
  // The belt is 0.37 wide against the pelvis's 0.34, so it stands out 0.015 on each side and no
  // faces coincide.
  s.Box({0.f, 0.03f, 0.f}, {0.37f, 0.07f, 0.235f}, style.uniform == Uniform::Defender ? pal::kWebbing : pal::kLeather);
  s.Box({0.f, 0.03f, 0.12f}, {0.07f, 0.06f, 0.02f}, pal::kBrass);  // buckle
  const glm::vec4 pouch = style.uniform == Uniform::Defender ? pal::kWebbing : pal::kLeather;
  for (float x : {-0.13f, -0.07f, 0.07f, 0.13f}) s.Box({x, 0.02f, 0.125f}, {0.055f, 0.08f, 0.05f}, pouch);
}

// Layers on the chest are kept apart by their depth. The button strip ends at z 0.133 (0.128 plus
// half of 0.01), the straps at 0.134 or 0.136 and the cartridge belt at 0.15, so each covers the
// one before it. Keep such steps when adding gear, or faces will flicker through each other.
void Torso(Shape& s, const FigureStyle& style) {
  const Colours c = ColoursOf(style);
  s.Tapered({0.f, -0.04f, 0.f}, {0.37f, 0.23f}, {0.44f, 0.25f}, 0.55f, c.tunic);
  s.Box({0.f, 0.52f, 0.f}, {0.2f, 0.06f, 0.17f}, c.tunic);  // collar
  for (float x : {-0.22f, 0.22f}) s.Box({x, 0.46f, 0.f}, {0.14f, 0.12f, 0.18f}, c.tunic);  // shoulders
  s.Box({0.f, 0.34f, 0.128f}, {0.03f, 0.3f, 0.01f}, c.trousers);  // button strip
  if (style.uniform == Uniform::Defender) {
    // Crossed webbing straps and a small pack.
    s.Box({0.f, 0.27f, 0.13f}, {0.05f, 0.62f, 0.012f}, pal::kWebbing, {0.f, 0.f, 28.f});
    s.Box({0.f, 0.27f, 0.13f}, {0.05f, 0.62f, 0.012f}, pal::kWebbing, {0.f, 0.f, -28.f});
    s.Box({0.f, 0.3f, -0.16f}, {0.3f, 0.24f, 0.1f}, pal::kWebbing);
  } else {
    // Y-straps down to the belt and a rolled blanket over the pack.
    for (float x : {-0.1f, 0.1f}) s.Box({x, 0.27f, 0.128f}, {0.04f, 0.56f, 0.012f}, pal::kLeather);
    s.Box({0.f, 0.28f, -0.15f}, {0.28f, 0.26f, 0.08f}, pal::kLeather);
    s.Cylinder({0.f, 0.46f, -0.16f}, 0.05f, 0.34f, pal::kFieldGreyDark, {0.f, 0.f, 90.f}, 6);
  }
  if (style.arms == Arms::MachineGun) {
    // A belt of cartridges over the shoulder.
    s.Box({0.f, 0.28f, 0.14f}, {0.06f, 0.64f, 0.02f}, pal::kBrass, {0.f, 0.f, -38.f});
  }
  if (style.officer) {
    s.Box({0.f, 0.27f, 0.13f}, {0.035f, 0.62f, 0.012f}, pal::kLeather, {0.f, 0.f, 28.f});  // cross belt
    s.Box({-0.14f, 0.42f, 0.13f}, {0.06f, 0.04f, 0.01f}, pal::kCapRed);                    // ribbon
  }
}

void Head(Shape& s, const FigureStyle& style) {
  const Colours c = ColoursOf(style);
  s.Cylinder({0.f, 0.04f, 0.f}, 0.06f, 0.1f, pal::kSkin, {}, 6);
  s.Box({0.f, 0.17f, 0.01f}, {0.19f, 0.22f, 0.21f}, pal::kSkin);
  s.Box({0.f, 0.15f, 0.12f}, {0.04f, 0.06f, 0.04f}, pal::kSkin);  // nose
  // The officer is tested before the uniform, so an officer of either side gets the peaked cap and
  // no helmet.
  if (style.officer) {
    s.Cylinder({0.f, 0.3f, 0.f}, 0.115f, 0.07f, c.tunic, {}, 10);
    s.Cylinder({0.f, 0.3f, 0.f}, 0.118f, 0.03f, pal::kCapRed, {}, 10);
    s.Cylinder({0.f, 0.345f, -0.01f}, 0.135f, 0.035f, c.tunic, {}, 10);
    s.Box({0.f, 0.275f, 0.12f}, {0.16f, 0.015f, 0.08f}, pal::kLeather, {-10.f, 0.f, 0.f});
  } else if (style.uniform == Uniform::Defender) {
    // The wide, flat brimmed helmet.
    s.Cylinder({0.f, 0.28f, 0.f}, 0.2f, 0.02f, c.helmet, {}, 10);
    s.Ball({0.f, 0.3f, 0.f}, {0.125f, 0.08f, 0.135f}, c.helmet, 8, 4);
  } else {
    // The coal-scuttle helmet: a deep dome flaring over the ears and neck.
    s.Ball({0.f, 0.27f, 0.f}, {0.14f, 0.12f, 0.15f}, c.helmet, 7, 4);
    s.Tapered({0.f, 0.18f, -0.01f}, {0.3f, 0.33f}, {0.27f, 0.29f}, 0.09f, c.helmet);
  }
}

void UpperArm(Shape& s, const FigureStyle& style) {
  // The sleeve ends 0.295 below the shoulder (0.14 plus half of 0.31), just past the elbow at
  // 0.29; the small overlap helps to hide the gap when the arm bends.
  s.Box({0.f, -0.14f, 0.f}, {0.12f, 0.31f, 0.13f}, ColoursOf(style).tunic);
}

void Forearm(Shape& s, const FigureStyle& style) {
  const Colours c = ColoursOf(style);
  s.Box({0.f, -0.12f, 0.f}, {0.11f, 0.25f, 0.12f}, c.tunic);
  s.Box({0.f, -0.235f, 0.f}, {0.12f, 0.04f, 0.13f}, c.trousers);  // cuff
  s.Box({0.f, -0.3f, 0.01f}, {0.08f, 0.1f, 0.1f}, pal::kSkin);
}

void Thigh(Shape& s, const FigureStyle& style) {
  // Ends 0.41 below the hip joint (0.2 plus half of 0.42), exactly where BuildFigure puts the
  // knee.
  s.Box({0.f, -0.2f, 0.f}, {0.15f, 0.42f, 0.17f}, ColoursOf(style).trousers);
}

void Shin(Shape& s, const FigureStyle& style) {
  const Colours c = ColoursOf(style);
  s.Box({0.f, -0.18f, 0.f}, {0.13f, 0.36f, 0.14f}, c.lower);
  // The sole lies 0.42 below the knee (0.375 plus half of 0.09). The knee stands at 0.93 - 0.1 -
  // 0.41 = 0.42, so a straight leg touches the ground at height 0. A change to any of these
  // lengths lifts the figure or sinks it.
  s.Box({0.f, -0.375f, 0.04f}, {0.135f, 0.09f, 0.26f}, pal::kLeather);
}

// Long arms point along +Z with the grip at the origin; the muzzle end is returned.
float LongArm(Shape& s, Arms arms) {
  switch (arms) {
    case Arms::MachineGun:
      s.Box({0.f, 0.f, 0.05f}, {0.13f, 0.15f, 0.4f}, pal::kGunMetal);              // receiver
      s.Cylinder({0.f, 0.02f, 0.52f}, 0.055f, 0.58f, pal::kGunMetal, {90.f, 0.f, 0.f}, 8);  // water jacket
      s.Cylinder({0.f, 0.02f, 0.86f}, 0.02f, 0.12f, pal::kGunMetal, {90.f, 0.f, 0.f}, 6);
      s.Box({0.f, -0.06f, -0.2f}, {0.06f, 0.14f, 0.2f}, pal::kWalnut, {15.f, 0.f, 0.f});  // butt
      s.Box({0.1f, -0.1f, 0.05f}, {0.08f, 0.14f, 0.16f}, pal::kWalnut);             // ammunition box
      s.Box({-0.06f, -0.14f, 0.7f}, {0.015f, 0.26f, 0.015f}, pal::kGunMetal, {0.f, 0.f, 20.f});  // bipod
      s.Box({0.06f, -0.14f, 0.7f}, {0.015f, 0.26f, 0.015f}, pal::kGunMetal, {0.f, 0.f, -20.f});
      // The far end of the last barrel piece: its centre at 0.86 plus half its length of 0.12.
      // Move this value with the barrel, since the flash is placed by it.
      return 0.92f;
    case Arms::Shotgun:
      s.Tapered({0.f, -0.02f, -0.42f}, {0.045f, 0.12f}, {0.05f, 0.06f}, 0.42f, pal::kWalnut, {90.f, 0.f, 0.f});
      s.Box({0.f, 0.f, 0.06f}, {0.05f, 0.06f, 0.16f}, pal::kGunMetal);
      s.Cylinder({0.f, 0.015f, 0.38f}, 0.02f, 0.62f, pal::kGunMetal, {90.f, 0.f, 0.f}, 6);
      s.Box({0.f, -0.025f, 0.32f}, {0.05f, 0.045f, 0.18f}, pal::kWalnut);  // pump
      return 0.69f;
    case Arms::Rifle:
    case Arms::SniperRifle:
    case Arms::Pistol:
      break;
  }
  // Rifle and sniper rifle share this body. BuildFigure does not come here for a pistol, which has
  // its own mesh.
  s.Tapered({0.f, -0.03f, -0.45f}, {0.045f, 0.12f}, {0.05f, 0.06f}, 0.45f, pal::kWalnut, {90.f, 0.f, 0.f});  // butt
  s.Box({0.f, 0.f, 0.28f}, {0.045f, 0.055f, 0.56f}, pal::kWalnut);
  s.Box({0.f, 0.035f, 0.04f}, {0.04f, 0.03f, 0.14f}, pal::kGunMetal);  // receiver and bolt
  s.Cylinder({0.f, 0.02f, 0.66f}, 0.012f, 0.24f, pal::kGunMetal, {90.f, 0.f, 0.f}, 5);
  // The telescope leaves the barrel alone, so both rifles return 0.78, the barrel's centre at 0.66
  // plus half of 0.24.
  if (arms == Arms::SniperRifle) {
    s.Cylinder({0.f, 0.1f, 0.06f}, 0.026f, 0.34f, pal::kGunMetal, {90.f, 0.f, 0.f}, 8);
    s.Cylinder({0.f, 0.1f, 0.235f}, 0.03f, 0.02f, pal::kGlass, {90.f, 0.f, 0.f}, 8);
    for (float z : {-0.02f, 0.14f}) s.Box({0.f, 0.065f, z}, {0.02f, 0.05f, 0.02f}, pal::kGunMetal);
  }
  return 0.78f;
}

void Pistol(Shape& s) {
  // Along -Y of the forearm, so that it points where the hand points.
  s.Box({0.f, 0.f, 0.f}, {0.03f, 0.05f, 0.1f}, pal::kGunMetal);
  s.Box({0.f, -0.08f, 0.02f}, {0.028f, 0.16f, 0.035f}, pal::kGunMetal);
}

}  // namespace

FigureStyle AttackerOfKind(int kind) {
  switch (kind) {
    case 1: return {Uniform::Attacker, Arms::Pistol, true};
    case 2: return {Uniform::Attacker, Arms::Shotgun, false};
    case 3: return {Uniform::Attacker, Arms::MachineGun, false};
    case 4: return {Uniform::Attacker, Arms::SniperRifle, false};
    // Kind 0 is the rifleman, and a number outside 1 to 4 becomes one too instead of failing.
    default: return {Uniform::Attacker, Arms::Rifle, false};
  }
}

GameObject& BuildFigure(engine::Transform& parent, const FigureStyle& style) {
  // Ties a part's name to its build function and this style. The function runs if no figure of the
  // same look has asked for the part before.
  const auto part = [&](const char* name, void (*build)(Shape&, const FigureStyle&)) {
    return Cached(KeyOf(name, style), [&](Shape& s) { build(s, style); });
  };
  GameObject& figure = Node("Figure", parent, {0.f, 0.f, 0.f});
  // Offsets are local to the parent joint, so they add up down the tree: the neck stands at 0.93 +
  // 0.06 + 0.52 = 1.51.
  engine::Transform& hips = Node("Hips", figure.transform(), {0.f, 0.93f, 0.f}, part("Hips", Hips)).transform();
  engine::Transform& torso = Node("Torso", hips, {0.f, 0.06f, 0.f}, part("Torso", Torso)).transform();
  Node("Head", torso, {0.f, 0.52f, 0.f}, part("Head", Head));
  // One mesh serves both arms, and likewise both legs below, because these parts are built
  // symmetrically about x = 0.
  const auto upper = part("UpperArm", UpperArm);
  const auto lower = part("Forearm", Forearm);
  engine::Transform& armL = Node("ArmL", torso, {-0.25f, 0.47f, 0.f}, upper).transform();
  Node("ForearmL", armL, {0.f, -0.29f, 0.f}, lower);
  engine::Transform& armR = Node("ArmR", torso, {0.25f, 0.47f, 0.f}, upper).transform();
  engine::Transform& forearmR = Node("ForearmR", armR, {0.f, -0.29f, 0.f}, lower).transform();
  const auto thigh = part("Thigh", Thigh);
  const auto shin = part("Shin", Shin);
  engine::Transform& legL = Node("LegL", hips, {-0.1f, -0.1f, 0.f}, thigh).transform();
  Node("ShinL", legL, {0.f, -0.41f, 0.f}, shin);
  engine::Transform& legR = Node("LegR", hips, {0.1f, -0.1f, 0.f}, thigh).transform();
  Node("ShinR", legR, {0.f, -0.41f, 0.f}, shin);

  float muzzle = 0.f;
  MeshPtr weapon;
  if (style.arms == Arms::Pistol) {
    // The pistol hangs on the forearm and follows the hand. It looks the same for each style, so
    // its key is the bare name.
    Node("Pistol", forearmR, {0.f, -0.33f, 0.05f}, Cached("Pistol", Pistol));
  } else {
    weapon = Cached(KeyOf("Weapon", style), [&](Shape& s) { muzzle = LongArm(s, style.arms); });
    // The build function above is skipped when the mesh is already cached, and muzzle would then
    // stay 0. Running LongArm again on a throwaway shape gives the muzzle for the second and later
    // figures as well.
    Shape probe;
    muzzle = LongArm(probe, style.arms);
  }
  // The weapon hangs on the torso, not on a hand, so a clip has to bring both hands to it. The
  // node is made for pistols too, with no mesh, which keeps the path to Flash the same for all
  // figures.
  engine::Transform& held = Node("Weapon", torso, {0.07f, 0.28f, 0.24f}, weapon).transform();
  static const auto flashMesh = [] {
    Shape s;
    s.Ball({0.f, 0.f, 0.08f}, {0.07f, 0.07f, 0.16f}, pal::kFlash, 6, 3);
    return s.Build();
  }();
  // For a shotgun this is 0.69 in front of the grip, at the end of its barrel.
  GameObject& flash = Node("Flash", held, {0.f, 0.02f, style.arms == Arms::Pistol ? 0.f : muzzle});
  auto* r = flash.AddComponent<engine::MeshRenderer>();
  r->mesh = flashMesh;
  r->material = Glow("MuzzleFlash", glm::vec4(1.f));
  r->castShadows = false;
  // Posing needs the finished tree. It starts from parent and not from figure because the node
  // paths begin with "Figure/".
  Apply(parent, Ready());
  return figure;
}

}  // namespace content::kit
