/*
 * Tests how a hider notices targets and takes cover from them. A trigger sphere reports targets
 * that come near, the checker tests whether they lie in view and raises gain and loss events, and
 * the movement component answers these by picking an obstacle and sending the agent behind it. The
 * fixture builds the floor first and leaves the hider to MakeHider, so a test can place obstacles
 * and bake the navigation mesh before an agent exists. Some tests step the world, while others
 * call one stage directly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/testing/TestWorld.h"
#include "game/enemies/EnemyLineOfSightChecker.h"
#include "game/enemies/EnemyMovement.h"

namespace game {
namespace {

using engine::GameObject;

constexpr int kTargetLayer = 8;
constexpr int kSightLayer = 10;
constexpr int kObstacleLayer = 11;

// A hider at the origin looking down +Z, with a 20 m sight sphere, on a 80 m floor.
class CoverSightTest : public ::testing::Test {
 protected:
  CoverSightTest() {
    GameObject& floor = GameObject::Create("Floor", nullptr, false);
    floor.transform().SetPosition({0.f, -0.1f, 0.f});
    floor.AddComponent<engine::BoxCollider>()->size = {80.f, 0.2f, 80.f};
    floor.AddComponent<engine::NavMeshSource>();
    floor.SetActive(true);
  }

  void MakeHider() {
    // The sight sphere meets only the targets, as in the battle.
    engine::Physics::IgnoreLayerCollision(kSightLayer, 0);
    engine::Physics::IgnoreLayerCollision(kSightLayer, kObstacleLayer);
    GameObject& hider = GameObject::Create("Hider", nullptr, false);
    hider.layer = kSightLayer;
    hider.transform().SetPosition({0.f, 1.f, 0.f});
    auto* sphere = hider.AddComponent<engine::SphereCollider>();
    sphere->isTrigger = true;
    sphere->radius = 20.f;
    sphere->center = {0.f, 0.f, 0.f};
    hider.AddComponent<engine::Rigidbody>()->isKinematic = true;
    checker = hider.AddComponent<EnemyLineOfSightChecker>();
    // Targets alone are in this mask, so an obstacle in between does not hide them from the
    // checker. The cover test relies on that, since its target stands beyond the obstacle.
    checker->LineOfSightLayers = 1 << kTargetLayer;
    agent = hider.AddComponent<engine::NavMeshAgent>();
    movement = hider.AddComponent<EnemyMovement>();
    movement->LineOfSightChecker = checker;
    movement->HidableLayers = 1 << kObstacleLayer;
    hider.SetActive(true);
    checker->OnGainSight.AddListener([this](GameObject* t) {
      if (gained.empty()) gainedAt = engine::Time::time();
      gained.push_back(t);
    });
    checker->OnLoseSight.AddListener([this](GameObject* t) { lost.push_back(t); });
  }

  GameObject& Target(glm::vec3 at) {
    GameObject& t = GameObject::Create("Target", nullptr, false);
    t.layer = kTargetLayer;
    t.transform().SetPosition(at);
    t.AddComponent<engine::BoxCollider>()->size = glm::vec3(1.f);
    t.AddComponent<engine::Rigidbody>()->isKinematic = true;
    t.SetActive(true);
    return t;
  }

  GameObject& Obstacle(glm::vec3 base, float height, glm::vec3 size = {2.f, 0.f, 2.f}) {
    GameObject& o = GameObject::Create("Obstacle", nullptr, false);
    o.layer = kObstacleLayer;
    // The base stands on the ground, so the centre is raised by half the height. The y of size is
    // not used; height takes its place.
    o.transform().SetPosition(base + glm::vec3(0.f, height * 0.5f, 0.f));
    o.AddComponent<engine::BoxCollider>()->size = {size.x, height, size.z};
    o.SetActive(true);
    return o;
  }

  // Before the world: the listeners may hear the last exits while it is torn down.
  std::vector<GameObject*> gained, lost;
  float gainedAt = -1.f;
  engine::testing::TestWorld world{3};
  EnemyLineOfSightChecker* checker = nullptr;
  engine::NavMeshAgent* agent = nullptr;
  EnemyMovement* movement = nullptr;
};

TEST_F(CoverSightTest, TheViewTestTakesTheFieldOfViewAsRadiansAndTheSphereAsRange) {
  MakeHider();
  struct Case {
    float degreesOff;
    float distance;
    bool seen;
  };
  // The limit falls between 116 and 118 degrees off the forward axis, well past the side. The last
  // case is straight ahead but at 25 m, outside the sphere's 20.
  for (const Case& c : {Case{0.f, 10.f, true}, Case{110.f, 10.f, true}, Case{116.f, 10.f, true},
                        Case{118.f, 10.f, false}, Case{180.f, 10.f, false}, Case{0.f, 25.f, false}}) {
    SCOPED_TRACE(::testing::Message() << c.degreesOff << " deg at " << c.distance);
    const float a = glm::radians(c.degreesOff);
    GameObject& target = Target({c.distance * std::sin(a), 1.f, c.distance * std::cos(a)});
    world.Frame();
    // The frame before may already have reported the target through the sphere; clearing leaves
    // just the event of the direct call to be counted.
    gained.clear();
    EXPECT_EQ(checker->CheckLineOfSight(target), c.seen);
    EXPECT_EQ(gained.size(), c.seen ? 1u : 0u);
    target.SetActive(false);
  }
}

TEST_F(CoverSightTest, ANewcomerBehindIsTestedEveryHalfSecondUntilSeenAndLosingItIsReported) {
  MakeHider();
  GameObject& target = Target({0.f, 1.f, -10.f});  // straight behind, inside the sphere
  world.Advance(0.1f);
  EXPECT_TRUE(gained.empty());
  ASSERT_TRUE(checker->checkRoutine);
  checker->transform().SetRotation(engine::math::Euler(0.f, 180.f, 0.f));  // turns round
  // Longer than the half second between tests, so at least one of them falls after the turn.
  world.Advance(0.55f);
  ASSERT_EQ(gained.size(), 1u) << lost.size() << " lost; first gain at " << gainedAt;
  EXPECT_EQ(gained[0], &target);
  EXPECT_EQ(movement->Player.get(), &target);
  world.Advance(2.f);
  EXPECT_EQ(gained.size(), 1u) << "the check ends with its success";

  target.transform().SetPosition({0.f, 0.f, -40.f});
  world.Advance(0.1f);
  ASSERT_EQ(lost.size(), 1u);
  EXPECT_EQ(lost[0], &target);
  EXPECT_FALSE(movement->Player);
}

TEST_F(CoverSightTest, AtMostTenObstaclesAreConsideredNearestFirst) {
  MakeHider();
  // Behind the hider and beyond its sphere, so it starts no hiding by itself, and too far from the
  // obstacles to rule one out.
  GameObject& target = Target({0.f, 0.f, -30.f});
  // They are made from left to right, so the nearest are in the middle of the row and the order
  // has to come from sorting. Their centres share the hider's height, so distance from the origin
  // ranks them as distance from the hider does.
  for (int i = 0; i < 12; ++i) Obstacle({-16.5f + 3.f * static_cast<float>(i), 0.f, 4.f + 0.5f * i}, 2.f);
  world.Frame();
  EXPECT_EQ(movement->GatherObstacles(target), 10);
  for (size_t i = 1; i < 10; ++i) {
    ASSERT_NE(movement->Colliders[i], nullptr);
    EXPECT_LE(glm::length(movement->Colliders[i - 1]->transform().position()),
              glm::length(movement->Colliders[i]->transform().position()));
  }
}

TEST_F(CoverSightTest, ObstaclesTooNearTheTargetOrTooLowAreNeverUsed) {
  MakeHider();
  GameObject& target = Target({0.f, 1.f, 12.f});  // level with the obstacles' centres
  Obstacle({0.f, 0.f, 12.f - 4.9f}, 2.f);          // 4.9 from the target
  // As far from the target's spot on the floor plan as the next one, about 10.8 m, so height alone
  // separates 1.2 from 1.3.
  Obstacle({6.f, 0.f, 3.f}, 1.2f);          // too low
  GameObject& usable = Obstacle({-6.f, 0.f, 3.f}, 1.3f);
  world.Frame();
  ASSERT_EQ(movement->GatherObstacles(target), 1);
  EXPECT_EQ(&movement->Colliders[0]->gameObject(), &usable);
  EXPECT_EQ(movement->Colliders[1], nullptr);
}

TEST_F(CoverSightTest, HidesBehindTheObstacleAndLosingSightStopsPlanningButNotTheAgent) {
  Obstacle({0.f, 0.f, 8.f}, 2.f, {4.f, 0.f, 1.f});
  // The mesh is baked with the obstacle standing and before the agent is made, which needs a mesh
  // to walk on.
  ASSERT_TRUE(engine::NavMesh::Bake());
  MakeHider();
  GameObject& target = Target({0.f, 0.5f, 18.f});
  world.Advance(0.3f);
  ASSERT_EQ(movement->Player.get(), &target);
  world.Advance(0.2f);
  const glm::vec3 hideAt = agent->destination();
  // The obstacle's face on the hider's side is at z = 8 - 0.5 = 7.5.
  EXPECT_LT(hideAt.z, 7.5f) << "on the obstacle's side away from the target";
  EXPECT_GT(hideAt.z, 5.f);
  EXPECT_TRUE(engine::Physics::Raycast(target.transform().position(),
                                       glm::normalize(hideAt + glm::vec3(0.f, 0.5f, 0.f) - target.transform().position()),
                                       30.f, 1 << kObstacleLayer))
      << "the obstacle stands between";

  movement->HandleLoseSight(&target);
  EXPECT_FALSE(movement->Player);
  const glm::vec3 before = agent->transform().position();
  // The target is now on another side of the obstacle, 15.8 m from the hider's starting place and
  // so within reach of the sphere there. A new plan would move the destination, so an unchanged
  // one shows that planning has ended.
  target.transform().SetPosition({15.f, 0.5f, -5.f});
  world.Advance(1.f);
  EXPECT_EQ(agent->destination(), hideAt) << "no plan after sight is lost";
  EXPECT_FALSE(agent->isStopped);
  EXPECT_GT(glm::length(agent->transform().position() - before), 0.5f) << "the agent walks on";
}

}  // namespace
}  // namespace game
