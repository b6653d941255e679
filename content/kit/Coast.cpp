/*
 * Builds the beach's scenery in code: painted boxes, tapered blocks, cylinders and balls are
 * gathered into a Shape, built into one mesh and hung on a game object. Bunkers and sandbag walls
 * keep their finished meshes in static maps, so equal requests share one; wire, trenches,
 * headlands and clouds build a new mesh on each call. Wire, trench and cloud meshes hold world
 * coordinates on an object left at the origin, while the others are built around their own origin
 * and then placed. Variation comes from seeded Dice, so the number and order of draws are part of
 * how a piece looks.
 */
#include "content/kit/Coast.h"

#include <cmath>
#include <map>
#include <string>

#include <glm/geometric.hpp>

#include "content/kit/Palette.h"
#include "content/kit/Shape.h"
#include "engine/math/Math.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"

namespace content::kit::coast {
namespace {

namespace pal = palette;
using engine::GameObject;
using MeshPtr = std::shared_ptr<engine::Mesh>;

// A small deterministic sequence, so scenery is the same on every run and every machine.
class Dice {
 public:
  // The added 1 gives seed 0 a state of 1; a state of 0 would stay 0 through every shift and xor
  // in Next.
  explicit Dice(uint32_t seed) : state_(seed * 2654435761u + 1u) {}
  float Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The low 24 bits over 2^24 fit a float exactly, so the result can be 0 but never reaches 1.
    return static_cast<float>(state_ & 0xFFFFFF) / static_cast<float>(0x1000000);
  }
  // Each call uses up one draw, so adding or removing a call shifts every later value from the
  // same Dice.
  float Range(float a, float b) { return a + (b - a) * Next(); }

