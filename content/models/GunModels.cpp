/*
 * Assembles the player's guns and hand items out of boxes and cylinders, each hung as a child node
 * under the transform the caller passes in. A gun's name is first turned into a look, and the look
 * then picks the builder, which adds its parts and hands back an empty node at the front of the
 * barrel. Finishes, meshes and effect templates are made on first use and then shared, so a change
 * to one of them shows wherever it is used. The flash, the spent case and the bullet effects do
 * not depend on which gun was built; weapons receive the bullet effects through a function
 * pointer.
 */
#include "content/models/GunModels.h"

#include <memory>

#include "content/Visuals.h"
#include "content/kit/Effects.h"
#include "content/kit/Palette.h"
#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace content::models {
namespace {

using engine::Material;
using engine::Mesh;
using engine::Transform;

// A spent case's arc: out to the right and up, turning, falling.
class CasingFlight : public engine::Behaviour {
 public:
  void Start() override {
    // The throw is worked out once, because Update spins the case about its own Z and so swings
    // its right axis round. The case must therefore be placed and turned before Start runs. The
    // random side speed keeps cases from tracing one identical path.
    velocity_ = transform().right() * engine::Random::Range(1.2f, 1.8f) + glm::vec3(0.f, 1.6f, 0.f);
  }
  void Update() override {
    const float dt = engine::Time::deltaTime();
    // Gravity goes into the velocity before the move, so each step uses the new speed. With 1.6
    // m/s upward the case tops out after about 0.16 s, some 13 cm up, then falls.
    velocity_.y -= 9.81f * dt;
    transform().SetPosition(transform().position() + velocity_ * dt);
    // Multiplying on the right turns the case about its own Z axis. At 900 degrees a second that
    // is 15 degrees a frame at 60 frames a second, or two and a half turns a second.
    transform().SetRotation(transform().rotation() * engine::math::Euler(0.f, 0.f, 900.f * dt));
  }

