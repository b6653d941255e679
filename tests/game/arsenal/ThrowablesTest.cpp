/*
 * Runs the throwing hand, the airstrike, projectiles and bullets in a simulated world and compares
 * where and when things end up with figures worked out from speeds and durations. The object under
 * test is created inactive, given its components and then activated, so a test decides when its
 * life begins. From there the tests step time with Frame and Advance. Objects expected to vanish
 * are watched through engine::Ref, which tests false once its target is destroyed; a plain
 * reference would dangle.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/testing/TestWorld.h"
#include "game/arsenal/Airstrike_Dily.h"
#include "game/arsenal/GrenadeBringUp.h"
#include "game/arsenal/HandThrowRotation.h"
#include "game/arsenal/Health.h"
#include "game/arsenal/Projectile.h"
#include "tests/game/enemies/SoldierFixture.h"

namespace {

using engine::GameObject;
using game::GrenadeBringUp;
using game::HandThrowRotation;

// Both components sit on one hand, left inactive so that activation is the event under test. The
// two poses differ only in height, by 0.6, so at 5 units a second the trip takes 0.12 s.
class HandTest : public ::testing::Test {
 protected:
  engine::testing::TestWorld world{5};
  GameObject* hand = nullptr;
  GrenadeBringUp* raise = nullptr;
  HandThrowRotation* swing = nullptr;
  const glm::vec3 up{0.2f, -0.2f, 0.4f};
  const glm::vec3 down{0.2f, -0.8f, 0.4f};

  void SetUp() override {
    hand = &GameObject::Create("GrenadeHand", nullptr, false);
    hand->transform().SetLocalPosition(down);
    // A tilted start makes the return to originalRot meaningful: a swing that ended at the
    // identity rotation would be noticed.
    hand->transform().SetLocalEulerAngles({10.f, -20.f, 0.f});
    raise = hand->AddComponent<GrenadeBringUp>();
    raise->localUpOffset = up;
    raise->localDownOffset = down;
    swing = hand->AddComponent<HandThrowRotation>();
    // Off to begin with, so finding it enabled later shows that activating the hand switched it
    // on.
    swing->SetEnabled(false);
  }

  // Angle in degrees between the present rotation and the pose the swing returns to. It has no
  // sign, so it grows whichever way the hand tilts.
  float Tilt() const { return engine::math::Angle(hand->transform().localRotation(), swing->originalRot); }
};

TEST_F(HandTest, ShowingRaisesTheHandAndEnablesTheSwingHidingDisablesIt) {
  hand->SetActive(true);
  EXPECT_TRUE(swing->enabled());
  EXPECT_TRUE(raise->isMoving);
  // 0.05 s at 5 units a second is 0.25 of the 0.6, so the hand is still under way. The next 0.1 s
  // brings the total to 0.15 s, past the 0.12 s needed.
  world.Advance(0.05f);
  EXPECT_NEAR(engine::math::Distance(hand->transform().localPosition(), down), 0.25f, 0.02f) << "5 units a second";
  world.Advance(0.1f);
  // Compared exactly: the move has to land on the target itself and not merely close to it.
  EXPECT_EQ(hand->transform().localPosition(), up);
  EXPECT_FALSE(raise->isMoving);
  raise->PutDownGrenade();
  world.Advance(0.2f);
  EXPECT_EQ(hand->transform().localPosition(), down);
  hand->SetActive(false);
  EXPECT_FALSE(swing->enabled());
}

TEST_F(HandTest, TheSwingGoesBackInAnEighthAndForwardInATwelfthEndingExactlyAtTheRaisedPose) {
  hand->SetActive(true);
  // Lets the 0.12 s raise finish, so that later changes of position come from the swing alone.
  world.Advance(0.3f);
  // An eighth of a second is 30 of these steps and a twelfth is 20, so both turning points of the
  // swing fall on a frame.
  const float dt = 1.f / 240.f;
  world.Frame(dt);
  swing->PlayThrowMotion();
  float peak = 0.f;
  float peakAt = 0.f;
  float elapsed = 0.f;
  // The swing clears throwRoutine when it is done. The one-second limit keeps a swing that does
  // not end from hanging the test.
  while (swing->throwRoutine && elapsed < 1.f) {
    world.Frame(dt);
    elapsed += dt;
    // The margin stops rounding noise at the top from moving peakAt to a later frame.
    if (Tilt() > peak + 1e-4f) {
      peak = Tilt();
      peakAt = elapsed;
    }
  }
  EXPECT_NEAR(peak, 45.f, 0.01f);
  EXPECT_NEAR(peakAt, 0.125f, 2 * dt);
  EXPECT_NEAR(elapsed, 0.125f + 1.f / 12.f, 3 * dt);
  EXPECT_EQ(hand->transform().localRotation(), swing->originalRot);
  EXPECT_EQ(hand->transform().localPosition(), up);
}

TEST_F(HandTest, ASecondThrowWithinTheSwingStartsAFullSwingOverAndAHiddenHandDoesNotSwing) {
  hand->SetActive(true);
  world.Advance(0.3f);
  swing->PlayThrowMotion();
  // Still inside the 0.125 s outward part, so the second call interrupts a moving hand.
  world.Advance(0.1f);
  swing->PlayThrowMotion();
  // The first swing would be on its way back by now; the new one is still going out.
  world.Advance(0.1f);
  // 0.1 s of 0.125 s is four fifths of the way, about 36 degrees at an even pace. Without the
  // restart the swing would be 0.2 s old and nearly home.
  EXPECT_GT(Tilt(), 30.f);
  EXPECT_LT(hand->transform().localPosition().z, up.z - 0.07f);
  // Now 0.25 s after the second throw, past the 0.208 s of a full swing. Exact equality also shows
  // that the restart did not adopt a mid-swing pose as the rest position.
  world.Advance(0.15f);
  EXPECT_EQ(hand->transform().localPosition(), up);

  hand->SetActive(false);
  swing->PlayThrowMotion();
  EXPECT_FALSE(swing->throwRoutine);
}

// The expected times fit a delay of 3 s: bomb i goes off at 3 + 0.5 * (i + 1), giving 3.5, 4.0 and
// 4.5, and the zone opens at 3 + 1 = 4.0.
TEST(AirstrikeTest, BombsGoOffEveryHalfSecondFromTheDelayAndTheZoneOpensASecondAfterIt) {
  engine::testing::TestWorld world{1};
  GameObject& strike = GameObject::Create("Airstrike", nullptr, false);
  auto* zone = strike.AddComponent<engine::BoxCollider>();
  zone->isTrigger = true;
  zone->SetEnabled(false);
  auto* run = strike.AddComponent<game::Airstrike_Dily>();
  std::vector<GameObject*> bombs;
  for (int i = 0; i < 3; ++i) {
    bombs.push_back(&GameObject::Create("Bomb" + std::to_string(i), &strike.transform(), false));
    run->BombsVFX.emplace_back(bombs.back());
  }
  strike.SetActive(true);
  // -1 means not seen yet, so only the first sighting is recorded. A bomb that stays dark keeps -1
  // and fails its range check.
  std::vector<float> wentOff(3, -1.f);
  float zoneAt = -1.f;
  const float dt = 0.01f;
  const float start = engine::Time::time();
  for (int frame = 0; frame < 600; ++frame) {
    world.Frame(dt);
    const float t = engine::Time::time() - start;
    for (size_t i = 0; i < 3; ++i) {
      if (wentOff[i] < 0.f && bombs[i]->activeSelf()) wentOff[i] = t;
    }
    if (zoneAt < 0.f && zone->enabled()) zoneAt = t;
  }
  EXPECT_NEAR(wentOff[0], 3.5f, 0.025f);
  EXPECT_NEAR(wentOff[1], 4.0f, 0.025f);
  EXPECT_NEAR(wentOff[2], 4.5f, 0.025f);
  EXPECT_NEAR(zoneAt, 4.0f, 0.025f);
}

// A projectile flying at what stands 4 m ahead of it.
class ProjectileTest : public ::testing::Test {
 protected:
  engine::testing::TestWorld world{9};
  game::testing::SoldierField field;

  // The builder does nothing, so an explosion leaves an object to find by name but adds no damage
  // of its own. Being static, the template outlives the projectiles that point to it.
  static const engine::Template& Blast() {
    static const engine::Template blast{"Blast", [](GameObject&) {}};
    return blast;
  }

  // The projectile may destroy itself during a later step, so callers that look at it afterwards
  // must hold a Ref.
  game::Projectile& Shot(glm::vec3 at, game::DamageType kind) {
    GameObject& shot = GameObject::Create("Shell", nullptr, false);
    shot.transform().SetPosition(at);
    shot.AddComponent<engine::SphereCollider>()->radius = 0.1f;
    auto* body = shot.AddComponent<engine::Rigidbody>();
    body->useGravity = false;
    // Continuous detection sweeps the path between physics steps, so a small, fast sphere does not
    // skip past its target.
    body->collisionDetectionMode = engine::CollisionDetectionMode::Continuous;
    auto* projectile = shot.AddComponent<game::Projectile>();
    projectile->damageType = kind;
    projectile->explosion = &Blast();
    projectile->speed = 20.f;
    shot.SetActive(true);
    return *projectile;
  }
};

TEST_F(ProjectileTest, ADirectHitTakesItsDamageAndAnExplosionShotLeavesItToItsBlast) {
  for (game::DamageType kind : {game::DamageType::Direct, game::DamageType::Explosion}) {
    game::Enemy& soldier = field.Spawn({0.f, 0.f, 20.f});
    world.Frame();
    const float before = soldier.health;
    engine::Ref<game::Projectile> shot(Shot({0.f, 1.f, 16.f}, kind));
    world.Advance(0.5f);
    EXPECT_FALSE(shot) << "gone on contact";
    // Shot sets no damage amount, so 100 is the projectile's own default.
    EXPECT_EQ(before - soldier.health, kind == game::DamageType::Direct ? 100.f : 0.f);
    EXPECT_NE(GameObject::Find("Blast(Clone)"), nullptr);
    // The next kind needs a clear field: a leftover Blast(Clone) would satisfy Find even if the
    // second shot did not explode.
    engine::Object::DestroyImmediate(soldier.gameObject());
    engine::Object::DestroyImmediate(*GameObject::Find("Blast(Clone)"));
  }
}

TEST_F(ProjectileTest, ADirectHitLowersAnObjectsHealthAndItsEndLeavesTheWreck) {
  static const engine::Template wreck{"Wreck", [](GameObject&) {}};
  GameObject& crate = GameObject::Create("Crate", nullptr, false);
  crate.transform().SetPosition({0.f, 1.f, 5.f});
  crate.AddComponent<engine::BoxCollider>()->size = {1.f, 1.f, 1.f};
  auto* health = crate.AddComponent<game::Health>();
  health->startingHealth = 150.f;
  health->maxHealth = 200.f;
  health->replaceWhenDead = &wreck;
  crate.SetActive(true);
  Shot({0.f, 1.f, 1.f}, game::DamageType::Direct);
  // The crate's near face is at z = 4.5, so the shell travels 4.5 - 1 - 0.1 = 3.4 m, about 0.17 s
  // at speed 20.
  world.Advance(0.5f);
  EXPECT_EQ(health->currentHealth, 50.f);
  health->ChangeHealth(500.f);
  EXPECT_EQ(health->currentHealth, 200.f) << "never above its maximum";
  engine::Ref<GameObject> kept(crate);
  // More than the 200 left, so health runs out; by the next frame the wreck has replaced the
  // crate.
  health->ChangeHealth(-250.f);
  world.Frame();
  EXPECT_FALSE(kept);
  EXPECT_NE(GameObject::Find("Wreck(Clone)"), nullptr);
}

TEST_F(ProjectileTest, ItExplodesByItselfAtTheEndOfItsLifeAndWithoutATemplateJustGoes) {
  game::Projectile& shot = Shot({0.f, 50.f, 0.f}, game::DamageType::Direct);
  // Set after activation but before the first frame, so the projectile must not fix its lifetime
  // any earlier than that.
  shot.lifetime = 1.f;
  shot.explosion = nullptr;
  engine::Ref<game::Projectile> kept(shot);
  world.Advance(0.9f);
  EXPECT_TRUE(kept);
  world.Advance(0.2f);
  EXPECT_FALSE(kept);
}

TEST_F(ProjectileTest, ASeekerTurnsTowardTheBestAlignedTargetAndWithNoneFliesStraightOn) {
  game::Projectile& lone = Shot({0.f, 30.f, 0.f}, game::DamageType::Direct);
  lone.projectileType = game::ProjectileType::Seeker;
  // Nothing carries this tag yet, so the search finds no target and the heading must stay on +Z.
  lone.seekTag = "Target";
  world.Advance(1.f);
  EXPECT_LT(engine::math::Angle(lone.transform().forward(), glm::vec3(0, 0, 1)), 2.f);
  engine::Object::DestroyImmediate(lone.gameObject());

  GameObject& ahead = GameObject::Create("Ahead");
  ahead.tag = "Target";
  // This target is 45 degrees off the heading and about 28.3 m away, while the one behind is only
  // 20 m away. Choosing by distance would pick the wrong one.
  ahead.transform().SetPosition({20.f, 30.f, 20.f});
  GameObject& behind = GameObject::Create("Behind");
  behind.tag = "Target";
  behind.transform().SetPosition({0.f, 30.f, -20.f});
  game::Projectile& seeker = Shot({0.f, 30.f, 0.f}, game::DamageType::Direct);
  seeker.projectileType = game::ProjectileType::Seeker;
  seeker.seekTag = "Target";
  seeker.seekRate = 3.f;
  world.Advance(0.5f);
  // Straight flight keeps x at 0 and facing the target squarely gives about 0.71; 0.3 is a turn of
  // some 17 degrees.
  EXPECT_GT(seeker.transform().forward().x, 0.3f) << "turned toward the target ahead";
}

struct BulletCase {
  const char* what;
  const char* rootTag;
  bool onChild;
  float damage;
};

class BulletProjectileTest : public ProjectileTest, public ::testing::WithParamInterface<BulletCase> {};

TEST_P(BulletProjectileTest, DamagesTheSoldierOnceOrTwiceByTheColliderItEnters) {
  const BulletCase& c = GetParam();
  game::Enemy& soldier = field.Spawn({0.f, 0.f, 10.f});
  world.Frame();
  GameObject& root = soldier.gameObject();
  root.tag = c.rootTag;
  if (c.onChild) {
    // With the root's capsule off, the bullet meets the chest sphere instead.
    root.GetComponent<engine::CapsuleCollider>()->SetEnabled(false);
    GameObject& chest = GameObject::Create("Chest", &root.transform(), false);
    chest.tag = "BodyHit";
    chest.transform().SetLocalPosition({0.f, 1.f, 0.f});
    chest.AddComponent<engine::SphereCollider>()->radius = 0.4f;
    chest.SetActive(true);
  }
  const float before = soldier.health;
  GameObject& bullet = GameObject::Create("Bullet", nullptr, false);
  bullet.transform().SetPosition({0.f, 1.f, 8.f});
  bullet.AddComponent<engine::SphereCollider>()->isTrigger = true;
  auto* body = bullet.AddComponent<engine::Rigidbody>();
  body->useGravity = false;
  // The soldier stands 2 m ahead, about 0.05 s at this speed.
  body->velocity = {0.f, 0.f, 40.f};
  body->collisionDetectionMode = engine::CollisionDetectionMode::Continuous;
  bullet.AddComponent<game::BulletProjectile>();
  engine::Ref<GameObject> kept(bullet);
  bullet.SetActive(true);
  world.Advance(0.2f);
  EXPECT_EQ(before - soldier.health, c.damage);
  EXPECT_FALSE(kept);
}

// A plain body loses 10 and a root tagged BodyHit loses 20, but the same tag on a child collider
// still costs 10.
INSTANTIATE_TEST_SUITE_P(Colliders, BulletProjectileTest,
                         ::testing::Values(BulletCase{"PlainBody", "Enemy", false, 10.f},
                                           BulletCase{"BodyHitRoot", "BodyHit", false, 20.f},
                                           BulletCase{"BodyHitChild", "Enemy", true, 10.f}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(BulletProjectileLifeTest, GoesAfterItsLifetimeWhenItMeetsNothing) {
  engine::testing::TestWorld world{2};
  GameObject& bullet = GameObject::Create("Bullet", nullptr, false);
  bullet.AddComponent<game::BulletProjectile>()->lifetime = 0.5f;
  engine::Ref<GameObject> kept(bullet);
  bullet.SetActive(true);
  // The two checks bracket the 0.5 s lifetime, at 0.45 and 0.55 s. The bullet has no collider, so
  // a hit cannot be what removes it.
  world.Advance(0.45f);
  EXPECT_TRUE(kept);
  world.Advance(0.1f);
  EXPECT_FALSE(kept);
}

}  // namespace

namespace {

TEST(HandThrowMotionTest, SpacePushesTheHandForwardAndUpAndItComesBackExactly) {
  engine::testing::TestWorld world{6};
  engine::GameObject& hand = engine::GameObject::Create("Hand", nullptr, false);
  hand.transform().SetLocalPosition({0.1f, -0.2f, 0.3f});
  auto* motion = hand.AddComponent<game::HandThrowMotion>();
  hand.SetActive(true);
  const glm::vec3 rest = hand.transform().localPosition();
  world.Frame();
  engine::Input::system().SetKey(engine::KeyCode::Space, true);
  world.Frame(1.f / 240.f);
  // Released after a single frame: one press has to carry the whole motion.
  engine::Input::system().SetKey(engine::KeyCode::Space, false);
  // With the frame before it this makes about 0.124 s, just short of the far point at 0.125 s.
  world.Advance(0.12f, 1.f / 240.f);
  // Out in 1/8 s to 0.3 ahead and 0.15 up.
  EXPECT_NEAR(hand.transform().localPosition().z - rest.z, 0.3f, 0.02f);
  EXPECT_NEAR(hand.transform().localPosition().y - rest.y, 0.15f, 0.01f);
  world.Advance(0.1f, 1.f / 240.f);
  EXPECT_EQ(hand.transform().localPosition(), rest);
  EXPECT_FALSE(motion->throwRoutine);
}

}  // namespace
