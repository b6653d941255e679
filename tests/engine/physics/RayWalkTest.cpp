#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/math/Math.h"
#include "engine/physics/Physics.h"
#include "engine/testing/TestWorld.h"
#include "tests/engine/physics/PhysicsTestScene.h"

// The closest-hit ray walks the broadphase looking into no box beyond the closest hit so far;
// it must still name what an exhaustive walk names: RaycastAll's first hit, ties included.
namespace {

using engine::Physics;
using engine::Random;
using engine::RaycastHit;
using engine::testing::TestWorld;
using namespace physics_test;

// Colliders made before this rest in the broadphase's resting tree; later ones are in its
// moving tree until a few steps have passed.
void LetSettle(TestWorld& world) { world.Advance(0.2f); }

void ExpectSameHit(const RaycastHit& a, const RaycastHit& b) {
  ASSERT_EQ(a.collider, b.collider) << a.collider->name() << " vs " << b.collider->name();
  EXPECT_EQ(a.distance, b.distance);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(a.point[i], b.point[i]) << "point axis " << i;
    EXPECT_EQ(a.normal[i], b.normal[i]) << "normal axis " << i;
  }
}

// Raycast against RaycastAll's first; returns whether that first hit was a tie between two colliders.
bool CheckRay(glm::vec3 origin, glm::vec3 direction, float reach) {
  const auto all = Physics::RaycastAll(origin, direction, reach);
  RaycastHit hit;
  const bool found = Physics::Raycast(origin, direction, hit, reach);
  EXPECT_EQ(found, !all.empty());
  if (!found || all.empty()) return false;
  ExpectSameHit(hit, all[0]);
  return all.size() > 1 && all[1].distance == all[0].distance && all[1].collider != all[0].collider;
}

glm::vec3 RandomIn(glm::vec3 lo, glm::vec3 hi) {
  return {Random::Range(lo.x, hi.x), Random::Range(lo.y, hi.y), Random::Range(lo.z, hi.z)};
}

// One of the crowd: a box, sphere, capsule or soldier-like body (a capsule with a box child).
void Member(const std::string& name, int kind, glm::vec3 at, glm::vec3 turn, float size) {
  engine::GameObject& go = Make(name, at);
  go.transform().SetRotation(engine::math::Euler(turn));
  if (kind == 0) {
    go.AddComponent<engine::BoxCollider>()->size = {size, 1.f, 0.5f * size};
  } else if (kind == 1) {
    go.AddComponent<engine::SphereCollider>()->radius = 0.5f * size;
  } else if (kind == 2) {
    auto* capsule = go.AddComponent<engine::CapsuleCollider>();
    capsule->radius = 0.3f;
    capsule->height = size + 0.6f;
  } else {
    go.AddComponent<engine::Rigidbody>()->isKinematic = true;
    go.AddComponent<engine::CapsuleCollider>();
    engine::GameObject& chest = Make(name + " chest", at + glm::vec3(0.f, 0.5f, 0.f), &go.transform());
    chest.AddComponent<engine::BoxCollider>()->size = glm::vec3(0.6f);
    chest.SetActive(true);
  }
  go.SetActive(true);
}

// A third of the members get a twin at the same pose (every hit on them a tie), made at once
// or, given twins, left there to be made later.
void Crowd(int count, const char* tag, std::vector<std::function<void()>>* twins = nullptr) {
  for (int i = 0; i < count; ++i) {
    const std::string name = tag + std::to_string(i);
    const glm::vec3 at = RandomIn({-40.f, 0.f, -40.f}, {40.f, 3.f, 40.f});
    const glm::vec3 turn(0.f, Random::Range(0.f, 360.f), Random::Range(0.f, 30.f));
    const int kind = Random::Range(0, 4);
    const float size = Random::Range(0.3f, 3.f);
    Member(name, kind, at, turn, size);
    if (Random::Range(0, 3) != 0) continue;
    const auto twin = [=] { Member(name + "'", kind, at, turn, size); };
    if (twins) {
      twins->push_back(twin);
    } else {
      twin();
    }
  }
}