 private:
  glm::vec3 velocity_{0.f};
};

// Makes a new material at each call, so callers keep the result in a static instead of calling
// this for each part.
std::shared_ptr<Material> Paint(glm::vec4 colour, const char* name, float specular = 0.f) {
  auto m = Material::Colored(colour, name);
  m->specular = specular;
  return m;
}

// Period finishes: oiled walnut, blued steel, brass, olive-drab paint.
const std::shared_ptr<Material>& Walnut() {
  // Built at the first call and shared from then on: altering this material at run time alters the
  // walnut of every gun already standing.
  static const auto m = Paint({0.42f, 0.26f, 0.13f, 1.f}, "Walnut", 0.25f);
  return m;
}
const std::shared_ptr<Material>& DarkWood() {
  static const auto m = Paint({0.28f, 0.17f, 0.09f, 1.f}, "DarkWood", 0.2f);
  return m;
}
const std::shared_ptr<Material>& BluedSteel() {
  static const auto m = Paint({0.13f, 0.14f, 0.16f, 1.f}, "BluedSteel", 0.6f);
  return m;
}
const std::shared_ptr<Material>& BareSteel() {
  static const auto m = Paint({0.42f, 0.43f, 0.44f, 1.f}, "BareSteel", 0.7f);
  return m;
}
const std::shared_ptr<Material>& Brass() {
  static const auto m = Paint({0.72f, 0.56f, 0.24f, 1.f}, "Brass", 0.7f);
  return m;
}
const std::shared_ptr<Material>& OliveDrab() {
  static const auto m = Paint({0.33f, 0.34f, 0.22f, 1.f}, "OliveDrab", 0.15f);
  return m;
}

// A box of the size, centred at the point, tilted by Euler angles in degrees.
Transform& Block(Transform& parent, const char* name, glm::vec3 size, const std::shared_ptr<Material>& material,
                 glm::vec3 at, glm::vec3 tilt = glm::vec3(0.f)) {
  engine::GameObject& part = visuals::Solid(name, Mesh::Box(size), material, at, &parent);
  // The tilt turns the box about its own centre, so the given point stays the middle whatever the
  // angle.
  part.transform().SetLocalEulerAngles(tilt);
  return part.transform();
}

// A low-poly round bar along +Z of the radius and length, centred at the point.
Transform& Bar(Transform& parent, const char* name, float radius, float length, const std::shared_ptr<Material>& material,
               glm::vec3 at, int sides = 8, glm::vec3 tilt = {90.f, 0.f, 0.f}) {
  engine::GameObject& part = visuals::Solid(name, Mesh::Cylinder(radius, length, sides), material, at, &parent);
  // The cylinder mesh stands along Y, and the default tilt of 90 degrees about X lays it along Z.
  // A caller's tilt replaces that default rather than adding to it: {0, 0, 90} lays the bar across
  // the gun along X, and zeros leave it upright.
  part.transform().SetLocalEulerAngles(tilt);
  return part.transform();
}

// An empty node with no mesh and no turn of its own, so its axes stay those of the model while it
// follows the model's movement.
Transform& Muzzle(Transform& parent, glm::vec3 at) {
  engine::GameObject& muzzle = engine::GameObject::Create("Muzzle", &parent);
  muzzle.transform().SetLocalPosition(at);
  return muzzle.transform();
}

// Both blocks are centred at one height, which keeps the line of sight parallel to the barrel. The
// front one is 4 mm taller, so its top stands 2 mm above the rear one's.
void Sights(Transform& m, float rearZ, float frontZ, float height) {
  Block(m, "RearSight", {0.03f, 0.018f, 0.02f}, BluedSteel(), {0.f, height, rearZ});
  Block(m, "FrontSight", {0.006f, 0.022f, 0.008f}, BluedSteel(), {0.f, height, frontZ});
}

// One rifle serves two looks: the scope takes the place of the iron sights, and the other parts
// and the muzzle point are the same.
Transform& BoltRifle(Transform& m, bool scope) {
  // A negative angle about X lifts the front end and drops the rear, so six degrees bring the butt
  // end down by about 18 mm.
  Block(m, "Stock", {0.045f, 0.1f, 0.34f}, Walnut(), {0.f, -0.035f, -0.3f}, {-6.f, 0.f, 0.f});
  Block(m, "Wrist", {0.04f, 0.05f, 0.14f}, Walnut(), {0.f, -0.005f, -0.1f});
  Block(m, "Forestock", {0.046f, 0.05f, 0.56f}, Walnut(), {0.f, -0.005f, 0.26f});
  Block(m, "Receiver", {0.036f, 0.04f, 0.2f}, BluedSteel(), {0.f, 0.03f, 0.0f});
  Block(m, "Magazine", {0.03f, 0.05f, 0.08f}, BluedSteel(), {0.f, -0.045f, 0.03f});
  Block(m, "TriggerGuard", {0.01f, 0.03f, 0.06f}, BluedSteel(), {0.f, -0.045f, -0.06f});
  // Laid along X, the handle spans 0.01 to 0.08 on the right side, and the knob below is centred
  // on its outer end at 0.08.
  Bar(m, "BoltHandle", 0.006f, 0.07f, BareSteel(), {0.045f, 0.03f, -0.04f}, 6, {0.f, 0.f, 90.f});
  Bar(m, "BoltKnob", 0.012f, 0.02f, BareSteel(), {0.08f, 0.03f, -0.04f}, 6, {0.f, 0.f, 90.f});
  Bar(m, "Barrel", 0.011f, 0.78f, BluedSteel(), {0.f, 0.028f, 0.44f});
  Block(m, "BarrelBand", {0.05f, 0.056f, 0.02f}, BluedSteel(), {0.f, 0.005f, 0.5f});
  if (scope) {
    // The tube's underside is at 0.067 and the receiver's top at 0.05. The mount added below spans
    // 0.04 to 0.08 and closes that gap, so moving the scope up means moving the mount as well.
    Bar(m, "Scope", 0.018f, 0.3f, BluedSteel(), {0.f, 0.085f, 0.0f}, 10);
    Bar(m, "ScopeEye", 0.024f, 0.05f, BluedSteel(), {0.f, 0.085f, -0.16f}, 10);
    Bar(m, "ScopeObjective", 0.026f, 0.06f, BluedSteel(), {0.f, 0.085f, 0.16f}, 10);
    Block(m, "ScopeMount", {0.02f, 0.04f, 0.1f}, BluedSteel(), {0.f, 0.06f, 0.0f});
  } else {
    Sights(m, 0.1f, 0.8f, 0.05f);
  }
  // The barrel ends at 0.44 + 0.39 = 0.83, so the point lies 1 cm in front of it. A change to the
  // barrel's length or place has to be carried over here by hand.
  return Muzzle(m, {0.f, 0.028f, 0.84f});
}

Transform& Revolver(Transform& m) {
  Block(m, "Grip", {0.032f, 0.11f, 0.045f}, DarkWood(), {0.f, -0.06f, -0.03f}, {-18.f, 0.f, 0.f});
  Block(m, "Frame", {0.03f, 0.05f, 0.1f}, BluedSteel(), {0.f, 0.0f, 0.02f});
  // The radius of 0.024 against the frame's half width of 0.015 makes the cylinder bulge out of
  // both sides of the frame.
  Bar(m, "Cylinder", 0.024f, 0.05f, BluedSteel(), {0.f, 0.005f, 0.03f}, 6);
  Bar(m, "Barrel", 0.009f, 0.16f, BluedSteel(), {0.f, 0.018f, 0.14f});
  Block(m, "Hammer", {0.01f, 0.02f, 0.02f}, BluedSteel(), {0.f, 0.03f, -0.03f});
  Block(m, "TriggerGuard", {0.008f, 0.025f, 0.04f}, BluedSteel(), {0.f, -0.035f, 0.0f});
  Block(m, "FrontSight", {0.004f, 0.012f, 0.01f}, BluedSteel(), {0.f, 0.032f, 0.21f});
  // The barrel runs from 0.06 to 0.22 and the point sits 1 cm beyond, at the barrel's own height.
  return Muzzle(m, {0.f, 0.018f, 0.23f});
}

Transform& Shotgun(Transform& m) {
  Block(m, "Stock", {0.045f, 0.1f, 0.34f}, Walnut(), {0.f, -0.04f, -0.3f}, {-8.f, 0.f, 0.f});
  Block(m, "Receiver", {0.04f, 0.06f, 0.2f}, BluedSteel(), {0.f, 0.01f, 0.0f});
  // The rear end starts at 0.09, 1 cm inside the receiver, whose front is at 0.1. Such overlaps
  // hide the joints between parts.
  Bar(m, "Barrel", 0.013f, 0.66f, BluedSteel(), {0.f, 0.03f, 0.42f});
  Bar(m, "Tube", 0.011f, 0.5f, BluedSteel(), {0.f, 0.0f, 0.34f});
  // Shares the tube's axis with a larger radius, so it wraps the tube from 0.21 to 0.39.
  Bar(m, "Pump", 0.02f, 0.18f, Walnut(), {0.f, 0.0f, 0.3f}, 8);
  Block(m, "FrontBead", {0.006f, 0.008f, 0.006f}, Brass(), {0.f, 0.046f, 0.74f});
  return Muzzle(m, {0.f, 0.03f, 0.76f});
}

Transform& Submachine(Transform& m) {
  Block(m, "Stock", {0.045f, 0.1f, 0.32f}, Walnut(), {0.f, -0.04f, -0.28f}, {-6.f, 0.f, 0.f});
  Block(m, "Forestock", {0.046f, 0.05f, 0.2f}, Walnut(), {0.f, -0.01f, 0.05f});
  Bar(m, "Receiver", 0.02f, 0.24f, BluedSteel(), {0.f, 0.028f, 0.0f}, 10);
  Bar(m, "Jacket", 0.022f, 0.26f, BluedSteel(), {0.f, 0.028f, 0.24f}, 8);
  Bar(m, "Barrel", 0.008f, 0.05f, BluedSteel(), {0.f, 0.028f, 0.39f});
  // The drum sits on the left side, as on the MP18.
  Block(m, "MagazineNeck", {0.05f, 0.025f, 0.03f}, BluedSteel(), {-0.045f, 0.028f, 0.08f});
  // Laid across the gun, the drum reaches from -0.11 to -0.07 and touches the outer end of the
  // neck, which runs from there to the receiver's side at -0.02. Move the two together.
  Bar(m, "Drum", 0.045f, 0.04f, BluedSteel(), {-0.09f, 0.01f, 0.08f}, 10, {0.f, 0.f, 90.f});
  Sights(m, -0.05f, 0.36f, 0.055f);
  return Muzzle(m, {0.f, 0.028f, 0.42f});
}

Transform& LewisGun(Transform& m) {
  Block(m, "Stock", {0.045f, 0.1f, 0.3f}, Walnut(), {0.f, -0.04f, -0.32f}, {-6.f, 0.f, 0.f});
  Block(m, "Receiver", {0.05f, 0.06f, 0.22f}, BluedSteel(), {0.f, 0.0f, -0.06f});
  Bar(m, "CoolingJacket", 0.04f, 0.58f, BluedSteel(), {0.f, 0.02f, 0.35f}, 10);
  Bar(m, "Barrel", 0.01f, 0.06f, BluedSteel(), {0.f, 0.02f, 0.67f});
  // The flat pan magazine on top.
  Bar(m, "Pan", 0.1f, 0.03f, BluedSteel(), {0.f, 0.07f, -0.02f}, 12, {0.f, 0.f, 0.f});
  // Both discs rest at height 0.055, but the hub is 1 cm thicker and so shows above the pan. Zero
  // tilt keeps them lying flat, with their axis upright.
  Bar(m, "PanHub", 0.03f, 0.04f, BareSteel(), {0.f, 0.075f, -0.02f}, 8, {0.f, 0.f, 0.f});
  Block(m, "Grip", {0.03f, 0.08f, 0.04f}, Walnut(), {0.f, -0.06f, -0.12f}, {-15.f, 0.f, 0.f});
  // Here the point lies exactly at the barrel's end: 0.67 + 0.03 = 0.7.
  return Muzzle(m, {0.f, 0.02f, 0.7f});
}

// The Vickers on its tripod: water jacket, receiver, spade grips, belt box.
Transform& MachineGun(Transform& m) {
  Block(m, "Receiver", {0.12f, 0.12f, 0.3f}, BluedSteel(), {0.f, 0.f, -0.05f});
  Bar(m, "WaterJacket", 0.055f, 0.62f, BluedSteel(), {0.f, 0.01f, 0.4f}, 10);
  Bar(m, "Barrel", 0.012f, 0.1f, BluedSteel(), {0.f, 0.01f, 0.76f});
  Bar(m, "MuzzleCone", 0.025f, 0.06f, BluedSteel(), {0.f, 0.01f, 0.72f}, 8);
  // Zero tilt leaves the grips upright. They stand at 0.07 to either side, and the bar below, 0.16
  // wide, reaches just past both.
  Bar(m, "SpadeGripLeft", 0.014f, 0.1f, DarkWood(), {-0.07f, -0.02f, -0.24f}, 6, {0.f, 0.f, 0.f});
  Bar(m, "SpadeGripRight", 0.014f, 0.1f, DarkWood(), {0.07f, -0.02f, -0.24f}, 6, {0.f, 0.f, 0.f});
  Block(m, "GripBar", {0.16f, 0.02f, 0.02f}, BluedSteel(), {0.f, -0.02f, -0.22f});
  Block(m, "BeltBox", {0.1f, 0.14f, 0.22f}, OliveDrab(), {0.14f, -0.12f, 0.05f});
  Block(m, "Belt", {0.08f, 0.01f, 0.05f}, Brass(), {0.08f, -0.02f, 0.0f}, {0.f, 0.f, -30.f});
  Sights(m, -0.1f, 0.2f, 0.075f);
  // The tripod under the pivot, its legs splayed to the ground.
  Block(m, "Cradle", {0.08f, 0.05f, 0.1f}, BluedSteel(), {0.f, -0.085f, 0.05f});
  // At -35 degrees the leg's top leans back to about z 0.085 and height -0.09, inside the cradle,
  // while its foot lands near z 0.52 and height -0.71.
  Bar(m, "LegFront", 0.015f, 0.75f, BluedSteel(), {0.f, -0.4f, 0.3f}, 6, {-35.f, 0.f, 0.f});
  // The side legs mirror each other in their x and their Z angle, so both lean inward and their
  // tops come together under the receiver.
  Bar(m, "LegLeft", 0.015f, 0.75f, BluedSteel(), {-0.2f, -0.4f, -0.15f}, 6, {25.f, 0.f, -25.f});
  Bar(m, "LegRight", 0.015f, 0.75f, BluedSteel(), {0.2f, -0.4f, -0.15f}, 6, {25.f, 0.f, 25.f});
  return Muzzle(m, {0.f, 0.01f, 0.82f});
}

// The field gun's breech, barrel and shield, seen from the layer's seat.
Transform& Cannon(Transform& m) {
  Block(m, "Shield", {1.1f, 0.7f, 0.03f}, OliveDrab(), {0.f, -0.1f, 0.7f});
  Block(m, "Breech", {0.22f, 0.22f, 0.35f}, BluedSteel(), {0.f, 0.f, 0.3f});
  // Starts at 0.45, just inside the breech, and passes straight through the shield, which is a
  // plain box with no opening cut in it.
  Bar(m, "Barrel", 0.06f, 1.9f, OliveDrab(), {0.f, 0.02f, 1.4f}, 10);
  Bar(m, "RecoilCylinder", 0.04f, 0.9f, OliveDrab(), {0.f, -0.1f, 0.9f}, 8);
  Bar(m, "ElevationWheel", 0.08f, 0.02f, BareSteel(), {-0.2f, -0.1f, 0.25f}, 10, {0.f, 0.f, 90.f});
  Block(m, "Trail", {0.12f, 0.1f, 0.6f}, OliveDrab(), {0.f, -0.45f, 0.1f}, {12.f, 0.f, 0.f});
  return Muzzle(m, {0.f, 0.02f, 2.38f});
}

}  // namespace

