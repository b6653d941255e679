#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/physics/Collision.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/testing/TestWorld.h"
#include "tests/engine/physics/PhysicsTestScene.h"

namespace {

using engine::Collider;
using engine::Collision;
using engine::GameObject;
using engine::Physics;
using engine::Rigidbody;
using engine::testing::TestWorld;
using namespace physics_test;

// Matches whole lines, so "zone enter a" does not count "zone enter ab".
size_t Count(const std::string& event) { return static_cast<size_t>(std::count(g_events.begin(), g_events.end(), event)); }

class ContactTest : public ::testing::Test {
 protected:
  // g_events is one list for the whole program, so lines left by an earlier test would otherwise
  // be compared here.
  void SetUp() override { g_events.clear(); }

  // A kinematic body with a sphere, driven by its transform.
  GameObject& Mover(const std::string& name, glm::vec3 at) {
    // Make returns an inactive object, so the body is already kinematic and the radius set when
    // SetActive brings them to life.
    GameObject& go = Make(name, at);
    go.AddComponent<Rigidbody>()->isKinematic = true;
    go.AddComponent<engine::SphereCollider>()->radius = 0.5f;
    go.AddComponent<Recorder>();
    go.SetActive(true);
    return go;
  }
  static GameObject& Zone(const std::string& name, glm::vec3 at) {
    // Box has already switched the object on, so the recorder joins a live trigger. Its size of 2
    // makes it reach 1 unit from its centre along each axis.
    GameObject& go = Box(name, at, glm::vec3(2.f), true).gameObject();
    go.AddComponent<Recorder>();
    return go;
  }
  void Walk(GameObject& go, glm::vec3 step, int frames) {
    // A callback during the frame may destroy the object. The token outlives it and is tested
    // before `go` is touched again, so the walk ends early without using a dead reference.
    const auto token = go.lifeToken();
    for (int i = 0; i < frames && token->alive; ++i) {
      go.transform().SetPosition(go.transform().position() + step);
      world.Frame(0.02f);
    }
  }

  TestWorld world;
};

TEST_F(ContactTest, PassingThroughATriggerGivesOneEnterAndOneExitOnBothSides) {
  GameObject& zone = Zone("zone", glm::vec3(0.f));
  GameObject& mover = Mover("mover", {-4.f, 0.f, 0.f});
  // The sphere reaches 0.5 ahead of its centre and the zone's side is at x = -1, so they first
  // touch near x = -1.5, about 25 frames in. The remaining frames inside must add no second enter.
  Walk(mover, {0.1f, 0.f, 0.f}, 40);  // to x = 0, inside
  EXPECT_EQ(g_events, (std::vector<std::string>{"zone enter mover", "mover enter zone"}));
  Walk(mover, {0.1f, 0.f, 0.f}, 40);  // out the other side
  EXPECT_EQ(g_events, (std::vector<std::string>{"zone enter mover", "mover enter zone", "zone exit mover",
                                                 "mover exit zone"}));
  // Leaving must also drop the pair from the world's own record, not just send the exit calls.
  EXPECT_EQ(world.engine().Service<engine::PhysicsWorld>().contactCount(), 0);
  (void)zone;
}

// Logs "<name> <hook> <frame>" for the hooks that tell the frame's order.
class FrameRecorder : public engine::Behaviour {
 public:
  void Start() override { Log("start"); }
  void FixedUpdate() override {
    // Later calls are silent, so the log shows where the first fixed step falls in the frame
    // without a line for each further one.
    if (!fixedSeen) Log("fixed");
    fixedSeen = true;
  }
  void Update() override {
    if (!updateSeen) Log("update");
    updateSeen = true;
  }
  void OnTriggerEnter(Collider& other) override {
    Log("enter " + other.name());
    // Switching an object on in the middle of a step is the case under test: its Start has to wait
    // until the steps are over.
    if (wake) wake->SetActive(true);
  }
  GameObject* wake = nullptr;  // switched on when something enters

