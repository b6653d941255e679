#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/physics/Physics.h"
#include "engine/testing/TestWorld.h"
#include "tests/engine/physics/PhysicsTestScene.h"

// Rays against each simple shape, with answers worked out by hand from the shape's geometry:
// shots and sight lines depend on the first surface, its distance and its normal being exact.
namespace {

using engine::Physics;
using engine::RaycastHit;
using namespace physics_test;

constexpr glm::vec3 kForward{0.f, 0.f, 1.f};
const float kHalfSqrt2 = std::sqrt(0.5f);

engine::GameObject& Placed(const char* name, glm::vec3 at, glm::vec3 euler = glm::vec3(0.f),
                           glm::vec3 scale = glm::vec3(1.f), engine::Transform* parent = nullptr) {
  engine::GameObject& go = Make(name, at, parent);
  go.transform().SetRotation(engine::math::Euler(euler));
  go.transform().SetLocalScale(scale);
  return go;
}

void AddBox(const char* name, glm::vec3 at, glm::vec3 size, glm::vec3 euler = glm::vec3(0.f),
            glm::vec3 scale = glm::vec3(1.f)) {
  engine::GameObject& go = Placed(name, at, euler, scale);
  go.AddComponent<engine::BoxCollider>()->size = size;
  go.SetActive(true);
}

void AddSphere(const char* name, glm::vec3 at, float radius, glm::vec3 scale = glm::vec3(1.f)) {
  engine::GameObject& go = Placed(name, at, glm::vec3(0.f), scale);
  go.AddComponent<engine::SphereCollider>()->radius = radius;
  go.SetActive(true);
}

// Radius 0.5 and height 3 unless scaled: its sphere centres sit 1 from its middle.
void AddCapsule(const char* name, glm::vec3 at, int direction, glm::vec3 euler = glm::vec3(0.f),
                glm::vec3 scale = glm::vec3(1.f)) {
  engine::GameObject& go = Placed(name, at, euler, scale);
  auto* capsule = go.AddComponent<engine::CapsuleCollider>();
  capsule->radius = 0.5f;
  capsule->height = 3.f;
  capsule->direction = direction;
  go.SetActive(true);
}

// A kinematic body at (0, 0, 10) turned a quarter about Y (its +Z looks along world +X), with
// a capsule of its own at its middle (reaching y = 1) and a 1 x 0.5 x 0.2 box child at (0, 1, 2)
// in its frame, turned half about Y.
void AddBody(glm::vec3 scale) {
  engine::GameObject& body = Placed("body", {0.f, 0.f, 10.f}, {0.f, 90.f, 0.f}, scale);
  body.AddComponent<engine::Rigidbody>()->isKinematic = true;
  body.AddComponent<engine::CapsuleCollider>();
  engine::GameObject& arm = Make("arm", {}, &body.transform());
  arm.transform().SetLocalPosition({0.f, 1.f, 2.f});
  arm.transform().SetLocalRotation(engine::math::Euler(0.f, 180.f, 0.f));  // the same box, turned within the body
  arm.AddComponent<engine::BoxCollider>()->size = {1.f, 0.5f, 0.2f};
  body.SetActive(true);
  arm.SetActive(true);
}

struct Case {
  const char* what;
  std::function<void()> build;
  glm::vec3 origin;
  glm::vec3 direction;
  const char* hit;  // null: nothing is hit
  float distance = 0.f;
  glm::vec3 normal{0.f};
  float reach = Physics::Infinity;
};

TEST(RayShapeTest, FirstSurfaceDistanceAndNormalMatchTheGeometry) {
  const auto box = [] { AddBox("box", {0.f, 0.f, 10.f}, {2.f, 1.f, 4.f}); };  // z from 8 to 12
  const auto ball = [] { AddSphere("ball", {0.f, 0.f, 10.f}, 0.5f); };
  const auto upright = [] { AddCapsule("capsule", {0.f, 0.f, 10.f}, 1); };  // y from -1.5 to 1.5
  const float graze = std::sqrt(0.25f - 0.499f * 0.499f);                   // 0.0316
  const std::vector<Case> cases = {
      {"box, face on", box, {0.f, 0.f, 0.f}, kForward, "box", 8.f, {0.f, 0.f, -1.f}},
      {"box, side face", box, {-5.f, 0.3f, 10.5f}, {1.f, 0.f, 0.f}, "box", 4.f, {-1.f, 0.f, 0.f}},
      {"box, just beside", box, {1.001f, 0.f, 0.f}, kForward, nullptr},
      {"box, just within", box, {0.999f, 0.f, 0.f}, kForward, "box", 8.f, {0.f, 0.f, -1.f}},
      {"box, beyond reach", box, {0.f, 0.f, 0.f}, kForward, nullptr, 0.f, {}, 7.99f},
      {"box, from inside", box, {0.f, 0.f, 8.5f}, kForward, nullptr},
      {"box, just behind", box, {0.f, 0.f, 12.01f}, kForward, nullptr},
      {"box, turned a quarter", [] { AddBox("box", {0.f, 0.f, 10.f}, {2.f, 1.f, 4.f}, {0.f, 90.f, 0.f}); },
       {0.f, 0.f, 0.f}, kForward, "box", 9.f, {0.f, 0.f, -1.f}},
      {"box, scaled", [] { AddBox("box", {0.f, 0.f, 10.f}, {2.f, 1.f, 4.f}, {}, {1.f, 1.f, 2.f}); },
       {0.f, 0.f, 0.f}, kForward, "box", 6.f, {0.f, 0.f, -1.f}},
      // A unit half-size square turned 45 degrees is a diamond reaching sqrt 2 from its middle.
      {"box, turned 45 degrees", [] { AddBox("box", {0.f, 0.f, 10.f}, glm::vec3(2.f), {0.f, 45.f, 0.f}); },
       {-10.f, 0.f, 9.5f}, {1.f, 0.f, 0.f}, "box", 10.f - (std::sqrt(2.f) - 0.5f), {-kHalfSqrt2, 0.f, -kHalfSqrt2}},

      {"sphere, face on", ball, {0.f, 0.f, 0.f}, kForward, "ball", 9.5f, {0.f, 0.f, -1.f}},
      {"sphere, off centre", ball, {0.3f, 0.f, 0.f}, kForward, "ball", 9.6f, {0.6f, 0.f, -0.8f}},
      {"sphere, just beside", ball, {0.501f, 0.f, 0.f}, kForward, nullptr},
      {"sphere, grazing within", ball, {0.499f, 0.f, 0.f}, kForward, "ball", 10.f - graze, {0.998f, 0.f, -2.f * graze}},
      {"sphere, from inside", ball, {0.f, 0.f, 9.8f}, kForward, nullptr},
      {"sphere, just behind", ball, {0.f, 0.f, 10.51f}, kForward, nullptr},
      {"sphere, scaled by its largest axis", [] { AddSphere("ball", {0.f, 0.f, 10.f}, 0.5f, {1.f, 3.f, 2.f}); },
       {0.f, 0.f, 0.f}, kForward, "ball", 8.5f, {0.f, 0.f, -1.f}},

      {"capsule, side", upright, {0.f, 0.8f, 0.f}, kForward, "capsule", 9.5f, {0.f, 0.f, -1.f}},
      {"capsule, end sphere from the side", upright, {0.f, 1.3f, 0.f}, kForward, "capsule", 9.6f, {0.f, 0.6f, -0.8f}},
      {"capsule, end on", upright, {0.f, 5.f, 10.f}, {0.f, -1.f, 0.f}, "capsule", 3.5f, {0.f, 1.f, 0.f}},
      {"capsule, over the top", upright, {0.f, 1.501f, 0.f}, kForward, nullptr},
      {"capsule, grazing its side", upright, {0.499f, 0.f, 0.f}, kForward, "capsule", 10.f - graze, {0.998f, 0.f, -2.f * graze}},
      {"capsule, from inside", upright, {0.f, -1.2f, 10.f}, {1.f, 0.f, 0.f}, nullptr},
      // Inside one end sphere, facing the inner side of the other.
      {"capsule, from inside along its axis", upright, {0.f, -1.2f, 10.f}, {0.f, 1.f, 0.f}, nullptr},
      // Within its radius of the axis, above the top sphere, climbing away: the side's nearer
      // root lies behind the start and must not count.
      {"capsule, leaving above its end", upright, {0.3f, 1.41f, 10.f}, {-1.f, 2.5f, 0.f}, nullptr},
      {"capsule along X", [] { AddCapsule("capsule", {0.f, 0.f, 10.f}, 0); },
       {1.3f, 0.f, 0.f}, kForward, "capsule", 9.6f, {0.6f, 0.f, -0.8f}},
      {"capsule along Z", [] { AddCapsule("capsule", {0.f, 0.f, 10.f}, 2); },
       {0.f, 0.f, 0.f}, kForward, "capsule", 8.5f, {0.f, 0.f, -1.f}},
      {"capsule turned onto X", [] { AddCapsule("capsule", {0.f, 0.f, 10.f}, 1, {0.f, 0.f, 90.f}); },
       {-1.3f, 0.f, 0.f}, kForward, "capsule", 9.6f, {-0.6f, 0.f, -0.8f}},
      // Radius 0.5 x 2 = 1 across, half height 1.5: the sphere centres sit 0.5 from the middle.
      {"capsule, scaled across", [] { AddCapsule("capsule", {0.f, 0.f, 10.f}, 1, {}, {2.f, 1.f, 1.f}); },
       {0.f, 1.f, 0.f}, kForward, "capsule", 10.f - std::sqrt(0.75f), {0.f, 0.5f, -std::sqrt(0.75f)}},

      // The arm's box spans x 1.9..2.1, y 0.75..1.25, z 9.5..10.5 in the world.
      {"body child, face on", [] { AddBody(glm::vec3(1.f)); }, {2.f, 1.f, 0.f}, kForward, "arm", 9.5f, {0.f, 0.f, -1.f}},
      {"body child, past the body's own capsule", [] { AddBody(glm::vec3(1.f)); }, {0.f, 1.2f, 10.f}, {1.f, 0.f, 0.f},
       "arm", 1.9f, {-1.f, 0.f, 0.f}},
      {"body child, body scaled", [] { AddBody(glm::vec3(2.f)); }, {4.f, 2.f, 0.f}, kForward, "arm", 9.f, {0.f, 0.f, -1.f}},
      // Within the room the broadphase leaves around a shape, so only the shape test can say no.
      {"body child, just behind it", [] { AddBody(glm::vec3(1.f)); }, {2.f, 1.f, 10.51f}, kForward, nullptr},
      {"body's capsule, just behind it", [] { AddBody(glm::vec3(1.f)); }, {0.f, 0.6f, 10.51f}, kForward, nullptr},
      // Axis-aligned, so the ray runs exactly along two of the box's slabs.
      {"box on an unturned body, just beside", [] {
         engine::GameObject& crate = Make("crate", {0.f, 0.f, 10.f});
         crate.AddComponent<engine::Rigidbody>()->isKinematic = true;
         crate.AddComponent<engine::BoxCollider>()->size = {2.f, 1.f, 4.f};
         crate.SetActive(true);
       }, {1.01f, 0.f, 0.f}, kForward, nullptr},
      {"body's own capsule", [] { AddBody(glm::vec3(1.f)); }, {0.f, 0.f, 0.f}, kForward, "body", 9.5f, {0.f, 0.f, -1.f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::testing::TestWorld world;
    c.build();
    world.Frame(0.02f);
    const glm::vec3 direction = glm::normalize(c.direction);
    RaycastHit hit;
    const bool found = Physics::Raycast(c.origin, direction, hit, c.reach);
    EXPECT_EQ(found, c.hit != nullptr) << (found ? hit.collider->name() : std::string("nothing"));
    if (!found || !c.hit) continue;
    EXPECT_EQ(hit.collider->name(), c.hit);
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    const glm::vec3 point = c.origin + direction * c.distance;
    const glm::vec3 normal = glm::normalize(c.normal);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(hit.point[i], point[i], 1e-4f) << "point axis " << i;
      EXPECT_NEAR(hit.normal[i], normal[i], 1e-3f) << "normal axis " << i;
    }
  }
}

// All of a row of shapes, lone and on a body, each at its own entry, nearest first.
TEST(RayShapeTest, RaycastAllMeetsEveryShapeOnceAtItsEntry) {
  engine::testing::TestWorld world;
  AddSphere("ball", {2.f, 1.f, 3.f}, 0.5f);
  AddBody(glm::vec3(1.f));  // the arm's box faces the ray at z 9.5
  AddCapsule("capsule", {2.f, 1.f, 15.f}, 0);
  AddBox("box", {2.f, 1.f, 20.f}, glm::vec3(1.f), {0.f, 90.f, 0.f});
  Physics::SyncTransforms();
  const auto all = Physics::RaycastAll({2.f, 1.f, 0.f}, kForward);
  const std::vector<std::pair<std::string, float>> expected = {{"ball", 2.5f}, {"arm", 9.5f}, {"capsule", 14.5f}, {"box", 19.5f}};
  ASSERT_EQ(all.size(), expected.size());
  for (size_t i = 0; i < all.size(); ++i) {
    EXPECT_EQ(all[i].collider->name(), expected[i].first);
    EXPECT_NEAR(all[i].distance, expected[i].second, 1e-4f) << expected[i].first;
  }
}

}  // namespace