// The search is case sensitive and the first match wins. The opening bracket belongs to the word,
// so "(Submachine Gun)" cannot pass for "(Machine Gun)". A name with none of these words, an empty
// one included, gives a rifle. The mounted machine gun, the cannon and the sniper rifle never come
// from here; a caller has to ask for those looks itself.
GunLook LookFor(std::string_view gunName) {
  auto has = [&](std::string_view word) { return gunName.find(word) != std::string_view::npos; };
  if (has("(Pistol)")) return GunLook::Pistol;
  if (has("(Shotgun)")) return GunLook::Shotgun;
  if (has("(Submachine Gun)")) return GunLook::Submachine;
  if (has("(Machine Gun)")) return GunLook::LightMachineGun;
  return GunLook::Rifle;
}

Transform& BuildGun(Transform& model, GunLook look) {
  switch (look) {
    case GunLook::Pistol: return Revolver(model);
    case GunLook::Shotgun: return Shotgun(model);
    case GunLook::Submachine: return Submachine(model);
    case GunLook::LightMachineGun: return LewisGun(model);
    case GunLook::MachineGun: return MachineGun(model);
    case GunLook::Cannon: return Cannon(model);
    case GunLook::SniperRifle: return BoltRifle(model, true);
    // Leaves the switch for the return below, which also covers a value outside the enum, so the
    // function has a node to return in any case. With no default label, compilers can warn when a
    // new look has no case.
    case GunLook::Rifle: break;
  }
  return BoltRifle(model, false);
}

