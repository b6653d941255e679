/*
 * Runs an aeroplane through its life in a simulated world: finding a route, circling it, strafing
 * the player, sounding warnings and being shot down. A test draws the route line first and
 * activates the plane afterwards, because the plane looks its route up and jumps to the first
 * point during activation. Frames are then stepped, and the outcome is read from the plane's
 * fields, the health lost by the first stronghold, the recorded sound starts or a log of deaths.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Slider.h"
#include "tests/game/enemies/MachineFixture.h"
#include "tests/game/enemies/SoldierFixture.h"

namespace {

using game::PlaneEnemy;
using game::testing::DeathLog;
using game::testing::MachineField;

class PlaneEnemyTest : public ::testing::Test {
 protected:
  engine::testing::TestWorld world{5};
  MachineField field;

  // The field gives the strongholds 1000 health, so this is the total lost so far. It is not reset
  // between the cases of one test.
  int Damage() const { return 1000 - field.line.gm->stronghold[0].Health; }

  // A ring of points around the player at that radius and height.
  std::vector<glm::vec3> Ring(float radius, float height, int count = 12) {
    std::vector<glm::vec3> points;
    for (int i = 0; i < count; ++i) {
      const float a = 2.f * 3.14159265f * static_cast<float>(i) / static_cast<float>(count);
      // With 12 points the step is 30 degrees, from (radius, height, 0) on. The last point stops
      // one step short of the first, so the ring holds no duplicate and the route's own closing
      // leg completes it.
      points.push_back({radius * std::cos(a), height, radius * std::sin(a)});
    }
    return points;
  }

  // This backend records when each clip starts, which lets tests count and time sounds.
  engine::NullAudioBackend& Sounds() { return *engine::AudioSystem::Current().recording(); }
};

TEST_F(PlaneEnemyTest, CirclesItsClosedRouteFromTheFirstPoint) {
  field.Line("PlanePath1", "Untagged", {{0, 20, 40}, {20, 20, 40}, {20, 20, 60}});
  PlaneEnemy& plane = field.Plane();
  plane.flySpeed = 20.f;
  // Checked before any frame runs, so the jump to the first point belongs to activation and not to
  // flying.
  EXPECT_EQ(plane.transform().position(), glm::vec3(0, 20, 40));
  // The fixture adds no rigid body to the plane, so finding one here also shows that the plane
  // gets its own.
  EXPECT_TRUE(plane.GetComponent<engine::Rigidbody>()->isKinematic);
  EXPECT_FALSE(plane.GetComponent<engine::Rigidbody>()->useGravity);
  std::vector<int> visits{plane.currentPointIndex};
  for (int frame = 0; frame < 60 * 8; ++frame) {
    world.Frame();
    // Only changes of target are recorded, so the list shows the order of the points however many
    // frames each leg takes.
    if (plane.currentPointIndex != visits.back()) visits.push_back(plane.currentPointIndex);
  }
  // 68 m around at 20 m/s: twice round and more in 8 s.
  ASSERT_GE(visits.size(), 7u);
  EXPECT_EQ(std::vector<int>(visits.begin(), visits.begin() + 7), (std::vector<int>{0, 1, 2, 0, 1, 2, 0}));
}

TEST_F(PlaneEnemyTest, WithoutARouteOfTwoPointsItIsSwitchedOff) {
  struct Case {
    const char* name;
    std::vector<glm::vec3> points;
  };
  // The first case draws no line at all and the second draws one with a single point. Both planes
  // look for PlanePath1, so both must end in the same log entry.
  for (const Case& c : {Case{"Nowhere", {}}, Case{"PlanePath1", {{0, 20, 40}}}}) {
    if (!c.points.empty()) field.Line(c.name, "Untagged", {c.points[0]});
    PlaneEnemy& plane = field.Plane();
    EXPECT_FALSE(plane.enabled()) << c.name;
    EXPECT_TRUE(world.Logged("PlaneEnemy: the path line \"PlanePath1\" was not found or has fewer than 2 points"));
    // Twice the damage that brings down a working plane in the shooting-down test; here it must
    // not start a fall.
    plane.TakeDamage(100.f);
    const glm::vec3 at = plane.transform().position();
    world.Advance(1.f);
    EXPECT_EQ(plane.transform().position(), at) << "neither flies nor falls";
    engine::Object::DestroyImmediate(plane.gameObject());
  }
}

TEST_F(PlaneEnemyTest, FindsItsRouteByTagWhenTheNameIsEmpty) {
  field.Line("Route", "PlanePath1", {{5, 20, 40}, {20, 20, 40}});
  // Put together by hand because field.Plane() sets a path name and activates at once. The line's
  // object is called Route and carries the path name only as its tag.
  engine::GameObject& root = engine::GameObject::Create("Plane", nullptr, false);
  auto* plane = root.AddComponent<PlaneEnemy>();
  plane->pathLineName = "";
  root.SetActive(true);
  EXPECT_TRUE(plane->enabled());
  EXPECT_EQ(root.transform().position(), glm::vec3(5, 20, 40));
}

TEST_F(PlaneEnemyTest, StrafesOnlyWhenNearAndFacingThePlayer) {
  struct Case {
    const char* route;
    std::vector<glm::vec3> points;
    bool fires;
  };
  // All three routes fly 15 m up, yet the first must fire within a range of 5 m, so the range is
  // measured along the ground. The second route never comes closer than 6 m. The third stays about
  // 4 m away, but its heading runs along the ring, with the player off to the side.
  const std::vector<Case> cases{
      {"a pass over the player", {{0, 15, 40}, {0, 15, -40}}, true},
      {"a pass 6 m to the side", {{6, 15, 40}, {6, 15, -40}}, false},
      {"circling within range, always side on", Ring(4.f, 15.f), false},
  };
  for (const Case& c : cases) {
    engine::GameObject& carrier = engine::GameObject::Create("PlanePath1");
    carrier.AddComponent<engine::ui::LineRenderer>()->positions = c.points;
    PlaneEnemy& plane = field.Plane();
    plane.flySpeed = 20.f;
    // Points the plane along its first leg from the start, so that no time goes into turning round
    // from the default heading.
    plane.transform().LookAt(c.points[1]);
    // Damage from earlier cases is still counted, so each case compares against its own starting
    // value.
    const int before = Damage();
    world.Advance(10.f);
    if (c.fires) {
      // Within 5 m while facing: under half a second per pass at 20 m/s, a shot every 0.5 s.
      EXPECT_GT(Damage(), before) << c.route;
      EXPECT_EQ((Damage() - before) % 2, 0) << "two damage a bullet";
      EXPECT_EQ(field.line.gm->stronghold[1].Health, 1000) << "only the player's position";
    } else {
      EXPECT_EQ(Damage(), before) << c.route;
    }
    engine::Object::DestroyImmediate(plane.gameObject());
    // The old line must go before the next case, which draws another one under the same name.
    engine::Object::DestroyImmediate(carrier);
    world.Advance(1.f);  // let the last bullets land
  }
}

TEST_F(PlaneEnemyTest, ItsShotsScatterOnTheGroundAroundThePlayer) {
  // The start is 3 m from the player along the ground, and the plane is turned towards the
  // player's side, so the very first frame can fire.
  field.Line("PlanePath1", "Untagged", {{0, 15, 3}, {0, 15, -40}});
  PlaneEnemy& plane = field.Plane();
  plane.transform().LookAt({0, 15, -40});
  plane.scatterRange = 2.f;
  // The fire rate is the time between shots, so 100 leaves room for exactly one bullet in this
  // test.
  plane.fireRate = 100.f;
  world.Frame();
  std::vector<game::Bullet*> flying;
  for (game::Bullet* b : engine::Object::FindObjectsOfType<game::Bullet>()) {
    // A pool also holds idle bullets, so only those marked active count as fired.
    if (b->isActive) flying.push_back(b);
  }
  ASSERT_EQ(flying.size(), 1u);
  const glm::vec3 aim = flying[0]->targetPosition;
  EXPECT_EQ(aim.y, 0.f);
  // The player stands at the origin, so the length of the ground coordinates is the distance by
  // which the shot was scattered.
  EXPECT_LE(glm::length(glm::vec2(aim.x, aim.z)), 2.f);
  EXPECT_EQ(flying[0]->shooterType, game::ShooterType::Airplane);
  EXPECT_EQ(flying[0]->damage, 2);
}

TEST_F(PlaneEnemyTest, AShotWithItsFlashPlaysOneBurstOfItsSoundsAtATime) {
  field.Line("PlanePath1", "Untagged", {{0, 15, 3}, {0, 15, -40}});
  const engine::Template flash{"Flash", [](engine::GameObject&) {}};
  engine::GameObject& root = engine::GameObject::Create("Plane", nullptr, false);
  auto* plane = root.AddComponent<PlaneEnemy>();
  plane->bulletTemplate = &content::templates::EnemyBullet();
  plane->muzzleFlashTemplate = &flash;
  plane->fireRate = 0.05f;  // shots come faster than a burst lasts
  // At this speed the plane moves only 3 cm in 0.3 s and stays in range and facing the player
  // throughout.
  plane->flySpeed = 0.1f;
  const auto& clips = content::templates::SoldierCries();
  plane->shootSound = {clips[1], clips[2]};
  root.SetActive(true);
  root.transform().LookAt({0, 15, -40});
  // About six shots fall due in 0.3 s, but a burst of two sounds takes 0.2 s. Bursts therefore
  // begin near 0 and 0.2 s, giving the first clip two starts, with the second clip following at
  // about 0.1 s.
  world.Advance(0.3f);
  const auto first = Sounds().Starts(clips[1]->name);
  const auto second = Sounds().Starts(clips[2]->name);
  ASSERT_EQ(first.size(), 2u) << "a burst every 0.2 s, not one per shot";
  ASSERT_GE(second.size(), 1u);
  EXPECT_NEAR(second[0].time - first[0].time, 0.1, 0.02) << "one after another";
}

TEST_F(PlaneEnemyTest, ShotDownItReportsAtOnceDivesExplodesAndIsRemoved) {
  field.Line("PlanePath1", "Untagged", {{0, 20, 60}, {40, 20, 60}});
  engine::GameObject& ground = engine::GameObject::Create("Ground", nullptr, false);
  ground.tag = "Ground";
  ground.transform().SetPosition({0, -0.5f, 60});
  // One metre thick and centred half a metre down, the box has its top at height 0.
  ground.AddComponent<engine::BoxCollider>()->size = {2000, 1, 2000};  // a shallow dive goes far
  ground.SetActive(true);
  const engine::Template wreck{"Wreck", [](engine::GameObject&) {}};

  DeathLog deaths;
  // Built by hand because the effects have to be assigned before activation, which is when the
  // plane hides them.
  engine::GameObject& root = engine::GameObject::Create("Plane", nullptr, false);
  auto* trigger = root.AddComponent<engine::SphereCollider>();
  trigger->isTrigger = true;
  auto* plane = root.AddComponent<PlaneEnemy>();
  engine::GameObject& smoke = engine::GameObject::Create("Smoke", &root.transform());
  engine::GameObject& crash = engine::GameObject::Create("CrashSmoke", &root.transform());
  engine::GameObject& blast = engine::GameObject::Create("Blast", &root.transform());
  plane->smokeEffectLowHealth = &smoke;
  plane->smokeEffectCrash = &crash;
  plane->explosionEffect = &blast;
  plane->explosionEffectDead = &wreck;
  plane->bulletTemplate = &content::templates::EnemyBullet();
  root.SetActive(true);
  EXPECT_FALSE(smoke.activeSelf());
  EXPECT_FALSE(crash.activeSelf());
  EXPECT_FALSE(blast.activeSelf());
  EXPECT_TRUE(world.Logged("the health-bar slider is not assigned"));

  world.Advance(1.f);
  // The plane starts with 50 health: 24 leaves 26, just above half, one more reaches exactly 25
  // and starts the smoke, and the last 25 brings it to zero.
  plane->TakeDamage(24.f);
  EXPECT_FALSE(smoke.activeSelf());
  plane->TakeDamage(1.f);
  EXPECT_TRUE(smoke.activeSelf()) << "smoke from half health";
  plane->TakeDamage(25.f);
  // No frame has run since the last hit, so the report comes from TakeDamage itself and does not
  // wait for the crash.
  ASSERT_EQ(deaths.deaths.size(), 1u) << "reported when shot down";
  EXPECT_EQ(deaths.deaths[0].second, game::WaveEnemyType::Plane);
  EXPECT_TRUE(plane->isFalling);
  EXPECT_FALSE(smoke.activeSelf());
  EXPECT_TRUE(crash.activeSelf());
  plane->TakeDamage(10.f);
  EXPECT_EQ(deaths.deaths.size(), 1u) << "damage in the fall is ignored";

  // The reference turns false once the plane is destroyed, so its removal can be tested without
  // touching a dead object.
  engine::Ref<PlaneEnemy> alive(*plane);
  float lastHeight = root.transform().position().y;
  float lastPitch = 0.f;
  bool steepening = true;
  int frames = 0;
  // The limit of 1200 frames, 20 s at 60 frames a second, ends the loop even if the plane never
  // reaches the ground.
  while (alive && !blast.activeSelf() && frames++ < 60 * 20) {
    world.Frame();
    const float height = root.transform().position().y;
    // The angle between the nose direction and the same direction flattened to the horizontal: 0
    // in level flight, 90 when pointing straight down.
    const float pitch = engine::math::Angle(root.transform().forward(), glm::vec3(root.transform().forward().x, 0.f,
                                                                                  root.transform().forward().z));
    EXPECT_LT(height, lastHeight);
    // The small margin keeps rounding in the angle from counting as the nose coming up.
    if (pitch + 1e-4f < lastPitch) steepening = false;
    lastHeight = height;
    lastPitch = pitch;
  }
  EXPECT_TRUE(steepening) << "the nose goes down frame by frame";
  ASSERT_TRUE(blast.activeSelf()) << "explodes where the fall ends";
  EXPECT_LT(blast.transform().position().y, 1.f);
  // The blast has to leave the plane's hierarchy, or it would be destroyed together with the plane
  // a second later.
  EXPECT_EQ(blast.transform().parent(), nullptr);
  world.Advance(1.1f);
  EXPECT_FALSE(alive) << "removed a second after";
  EXPECT_NE(engine::GameObject::Find("Wreck(Clone)"), nullptr) << "the ground contact's effect";
  engine::Ref<engine::GameObject> explosion(blast);
  EXPECT_TRUE(explosion);
  // Together with the 1.1 s above this is just over five seconds from the explosion, by which time
  // the blast must be gone as well.
  world.Advance(4.f);
  EXPECT_FALSE(explosion);
}

TEST_F(PlaneEnemyTest, TheNearWarningSoundsOncePerApproach) {
  field.Line("PlanePath1", "Untagged", {{0, 20, 40}, {0, 20, -40}});
  engine::GameObject& root = engine::GameObject::Create("Plane", nullptr, false);
  auto* plane = root.AddComponent<PlaneEnemy>();
  plane->bulletTemplate = &content::templates::EnemyBullet();
  plane->flySpeed = 40.f;
  plane->flySound = content::templates::SoldierCries()[0];
  plane->nearPlayerSound = content::templates::SoldierCries()[1];
  // Both clips are set before activation, because the engine sound is expected to be playing
  // before the first frame.
  root.SetActive(true);
  EXPECT_TRUE(plane->flySource()->isPlaying());
  EXPECT_TRUE(plane->flySource()->loop);
  // Each pass over the player is 80 m: 2 s at 40 m/s, so five passes in 10 s.
  world.Advance(10.f);
  // The plane is near for many frames of each pass, so a warning tied to nearness alone, with no
  // memory of the approach, would start far more often.
  EXPECT_EQ(Sounds().Starts(plane->nearPlayerSound->name).size(), 5u);
}

}  // namespace
