/*
 * Fires a small ball so fast that it skips a thin wall between two steps, and checks what
 * continuous detection changes. Wall and Ball build the two sides, and Fly steps them at 0.02 s
 * per frame. Solid pairs must stop, pairs with a trigger must pass and hear both enter and exit,
 * and ignored layers must stay ignored. The tests read the outcome from the ball's final place and
 * from the shared g_events list. The last one makes sure that the sweep does not slow a ball that
 * merely rolls along the ground.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/testing/TestWorld.h"
#include "tests/engine/physics/PhysicsTestScene.h"

namespace {

using engine::Collider;
using engine::CollisionDetectionMode;
using engine::GameObject;
using engine::Rigidbody;
using engine::testing::TestWorld;
using namespace physics_test;

constexpr float kRadius = 0.025f;  // a 5 cm ball
constexpr float kSpeed = 300.f;    // 6 m in one 0.02 s step
constexpr float kWallZ = 10.f;     // the wall's middle; it is 0.2 m thick

class ContinuousTest : public ::testing::Test {
 protected:
  void SetUp() override { g_events.clear(); }

  GameObject& Wall(bool trigger, int layer = 0) {
    GameObject& wall = Box("wall", {0.f, 0.f, kWallZ}, {4.f, 4.f, 0.2f}, trigger, layer).gameObject();
    wall.AddComponent<Recorder>();
    return wall;
  }
  // Fired along +Z from the origin, no gravity.
  Rigidbody& Ball(CollisionDetectionMode mode, bool trigger, bool kinematic = false, int layer = 0) {
    GameObject& go = Make("ball", glm::vec3(0.f));
    go.layer = layer;
    auto* rb = go.AddComponent<Rigidbody>();
    rb->useGravity = false;
    rb->isKinematic = kinematic;
    rb->velocity = {0.f, 0.f, kSpeed};
    rb->collisionDetectionMode = mode;
    auto* sphere = go.AddComponent<engine::SphereCollider>();
    sphere->radius = kRadius;
    sphere->isTrigger = trigger;
    go.AddComponent<Recorder>();
    // Velocity, mode and shape are all set while the object is inactive, so the first step already
    // sees a fast ball in the right mode.
    go.SetActive(true);
    return *rb;
  }
  // Frames of one step; a kinematic ball is carried by its transform at the same speed.
  void Fly(Rigidbody& ball, int steps) {
    for (int i = 0; i < steps; ++i) {
      // Moves 6 units per frame through the transform, the same jump that the solver gives a
      // dynamic ball.
      if (ball.isKinematic) ball.transform().SetPosition(ball.transform().position() + glm::vec3(0, 0, kSpeed * 0.02f));
      world.Frame(0.02f);
    }
  }

  TestWorld world;
};

TEST_F(ContinuousTest, AFastBallStopsAtAThinWallOnlyWhenContinuous) {
  struct Case {
    CollisionDetectionMode mode;
    bool stopped;
  };
  // Step ends fall at z = 6 and z = 12, while the wall fills 9.9 to 10.1, so a discrete test finds
  // no overlap at all.
  for (const Case& c : {Case{CollisionDetectionMode::Discrete, false}, Case{CollisionDetectionMode::Continuous, true}}) {
    SCOPED_TRACE(c.stopped ? "continuous" : "discrete");
    g_events.clear();
    GameObject& wall = Wall(false);
    Rigidbody& ball = Ball(c.mode, false);
    Fly(ball, 10);
    const float z = ball.transform().position().z;
    if (c.stopped) {
      EXPECT_LT(z, kWallZ - 0.1f);
      // The near face is at 9.9 and the ball should rest with its centre at 9.875. The range 9.84
      // to 9.9 accepts that with a little slack.
      EXPECT_GT(z, kWallZ - 0.1f - 2.f * kRadius - 0.01f);
      EXPECT_LT(ball.velocity.z, 1.f);  // the wall took its speed
      EXPECT_EQ(g_events, (std::vector<std::string>{"wall hit ball", "ball hit wall"}));
    } else {
      EXPECT_GT(z, kWallZ + 10.f);
      EXPECT_TRUE(g_events.empty());
    }
    // Removed at once, so the next case does not meet this wall or ball.
    engine::Object::DestroyImmediate(wall);
    engine::Object::DestroyImmediate(ball.gameObject());
  }
}

TEST_F(ContinuousTest, TriggersCrossedInOneStepHearAnEnterAndAnExit) {
  struct Case {
    const char* what;
    bool ballTrigger;
    bool wallTrigger;
    bool kinematic;
  };
  const Case cases[] = {
      {"solid ball through a trigger", false, true, false},
      {"trigger ball through a solid wall", true, false, false},
      {"kinematic trigger ball moved by its transform", true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_events.clear();
    GameObject& wall = Wall(c.wallTrigger);
    Rigidbody& ball = Ball(CollisionDetectionMode::Continuous, c.ballTrigger, c.kinematic);
    Fly(ball, 10);
    EXPECT_GT(ball.transform().position().z, kWallZ + 10.f);  // nothing stopped it
    // No step ends with the two overlapping, so the enter and the exit both have to come from the
    // path between steps. Either side being a trigger is enough.
    EXPECT_EQ(g_events, (std::vector<std::string>{"wall enter ball", "ball enter wall", "wall exit ball",
                                                   "ball exit wall"}));
    engine::Object::DestroyImmediate(wall);
    engine::Object::DestroyImmediate(ball.gameObject());
  }
}

TEST_F(ContinuousTest, TheSweepKeepsToTheLayerMatrix) {
  // The ball is on layer 8 and the wall on 9. The sweep is a separate search along the path, so it
  // needs the same filter as ordinary contacts.
  engine::Physics::IgnoreLayerCollision(8, 9);
  Wall(false, 9);
  Rigidbody& ball = Ball(CollisionDetectionMode::Continuous, false, false, 8);
  Fly(ball, 10);
  EXPECT_GT(ball.transform().position().z, kWallZ + 10.f);
  EXPECT_TRUE(g_events.empty());
}

TEST_F(ContinuousTest, ABallRollingOnTheGroundGoesAsFarEitherWay) {
  Box("ground", {0.f, -0.5f, 0.f}, {100.f, 1.f, 100.f});
  float reached[2] = {};
  for (const CollisionDetectionMode mode : {CollisionDetectionMode::Discrete, CollisionDetectionMode::Continuous}) {
    Rigidbody& ball = Ball(mode, false);
    ball.useGravity = true;
    // Its centre is one radius above the ground, so it touches from the start. A sweep that took
    // this contact for an obstacle would hold the ball back.
    ball.transform().SetPosition({0.f, kRadius, -40.f});
    ball.velocity = {0.f, 0.f, 100.f};
    Fly(ball, 10);
    // The mode's numeric value is the index: Discrete fills slot 0 and Continuous slot 1.
    reached[static_cast<int>(mode)] = ball.transform().position().z;
    engine::Object::DestroyImmediate(ball.gameObject());
  }
  // Without loss it would go from -40 to -20 in 0.2 s, so -25 allows for some friction.
  EXPECT_GT(reached[0], -25.f);
  EXPECT_NEAR(reached[1], reached[0], 0.01f);
}

}  // namespace