 private:
  void Log(const std::string& what) {
    g_events.push_back(name() + " " + what + " " + std::to_string(engine::Time::frameCount()));
  }
  bool fixedSeen = false;
  bool updateSeen = false;
};

// Drops a kinematic ball into the zone from its first Update.
class Dropper : public engine::Behaviour {
 public:
  // The probe is made in Update, after that frame's physics steps, so the next frame is the first
  // whose step can find it.
  void Update() override {
    if (dropped) return;
    dropped = true;
    GameObject& probe = Make("probe", glm::vec3(0.f));
    probe.AddComponent<Rigidbody>()->isKinematic = true;
    probe.AddComponent<engine::SphereCollider>()->radius = 0.25f;
    probe.AddComponent<FrameRecorder>();
    probe.SetActive(true);
  }
  bool dropped = false;
};

TEST_F(ContactTest, ABodySpawnedInUpdateStartsBeforeItsFirstContactAndStepsInTheSameFrame) {
  GameObject& zone = Box("zone", glm::vec3(0.f), glm::vec3(2.f), true).gameObject();
  // It has no collider and stays inactive until the zone's callback wakes it, so its lines can
  // come from that wake alone.
  GameObject& flag = Make("flag", glm::vec3(0.f, 50.f, 0.f));
  flag.AddComponent<FrameRecorder>();
  zone.AddComponent<FrameRecorder>()->wake = &flag;
  world.Frame(0.02f);  // the zone starts
  world.Create("dropper").AddComponent<Dropper>();
  world.Frame(0.02f);  // frame 2: the dropper starts and drops the probe
  // Drops the lines from the first two frames. The zone's first-time flags are already set, so in
  // frame 3 it can add just its enter line.
  g_events.clear();
  world.Frame(0.02f);
  // The probe starts before the step that finds it in the zone; the flag, switched on by that
  // contact, starts after the steps and before its first Update.
  EXPECT_EQ(g_events, (std::vector<std::string>{"probe start 3", "zone enter probe 3", "probe enter zone 3",
                                                 "probe fixed 3", "flag start 3", "flag update 3",
                                                 "probe update 3"}));
}

TEST_F(ContactTest, ChildCollidersReportToTheirOwnObjectAndToTheBodysObject) {
  GameObject& soldier = Make("soldier", {-4.f, 0.f, 0.f});
  soldier.AddComponent<Rigidbody>()->isKinematic = true;
  soldier.AddComponent<engine::CapsuleCollider>();
  soldier.AddComponent<Recorder>();
  // The head's sphere spans y 0.9 to 1.5 and the bomb's top is at y = 1, so it does cross the
  // trigger as the soldier walks by.
  GameObject& head = Make("head", {-4.f, 1.2f, 0.f}, &soldier.transform());
  head.tag = "HeadHit";
  head.AddComponent<engine::SphereCollider>()->radius = 0.3f;
  head.AddComponent<Recorder>();
  soldier.SetActive(true);
  head.SetActive(true);
  GameObject& bomb = Zone("bomb", glm::vec3(0.f));
  bomb.tag = "bomb";

  Walk(soldier, {0.1f, 0.f, 0.f}, 40);
  EXPECT_EQ(Count("head enter bomb"), 1u);
  EXPECT_EQ(Count("soldier enter bomb"), 2u);  // once for the capsule, once for the head
  EXPECT_EQ(Count("bomb enter soldier"), 1u);
  EXPECT_EQ(Count("bomb enter head"), 1u);
  // Two colliders enter one zone. The bomb hears one call per collider, named after that
  // collider's own object, while the soldier's body object hears its capsule and also its child's
  // sphere: 2 + 2 + 1 = 5.
  EXPECT_EQ(g_events.size(), 5u);
}

// Both shapes sit on the same spot and one is a trigger, yet without a Rigidbody on either side no
// pair is formed.
TEST_F(ContactTest, CollidersWithoutABodyNeverMeet) {
  Zone("zone", glm::vec3(0.f));
  GameObject& wall = Box("wall", glm::vec3(0.f)).gameObject();
  wall.AddComponent<Recorder>();
  world.Advance(0.2f, 0.02f);
  EXPECT_TRUE(g_events.empty());
}

TEST_F(ContactTest, DestroyingOrDisablingAColliderInsideATriggerEndsTheContactCleanly) {
  Zone("zone", glm::vec3(0.f));
  GameObject& a = Mover("a", glm::vec3(0.f));
  GameObject& b = Mover("b", {0.5f, 0.f, 0.f});
  world.Frame(0.02f);
  ASSERT_EQ(Count("zone enter a"), 1u);
  ASSERT_EQ(Count("zone enter b"), 1u);
  g_events.clear();

  // Disabled: the zone hears that it left; the disabled side hears nothing.
  a.GetComponent<engine::SphereCollider>()->SetEnabled(false);
  EXPECT_EQ(g_events, (std::vector<std::string>{"zone exit a"}));
  world.Frame(0.02f);
  // Enabling it while it still overlaps the zone counts as a new entry. The list is not cleared in
  // between, so it now holds the earlier exit and this enter.
  a.GetComponent<engine::SphereCollider>()->SetEnabled(true);
  world.Frame(0.02f);
  EXPECT_EQ(Count("zone enter a"), 1u);

  // Destroyed at the end of the frame: one exit to the zone, never a call into b afterwards.
  g_events.clear();
  // Destroy is deferred to the end of the frame, unlike DestroyImmediate, so b is still whole
  // while this frame's step runs.
  engine::Object::Destroy(b);
  world.Frame(0.02f);
  EXPECT_EQ(g_events, (std::vector<std::string>{"zone exit b"}));
  // More steps after the removal must not repeat the exit or bring up b again.
  world.Advance(0.1f, 0.02f);
  EXPECT_EQ(g_events.size(), 1u);
}

// Destroys whatever enters it, at once.
class Crusher : public engine::Behaviour {
 public:
  // The other object is gone when this returns, while the pair's second half has still to be
  // delivered.
  void OnTriggerEnter(Collider& other) override { DestroyImmediate(other.gameObject()); }
};

TEST_F(ContactTest, DestroyingTheOtherSideInsideACallbackStopsItsDelivery) {
  GameObject& zone = Zone("zone", glm::vec3(0.f));
  // Added after the zone's Recorder, so the recorder logs the entry before this component destroys
  // the victim.
  zone.AddComponent<Crusher>();
  Mover("victim", {-3.f, 0.f, 0.f});
  GameObject& other = Mover("other", {0.f, 3.f, 0.f});
  for (int i = 0; i < 30; ++i) world.Frame(0.02f);  // let both stand still first
  GameObject* victim = GameObject::Find("victim");
  ASSERT_NE(victim, nullptr);
  // The touch comes near x = -1.5, about halfway. Walk's token then stops the loop, since the
  // victim no longer exists for the remaining frames.
  Walk(*victim, {0.1f, 0.f, 0.f}, 30);
  // The zone's recorder comes first and sees it; the victim is gone before its own turn.
  EXPECT_EQ(g_events, (std::vector<std::string>{"zone enter victim", "zone exit victim"}));
  EXPECT_EQ(GameObject::Find("victim"), nullptr);
  // A second kill from another direction shows that the zone still delivers contacts after the
  // first one was cut short.
  Walk(other, {0.f, -0.1f, 0.f}, 30);
  EXPECT_EQ(GameObject::Find("other"), nullptr);
}

TEST_F(ContactTest, ADroppedBoxHitsTheGroundOnceWithContactPointsOnBothSides) {
  // One unit thick and centred at y = -0.5, so its top face is at y = 0 and a unit crate comes to
  // rest with its centre at 0.5.
  GameObject& ground = Box("ground", {0.f, -0.5f, 0.f}, {20.f, 1.f, 20.f}).gameObject();
  auto* groundLog = ground.AddComponent<Recorder>();
  GameObject& crate = Make("crate", {0.f, 2.f, 0.f});
  crate.AddComponent<Rigidbody>();
  crate.AddComponent<engine::BoxCollider>();
  auto* crateLog = crate.AddComponent<Recorder>();
  crate.SetActive(true);

  world.Advance(2.f, 0.02f);
  // Two seconds leave time to fall and then rest on the ground, so this also proves that a resting
  // contact sends no further hits.
  EXPECT_EQ(g_events, (std::vector<std::string>{"ground hit crate", "crate hit ground"}));
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);