engine::Transform& BuildItem(Transform& model, bool medical) {
  if (medical) {
    static const auto canvas = Paint({0.86f, 0.84f, 0.76f, 1.f}, "Canvas");
    static const auto red = Paint({0.75f, 0.08f, 0.06f, 1.f}, "RedCross");
    Block(model, "Satchel", {0.2f, 0.14f, 0.08f}, canvas, {0.f, 0.f, 0.f});
    // The satchel's face is at -0.04 and the cross's back at -0.0405. That half millimetre keeps
    // the two surfaces from flickering through each other. The cross is on the -Z side, towards
    // the holder.
    Block(model, "CrossUp", {0.03f, 0.09f, 0.005f}, red, {0.f, 0.f, -0.043f});
    Block(model, "CrossAcross", {0.09f, 0.03f, 0.005f}, red, {0.f, 0.f, -0.043f});
    // Slightly deeper than the satchel, 0.09 against 0.08, so the strap shows 5 mm proud at front
    // and back.
    Block(model, "Strap", {0.2f, 0.015f, 0.09f}, OliveDrab(), {0.f, 0.06f, 0.f});
  } else {
    Block(model, "Box", {0.22f, 0.14f, 0.12f}, OliveDrab(), {0.f, 0.f, 0.f});
    Block(model, "Lid", {0.23f, 0.02f, 0.13f}, OliveDrab(), {0.f, 0.08f, 0.f});
    Block(model, "Handle", {0.08f, 0.015f, 0.02f}, BluedSteel(), {0.f, 0.1f, 0.f});
    // The label's back lies on the box's face at -0.06, leaving its front 4 mm proud.
    Block(model, "Label", {0.1f, 0.05f, 0.004f}, Brass(), {0.f, 0.f, -0.062f});
  }
  // Items have no barrel, so the node sits at the model's origin and callers can treat an item
  // like a gun.
  return Muzzle(model, {0.f, 0.f, 0.f});
}

