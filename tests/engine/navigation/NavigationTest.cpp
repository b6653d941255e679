#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include <random>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <future>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Collision.h"
#include "engine/physics/SphereCollider.h"
#include "engine/testing/TestWorld.h"

namespace {

using engine::GameObject;
using engine::NavMesh;
using engine::NavMeshAgent;
using engine::NavMeshHit;
using engine::NavMeshPath;
using engine::NavMeshPathStatus;
using engine::testing::TestWorld;

// A walkable floor, top at y = 0, of side length size.
GameObject& Floor(float size) {
  // Created inactive and switched on last, so the components are set up before they come alive.
  GameObject& go = GameObject::Create("floor", nullptr, false);
  // The box is 0.2 thick, so a centre at -0.1 puts its top at 0.
  go.transform().SetPosition({0.f, -0.1f, 0.f});
  go.AddComponent<engine::BoxCollider>()->size = {size, 0.2f, size};
  go.AddComponent<engine::NavMeshSource>();
  go.SetActive(true);
  return go;
}

// Takes the centre and the full size, so a box 2 m high needs y = 1 to stand on the floor. It
// carries no NavMeshSource, yet the bake leaves a hole around it, so it must be created before
// Bake.
GameObject& Obstacle(glm::vec3 centre, glm::vec3 size) {
  GameObject& go = GameObject::Create("obstacle", nullptr, false);
  go.transform().SetPosition(centre);
  go.AddComponent<engine::BoxCollider>()->size = size;
  go.SetActive(true);
  return go;
}

// Places an agent and sets its stopping distance before activation. Tests that expect it on the
// mesh straight away must bake first.
NavMeshAgent& Agent(glm::vec3 at, float stoppingDistance = 0.f) {
  GameObject& go = GameObject::Create("agent", nullptr, false);
  go.transform().SetPosition(at);
  auto* agent = go.AddComponent<NavMeshAgent>();
  agent->stoppingDistance = stoppingDistance;
  go.SetActive(true);
  return *agent;
}

// Leaves height out, so a mesh surface slightly off the floor does not count as distance from the
// goal.
float Flat(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

// A 20 m floor with a 2 m cube in the middle; agents of radius 0.5 keep 1.5 m from its centre.
class NavMeshQueryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Floor(20.f);
    Obstacle({0.f, 1.f, 0.f}, glm::vec3(2.f));
    ASSERT_TRUE(NavMesh::Bake());
  }
  // A member is constructed before SetUp runs, so the floor and the obstacle have a world to be
  // created in.
  TestWorld world;
};

TEST_F(NavMeshQueryTest, SamplePositionFindsTheNearestMeshPointWithinReachAndMask) {
  NavMeshHit hit;
  ASSERT_TRUE(NavMesh::SamplePosition({5.f, 1.f, 5.f}, hit, 2.f, NavMesh::AllAreas));
  EXPECT_NEAR(hit.position.x, 5.f, 1e-3f);
  // Height gets a looser tolerance than x and z, as the mesh may lie a little off the floor's true
  // surface.
  EXPECT_NEAR(hit.position.y, 0.f, 0.15f);
  EXPECT_NEAR(hit.position.z, 5.f, 1e-3f);
  EXPECT_NEAR(hit.distance, 1.f, 0.15f);
  // The mask has one bit per area, so the area number has to be shifted before it is compared.
  EXPECT_EQ(hit.mask, 1 << NavMesh::WalkableArea);

  EXPECT_FALSE(NavMesh::SamplePosition({5.f, 4.f, 5.f}, hit, 2.f, NavMesh::AllAreas));  // too far above
  // The same hit was filled by the successful query above, so a failed query has to clear the flag
  // and not merely return false.
  EXPECT_FALSE(hit.hit);
  EXPECT_FALSE(NavMesh::SamplePosition({5.f, 1.f, 5.f}, hit, 2.f, 1 << NavMesh::JumpArea));  // no such area
  EXPECT_FALSE(NavMesh::SamplePosition({30.f, 0.f, 0.f}, hit, 2.f, NavMesh::AllAreas));   // off the floor

  // From inside the obstacle, the nearest point lies on the hole it leaves in the mesh.
  ASSERT_TRUE(NavMesh::SamplePosition({0.f, 1.f, 0.f}, hit, 2.f, NavMesh::AllAreas));
  // The hole is a square around the origin, and any of its four sides may be the nearest. The
  // larger of the two coordinates is 1.5 on each side: 1 for half the cube plus 0.5 for the agent
  // radius.
  EXPECT_NEAR(std::max(std::abs(hit.position.x), std::abs(hit.position.z)), 1.5f, 0.3f);
}