  const Collision& c = crateLog->last;
  // The ground has no Rigidbody, so the crate's record names none; the object has to be reached
  // through the collision itself.
  EXPECT_EQ(c.rigidbody, nullptr);
  EXPECT_EQ(&c.gameObject(), &ground);
  ASSERT_GT(c.contactCount(), 0);
  EXPECT_NEAR(c.GetContact(0).point.y, 0.f, 0.05f);
  EXPECT_NEAR(c.GetContact(0).normal.y, 1.f, 1e-3f);  // out of the ground, towards the crate
  EXPECT_EQ(c.GetContact(0).thisCollider, crate.GetComponent<Collider>());
  // Falling 1.5 units at earth-like gravity gives about 5.4 units per second, so the value must
  // come from before the solver stopped the crate.
  EXPECT_LT(c.relativeVelocity.y, -3.f);  // it was falling
  EXPECT_GT(c.impulse.y, 0.f);

  const Collision& g = groundLog->last;
  EXPECT_EQ(&g.gameObject(), &crate);
  EXPECT_EQ(g.rigidbody, crate.GetComponent<Rigidbody>());
  ASSERT_GT(g.contactCount(), 0);
  // The same contact seen from the ground: the normal is turned round so that it points from the
  // other side towards the receiver.
  EXPECT_NEAR(g.GetContact(0).normal.y, -1.f, 1e-3f);
}

