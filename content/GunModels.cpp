/*
 * Builds guns and allies from simple solids parented to a transform, with sizes and positions in
 * metres. GunModel picks a builder by the kind in the gun's name, and AllyModel puts a soldier
 * figure down and adds a field gun or a machine gun for two of the types. The builders go through
 * Block and Tube for their boxes and cylinders, and share a small set of materials that are
 * created on first use.
 */
#include "content/GunModels.h"

#include <memory>
#include <string>

#include "content/Visuals.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Material;
using engine::Mesh;
using engine::Transform;

// The static keeps one material for all wooden parts, so changing it later would change every gun
// already built. Steel and Brass work the same way.
std::shared_ptr<Material> Walnut() {
  static auto m = [] {
    auto w = Material::Colored({0.36f, 0.20f, 0.10f, 1.f}, "GunWalnut");
    w->specular = 0.25f;
    return w;
  }();
  return m;
}

std::shared_ptr<Material> Steel() {
  static auto m = [] {
    auto s = Material::Colored({0.16f, 0.17f, 0.18f, 1.f}, "GunSteel");
    s->specular = 0.7f;
    s->shininess = 48.f;
    return s;
  }();
  return m;
}

std::shared_ptr<Material> Brass() {
  static auto m = [] {
    auto b = Material::Colored({0.72f, 0.55f, 0.22f, 1.f}, "GunBrass");
    b->specular = 0.6f;
    return b;
  }();
  return m;
}

GameObject& Block(Transform& parent, const char* name, glm::vec3 size, glm::vec3 at, std::shared_ptr<Material> m) {
  return visuals::Solid(name, Mesh::Box(size), std::move(m), at, &parent);
}

// A round part along X (barrels, tubes, drums are turned with `euler`).
GameObject& Tube(Transform& parent, const char* name, float radius, float length, glm::vec3 at,
                 std::shared_ptr<Material> m, glm::vec3 euler = {0.f, 0.f, 90.f}) {
  GameObject& go = visuals::Solid(name, Mesh::Cylinder(radius, length, 16), std::move(m), at, &parent);
  // A cylinder stands upright until turned: the default 90 degrees about Z lays it along X, 90
  // about X lays it along Z, and zero leaves it upright.
  go.transform().SetLocalEulerAngles(euler);
  return go;
}

// The fore-end and the barrel grow forward with the length while their rear ends stay near the
// receiver. At 0.7 the barrel is 0.504 long and centred at 0.372, so it runs from 0.12 to 0.624;
// at 0.85 it still begins at 0.12 and ends at 0.732.
void Rifle(Transform& t, float length) {
  Block(t, "Stock", {0.34f, 0.07f, 0.045f}, {-0.22f, -0.025f, 0.f}, Walnut());
  Block(t, "Fore", {length * 0.55f, 0.045f, 0.04f}, {0.1f + length * 0.27f, 0.f, 0.f}, Walnut());
  Block(t, "Receiver", {0.2f, 0.05f, 0.04f}, {0.04f, 0.03f, 0.f}, Steel());
  Tube(t, "Barrel", 0.011f, length * 0.72f, {0.12f + length * 0.36f, 0.04f, 0.f}, Steel());
  Tube(t, "Bolt", 0.008f, 0.07f, {0.02f, 0.05f, 0.045f}, Steel(), {90.f, 0.f, 0.f});
  visuals::Solid("Knob", Mesh::Sphere(0.014f, 10, 8), Steel(), {0.02f, 0.05f, 0.08f}, &t);
  Block(t, "Guard", {0.07f, 0.012f, 0.03f}, {0.0f, -0.03f, 0.f}, Steel());
}

void Revolver(Transform& t) {
  Block(t, "Grip", {0.05f, 0.12f, 0.035f}, {-0.03f, -0.06f, 0.f}, Walnut()).transform().SetLocalEulerAngles(
      {0.f, 0.f, 18.f});
  Block(t, "Frame", {0.1f, 0.05f, 0.03f}, {0.03f, 0.02f, 0.f}, Steel());
  Tube(t, "Cylinder", 0.025f, 0.05f, {0.05f, 0.02f, 0.f}, Steel());
  Tube(t, "Barrel", 0.01f, 0.18f, {0.17f, 0.035f, 0.f}, Steel());
  Block(t, "Hammer", {0.02f, 0.03f, 0.012f}, {-0.015f, 0.05f, 0.f}, Steel());
}

void Shotgun(Transform& t) {
  // The short rifle gives the stock, receiver and barrel. The tube added below ends at 0.565, just
  // short of that barrel's muzzle at 0.624.
  Rifle(t, 0.7f);
  Tube(t, "Magazine", 0.012f, 0.45f, {0.34f, 0.015f, 0.f}, Steel());
  Block(t, "Pump", {0.14f, 0.04f, 0.045f}, {0.3f, 0.01f, 0.f}, Walnut());
}

void Submachine(Transform& t) {
  Block(t, "Stock", {0.3f, 0.065f, 0.04f}, {-0.18f, -0.02f, 0.f}, Walnut());
  Tube(t, "Jacket", 0.022f, 0.32f, {0.2f, 0.03f, 0.f}, Steel());
  // Lies on the jacket's axis and begins with it at 0.04, but ends at 0.46 against 0.36, so 0.1 m
  // of thin barrel shows in front.
  Tube(t, "Barrel", 0.009f, 0.42f, {0.25f, 0.03f, 0.f}, Steel());
  Block(t, "Receiver", {0.14f, 0.05f, 0.04f}, {0.0f, 0.03f, 0.f}, Steel());
  // The side magazine sticks out to the left.
  Block(t, "Magazine", {0.03f, 0.03f, 0.16f}, {0.06f, 0.03f, -0.1f}, Steel());
}