TEST_F(NavMeshQueryTest, FindClosestEdgeGivesTheWallPointAndANormalIntoTheOpen) {
  NavMeshHit hit;
  // From x = 5 the hole's side at 1.5 is 3.5 m away and the floor's rim at 9.5 is 4.5 m away, so
  // the obstacle wins.
  ASSERT_TRUE(NavMesh::FindClosestEdge({5.f, 0.f, 0.2f}, hit, NavMesh::AllAreas));
  EXPECT_NEAR(hit.position.x, 1.5f, 0.3f);
  EXPECT_NEAR(hit.distance, 3.5f, 0.3f);
  EXPECT_GT(glm::dot(hit.normal, glm::vec3(1.f, 0.f, 0.f)), 0.95f);  // away from the obstacle

  ASSERT_TRUE(NavMesh::FindClosestEdge({8.f, 0.f, 0.f}, hit, NavMesh::AllAreas));
  // The floor ends at 10, and the agent radius takes off 0.5; that rim is 1.5 m away, against 6.5
  // m to the hole.
  EXPECT_NEAR(hit.position.x, 9.5f, 0.3f);  // the floor's own rim is nearer
  EXPECT_GT(glm::dot(hit.normal, glm::vec3(-1.f, 0.f, 0.f)), 0.95f);

  // The cover search samples next to an obstacle and then asks for the edge from that very
  // point: distance zero, and the normal still says which way is open.
  NavMeshHit near;
  // The 0.3 offset breaks the tie between the sides: the one at z = 1.5 is 1.2 m away, the nearest
  // other 1.5 m.
  ASSERT_TRUE(NavMesh::SamplePosition({0.f, 1.f, 0.3f}, near, 2.f, NavMesh::AllAreas));
  ASSERT_TRUE(NavMesh::FindClosestEdge(near.position, hit, NavMesh::AllAreas));
  EXPECT_LT(hit.distance, 0.05f);
  EXPECT_NEAR(glm::length(hit.normal), 1.f, 1e-4f);
  // The obstacle is centred on the origin, so the edge point's own position also gives the
  // direction away from it.
  const glm::vec3 outward = glm::normalize(glm::vec3(hit.position.x, 0.f, hit.position.z));
  EXPECT_GT(glm::dot(hit.normal, outward), 0.7f);

  EXPECT_FALSE(NavMesh::FindClosestEdge({40.f, 0.f, 0.f}, hit, NavMesh::AllAreas));
}