TEST_F(ContactTest, KinematicBodiesFollowTheirTransformAndDynamicOnesDriveIt) {
  GameObject& go = Make("body", {0.f, 5.f, 0.f});
  auto* rb = go.AddComponent<Rigidbody>();
  rb->isKinematic = true;
  go.AddComponent<engine::BoxCollider>();
  go.SetActive(true);

  world.Advance(0.5f, 0.02f);
  EXPECT_FLOAT_EQ(go.transform().position().y, 5.f);  // kinematic: no gravity
  go.transform().SetPosition({3.f, 5.f, 0.f});
  world.Frame(0.02f);
  // The ray goes straight up at x = 3, where the box was just placed, so a hit proves that the
  // collider followed the transform.
  EXPECT_TRUE(Physics::Raycast({3.f, 0.f, 0.f}, {0.f, 1.f, 0.f}, 10.f));

  rb->isKinematic = false;  // now gravity drives it
  world.Advance(0.5f, 0.02f);
  // Half a second of fall covers a little over 1.2 units and reaches almost 5 units per second, so
  // both limits leave some room.
  EXPECT_LT(go.transform().position().y, 4.f);
  EXPECT_LT(rb->velocity.y, -4.f);
  EXPECT_NEAR(go.transform().position().x, 3.f, 1e-4f);

  rb->velocity = {2.f, 0.f, 0.f};  // a set velocity is used
  rb->useGravity = false;
  const float x = go.transform().position().x;
  world.Advance(0.5f, 0.02f);
  // With gravity off and no contact the speed holds: 2 units per second for 0.5 s is 1 unit.
  EXPECT_NEAR(go.transform().position().x, x + 1.f, 0.02f);

  go.transform().SetPosition({0.f, 10.f, 0.f});  // a dynamic body moved by hand is teleported
  world.Frame(0.02f);
  EXPECT_NEAR(go.transform().position().y, 10.f, 1e-3f);
  // A teleport changes the place alone; the body keeps the velocity it had.
  EXPECT_NEAR(rb->velocity.x, 2.f, 1e-3f);

  rb->isKinematic = true;  // and back: it stays where it is put
  world.Frame(0.02f);
  // Read after one frame as kinematic, then compared exactly, so even a small leftover drift would
  // show.
  const glm::vec3 held = go.transform().position();
  world.Advance(0.5f, 0.02f);
  EXPECT_EQ(go.transform().position(), held);
}