TEST(RayWalkTest, RaycastNamesRaycastAllsFirstHitAcrossACrowdInBothTrees) {
  TestWorld world(7);
  auto& floor = Make("floor", {0.f, 0.f, 0.f});
  floor.AddComponent<engine::MeshCollider>()->sharedMesh = Quad(45.f);
  floor.SetActive(true);
  std::vector<std::function<void()>> twins;
  Crowd(80, "resting ", &twins);
  LetSettle(world);
  for (const auto& twin : twins) twin();  // ties between the two trees
  Crowd(40, "new ");  // and within one
  Physics::SyncTransforms();

  int hits = 0, ties = 0;
  for (int i = 0; i < 600; ++i) {
    SCOPED_TRACE(i);
    // Long rays across the whole floor, many starting inside a collider or its box.
    const glm::vec3 origin = RandomIn({-45.f, 0.1f, -45.f}, {45.f, 3.f, 45.f});
    glm::vec3 direction = RandomIn(glm::vec3(-1.f), glm::vec3(1.f));
    direction.y *= 0.2f;
    if (glm::dot(direction, direction) < 1e-4f) continue;
    direction = glm::normalize(direction);
    ties += CheckRay(origin, direction, 200.f) ? 1 : 0;
    hits += Physics::Raycast(origin, direction, 200.f) ? 1 : 0;
  }
  // The crowd must really put near and far hits and ties in the way of these rays.
  EXPECT_GT(hits, 200);
  EXPECT_GT(ties, 20) << hits;
}

// Two boxes in line, one resting and one just made (so in the other tree), in either order.
TEST(RayWalkTest, ANearHitInOneTreeHidesAFarOneInTheOther) {
  for (const bool nearRests : {true, false}) {
    SCOPED_TRACE(nearRests ? "near one resting" : "near one new");
    TestWorld world;
    const glm::vec3 nearAt(0.f, 0.f, 5.f), farAt(0.f, 0.f, 30.f);
    Box("first", nearRests ? nearAt : farAt);
    LetSettle(world);
    Box("second", nearRests ? farAt : nearAt);
    Physics::SyncTransforms();
    for (const float z : {0.f, 100.f}) {
      const glm::vec3 direction(0.f, 0.f, z == 0.f ? 1.f : -1.f);
      RaycastHit hit;
      ASSERT_TRUE(Physics::Raycast({0.f, 0.f, z}, direction, hit));
      EXPECT_EQ(hit.collider->name(), (z == 0.f) == nearRests ? "first" : "second");
      EXPECT_FLOAT_EQ(hit.distance, z == 0.f ? 4.5f : 69.5f);
      EXPECT_EQ(Physics::RaycastAll({0.f, 0.f, z}, direction).size(), 2u);
    }
  }
}

// From inside a wall's box (and so inside every node above it): the wall does not count, what
// stands within and behind it does.
TEST(RayWalkTest, ARayFromInsideABigBoxFindsWhatIsWithinIt) {
  TestWorld world;
  Box("hall", {0.f, 0.f, 0.f}, {60.f, 10.f, 60.f});
  Sphere("pillar", {0.f, 0.f, 20.f}, 1.f);
  Box("beyond", {0.f, 0.f, 40.f});
  LetSettle(world);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0.f, 0.f, 0.f}, {0.f, 0.f, 1.f}, hit));
  EXPECT_EQ(hit.collider->name(), "pillar");
  EXPECT_FLOAT_EQ(hit.distance, 19.f);
  EXPECT_FALSE(Physics::Raycast({0.f, 0.f, 0.f}, {0.f, 0.f, -1.f})) << "the hall's far wall is its way out";
}

// Forty spheres in a row, every other one made late: from either end the first in the way, and
// from between two the one ahead.
TEST(RayWalkTest, ALongRowIsMetAtItsNearestFromEitherEnd) {
  TestWorld world;
  for (int late : {0, 1}) {
    for (int i = late; i < 40; i += 2) Sphere("ball " + std::to_string(i), {2.f + 2.f * static_cast<float>(i), 0.f, 0.f});
    if (!late) LetSettle(world);
  }
  Physics::SyncTransforms();
  struct Ray {
    float from, along;
    const char* hit;
    float distance;
  };
  for (const Ray& r : {Ray{0.f, 1.f, "ball 0", 1.5f}, Ray{82.f, -1.f, "ball 39", 1.5f}, Ray{41.f, 1.f, "ball 20", 0.5f},
                       Ray{41.f, -1.f, "ball 19", 0.5f}}) {
    SCOPED_TRACE(r.hit);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({r.from, 0.f, 0.f}, {r.along, 0.f, 0.f}, hit));
    EXPECT_EQ(hit.collider->name(), r.hit);
    EXPECT_FLOAT_EQ(hit.distance, r.distance);
    EXPECT_FALSE(Physics::Raycast({r.from, 0.f, 0.f}, {r.along, 0.f, 0.f}, r.distance - 0.01f));
  }
  const auto all = Physics::RaycastAll({0.f, 0.f, 0.f}, {1.f, 0.f, 0.f});
  ASSERT_EQ(all.size(), 40u);
  for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i].collider->name(), "ball " + std::to_string(i));
}

}  // namespace