const engine::Template& MuzzleFlash() {
  // The inner statics hold one material and two meshes however often the lambda fills a new root,
  // which matters for an effect made shot after shot.
  static const engine::Template flash{"MuzzleFlash", [](engine::GameObject& root) {
                                        static const auto fire = [] {
                                          auto m = Material::Colored({1.f, 0.78f, 0.32f, 1.f}, "MuzzleFire");
                                          // Unlit, so the flash glows equally in shade and sun.
                                          m->unlit = true;
                                          return m;
                                        }();
                                        static const auto core = Mesh::Sphere(0.035f, 8, 5);
                                        static const auto tongue = Mesh::Sphere(0.5f, 6, 4);
                                        visuals::Solid("Core", core, fire, {0.f, 0.f, 0.02f}, &root.transform());
                                        // The mesh has a radius of 0.5 and so a width of 1, which
                                        // lets the scale read as a size in metres: 5 cm thick and
                                        // 16 cm long. Centred at 0.07, it reaches 15 cm forward.
                                        visuals::Solid("Tongue", tongue, fire, {0.f, 0.f, 0.07f}, &root.transform())
                                            .transform()
                                            .SetLocalScale({0.05f, 0.05f, 0.16f});
                                        // The object removes itself after 0.05 s, about three
                                        // frames at 60 frames a second.
                                        engine::Object::Destroy(root, 0.05f);
                                      }};
  return flash;
}