 private:
  uint32_t state_;
};

// Alpha is left alone, and nothing is clamped: factors above 1, such as Wall's 1.08, brighten the
// colour.
glm::vec4 Shade(glm::vec4 c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// Without a parent, the local position is the world position. The painted material is a default
// that a caller may replace afterwards, as Clouds does.
GameObject& Piece(const char* name, MeshPtr mesh, engine::Transform* parent, glm::vec3 at = {}) {
  GameObject& go = GameObject::Create(name, parent);
  go.transform().SetLocalPosition(at);
  auto* r = go.AddComponent<engine::MeshRenderer>();
  r->mesh = std::move(mesh);
  r->material = Painted();
  return go;
}

void Bag(Shape& s, glm::vec3 at, float yaw, float shade) {
  // A filled bag: a low box with squashed ends.
  // A filled bag: a low block narrowing to its top, twelve triangles (there are thousands).
  const glm::vec4 c = Shade(pal::kSandbag, shade);
  // The given point is the bag's middle, while Tapered builds upwards from its base, hence the
  // drop of half the 0.17 height.
  s.Tapered(at - glm::vec3(0.f, 0.085f, 0.f), {0.54f, 0.3f}, {0.42f, 0.2f}, 0.17f, c, {0.f, yaw, 0.f});
}

void Wall(Shape& s, glm::vec3 centre, float width, int rows, uint32_t seed) {
  Dice dice(seed);
  // One bag per half unit, and at least one: width 6.5 gives 13 bags with centres from -3 to 3.
  const int count = std::max(1, static_cast<int>(std::round(width / 0.5f)));
  for (int row = 0; row < rows; ++row) {
    // Odd rows have one bag fewer and start a quarter unit in, so each bag lies over a joint: 12
    // bags from -2.75 to 2.75 at width 6.5. A wall one bag wide has nothing in its odd rows.
    const int n = count - (row % 2);
    const float offset = (row % 2) * 0.25f;
    for (int i = 0; i < n; ++i) {
      const float x = -0.5f * width + 0.25f + offset + 0.5f * static_cast<float>(i);
      Bag(s, centre + glm::vec3(x, 0.085f + 0.17f * static_cast<float>(row), dice.Range(-0.02f, 0.02f)),
          dice.Range(-6.f, 6.f), dice.Range(0.85f, 1.08f));
    }
  }
}

// Persian figures as painted strokes on a face whose outward normal is +Z (or -Z if back).
void Figure(Shape& s, int number, glm::vec3 at, float h, bool back) {
  const float w = 0.12f * h;  // stroke width
  const float z = back ? -0.01f : 0.01f;
  const glm::vec4 paint = pal::kPaper;
  const auto stroke = [&](glm::vec3 centre, glm::vec2 size, float roll) {
    // On a back face both the sideways offset and the roll are mirrored, because the reader there
    // sees +X on the other hand. The 0.02 thick stroke, moved out by 0.01, rests on the face
    // without sharing its plane.
    s.Box(at + glm::vec3(back ? -centre.x : centre.x, centre.y, z), {size.x, size.y, 0.02f}, paint, {0.f, 0.f, back ? -roll : roll});
  };
  stroke({0.f, 0.f, 0.f}, {w, h}, 0.f);  // the stem every figure here has
  const float top = 0.5f * h;
  // Strokes hang off the stem's top towards the reader's left (the figures open to the right).
  switch (number) {
    case 2: stroke({-0.2f * h, top - 0.06f * h, 0.f}, {0.4f * h, w}, 25.f); break;
    case 3:
      stroke({-0.14f * h, top - 0.05f * h, 0.f}, {0.26f * h, w}, 30.f);
      stroke({-0.34f * h, top - 0.05f * h, 0.f}, {w, 0.22f * h}, 0.f);
      break;
    case 4:
      stroke({-0.2f * h, top - 0.02f * h, 0.f}, {0.4f * h, w}, 0.f);
      stroke({-0.2f * h, top - 0.24f * h, 0.f}, {0.4f * h, w}, -20.f);
      break;
    // Any other number, 1 included, is left as the bare stem.
    default: break;
  }
}

MeshPtr BunkerMesh(int number) {
  static std::map<int, MeshPtr> meshes;
  // A map's references stay valid as it grows, so the slot can be filled at the end.
  auto& slot = meshes[number];
  if (slot) return slot;
  Shape s;
  const glm::vec4 concrete = pal::kConcrete, seam = Shade(pal::kConcrete, 0.82f), dark = Shade(pal::kConcrete, 0.6f);
  s.Box({0.f, -0.15f, 0.f}, {7.f, 0.3f, 5.f}, dark);
  s.Box({-3.2f, 1.25f, 0.f}, {0.7f, 2.9f, 5.f}, concrete);
  s.Box({3.2f, 1.25f, 0.f}, {0.7f, 2.9f, 5.f}, concrete);
  s.Box({0.f, 1.25f, -2.2f}, {7.f, 2.9f, 0.6f}, concrete);
  // The roof slab, high enough to frame only the top of the view from inside, with a bevel.
  s.Box({0.f, 2.85f, -1.1f}, {7.8f, 0.45f, 3.2f}, concrete);
  s.Tapered({0.f, 3.07f, -1.1f}, {7.8f, 3.2f}, {7.2f, 2.7f}, 0.18f, seam);
  // Seams of the pour on the outer walls.
  for (float y : {0.5f, 1.3f}) {
    for (float x : {-3.56f, 3.56f}) s.Box({x, y, 0.f}, {0.02f, 0.05f, 5.f}, seam);
  }
  // Timber props and sandbags on the roof.
  for (float x : {-2.6f, 2.6f}) s.Cylinder({x, 1.32f, 0.4f}, 0.14f, 2.64f, pal::kTimber, {}, 6);
  // The bags start at 3.25, the top of the bevel (3.07 + 0.18). The seed follows the number, so
  // each bunker's bags lie differently.
  Wall(s, {0.f, 3.25f, -0.1f}, 6.5f, 2, static_cast<uint32_t>(number) + 40u);
  // The number on the slab's face towards the sea, and large on the back wall.
  Figure(s, number, {0.f, 2.85f, 0.5f}, 0.34f, false);
  // The depth -2.5 is the back wall's outer face (-2.2 - 0.3), as 0.5 is the slab's front; move a
  // wall and its figure must move too.
  Figure(s, number, {0.f, 1.7f, -2.5f}, 1.1f, true);
  slot = s.Build();
  return slot;
}

}  // namespace

void SandbagWall(engine::Transform& parent, float width, int rows) {
  static std::map<std::pair<int, int>, MeshPtr> meshes;
  // Widths are told apart to a tenth: 4.0 and 4.02 both give 40 and share the mesh built for
  // whichever came first.
  const std::pair<int, int> key{static_cast<int>(std::round(width * 10.f)), rows};
  auto& slot = meshes[key];
  if (!slot) {
    Shape s;
    Wall(s, {0.f, 0.f, 0.f}, width, rows, static_cast<uint32_t>(key.first * 7 + rows));
    slot = s.Build();
  }
  Piece("SandbagWall", slot, &parent).GetComponent<engine::MeshRenderer>()->castShadows = true;
}

void Bunker(engine::Transform& parent, int number) { Piece("Bunker", BunkerMesh(number), &parent); }

void BarbedWire(glm::vec3 from, glm::vec3 to) {
  Shape s;
  const glm::vec3 span = to - from;
  const float length = glm::length(span);
  // Leaves very short runs without wire, and keeps the division below away from zero.
  if (length < 0.5f) return;
  const glm::vec3 along = span / length;
  const float yaw = glm::degrees(std::atan2(along.x, along.z));
  // A length of 10 gives 4 pickets and three spans of 3.33. The minimum of two keeps posts - 1
  // from being zero.
  const int posts = std::max(2, static_cast<int>(length / 3.f) + 1);
  // The seed comes from the starting point alone; abs keeps it from being negative before the
  // unsigned cast.
  Dice dice(static_cast<uint32_t>(std::abs(from.x * 13.f + from.z * 7.f)));
  for (int i = 0; i < posts; ++i) {
    const glm::vec3 p = from + span * (static_cast<float>(i) / static_cast<float>(posts - 1));
    // A crossed picket.
    s.Box(p + glm::vec3(0.f, 0.5f, 0.f), {0.06f, 1.15f, 0.06f}, pal::kTimber, {0.f, yaw + 90.f, 28.f});
    s.Box(p + glm::vec3(0.f, 0.5f, 0.f), {0.06f, 1.15f, 0.06f}, pal::kTimber, {0.f, yaw + 90.f, -28.f});
    if (i + 1 == posts) break;
    const glm::vec3 q = from + span * (static_cast<float>(i + 1) / static_cast<float>(posts - 1));
    for (float h : {0.38f, 0.85f}) {
      // Each strand sags to the middle of the span, and is coiled there a little.
      const glm::vec3 a = p + glm::vec3(0.f, h, 0.f), b = q + glm::vec3(0.f, h, 0.f);
      const glm::vec3 mid = 0.5f * (a + b) + glm::vec3(0.f, -0.08f - dice.Range(0.f, 0.06f), 0.f);
      for (auto [u, v] : {std::pair{a, mid}, std::pair{mid, b}}) {
        const glm::vec3 d = v - u;
        // The box's length lies along its local Z, and a positive pitch tips that end down. A half
        // span of 1.67 falling 0.1 gets about 3.4 degrees, and the rising half the opposite.
        const float pitch = -glm::degrees(std::asin(d.y / glm::length(d)));
        s.Box(0.5f * (u + v), {0.015f, 0.015f, glm::length(d)}, pal::kWire, {pitch, yaw, 0.f});
      }
      const glm::vec3 barb = glm::mix(a, b, 0.3f);
      s.Box(barb, {0.1f, 0.012f, 0.012f}, pal::kWire, {0.f, yaw + 45.f, 35.f});
    }
  }
  GameObject& go = Piece("BarbedWire", s.Build(), nullptr);
  go.GetComponent<engine::MeshRenderer>()->castShadows = false;
}

void Trench(float z, float halfWidth) {
  Shape s;
  const float step = 6.f;
  const glm::vec4 earth = pal::kEarth, floor = Shade(pal::kEarth, 0.55f);
  // A half width of 15 gives five bays, starting at -15, -9, -3, 3 and 9. The 0.1 margin stops
  // rounding in the sum from adding another bay at the far end.
  for (float x = -halfWidth; x < halfWidth - 0.1f; x += step) {
    // Zig-zag bays: each bay is offset forwards or back.
    const float dz = (static_cast<int>(std::round((x + halfWidth) / step)) % 2 == 0) ? 0.f : 1.f;
    const glm::vec3 c{x + 0.5f * step, 0.f, z + dz};
    // Floor and banks are 0.3 longer than the bay, to overlap at the joins. The floor lies just
    // above ground level: the trench is raised by its banks, not dug.
    s.Box(c + glm::vec3(0.f, 0.012f, 0.f), {step + 0.3f, 0.02f, 1.3f}, floor);
    s.Box(c + glm::vec3(0.f, 0.1f, 0.75f), {step + 0.3f, 0.2f, 0.25f}, earth);
    s.Box(c + glm::vec3(0.f, 0.1f, -0.75f), {step + 0.3f, 0.2f, 0.25f}, earth);
    // Adding 500 keeps the seed from going negative for x down to about -166, as a negative float
    // has no defined conversion to unsigned.
    Wall(s, c + glm::vec3(0.f, 0.18f, 0.95f), step, 2, static_cast<uint32_t>(x * 3.f + 500.f));
    for (float slat = -0.5f * step + 0.3f; slat < 0.5f * step; slat += 0.6f) {
      s.Box(c + glm::vec3(slat, 0.03f, 0.f), {0.12f, 0.03f, 0.8f}, pal::kTimber);  // duckboards
    }
  }
  GameObject& go = Piece("Trench", s.Build(), nullptr);
  go.GetComponent<engine::MeshRenderer>()->castShadows = false;
}

void Headland(glm::vec3 at, float size, uint32_t seed) {
  Shape s;
  Dice dice(seed);
  for (int i = 0; i < 14; ++i) {
    const float h = size * dice.Range(0.4f, 1.f);
    const glm::vec3 p{dice.Range(-0.7f, 0.7f) * size, 0.f, dice.Range(-0.9f, 0.9f) * size};
    const float w = size * dice.Range(0.35f, 0.7f);
    const float yaw = dice.Range(0.f, 90.f);
    // The block starts 2 below the base and is 2 taller, so its top is still near h while its
    // tilted foot stays buried.
    s.Tapered(p + glm::vec3(0.f, -2.f, 0.f), {w, w * 1.1f}, {w * 0.7f, w * 0.75f}, h + 2.f,
              Shade(pal::kChalk, dice.Range(0.88f, 1.04f)), {dice.Range(-4.f, 4.f), yaw, dice.Range(-4.f, 4.f)});
    // The grass cap starts 0.05 inside the chalk and is slightly wider than its top (0.72 against
    // 0.7), with the same yaw, so it covers the edge.
    s.Tapered(p + glm::vec3(0.f, h - 0.05f, 0.f), {w * 0.72f, w * 0.77f}, {w * 0.6f, w * 0.62f}, 0.35f,
              Shade(pal::kDuneGrass, dice.Range(0.9f, 1.1f)), {0.f, yaw, 0.f});
  }
  Piece("Headland", s.Build(), nullptr, at);
}

void Clouds(uint32_t seed) {
  Shape s;
  Dice dice(seed);
  for (int c = 0; c < 9; ++c) {
    const glm::vec3 centre{dice.Range(-280.f, 280.f), dice.Range(70.f, 110.f), dice.Range(180.f, 330.f)};
    const float size = dice.Range(10.f, 20.f);
    for (int puff = 0; puff < 5; ++puff) {
      const glm::vec3 p = centre + glm::vec3(dice.Range(-1.4f, 1.4f) * size, dice.Range(0.f, 0.3f) * size, dice.Range(-0.4f, 0.4f) * size);
      const float r = size * dice.Range(0.5f, 0.9f);
      s.Ball(p, {r, r * 0.55f, r * 0.8f}, glm::vec4(1.f), 6, 3);
    }
  }
  // Made on the first call and shared by later ones, so a change to it shows on all clouds.
  static const auto white = [] {
    auto m = engine::Material::Colored({0.97f, 0.97f, 0.98f, 1.f}, "Cloud");
    m->unlit = true;
    return m;
  }();
  GameObject& go = Piece("Clouds", s.Build(), nullptr);
  auto* r = go.GetComponent<engine::MeshRenderer>();
  r->material = white;
  r->castShadows = false;
}

void Foam(float z, float y, float width) {
  static const auto foam = [] {
    auto m = std::make_shared<engine::Material>();
    m->name = "Foam";
    m->color = Shade(pal::kFoam, 1.f);
    m->color.a = 0.8f;
    m->mainTexture = engine::Texture::GenerateOnDemand(128, 64, [](glm::vec2 uv) {
      const float n = engine::Texture::TileableNoise(uv, 8, 3, 91);
      // Broken stripes along the shore, thinning towards the sea.
      const float stripe = 0.5f + 0.5f * std::sin((uv.y * 3.f + 0.6f * n) * 2.f * engine::math::kPi);
      // Subtracting 0.55 cuts the weak parts of a stripe to nothing and the factor 3 sharpens the
      // rest: with n at 0.5, a stripe of 0.7 gives 0.45 at v = 0 and 0.18 at v = 1.
      const float a = engine::math::Clamp01((stripe * (0.6f + 0.8f * n) - 0.55f) * 3.f) * (1.f - 0.6f * uv.y);
      return glm::vec4(1.f, 1.f, 1.f, a);
    });
    m->mainTextureScale = {18.f, 1.f};
    m->scrollSpeed = {0.f, -0.05f};
    m->transparent = true;
    m->unlit = true;
    return m;
  }();
  GameObject& go = GameObject::Create("Foam");
  go.transform().SetPosition({0.f, y, z});
  auto* r = go.AddComponent<engine::MeshRenderer>();
  r->mesh = engine::Mesh::Plane(width, 6.f, 1);
  r->material = foam;
  r->castShadows = false;
}

}  // namespace content::kit::coast