TEST_F(NavMeshQueryTest, CalculatePathGoesAroundTheObstacle) {
  NavMeshPath path;
  ASSERT_TRUE(NavMesh::CalculatePath({-5.f, 0.f, 0.f}, {5.f, 0.f, 0.f}, NavMesh::AllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
  // A straight path has two corners, start and end, so a third one proves a bend.
  ASSERT_GE(path.corners.size(), 3u);
  // The straight way is 10 m. Round the hole's corners at (1.5, 1.5) it is about 3.8 + 3 + 3.8 =
  // 10.6 m, which the bounds enclose.
  EXPECT_GT(path.length(), 10.2f);
  EXPECT_LT(path.length(), 12.f);
  EXPECT_NEAR(path.corners.back().x, 5.f, 1e-3f);

  const auto triangulation = NavMesh::CalculateTriangulation();
  EXPECT_GT(triangulation.indices.size(), 0u);
  // There is one area entry per triangle, and each triangle takes three indices.
  EXPECT_EQ(triangulation.indices.size(), triangulation.areas.size() * 3);
}

class NavMeshAgentTest : public ::testing::Test {
 protected:
  TestWorld world;
};

TEST_F(NavMeshAgentTest, WalksAroundAWallAndStopsWithinItsStoppingDistance) {
  Floor(30.f);
  Obstacle({0.f, 1.f, 0.f}, {1.f, 2.f, 12.f});  // a wall across the straight way
  ASSERT_TRUE(NavMesh::Bake());
  NavMeshAgent& agent = Agent({-6.f, 0.f, 0.f}, 1.f);
  ASSERT_TRUE(agent.isOnNavMesh());
  // Without a destination the remaining distance is infinite, so a check such as "remaining <=
  // stopping distance" cannot pass by accident.
  EXPECT_TRUE(std::isinf(agent.remainingDistance()));
  EXPECT_FALSE(agent.pathPending());

  const glm::vec3 goal(6.f, 0.f, 0.f);
  ASSERT_TRUE(agent.SetDestination(goal));
  // SetDestination only accepts the goal; the path is planned during the next frame, which is why
  // the state is checked on both sides of that frame.
  EXPECT_TRUE(agent.pathPending());
  EXPECT_NEAR(agent.remainingDistance(), 12.f, 0.2f);  // straight, until planned
  NavMeshPath path;
  // Worked out before the agent moves, so it starts from the same point as the agent's own plan
  // and can serve as its yardstick.
  ASSERT_TRUE(NavMesh::CalculatePath(agent.transform().position(), goal, NavMesh::AllAreas, path));

  world.Frame(1.f / 60.f);
  EXPECT_FALSE(agent.pathPending());
  EXPECT_TRUE(agent.hasPath());
  EXPECT_NEAR(agent.remainingDistance(), path.length(), 0.3f);
  // The wall reaches z = 6, and the agent keeps another 0.5 m off, so the detour is about 18.4 m
  // instead of the straight 12 m.
  EXPECT_GT(path.length(), 16.f);

  float widest = 0.f;
  float previous = agent.remainingDistance();
  float arrivedAt = -1.f;
  for (int frame = 0; frame < 900 && arrivedAt < 0.f; ++frame) {
    world.Frame(1.f / 60.f);
    const glm::vec3 p = agent.transform().position();
    // These are the wall's own half extents, without the agent radius, so cutting a corner closely
    // is allowed but entering the wall is not.
    ASSERT_FALSE(std::abs(p.x) < 0.5f && std::abs(p.z) < 6.f) << "walked through the wall at frame " << frame;
    widest = std::max(widest, std::abs(p.z));
    // The distance may grow by up to 5 cm between frames, which leaves room for small steering
    // corrections but not for walking away.
    EXPECT_LE(agent.remainingDistance(), previous + 0.05f);
    previous = agent.remainingDistance();
    // An agent that never sets off has no speed in frame 0, which gives an arrival time of 0 and
    // fails the check after the loop.
    if (glm::length(agent.velocity()) < 1e-3f) arrivedAt = frame / 60.f;
  }
  ASSERT_GT(arrivedAt, 0.f) << "never stopped";
  EXPECT_LT(arrivedAt, 8.f);
  EXPECT_GT(widest, 6.f);
  EXPECT_LE(agent.remainingDistance(), 1.f);
  EXPECT_LE(Flat(agent.transform().position(), goal), 1.05f);
  // With a stopping distance of 1 m it has to come to rest between 0.5 and 1.05 m from the goal;
  // ending on the goal would mean the distance was ignored.
  EXPECT_GT(Flat(agent.transform().position(), goal), 0.5f);  // it stopped, it did not walk on
  const glm::vec3 stoppedAt = agent.transform().position();
  world.Advance(1.f);
  EXPECT_LT(glm::distance(agent.transform().position(), stoppedAt), 0.01f);
}

TEST_F(NavMeshAgentTest, StopHoldsItAndANewDestinationSetsItGoingAgain) {
  Floor(30.f);
  ASSERT_TRUE(NavMesh::Bake());
  NavMeshAgent& agent = Agent({-5.f, 0.f, 0.f});
  ASSERT_TRUE(agent.SetDestination({5.f, 0.f, 0.f}));
  world.Advance(1.f);
  agent.Stop();
  EXPECT_TRUE(agent.isStopped);
  const glm::vec3 held = agent.transform().position();
  world.Advance(1.f);
  EXPECT_LT(glm::distance(agent.transform().position(), held), 1e-3f);
  EXPECT_EQ(agent.velocity(), glm::vec3(0.f));

  // The same destination again also resumes it: callers that stop an agent on arrival never
  // restart it by hand.
  ASSERT_TRUE(agent.SetDestination({5.f, 0.f, 0.f}));
  EXPECT_FALSE(agent.isStopped);
  world.Advance(0.5f);
  // Half a second of walking has to gain more than 0.5 m, so merely clearing the stopped flag is
  // not enough.
  EXPECT_GT(agent.transform().position().x, held.x + 0.5f);

  agent.Stop();
  const glm::vec3 target(-5.f, 0.f, 6.f);
  ASSERT_TRUE(agent.SetDestination(target));
  world.Advance(6.f);
  EXPECT_LT(Flat(agent.transform().position(), target), 0.1f);
  // The stored destination is allowed to lie slightly off the requested point.
  EXPECT_NEAR(glm::distance(agent.destination(), target), 0.f, 0.15f);

  ASSERT_TRUE(agent.Warp({3.f, 0.f, 3.f}));
  EXPECT_LT(Flat(agent.transform().position(), {3.f, 0.f, 3.f}), 1e-3f);
  EXPECT_FALSE(agent.hasPath());
  // Warp also drops the path, so the agent must stay where it was put and not head back to its
  // earlier target.
  world.Advance(0.5f);
  EXPECT_LT(Flat(agent.transform().position(), {3.f, 0.f, 3.f}), 1e-3f);
}

TEST_F(NavMeshAgentTest, AnAgentOffTheMeshRefusesDestinationsAndSaysSo) {
  Floor(10.f);
  ASSERT_TRUE(NavMesh::Bake());
  NavMeshAgent& agent = Agent({50.f, 0.f, 0.f});
  EXPECT_FALSE(agent.isOnNavMesh());
  EXPECT_FALSE(agent.SetDestination({0.f, 0.f, 0.f}));
  EXPECT_TRUE(world.Logged("not on a navigation mesh"));
  // Moved onto the mesh by hand, it is picked up there.
  agent.transform().SetPosition({2.f, 0.f, 2.f});
  // A changed transform is noticed during a frame, so one has to pass before the agent reports
  // being on the mesh.
  world.Frame();
  EXPECT_TRUE(agent.isOnNavMesh());
  EXPECT_TRUE(agent.SetDestination({0.f, 0.f, 0.f}));
}

// A soldier's body is dynamic while its agent walks it: the agent decides where it is, so the
// body must not gather speed from gravity between frames.
TEST_F(NavMeshAgentTest, ADynamicBodyOnAnAgentGathersNoSpeed) {
  Floor(30.f);
  ASSERT_TRUE(NavMesh::Bake());
  NavMeshAgent& agent = Agent({-5.f, 0.f, 0.f});
  GameObject& go = agent.gameObject();
  auto* body = go.AddComponent<engine::Rigidbody>();
  body->constraints = engine::RigidbodyConstraints::FreezeRotation;
  auto* capsule = go.AddComponent<engine::CapsuleCollider>();
  capsule->center = {0.f, 1.1f, 0.f};  // standing just clear of the ground
  ASSERT_TRUE(agent.SetDestination({5.f, 0.f, 0.f}));
  for (int i = 0; i < 600; ++i) {
    world.Frame(1.f / 60.f);
    // Under ordinary gravity of 9.81 a free body gains about 0.16 m/s per frame and would pass
    // this limit within four frames. The 600 frames cover the walk and the standing at its end.
    ASSERT_LT(std::abs(body->velocity.y), 0.5f) << "frame " << i;
  }
  EXPECT_LT(Flat(go.transform().position(), {5.f, 0.f, 0.f}), 0.1f);
  EXPECT_NEAR(go.transform().position().y, 0.f, 0.1f);
}

// A stopped agent stands outside the crowd's steering; it rejoins when it is to move, from
// wherever it was put meanwhile, and walks to its next destination.
TEST_F(NavMeshAgentTest, AStoppedAgentLeavesTheCrowdAndRejoinsWhenItMoves) {
  Floor(30.f);
  ASSERT_TRUE(NavMesh::Bake());
  auto& navigation = engine::Engine::Current().Service<engine::NavigationWorld>();
  NavMeshAgent& walker = Agent({-5.f, 0.f, 2.f});
  NavMeshAgent& stopper = Agent({-5.f, 0.f, -2.f});
  ASSERT_TRUE(walker.SetDestination({5.f, 0.f, 2.f}));
  ASSERT_TRUE(stopper.SetDestination({5.f, 0.f, -2.f}));
  world.Advance(0.5f);
  EXPECT_EQ(navigation.steeredAgentCount(), 2);
  stopper.Stop();
  // The agent leaves the crowd during the frame after Stop, so the count is read only after one
  // has run.
  world.Frame();
  EXPECT_EQ(navigation.steeredAgentCount(), 1);
  EXPECT_TRUE(stopper.isOnNavMesh());
  const glm::vec3 held = stopper.transform().position();
  world.Advance(1.f);
  EXPECT_LT(glm::distance(stopper.transform().position(), held), 1e-4f);
  EXPECT_EQ(stopper.velocity(), glm::vec3(0.f));

  // Carried elsewhere while out of the crowd, it starts from there.
  stopper.transform().SetPosition({0.f, 0.f, -8.f});
  world.Frame();
  // The agent must accept the new place and not be pulled back to where it was stopped.
  EXPECT_LT(Flat(stopper.transform().position(), {0.f, 0.f, -8.f}), 1e-3f);
  const glm::vec3 next(-6.f, 0.f, -8.f);
  ASSERT_TRUE(stopper.SetDestination(next));
  world.Frame();
  EXPECT_EQ(navigation.steeredAgentCount(), 2);
  // From x = 0 to x = -6 is 6 m, which shows that the path starts at the new place and not at the
  // point where the agent was held.
  EXPECT_NEAR(stopper.remainingDistance(), 6.f, 0.2f);
  world.Advance(4.f);
  EXPECT_LT(Flat(stopper.transform().position(), next), 0.1f);
}

// Standing at its destination it costs the crowd nothing either: asked for the same place
// again it stays out; a new destination sets it going from where it stands.
TEST_F(NavMeshAgentTest, AnAgentAtItsDestinationLeavesTheCrowdUntilItHasSomewhereToGo) {
  Floor(30.f);
  ASSERT_TRUE(NavMesh::Bake());
  auto& navigation = engine::Engine::Current().Service<engine::NavigationWorld>();
  NavMeshAgent& agent = Agent({-5.f, 0.f, 0.f}, 0.2f);
  const glm::vec3 goal(0.f, 0.f, 0.f);
  ASSERT_TRUE(agent.SetDestination(goal));
  world.Advance(0.5f);
  EXPECT_EQ(navigation.steeredAgentCount(), 1);
  world.Advance(3.f);
  EXPECT_EQ(navigation.steeredAgentCount(), 0);
  EXPECT_TRUE(agent.hasPath());
  EXPECT_LE(agent.remainingDistance(), 0.2f + 1e-4f);
  const glm::vec3 held = agent.transform().position();
  ASSERT_TRUE(agent.SetDestination(goal));
  agent.Resume();
  world.Advance(1.f);
  EXPECT_EQ(navigation.steeredAgentCount(), 0);
  EXPECT_EQ(agent.transform().position(), held);
  EXPECT_EQ(agent.velocity(), glm::vec3(0.f));

  const glm::vec3 next(0.f, 0.f, 6.f);
  ASSERT_TRUE(agent.SetDestination(next));
  world.Frame();
  EXPECT_EQ(navigation.steeredAgentCount(), 1);
  EXPECT_NEAR(agent.remainingDistance(), 6.f, 0.3f);
  world.Advance(3.f);
  EXPECT_LT(Flat(agent.transform().position(), next), 0.25f);
  EXPECT_EQ(navigation.steeredAgentCount(), 0);
}

// Two agents meeting head on steer round each other and both get through; one walking alone
// (no one to avoid) keeps to its line.
TEST_F(NavMeshAgentTest, AgentsMeetingHeadOnPassEachOther) {
  Floor(30.f);
  ASSERT_TRUE(NavMesh::Bake());
  NavMeshAgent& east = Agent({-6.f, 0.f, 0.f});
  NavMeshAgent& west = Agent({6.f, 0.f, 0.f});
  NavMeshAgent& alone = Agent({-6.f, 0.f, 8.f});
  const glm::vec3 eastGoal(6.f, 0.f, 0.f), westGoal(-6.f, 0.f, 0.f), aloneGoal(6.f, 0.f, 8.f);
  ASSERT_TRUE(east.SetDestination(eastGoal));
  ASSERT_TRUE(west.SetDestination(westGoal));
  ASSERT_TRUE(alone.SetDestination(aloneGoal));
  float closest = 1e9f, strayed = 0.f;
  for (int i = 0; i < 360; ++i) {
    world.Frame();
    closest = std::min(closest, Flat(east.transform().position(), west.transform().position()));
    strayed = std::max(strayed, std::abs(alone.transform().position().z - 8.f));
  }
  EXPECT_GT(closest, 0.5f);
  EXPECT_LT(Flat(east.transform().position(), eastGoal), 0.1f);
  EXPECT_LT(Flat(west.transform().position(), westGoal), 0.1f);
  EXPECT_LT(strayed, 1e-3f);
  EXPECT_LT(Flat(alone.transform().position(), aloneGoal), 0.1f);
}

// Counts the enter callbacks and not the time in contact, so one pass through a zone must give
// exactly one.
class ContactCount : public engine::Behaviour {
 public:
  int entered = 0;
  int collisions = 0;
  void OnTriggerEnter(engine::Collider&) override { ++entered; }
  void OnCollisionEnter(const engine::Collision&) override { ++collisions; }
};

// The body of a walking agent is simulated as a kinematic one (the agent places it anyway),
// yet still meets the triggers it walks into; switched off, the agent leaves it to gravity.
TEST_F(NavMeshAgentTest, ABodyItsAgentWalksIsKinematicToTheWorldButMeetsTriggers) {
  Floor(30.f);
  ASSERT_TRUE(NavMesh::Bake());
  NavMeshAgent& agent = Agent({-5.f, 0.f, 0.f});
  GameObject& go = agent.gameObject();
  auto* body = go.AddComponent<engine::Rigidbody>();
  // The overlap with the floor is deliberate: a body simulated as dynamic would collide there, so
  // a collision count of zero means something.
  go.AddComponent<engine::CapsuleCollider>()->center = {0.f, 0.95f, 0.f};  // its foot in the floor
  auto* seen = go.AddComponent<ContactCount>();
  GameObject& zone = GameObject::Create("zone", nullptr, false);
  // The zone sits halfway along the straight walk from x = -5 to x = 5, so the agent is bound to
  // pass through it.
  zone.transform().SetPosition({0.f, 1.f, 0.f});
  auto* sphere = zone.AddComponent<engine::SphereCollider>();
  sphere->isTrigger = true;
  sphere->radius = 1.f;
  zone.SetActive(true);

  ASSERT_TRUE(agent.SetDestination({5.f, 0.f, 0.f}));
  world.Advance(5.f);
  // The flag set by the user stays untouched; only the state used by the simulation changes, and
  // so it can be given back later.
  EXPECT_FALSE(body->isKinematic);
  EXPECT_TRUE(body->simulatedKinematic());
  EXPECT_EQ(seen->entered, 1);
  EXPECT_EQ(seen->collisions, 0) << "a kinematic body does not collide with the floor";
  EXPECT_LT(Flat(go.transform().position(), {5.f, 0.f, 0.f}), 0.1f);

  agent.SetEnabled(false);
  // Disabling the agent hands the body back at once, without a frame in between.
  EXPECT_FALSE(body->simulatedKinematic());
  go.transform().SetPosition({5.f, 3.f, 0.f});
  world.Advance(0.3f);
  // Falling for 0.3 s at 9.81 gives nearly -3 m/s over less than half a metre, so the body is
  // still in the air when it is checked.
  EXPECT_LT(body->velocity.y, -1.f);
}

// ---------------------------------------------------------------------------------------------
// Baking and the cache

class NavMeshCacheTest : public ::testing::Test {
 protected:
  // The directory carries the test's own name, so tests of this fixture do not read each other's
  // bakes. Whatever an earlier run left there is removed first, or a first bake could turn out to
  // be a cached one.
  void SetUp() override {
    dir = (std::filesystem::temp_directory_path() /
           ("qorvex-navcache-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name()))
              .string();
    std::filesystem::remove_all(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // Describes the same slab as Floor, but as plain data without a scene. AddBox takes half
  // extents, unlike the collider's full size, hence size / 2 and 0.1.
  static engine::NavMeshGeometry Ground(float size) {
    engine::NavMeshGeometry g;
    g.AddBox({size / 2.f, 0.1f, size / 2.f}, glm::translate(glm::mat4(1.f), {0.f, -0.1f, 0.f}), NavMesh::WalkableArea);
    return g;
  }
  std::string dir;
};

TEST_F(NavMeshCacheTest, ASecondBakeOfTheSameGeometryComesFromTheCache) {
  const auto ground = Ground(20.f);
  const engine::NavMeshBuildSettings settings;
  const auto first = engine::NavMeshBuilder::BuildCached(ground, settings, dir);
  ASSERT_TRUE(first.data) << first.error;
  EXPECT_FALSE(first.data->fromCache);
  EXPECT_TRUE(std::filesystem::exists(engine::NavMeshBuilder::CachePath(dir, first.data->hash)));

  const auto second = engine::NavMeshBuilder::BuildCached(ground, settings, dir);
  ASSERT_TRUE(second.data);
  EXPECT_TRUE(second.data->fromCache);
  // Equal tile contents show that the cache gives back the bake itself and not just something that
  // loads.
  EXPECT_EQ(second.data->tile, first.data->tile);

  auto moved = ground;
  // A box that cannot be walked on is still part of the geometry, so it has to change the hash and
  // miss the cache.
  moved.AddBox(glm::vec3(1.f), glm::translate(glm::mat4(1.f), {3.f, 1.f, 0.f}), NavMesh::NotWalkableArea);
  const auto other = engine::NavMeshBuilder::BuildCached(moved, settings, dir);
  ASSERT_TRUE(other.data);
  EXPECT_FALSE(other.data->fromCache);
  EXPECT_NE(other.data->hash, first.data->hash);
  auto wider = settings;
  wider.agentRadius = 1.f;
  // The settings go into the hash too; otherwise a mesh baked for a narrow agent would be served
  // to a wider one.
  EXPECT_NE(engine::NavMeshBuilder::Hash(ground, wider), first.data->hash);
}

TEST_F(NavMeshCacheTest, ADamagedCacheFileIsBakedAgainAndReplaced) {
  const auto ground = Ground(20.f);
  const auto first = engine::NavMeshBuilder::BuildCached(ground, {}, dir);
  ASSERT_TRUE(first.data);
  const std::string path = engine::NavMeshBuilder::CachePath(dir, first.data->hash);
  // The file keeps its expected name but loses half its contents, so finding it by hash is not
  // enough to accept it.
  std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);

  const auto again = engine::NavMeshBuilder::BuildCached(ground, {}, dir);
  ASSERT_TRUE(again.data);
  EXPECT_FALSE(again.data->fromCache);
  EXPECT_EQ(again.data->tile, first.data->tile);
  // Only a rewritten file can make this third build a cache hit, so it proves that the damaged one
  // was replaced.
  EXPECT_TRUE(engine::NavMeshBuilder::BuildCached(ground, {}, dir).data->fromCache);
}

TEST_F(NavMeshCacheTest, AnyFlippedBitOfTheFileMeansABakeAgain) {
  const auto ground = Ground(20.f);
  const auto first = engine::NavMeshBuilder::BuildCached(ground, {}, dir);
  ASSERT_TRUE(first.data);
  const std::string path = engine::NavMeshBuilder::CachePath(dir, first.data->hash);
  std::string good;
  {
    std::ifstream in(path, std::ios::binary);
    good.assign(std::istreambuf_iterator<char>(in), {});
  }
  // A fixed seed makes the same sequence of picks in each run, so a failure can be repeated.
  std::mt19937 pick(7);
  for (int i = 0; i < 30; ++i) {
    // Each round starts from the good contents, so exactly one bit is wrong at a time.
    std::string bad = good;
    const size_t bit = pick() % (bad.size() * 8);
    // The index splits into byte and bit: 19 is bit 3 of byte 2, and the XOR flips it.
    bad[bit / 8] = static_cast<char>(bad[bit / 8] ^ (1 << (bit % 8)));
    // The temporary stream closes at the end of this statement, so the damaged bytes are written
    // out before the builder reads them.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bad;
    const auto again = engine::NavMeshBuilder::BuildCached(ground, {}, dir);
    ASSERT_TRUE(again.data);
    EXPECT_FALSE(again.data->fromCache) << "bit " << bit;
    EXPECT_EQ(again.data->tile, first.data->tile);
  }
}

TEST_F(NavMeshCacheTest, ASceneLoadBakesOnceAndTheNextRunLoadsTheBakeFromTheDataDirectory) {
  engine::Log::StartCapture();
  // Each call creates and destroys its own engine, as a restarted program would, so the bake can
  // reach the second call only through the directory.
  auto run = [&] {
    engine::Engine engine(engine::EngineConfig{1, dir, false});
    engine::SceneManager::AddScene("field", [] {
      Floor(20.f);
      Obstacle({2.f, 1.f, 0.f}, glm::vec3(2.f));
    });
    engine::SceneManager::LoadScene(0);
    engine.Frame(0.02f);
    EXPECT_NE(NavMesh::data(), nullptr);
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition({-5.f, 0.f, 0.f}, hit, 1.f, NavMesh::AllAreas));
    // Without mesh data the result is false, so a missing mesh cannot pass for a cache hit in the
    // second run.
    return NavMesh::data() && NavMesh::data()->fromCache;
  };
  EXPECT_FALSE(run());
  EXPECT_TRUE(engine::Log::Contains("Navigation mesh baked"));
  EXPECT_TRUE(run());
  EXPECT_TRUE(engine::Log::Contains("Navigation mesh loaded from cache"));
  engine::Log::StopCapture();
}

// The bake is pure data in, data out: a scene's preparation step may run it on another
// thread and hand the result to the scene's builder.
TEST_F(NavMeshCacheTest, ABakeFromAnotherThreadServesTheSceneItWasPreparedFor) {
  TestWorld world;
  const auto geometry = Ground(20.f);
  // The get call waits for the bake at once, so the geometry may be captured by reference; only
  // the thread differs from the build it is compared with below.
  auto prepared = std::async(std::launch::async, [&] { return engine::NavMeshBuilder::Build(geometry, {}); }).get();
  ASSERT_TRUE(prepared.data) << prepared.error;
  EXPECT_EQ(prepared.data->tile, engine::NavMeshBuilder::Build(geometry, {}).data->tile);

  engine::SceneManager::AddScene("prepared", [&] {
    Floor(20.f);
    // The data is set inside the builder, so the load finds a mesh already in place although the
    // floor carries a NavMeshSource.
    NavMesh::SetData(prepared.data);
  });
  engine::SceneManager::LoadScene(0);
  world.Frame();
  // Compares pointers, not contents: an equal mesh baked a second time would fail here.
  EXPECT_EQ(NavMesh::data(), prepared.data);  // the builder's bake stands; nothing baked again
  EXPECT_FALSE(world.Logged("Navigation mesh baked"));
  EXPECT_TRUE(Agent({1.f, 0.f, 1.f}).isOnNavMesh());
}

// A load in the background reads the scene's last bake off the main thread; the builder offers
// it, and the scene's own geometry decides whether it still holds.
TEST_F(NavMeshCacheTest, ABackgroundLoadReadsTheLastBakeAheadWhileTheGeometryHolds) {
  struct Case {
    float obstacleX;
    const char* expected;
  };
  const Case runs[] = {{2.f, "Navigation mesh baked"},
                       {2.f, "Navigation mesh read ahead"},
                       {-3.f, "Navigation mesh baked"}};  // moved: the read-ahead bake is stale
  for (const Case& run : runs) {
    SCOPED_TRACE(run.obstacleX);
    engine::Log::StartCapture();
    {
      engine::Engine engine(engine::EngineConfig{1, dir, false});
      auto ahead = std::make_shared<std::shared_ptr<engine::NavMeshData>>();
      const std::string directory = dir;
      engine::SceneManager::AddScene(engine::SceneDefinition{
          "field",
          [ahead, x = run.obstacleX] {
            NavMesh::Offer(*ahead);
            Floor(20.f);
            Obstacle({x, 1.f, 0.f}, glm::vec3(2.f));
          },
          [ahead, directory](const engine::ProgressReporter&) {
            *ahead = engine::NavMeshBuilder::LoadSceneBake(directory, "field");
          }});
      auto op = engine::SceneManager::LoadSceneAsync(0);
      op->WaitUntilPrepared();
      engine.Frame(0.02f);
      ASSERT_TRUE(op->isDone());
      NavMeshHit hit;  // the obstacle stands where this run put it
      EXPECT_FALSE(NavMesh::SamplePosition({run.obstacleX, 0.f, 0.f}, hit, 0.5f, NavMesh::AllAreas));
      // A bake goes on in the background; the query waited for it.
      EXPECT_TRUE(engine::Log::Contains(run.expected));
    }
    engine::Log::StopCapture();
  }
}

// The field of the background tests: a floor, a cube on it and an agent beside the cube.
void Field() {
  Floor(20.f);
  Obstacle({2.f, 1.f, 0.f}, glm::vec3(2.f));
  Agent({-4.f, 0.f, 3.f});
}

std::vector<uint8_t> TileAfterLoad(bool inBackground) {
  engine::Engine engine(engine::EngineConfig{1, "", false});
  engine::SceneManager::AddScene(engine::SceneDefinition{"field", Field, [](const engine::ProgressReporter&) {}});
  if (inBackground) {
    engine::SceneManager::LoadSceneAsync(0)->WaitUntilPrepared();
  } else {
    engine::SceneManager::LoadScene(0);
  }
  engine.Frame(0.02f);
  EXPECT_EQ(engine.Service<engine::NavigationWorld>().bakePending(), inBackground)
      << (inBackground ? "a first background load bakes on a worker" : "a load at once bakes at once");
  auto data = NavMesh::data();
  return data ? data->tile : std::vector<uint8_t>{};
}

TEST(NavMeshBackgroundBakeTest, ABakeOffTheMainThreadGivesTheMeshOfOneOnIt) {
  const std::vector<uint8_t> atOnce = TileAfterLoad(false);
  ASSERT_FALSE(atOnce.empty());
  EXPECT_EQ(TileAfterLoad(true), atOnce);
}

TEST(NavMeshBackgroundBakeTest, AgentsAndQueriesOfTheLoadingSceneWaitForTheBake) {
  engine::Engine engine(engine::EngineConfig{1, "", false});
  engine::SceneManager::AddScene(engine::SceneDefinition{"field", Field, [](const engine::ProgressReporter&) {}});
  engine::SceneManager::LoadSceneAsync(0)->WaitUntilPrepared();
  engine::Log::StartCapture();
  engine.Frame(0.02f);
  auto& world = engine.Service<engine::NavigationWorld>();
  ASSERT_TRUE(world.bakePending());
  auto* agent = engine::Object::FindObjectOfType<NavMeshAgent>();
  ASSERT_NE(agent, nullptr);
  EXPECT_FALSE(agent->isOnNavMesh());  // not yet: the mesh is still on the worker

  // A move waits for the mesh, puts every agent on it and then plans.
  EXPECT_TRUE(agent->SetDestination({6.f, 0.f, 0.f}));
  EXPECT_FALSE(world.bakePending());
  EXPECT_TRUE(agent->isOnNavMesh());
  EXPECT_TRUE(engine::Log::Contains("Navigation mesh baked in the background"));
  engine::Log::StopCapture();
  NavMeshHit hit;
  EXPECT_FALSE(NavMesh::SamplePosition({2.f, 0.f, 0.f}, hit, 0.5f, NavMesh::AllAreas));  // the cube
  EXPECT_TRUE(NavMesh::SamplePosition({-2.f, 0.f, -3.f}, hit, 0.5f, NavMesh::AllAreas));
  for (int i = 0; i < 200; ++i) engine.Frame(0.02f);
  EXPECT_LT(Flat(agent->transform().position(), {6.f, 0.f, 0.f}), 0.5f);
}

TEST(NavMeshBackgroundBakeTest, ALoadedSceneQueriedAtOnceAndOneLeftWhileItBakesAreBothSound) {
  engine::Engine engine(engine::EngineConfig{1, "", false});
  engine::SceneManager::AddScene(engine::SceneDefinition{"field", Field, [](const engine::ProgressReporter&) {}});
  engine::SceneManager::AddScene("empty", [] {});
  engine::SceneManager::LoadSceneAsync(0)->WaitUntilPrepared();
  engine.Frame(0.02f);
  NavMeshHit hit;  // asked before any frame could hand the bake over
  EXPECT_TRUE(NavMesh::SamplePosition({-2.f, 0.f, -3.f}, hit, 0.5f, NavMesh::AllAreas));

  engine::SceneManager::LoadSceneAsync(0)->WaitUntilPrepared();
  engine.Frame(0.02f);
  ASSERT_TRUE(engine.Service<engine::NavigationWorld>().bakePending());
  engine::SceneManager::LoadScene(1);  // left before its bake is done: the bake goes with it
  engine.Frame(0.02f);
  for (int i = 0; i < 3; ++i) engine.Frame(0.02f);
  EXPECT_EQ(NavMesh::data(), nullptr);
  EXPECT_FALSE(NavMesh::SamplePosition({-2.f, 0.f, -3.f}, hit, 0.5f, NavMesh::AllAreas));
}

}  // namespace