void Machine(Transform& t) {
  Block(t, "Stock", {0.3f, 0.07f, 0.045f}, {-0.2f, -0.02f, 0.f}, Walnut());
  Tube(t, "Cooler", 0.04f, 0.6f, {0.38f, 0.03f, 0.f}, Steel());
  // Starts at 0.67, a centimetre inside the cooler that ends at 0.68, so no gap opens between
  // them.
  Tube(t, "Muzzle", 0.012f, 0.12f, {0.73f, 0.03f, 0.f}, Steel());
  Block(t, "Receiver", {0.18f, 0.07f, 0.05f}, {0.0f, 0.03f, 0.f}, Steel());
  Tube(t, "Drum", 0.1f, 0.03f, {0.02f, 0.09f, 0.f}, Steel(), {0.f, 0.f, 0.f});
  // Slightly taller than the drum, 0.035 against 0.03, so the brass shows on its flat faces.
  Tube(t, "DrumHub", 0.03f, 0.035f, {0.02f, 0.09f, 0.f}, Brass(), {0.f, 0.f, 0.f});
  Block(t, "LegLeft", {0.012f, 0.22f, 0.012f}, {0.5f, -0.08f, 0.04f}, Steel()).transform().SetLocalEulerAngles(
      {-20.f, 0.f, 0.f});
  Block(t, "LegRight", {0.012f, 0.22f, 0.012f}, {0.5f, -0.08f, -0.04f}, Steel()).transform().SetLocalEulerAngles(
      {20.f, 0.f, 0.f});
}

// The brackets are part of the search: "(Pistol)" matches and a bare "Pistol" does not. Upper and
// lower case must agree.
bool Is(std::string_view name, std::string_view kind) { return name.find("(" + std::string(kind) + ")") != name.npos; }

void FieldGun(Transform& parent) {
  GameObject& gun = GameObject::Create("FieldGun", &parent);
  gun.transform().SetLocalPosition({0.9f, 0.f, 0.f});
  Transform& t = gun.transform();
  for (float z : {-0.45f, 0.45f}) {
    // The wheel's centre is as high as its radius, 0.45, so the rim touches the ground at y 0; the
    // two numbers must change together.
    Tube(t, "Wheel", 0.45f, 0.06f, {0.f, 0.45f, z}, Walnut(), {90.f, 0.f, 0.f});
    Tube(t, "Hub", 0.08f, 0.08f, {0.f, 0.45f, z}, Steel(), {90.f, 0.f, 0.f});
  }
  Tube(t, "Axle", 0.04f, 0.9f, {0.f, 0.45f, 0.f}, Steel(), {90.f, 0.f, 0.f});
  Block(t, "Shield", {0.05f, 0.6f, 1.1f}, {-0.15f, 0.85f, 0.f}, visuals::Concrete());
  // The barrel points along +X, raised a little; the trail runs back to the ground.
  Tube(t, "Barrel", 0.07f, 1.5f, {0.45f, 0.9f, 0.f}, Steel(), {0.f, 0.f, -80.f});
  // The tilt lowers the far end: half of 1.4 m at 14 degrees drops about 0.17 from 0.25, which
  // leaves the end's centre near 0.08.
  Block(t, "Trail", {1.4f, 0.1f, 0.12f}, {-0.7f, 0.25f, 0.f}, Walnut()).transform().SetLocalEulerAngles({0.f, 0.f, 14.f});
}

}  // namespace

GameObject& GunModel(Transform& parent, std::string_view gunName) {
  GameObject& root = GameObject::Create(std::string(gunName) + " Model", &parent);
  Transform& t = root.transform();
  if (Is(gunName, "Pistol")) {
    Revolver(t);
  } else if (Is(gunName, "Shotgun")) {
    Shotgun(t);
  } else if (Is(gunName, "Submachine Gun")) {
    Submachine(t);
  } else if (Is(gunName, "Machine Gun")) {
    Machine(t);
  } else {
    // A name without a known kind in brackets gets the rifle, so every gun has a model.
    Rifle(t, 0.85f);
  }
  return root;
}

// Unlike gun names, the type is compared whole. A type other than the two below keeps just the
// figure.
GameObject& AllyModel(Transform& parent, std::string_view friendType) {
  GameObject& root = GameObject::Create(std::string(friendType) + " Model", &parent);
  GameObject& figure = visuals::SoldierFigure(root.transform(), visuals::Side::Defender);
  if (friendType == "Cannon") {
    FieldGun(root.transform());
    figure.transform().SetLocalPosition({-0.7f, 0.f, 0.f});  // beside the gun's shield, not in front of it
  }
  if (friendType == "MachineGunner") {
    GameObject& mg = GameObject::Create("Gun", &root.transform());
    mg.transform().SetLocalPosition({0.45f, 0.9f, -0.35f});
    // Turns the gun's muzzle from +X to -Z, the way the ally faces.
    mg.transform().SetLocalEulerAngles({0.f, 90.f, 0.f});
    Machine(mg.transform());
  }
  return root;
}

}  // namespace content