TEST_F(ContactTest, ABodyAddedLaterTakesItsCollidersAndGivesThemBackWhenRemoved) {
  engine::BoxCollider& box = Box("plane", {0.f, 10.f, 0.f});
  EXPECT_EQ(box.attachedRigidbody(), nullptr);
  auto* rb = box.gameObject().AddComponent<Rigidbody>();
  // The box was live and static before the body came, and it is tied to the body at once, without
  // waiting for a frame.
  EXPECT_EQ(box.attachedRigidbody(), rb);
  world.Advance(0.5f, 0.02f);
  EXPECT_LT(box.transform().position().y, 9.f);  // it falls now

  // Destroys the component and not its object, so the box stays in the scene and has to turn
  // static again.
  engine::Object::DestroyImmediate(rb);
  EXPECT_EQ(box.attachedRigidbody(), nullptr);
  const float y = box.transform().position().y;
  world.Advance(0.5f, 0.02f);
  // An exact match, since a static collider must not move at all.
  EXPECT_EQ(box.transform().position().y, y);
  EXPECT_TRUE(Physics::Raycast({0.f, 0.f, 0.f}, {0.f, 1.f, 0.f}, 20.f));  // still there, static
}

TEST_F(ContactTest, ForcesAndImpulsesChangeVelocityByMass) {
  GameObject& go = Make("body", glm::vec3(0.f));
  auto* rb = go.AddComponent<Rigidbody>();
  rb->useGravity = false;
  rb->mass = 2.f;
  go.AddComponent<engine::SphereCollider>();
  go.SetActive(true);
  rb->AddForce({2.f, 0.f, 0.f}, engine::ForceMode::Impulse);
  rb->AddForce({0.f, 0.f, 3.f}, engine::ForceMode::VelocityChange);
  world.Frame(0.02f);
  // An impulse is divided by mass: 2 / 2 = 1. The velocity change on Z ignores mass, so 3 stays 3.
  EXPECT_NEAR(rb->velocity.x, 1.f, 1e-4f);
  EXPECT_NEAR(rb->velocity.z, 3.f, 1e-4f);
  rb->AddForce({0.f, 100.f, 0.f});  // a force acts over one step
  world.Frame(0.02f);
  EXPECT_NEAR(rb->velocity.y, 100.f / 2.f * 0.02f, 1e-4f);
  // No new force is added before this frame, so the speed staying at 1 shows that the earlier
  // force was used up by its one step.
  world.Frame(0.02f);
  EXPECT_NEAR(rb->velocity.y, 1.f, 1e-4f);
}

TEST_F(ContactTest, IgnoredLayerPairsMakeNoContactsAndNoCalls) {
  engine::LayerMask::SetLayerName(8, "Crates");
  engine::LayerMask::SetLayerName(9, "Floor");
  const int crates = engine::LayerMask::NameToLayer("Crates");
  const int floor = engine::LayerMask::NameToLayer("Floor");
  Physics::IgnoreLayerCollision(crates, floor);
  // The pair is asked for in the opposite order from the one it was set in, because the layer
  // matrix has to be symmetric.
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(floor, crates));
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(crates, crates));

  Box("ground", {0.f, -0.5f, 0.f}, {20.f, 1.f, 20.f}, false, floor).gameObject().AddComponent<Recorder>();
  // The layer is changed after the zone went live, so the filter has to follow a layer set late as
  // well.
  Zone("zone", {0.f, -3.f, 0.f}).layer = floor;
  GameObject& crate = Make("crate", {0.f, 2.f, 0.f});
  crate.layer = crates;
  crate.AddComponent<Rigidbody>();
  crate.AddComponent<engine::BoxCollider>();
  crate.AddComponent<Recorder>();
  crate.SetActive(true);

  world.Advance(1.5f, 0.02f);
  // The zone spans y -4 to -2, so below -4 the crate has passed the ground and then the trigger,
  // with no call from either.
  EXPECT_LT(crate.transform().position().y, -4.f);  // fell through the floor and the zone
  EXPECT_TRUE(g_events.empty());

  Physics::IgnoreLayerCollision(crates, floor, false);
  crate.transform().SetPosition({0.f, 2.f, 0.f});
  // A teleport keeps velocity, so the speed of the long fall is cleared to make this drop start
  // from rest.
  crate.GetComponent<Rigidbody>()->velocity = glm::vec3(0.f);
  world.Advance(1.5f, 0.02f);
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);
  EXPECT_EQ(Count("crate hit ground"), 1u);
}