void BulletHit(game::HitSurface surface, glm::vec3 at, glm::vec3 normal) {
  namespace fx = kit::effects;
  // Sand and water use a fixed size and ignore the normal. With no default case, a surface not
  // listed here shows no effect.
  switch (surface) {
    case game::HitSurface::Sand: fx::SandSpurt(at, 0.8f); break;
    case game::HitSurface::Water: fx::Splash(at, 0.35f); break;
    case game::HitSurface::Flesh: fx::Hit(at, normal); break;
    case game::HitSurface::Stone: fx::Chips(at, normal, kit::palette::kStone); break;
    case game::HitSurface::Sandbag: fx::Chips(at, normal, kit::palette::kSandbag); break;
    case game::HitSurface::Metal: fx::Sparks(at, normal); break;
  }
}

// Calling it again leaves the weapon in the same state. The hit function holds no state of its
// own, so any number of weapons can point to it.
void DressHits(game::Weapon& weapon) {
  weapon.hitEffects.clear();
  weapon.surfaceHitEffect = &BulletHit;
  weapon.sea = {visuals::kSeaLevel, visuals::kShoreline};
}

const engine::Template& ShellCasing() {
  static const engine::Template shell{"ShellCasing", [](engine::GameObject& root) {
                                        static const auto brass = Mesh::Cylinder(0.006f, 0.045f, 6);
                                        visuals::Solid("Case", brass, Brass(), {0.f, 0.f, 0.f}, &root.transform())
                                            .transform()
                                            .SetLocalEulerAngles({0.f, 0.f, 90.f});
                                        // It flies by itself: a physics body for every case
                                        // of a fast gun costs more than it shows.
                                        root.AddComponent<CasingFlight>();
                                        // The lifetime is what ends the flight, since the flight
                                        // itself tests for no ground. In 1.2 s the case makes
                                        // three full turns.
                                        engine::Object::Destroy(root, 1.2f);
                                      }};
  return shell;
}

}  // namespace content::models
