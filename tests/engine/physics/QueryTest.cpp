/*
 * Runs ray casts, sphere casts and overlap queries against small scenes and compares what they
 * report with positions worked out by hand. Scenes come from helpers such as Box, Sphere and Make.
 * An object from Make gets its components first and is switched on afterwards. Queries are static
 * Physics calls, so they share the current world and its settings rather than taking a world as an
 * argument. Tests that change a scene run a frame before looking again, so a change has to reach
 * both the collider's bounds and the queries.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <array>

#include "engine/math/Math.h"
#include "engine/physics/Physics.h"
#include "engine/testing/TestWorld.h"
#include "tests/engine/physics/PhysicsTestScene.h"

namespace {

using engine::Collider;
using engine::Physics;
using engine::QueryTriggerInteraction;
using engine::RaycastHit;
using engine::testing::TestWorld;
using namespace physics_test;

constexpr glm::vec3 kForward{0.f, 0.f, 1.f};

class QueryTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so every test starts with its own world, even
  // though the queries never name it.
  TestWorld world;
};

TEST_F(QueryTest, RaycastFindsNearestHitWithinMaskAndDistance) {
  // The far box is made first, so only distance decides which comes first.
  Box("far", {0.f, 0.f, 10.f}, glm::vec3(1.f), false, 9);
  // The last argument is the layer, which the masks below select by bit. The edge length is 1, so
  // the near faces stand at z 4.5 and 9.5.
  Box("near", {0.f, 0.f, 5.f}, glm::vec3(1.f), false, 8);

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0.f, 0.f, 0.f}, kForward, hit));
  EXPECT_EQ(hit.collider->name(), "near");
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.f, 1e-3f);

  // Only bit 9 is set, so the ray passes through "near" on layer 8 and stops at the far box's
  // face, 10 - 0.5 = 9.5 away.
  ASSERT_TRUE(Physics::Raycast({0.f, 0.f, 0.f}, kForward, hit, Physics::Infinity, 1 << 9));
  EXPECT_EQ(hit.collider->name(), "far");
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);

  // The reach ends 0.1 short of the nearest face at 4.5.
  EXPECT_FALSE(Physics::Raycast({0.f, 0.f, 0.f}, kForward, 4.4f));
  EXPECT_FALSE(Physics::Raycast({0.f, 0.f, 0.f}, glm::vec3(0.f)));  // no direction, no hit
  EXPECT_FALSE(Physics::Raycast({0.f, 0.f, 0.f}, kForward, Physics::Infinity, 1 << 10));

  const auto all = Physics::RaycastAll({0.f, 0.f, 0.f}, kForward);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].collider->name(), "near");
  EXPECT_EQ(all[1].collider->name(), "far");
  EXPECT_LT(all[0].distance, all[1].distance);
}

TEST_F(QueryTest, TriggersAreSeenByDefaultAndLeftOutOnRequest) {
  Box("zone", {0.f, 0.f, 3.f}, glm::vec3(1.f), true);
  Box("wall", {0.f, 0.f, 6.f});
  const glm::vec3 o(0.f);
  RaycastHit hit;

  ASSERT_TRUE(Physics::Raycast(o, kForward, hit));
  EXPECT_EQ(hit.collider->name(), "zone");
  // An explicit Ignore lets the ray go through the trigger to the solid box behind it.
  ASSERT_TRUE(Physics::Raycast(o, kForward, hit, 100.f, Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.collider->name(), "wall");
  // The sphere spans z 2.5 to 6.5, which reaches the trigger (2.5 to 3.5) and the wall (5.5 to
  // 6.5). With triggers ignored only the wall is left.
  EXPECT_EQ(Physics::OverlapSphere({0.f, 0.f, 4.5f}, 2.f).size(), 2u);
  EXPECT_EQ(Physics::OverlapSphere({0.f, 0.f, 4.5f}, 2.f, Physics::AllLayers, QueryTriggerInteraction::Ignore).size(), 1u);

  // This switch decides for queries that name no trigger interaction. The Collide passed further
  // down still overrides it.
  Physics::SetQueriesHitTriggers(false);
  ASSERT_TRUE(Physics::Raycast(o, kForward, hit));
  EXPECT_EQ(hit.collider->name(), "wall");
  ASSERT_TRUE(Physics::Raycast(o, kForward, hit, 100.f, Physics::DefaultRaycastLayers, QueryTriggerInteraction::Collide));
  EXPECT_EQ(hit.collider->name(), "zone");
}

TEST_F(QueryTest, RaysAndSweepsIgnoreWhatTheyStartInAndBackFaces) {
  // Spans -1 to 1 on each axis, so both the ray and the 0.5 sphere below start wholly inside it
  // and must report "ahead" instead.
  Box("around", {0.f, 0.f, 0.f}, glm::vec3(2.f));
  Box("ahead", {0.f, 0.f, 5.f});
  auto& floor = Make("floor", {0.f, -3.f, 0.f});
  floor.AddComponent<engine::MeshCollider>()->sharedMesh = Quad(10.f);
  floor.SetActive(true);

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0.f, 0.f, 0.f}, kForward, hit));
  EXPECT_EQ(hit.collider->name(), "ahead");
  ASSERT_TRUE(Physics::SphereCast({0.f, 0.f, 0.f}, 0.5f, kForward, hit));
  EXPECT_EQ(hit.collider->name(), "ahead");

  // The floor faces up: seen from above, not from below.
  ASSERT_TRUE(Physics::Raycast({3.f, 0.f, 0.f}, {0.f, -1.f, 0.f}, hit));
  EXPECT_EQ(hit.collider->name(), "floor");
  EXPECT_NEAR(hit.distance, 3.f, 1e-3f);
  EXPECT_NEAR(hit.normal.y, 1.f, 1e-3f);
  // The ray would cross the floor plane after 2 of its 4 units, and x = 3 keeps it clear of both
  // boxes, so only the back-face rule can make it miss.
  EXPECT_FALSE(Physics::Raycast({3.f, -5.f, 0.f}, {0.f, 1.f, 0.f}, 4.f));
}

TEST_F(QueryTest, SphereCastTouchesWhatTheRayWouldMiss) {
  Box("post", {0.8f, 0.f, 5.f});  // spans x 0.3..1.3
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast({0.f, 0.f, 0.f}, kForward, hit));
  // With radius 0 the sweep is no wider than the ray, so it misses the post too.
  EXPECT_FALSE(Physics::SphereCast({0.f, 0.f, 0.f}, 0.f, kForward, hit));
  // The edge lies 0.3 to the side of the sphere's path, so the centre is sqrt(0.25 - 0.09) = 0.4
  // before the face at touch: 4.5 - 0.4 = 4.1.
  ASSERT_TRUE(Physics::SphereCast({0.f, 0.f, 0.f}, 0.5f, kForward, hit));
  EXPECT_EQ(hit.collider->name(), "post");
  // First touch on the box's near edge at x = 0.3: 0.4 short of the face.
  EXPECT_NEAR(hit.distance, 4.1f, 0.03f);
  EXPECT_NEAR(hit.point.x, 0.3f, 0.03f);
  EXPECT_NEAR(hit.point.z, 4.5f, 0.03f);
  // A reach of 4 ends before the touch at 4.1.
  EXPECT_FALSE(Physics::SphereCast({0.f, 0.f, 0.f}, 0.5f, kForward, hit, 4.f));
}

// The wave director's safe spawn test depends on the overlap finding exactly what reaches
// into the sphere, whatever the shape and however it is turned.
TEST_F(QueryTest, OverlapSphereFindsExactlyTheCollidersWithinTheRadius) {
  const float r = 2.f;
  struct Case {
    const char* name;
    float gap;  // distance from the query sphere's surface to the collider's surface
  };
  for (const Case c : {Case{"inside", -0.02f}, Case{"outside", 0.02f}}) {
    SCOPED_TRACE(c.name);
    // Each pass needs its own world: the second expects no hits at all, so nothing from the first
    // may remain.
    TestWorld local;
    // Distance from the query's centre to each surface: 1.98 for "inside", 2.02 for "outside".
    // Shapes with a half width of 0.5 are therefore centred at d + 0.5.
    const float d = r + c.gap;
    Box("box", {d + 0.5f, 0.f, 0.f});
    Sphere("sphere", {-(d + 0.5f), 0.f, 0.f});
    auto& cap = Make("capsule", {0.f, 0.f, d + 0.5f});
    auto* capsule = cap.AddComponent<engine::CapsuleCollider>();
    capsule->direction = 0;  // lying along X: its side faces the query
    cap.SetActive(true);
    // A flat quad has no thickness, so it sits at d itself. It faces up, away from the query below
    // it, so an overlap must count it from behind, unlike a ray.
    auto& mesh = Make("mesh", {0.f, d, 0.f});
    mesh.AddComponent<engine::MeshCollider>()->sharedMesh = Quad(1.f);
    mesh.SetActive(true);
    // Boxes whose bounding boxes reach in before they do: one with a corner towards the
    // query, one turned 45 degrees with a face towards it.
    const float c1 = d / std::sqrt(2.f) + 0.5f;
    // The nearest edge is at c1 - 0.5 = d / sqrt 2 on both x and z, which puts it exactly d from
    // the origin.
    Box("corner", {c1, 0.f, -c1});
    const float c2 = (d + 0.5f) / std::sqrt(2.f);
    auto& turned = Box("turned", {-c2, 0.f, -c2}).gameObject();
    // The centre lies on the diagonal at distance d + 0.5. The turn points a face straight at the
    // origin, leaving that face d away.
    turned.transform().SetRotation(engine::math::Euler(0.f, 45.f, 0.f));
    // No frame runs here and "turned" was rotated after it was made, so the transforms must be
    // handed to physics before the query.
    Physics::SyncTransforms();

    const auto found = Physics::OverlapSphere(glm::vec3(0.f), r);
    EXPECT_EQ(found.size(), c.gap < 0.f ? 6u : 0u);
    EXPECT_EQ(Physics::CheckSphere(glm::vec3(0.f), r), c.gap < 0.f);
  }
}

TEST_F(QueryTest, OverlapIntoFixedSlotsStopsWhenFullAndHonoursTheMask) {
  // The spheres stand at x 0 to 4, all within the query's span of -1 to 5. The first three are on
  // layer 8 and the last two on layer 9.
  for (int i = 0; i < 5; ++i) Sphere("s" + std::to_string(i), {static_cast<float>(i), 0.f, 0.f}, 0.4f, false, i < 3 ? 8 : 9);
  std::array<Collider*, 10> slots{};
  EXPECT_EQ(Physics::OverlapSphereNonAlloc(glm::vec3(2.f, 0.f, 0.f), 3.f, slots), 5);
  EXPECT_EQ(Physics::OverlapSphereNonAlloc(glm::vec3(2.f, 0.f, 0.f), 3.f, slots, 1 << 9), 2);
  // Cleared so that the last check can show that a query with no hits leaves the slots untouched.
  slots.fill(nullptr);
  std::array<Collider*, 2> two{};
  // Five spheres match but there are two slots, so the count returned is the number written, not
  // the number found.
  EXPECT_EQ(Physics::OverlapSphereNonAlloc(glm::vec3(2.f, 0.f, 0.f), 3.f, two), 2);
  EXPECT_NE(two[0], nullptr);
  EXPECT_NE(two[1], two[0]);
  EXPECT_EQ(Physics::OverlapSphereNonAlloc(glm::vec3(2.f, 0.f, 0.f), 3.f, slots, 1 << 10), 0);
  EXPECT_EQ(slots[0], nullptr);
}

TEST_F(QueryTest, HitOnAChildColliderNamesTheChildAndItsBody) {
  auto& soldier = Make("soldier", {0.f, 0.f, 5.f});
  soldier.AddComponent<engine::Rigidbody>()->isKinematic = true;
  auto& head = Make("head", {0.f, 1.5f, 5.f}, &soldier.transform());
  head.tag = "HeadHit";
  head.AddComponent<engine::SphereCollider>()->radius = 0.25f;
  soldier.SetActive(true);
  head.SetActive(true);

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0.f, 1.5f, 0.f}, kForward, hit));
  EXPECT_EQ(hit.collider->name(), "head");
  EXPECT_TRUE(hit.collider->CompareTag("HeadHit"));
  EXPECT_NEAR(hit.distance, 4.75f, 1e-3f);
  EXPECT_EQ(hit.rigidbody(), soldier.GetComponent<engine::Rigidbody>());
  // The hit's transform is that of the body, while its collider stays the child's. Code that wants
  // the part struck, such as its tag, has to go through the collider.
  EXPECT_EQ(hit.transform(), &soldier.transform());
  EXPECT_EQ(&hit.collider->transform().root()->gameObject(), &soldier);

  // The body moves; after a step the child is found where it went.
  soldier.transform().SetPosition({3.f, 0.f, 5.f});
  world.Frame(0.02f);
  EXPECT_FALSE(Physics::Raycast({0.f, 1.5f, 0.f}, kForward));
  EXPECT_TRUE(Physics::Raycast({3.f, 1.5f, 0.f}, kForward));
  EXPECT_NEAR(head.GetComponent<engine::SphereCollider>()->bounds().center.x, 3.f, 1e-4f);

  // The child moves within its body, then the body's scale changes: each is found where it went.
  const std::vector<std::pair<const char*, std::function<void()>>> moves = {
      {"child moved", [&] { head.transform().SetLocalPosition({0.f, 0.5f, 0.f}); }},
      {"body scaled", [&] { soldier.transform().SetLocalScale(glm::vec3(2.f)); }},
      {"centre moved", [&] { head.GetComponent<engine::SphereCollider>()->center = {0.f, 0.25f, 0.f}; }},
  };
  // The moves add up: local y 0.5 gives 0.5, scaling the body by 2 gives 1, and a centre offset of
  // 0.25, also doubled, gives 1.5.
  const float heights[] = {0.5f, 1.f, 1.5f};
  for (size_t i = 0; i < moves.size(); ++i) {
    moves[i].second();
    world.Frame(0.02f);
    EXPECT_NEAR(head.GetComponent<engine::SphereCollider>()->bounds().center.y, heights[i], 1e-4f) << moves[i].first;
  }
}

// The world builds a shape again only when its fields or a transform above it moved: each kind
// of change, made without touching the collider's own transform, shows in its bounds a step later.
TEST_F(QueryTest, ShapeChangesAreSeenWithoutTheColliderMoving) {
  auto& crate = Box("crate", {0.f, 0.f, 0.f});
  auto& level = Make("level", {10.f, 0.f, 0.f});
  auto& shelf = Make("shelf", {10.f, 0.f, 0.f}, &level.transform());
  auto* ball = shelf.AddComponent<engine::SphereCollider>();
  auto& soldier = Make("soldier", {20.f, 0.f, 0.f});
  soldier.AddComponent<engine::Rigidbody>()->isKinematic = true;
  auto* capsule = soldier.AddComponent<engine::CapsuleCollider>();
  auto& arm = Make("arm", {20.f, 1.f, 0.f}, &soldier.transform());
  auto& hand = Make("hand", {20.f, 1.f, 0.f}, &arm.transform());
  auto* fist = hand.AddComponent<engine::BoxCollider>();
  auto& floor = Make("floor", {30.f, 0.f, 0.f});
  auto* mesh = floor.AddComponent<engine::MeshCollider>();
  mesh->sharedMesh = Quad(1.f);
  for (auto* go : {&level, &shelf, &soldier, &arm, &hand, &floor}) go->SetActive(true);
  // Builds the shapes once in their starting state, so each case below tests a rebuild and not a
  // first build.
  world.Frame(0.02f);

  struct Case {
    const char* what;
    std::function<void()> change;
    Collider* collider;
    glm::vec3 size;
  };
  // Order matters, since each case keeps the changes before it. The ball's radius of 1 makes it 2
  // across, then the grandparent's scale doubles that to 4. The fist grows to 2 with its body,
  // then to 3 in y with the arm's 1.5.
  const std::vector<Case> cases = {
      {"box size", [&] { crate.size = {2.f, 1.f, 1.f}; }, &crate, {2.f, 1.f, 1.f}},
      {"sphere radius", [&] { ball->radius = 1.f; }, ball, glm::vec3(2.f)},
      {"grandparent scale", [&] { level.transform().SetLocalScale(glm::vec3(2.f)); }, ball, glm::vec3(4.f)},
      {"capsule height", [&] { capsule->height = 4.f; }, capsule, {1.f, 4.f, 1.f}},
      {"capsule direction", [&] { capsule->direction = 0; }, capsule, {4.f, 1.f, 1.f}},
      {"body scale", [&] { soldier.transform().SetLocalScale(glm::vec3(2.f)); }, fist, glm::vec3(2.f)},
      {"middle scale", [&] { arm.transform().SetLocalScale({1.f, 1.5f, 1.f}); }, fist, {2.f, 3.f, 2.f}},
      {"mesh swapped", [&] { mesh->sharedMesh = Quad(3.f); }, mesh, {6.f, 0.f, 6.f}},
  };
  for (const Case& c : cases) {
    c.change();
    world.Frame(0.02f);
    const glm::vec3 size = c.collider->bounds().size;
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(size[i], c.size[i], 0.1f) << c.what << " axis " << i;
  }

  // The hand leaves its body for the level: it is static from the next step, where it now stands.
  ASSERT_EQ(fist->attachedRigidbody(), soldier.GetComponent<engine::Rigidbody>());
  // The new parent stands at x 10 with scale 2, yet the hand is expected to stay at x 20: changing
  // parent keeps the world position.
  hand.transform().SetParent(&level.transform());
  world.Frame(0.02f);
  EXPECT_EQ(fist->attachedRigidbody(), nullptr);
  // Moving the old body separates the two: its own capsule follows to 25 while the hand stays at
  // 20.
  soldier.transform().SetPosition({25.f, 0.f, 0.f});
  world.Frame(0.02f);
  EXPECT_NEAR(fist->bounds().center.x, 20.f, 1e-3f);
  EXPECT_NEAR(capsule->bounds().center.x, 25.f, 1e-3f);
}

// A trigger on a child of a moving body, like a soldier's sight sphere, is found where the
// body's moves, its own moves within the body and its centre put it.
TEST_F(QueryTest, ATriggerOnABodysChildFollowsTheBodyAndItsOwnMoves) {
  auto& soldier = Make("soldier", {0.f, 0.f, 0.f});
  soldier.AddComponent<engine::Rigidbody>()->isKinematic = true;
  soldier.AddComponent<engine::CapsuleCollider>();
  auto& eyes = Make("eyes", {0.f, 1.5f, 1.f}, &soldier.transform());
  auto* sight = eyes.AddComponent<engine::SphereCollider>();
  sight->isTrigger = true;
  sight->radius = 5.f;
  for (auto* go : {&soldier, &eyes}) go->SetActive(true);
  world.Frame(0.02f);

  struct Case {
    const char* what;
    std::function<void()> change;
    glm::vec3 center;
  };
  // The cases build on each other. The body at x 10 carries the trigger to (10, 1.5, 1), and a
  // quarter turn about Y swings its forward offset from z onto x, giving 11. A local z of 2 then
  // gives 12, and the centre offset lifts y to 2.5.
  const std::vector<Case> cases = {
      {"body moves", [&] { soldier.transform().SetPosition({10.f, 0.f, 0.f}); }, {10.f, 1.5f, 1.f}},
      {"body turns", [&] { soldier.transform().SetRotation(engine::math::Euler(0, 90, 0)); }, {11.f, 1.5f, 0.f}},
      {"child moves", [&] { eyes.transform().SetLocalPosition({0.f, 1.5f, 2.f}); }, {12.f, 1.5f, 0.f}},
      {"centre moves", [&] { sight->center = {0.f, 1.f, 0.f}; }, {12.f, 2.5f, 0.f}},
      {"both move", [&] {
         // Both transforms change before a single frame, so the result must combine them: 20 + 3 =
         // 23 along x.
         soldier.transform().SetPosition({20.f, 0.f, 0.f});
         eyes.transform().SetLocalPosition({0.f, 1.5f, 3.f});
       }, {23.f, 2.5f, 0.f}},
  };
  for (const Case& c : cases) {
    c.change();
    world.Frame(0.02f);
    const glm::vec3 center = sight->bounds().center;
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(center[i], c.center[i], 1e-3f) << c.what << " axis " << i;
    // Bounds alone could be right while queries still used an old place, so a tiny sphere at the
    // expected centre checks the query side as well.
    EXPECT_TRUE(Physics::CheckSphere(c.center, 0.01f)) << c.what;
  }
}

// A falling body's trigger is found where the step left the body, before the next step.
TEST_F(QueryTest, ATriggerOfAFallingBodyFollowsItBetweenSteps) {
  auto& shell = Make("shell", {0.f, 10.f, 0.f});
  // Not kinematic, so the step itself moves the body and no test code sets its transform.
  shell.AddComponent<engine::Rigidbody>();
  shell.AddComponent<engine::SphereCollider>()->radius = 0.1f;
  auto* fuse = shell.AddComponent<engine::SphereCollider>();
  fuse->isTrigger = true;
  shell.SetActive(true);
  for (int i = 0; i < 5; ++i) {
    world.Frame(0.02f);
    // Read after the frame, so the trigger is compared with where this step left the body, not
    // with where it began.
    const float y = shell.transform().position().y;
    EXPECT_LT(y, 10.f);
    EXPECT_NEAR(fuse->bounds().center.y, y, 1e-4f) << "step " << i;
    ASSERT_TRUE(Physics::CheckSphere({0.f, y, 0.f}, 0.01f));
  }
}

}  // namespace

namespace {

TEST(PhysicsDebugTest, EveryColliderHasAnOutline) {
  engine::testing::TestWorld world;
  // An empty world draws nothing, so every line counted below belongs to the crate.
  EXPECT_TRUE(engine::Physics::DebugLines().empty());
  physics_test::Box("crate", glm::vec3(0.f));
  const auto lines = engine::Physics::DebugLines();
  EXPECT_EQ(lines.size(), 12u);  // the edges of a box
  for (const auto& line : lines) {
    // A unit box at the origin reaches 0.5 each way. The small extra allows for rounding.
    EXPECT_LE(std::abs(line.from.x), 0.5f + 1e-4f);
    EXPECT_LE(std::abs(line.to.y), 0.5f + 1e-4f);
  }
}

}  // namespace