// The broadphase keeps no pairs that may not touch, so a change of the rules has to bring the
// pairs back even when nothing moves afterwards.
TEST_F(ContactTest, StillPairsMeetOnceTheRulesLetThem) {
  constexpr int kApart = 12, kOther = 13;
  Physics::IgnoreLayerCollision(0, kApart);
  Physics::IgnoreLayerCollision(0, kOther);
  for (float x : {0.f, 10.f, 20.f}) Zone("zone", {x, 0.f, 0.f});
  world.Frame(0.02f);
  auto body = [](const char* name, float x, int layer, bool collider) -> GameObject& {
    GameObject& go = Make(name, {x, 0.f, 0.f});
    go.layer = layer;
    go.AddComponent<Rigidbody>()->isKinematic = true;
    if (collider) go.AddComponent<engine::SphereCollider>()->radius = 0.5f;
    go.AddComponent<Recorder>();
    go.SetActive(true);
    return go;
  };
  body("matrix", 0.f, kApart, true);
  GameObject& byLayer = body("layer", 10.f, kOther, true);
  GameObject& late = body("late", 20.f, 0, false);  // its only collider comes later
  world.Frame(0.02f);
  world.Frame(0.02f);
  EXPECT_TRUE(g_events.empty());

  Physics::IgnoreLayerCollision(0, kApart, false);
  byLayer.layer = 0;
  late.AddComponent<engine::SphereCollider>()->radius = 0.5f;
  world.Frame(0.02f);
  for (const char* name : {"matrix", "layer", "late"}) {
    EXPECT_EQ(Count(std::string("zone enter ") + name), 1u) << name;
    EXPECT_EQ(Count(std::string(name) + " enter zone"), 1u) << name;
  }
}

// A collider put under a body, or taken out from under it, changes hands at the next step.
TEST_F(ContactTest, AReparentedColliderJoinsTheBodyAboveIt) {
  GameObject& carrier = Mover("carrier", {0.f, 0.f, 0.f});
  engine::BoxCollider& crate = Box("crate", {5.f, 0.f, 0.f});
  world.Frame(0.02f);
  EXPECT_EQ(crate.attachedRigidbody(), nullptr);
  crate.transform().SetParent(&carrier.transform());
  world.Frame(0.02f);
  EXPECT_EQ(crate.attachedRigidbody(), carrier.GetComponent<Rigidbody>());
  crate.transform().SetParent(nullptr);
  world.Frame(0.02f);
  EXPECT_EQ(crate.attachedRigidbody(), nullptr);
}

// A kinematic body's speed is the move of its transform: one swept into a ball hits with it,
// one standing still hits with none.
TEST_F(ContactTest, AKinematicBodyHitsWithTheSpeedOfItsMoves) {
  auto ball = [](const char* name, glm::vec3 at) -> GameObject& {
    GameObject& go = Make(name, at);
    go.AddComponent<Rigidbody>()->useGravity = false;
    go.AddComponent<engine::SphereCollider>()->radius = 0.5f;
    go.AddComponent<Recorder>();
    go.SetActive(true);
    return go;
  };
  GameObject& struck = ball("struck", {2.f, 0.f, 0.f});
  GameObject& rolling = ball("rolling", {-2.f, 0.f, 10.f});
  rolling.GetComponent<Rigidbody>()->velocity = {2.f, 0.f, 0.f};
  GameObject& sweeper = Mover("sweeper", {0.f, 0.f, 0.f});
  Mover("post", {0.f, 0.f, 10.f});
  Walk(sweeper, {0.1f, 0.f, 0.f}, 15);  // 5 m/s, into the first ball
  world.Advance(0.4f, 0.02f);            // the second ball rolls into the post
  const Collision& hit = struck.GetComponent<Recorder>()->last;
  ASSERT_EQ(Count("struck hit sweeper"), 1u);
  EXPECT_NEAR(hit.relativeVelocity.x, -5.f, 0.05f);
  EXPECT_GT(struck.GetComponent<Rigidbody>()->velocity.x, 1.f);  // pushed on
  ASSERT_EQ(Count("rolling hit post"), 1u);
  EXPECT_EQ(rolling.GetComponent<Recorder>()->last.relativeVelocity, glm::vec3(2.f, 0.f, 0.f));
}

// A turning kinematic body hits with the speed of its turn: a paddle spun about the vertical
// sends the ball at its tip off at about the tip's speed, and leaves the one behind it alone.
TEST_F(ContactTest, ATurningKinematicBodyHitsWithTheSpeedOfItsTurn) {
  GameObject& paddle = Make("paddle", {0.f, 0.f, 0.f});
  paddle.AddComponent<Rigidbody>()->isKinematic = true;
  paddle.AddComponent<engine::BoxCollider>()->size = {4.f, 0.5f, 0.5f};
  paddle.SetActive(true);
  auto ball = [](const char* name, glm::vec3 at) -> Rigidbody& {
    GameObject& go = Make(name, at);
    auto* body = go.AddComponent<Rigidbody>();
    body->useGravity = false;
    go.AddComponent<engine::SphereCollider>()->radius = 0.25f;
    go.SetActive(true);
    return *body;
  };
  Rigidbody& ahead = ball("ahead", {1.75f, 0.f, -0.55f});
  Rigidbody& behind = ball("behind", {1.75f, 0.f, 0.55f});
  constexpr float kTurnRate = 2.f;  // rad/s: the tip, 1.75 m out, moves at 3.5 m/s
  float angle = 0.f;
  for (int i = 0; i < 6; ++i) {
    angle += kTurnRate * 0.02f;
    paddle.transform().SetRotation(glm::angleAxis(angle, glm::vec3(0.f, 1.f, 0.f)));
    world.Frame(0.02f);
  }
  const glm::vec3 v = ahead.velocity;
  EXPECT_GT(glm::length(v), 0.6f * kTurnRate * 1.75f);
  EXPECT_LT(glm::length(v), 1.6f * kTurnRate * 1.75f);
  EXPECT_LT(v.z, 0.f);
  EXPECT_LT(glm::length(behind.velocity), 0.1f);
}

TEST(LayerMaskTest, NamesMapToLayersAndMasks) {
  TestWorld world;
  EXPECT_EQ(engine::LayerMask::NameToLayer("Default"), 0);
  EXPECT_EQ(engine::LayerMask::NameToLayer("Ignore Raycast"), 2);
  EXPECT_EQ(engine::LayerMask::NameToLayer("Nowhere"), -1);
  engine::LayerMask::SetLayerName(10, "Player");
  EXPECT_EQ(engine::LayerMask::LayerToName(10), "Player");
  EXPECT_EQ(engine::LayerMask::GetMask("Player", "Water"), (1 << 10) | (1 << 4));
  // An unknown name adds no bit and leaves the rest of the mask intact, so a misspelt layer shows
  // up in the log and not in the result.
  EXPECT_EQ(engine::LayerMask::GetMask("Player", "Nowhere"), 1 << 10);
  EXPECT_TRUE(world.Logged("no layer is named \"Nowhere\""));
  const engine::LayerMask mask = engine::LayerMask::GetMask("Player");
  EXPECT_EQ(mask.value, 1 << 10);
}

}  // namespace

namespace {

struct LateService : engine::Subsystem {
  int steps = 0;
  // Counts its turns in the step pass, which tells whether a service added halfway through is
  // skipped or called twice.
  void PhysicsStep(float) override { ++steps; }
};
struct EarlyService : engine::Subsystem {};

// Starts a service from inside the physics step, as a spawned component might.
class ServiceStarter : public engine::Behaviour {
 public:
  void OnTriggerEnter(engine::Collider&) override { engine::Engine::Current().Service<LateService>(); }
};

TEST_F(ContactTest, AServiceStartedFromAContactCallbackJoinsSafely) {
  Zone("zone", glm::vec3(0.f)).AddComponent<ServiceStarter>();
  // It starts inside the zone, so the very first step raises the contact that creates the service.
  Mover("mover", glm::vec3(0.f));
  // With another service still to come after physics, the list grows while the engine is partway
  // through it, not at its very end.
  world.engine().Service<EarlyService>();  // runs after physics, so the list is walked on
  world.Frame(0.02f);
  ASSERT_NE(world.engine().FindService<LateService>(), nullptr);
  world.Frame(0.02f);
  // It took its turn in the pass that started it, and every step after.
  EXPECT_EQ(world.engine().FindService<LateService>()->steps, 2);
}

}  // namespace
