/*
 * Fires a cannon on a simulated clock and checks the launch, the reload, the indicator, the
 * turning sound, the ball's burst and the aiming preview. The fixture builds a cannon whose ball
 * and burst come from code-made templates, and tests add weapons as needed because the active
 * weapon sets the reload time and pays the ammunition. A launch copies that reload, blocks further
 * shots and counts down with the frames. The burst tests skip the cannon and drop a ball straight
 * onto surfaces of differing tag and layer.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Image.h"
#include "engine/ui/LineRenderer.h"
#include "game/arsenal/BulletCannon.h"
#include "game/arsenal/CannonController.h"
#include "game/arsenal/DrawProjection.h"
#include "game/arsenal/Weapon.h"

namespace {

using engine::GameObject;
using game::BulletCannon;
using game::CannonController;

// SetUp gives this number the name Tank. The tank and soldier cases below share a tag and differ
// in the layer.
constexpr int kTankLayer = 10;

// A ball that falls through a trigger and holds a payload child, switched off until the burst.
const engine::Template& Ball() {
  // Static, so the template outlives each test and its address can be stored in the cannon.
  static const engine::Template ball{"Ball", [](GameObject& root) {
    auto* sphere = root.AddComponent<engine::SphereCollider>();
    sphere->isTrigger = true;
    sphere->radius = 0.15f;
    auto* body = root.AddComponent<engine::Rigidbody>();
    body->collisionDetectionMode = engine::CollisionDetectionMode::Continuous;
    root.AddComponent<engine::AudioSource>()->playOnAwake = false;
    // The payload must stay the first child, because the tests fetch it by index 0.
    GameObject& payload = GameObject::Create("Payload", &root.transform(), false);
    payload.AddComponent<engine::AudioSource>()->playOnAwake = false;
    // Left empty in the template; the burst test sets it on the ball it creates.
    root.AddComponent<BulletCannon>()->ExplotionCannon = nullptr;
  }};
  return ball;
}

// Builds an empty object. The tests recognise a burst by the name of its clone alone.
const engine::Template& Burst() {
  static const engine::Template burst{"Burst", [](GameObject&) {}};
  return burst;
}

class CannonControllerTest : public ::testing::Test {
 protected:
  engine::testing::TestWorld world{3};
  CannonController* cannon = nullptr;
  engine::ui::Image* ring = nullptr;

  // The shot point is pitched 60 degrees, which turns its up direction from (0, 1, 0) to about (0,
  // 0.5, 0.87). A launch along it at 5 m/s therefore starts with about 2.5 m/s upward and 4.3 m/s
  // forward. The root is activated last, once the cannon's fields are set.
  void SetUp() override {
    engine::LayerMask::SetLayerName(kTankLayer, "Tank");
    GameObject& root = GameObject::Create("Cannon", nullptr, false);
    GameObject& shot = GameObject::Create("ShotPoint", &root.transform());
    shot.transform().SetLocalPosition({0.f, 1.f, 1.f});
    // Up along the barrel: forward and a little up.
    shot.transform().SetLocalEulerAngles({60.f, 0.f, 0.f});
    cannon = root.AddComponent<CannonController>();
    cannon->Cannonball = &Ball();
    cannon->ShotPoint = &shot.transform();
    cannon->ExplotionCannon = &Burst();
    ring = GameObject::Create("Ring").AddComponent<engine::ui::Image>();
    // A start value that is neither empty nor full, so a later reading of 1 proves that the cannon
    // wrote it.
    ring->SetFillAmount(0.3f);
    cannon->reloadImage = ring;
    root.SetActive(true);
  }

  // Adds a cannon-type weapon with the given reload. It is configured while inactive, and one left
  // inactive keeps 0 rounds, which the test without an active weapon relies on.
  game::Weapon& Gun(float reload, bool active = true) {
    GameObject& object = GameObject::Create("Gun" + std::to_string(reload), nullptr, false);
    auto* weapon = object.AddComponent<game::Weapon>();
    weapon->Features = game::FeaturesWeapon::cannon;
    weapon->reloadTime = reload;
    weapon->ammoCapacity = 5;
    object.SetActive(active);
    return *weapon;
  }

  // Searches the whole scene, so it counts the balls that exist now and not the launches made.
  static size_t Balls() { return engine::Object::FindObjectsOfType<BulletCannon>().size(); }
};

TEST_F(CannonControllerTest, LaunchesAlongTheShotPointsUpAndRefusesUntilTheWeaponsReloadIsOver) {
  game::Weapon& gun = Gun(3.f);
  world.Frame();
  // Read after a frame and compared by difference, so the check does not depend on how many rounds
  // the weapon starts with.
  const int ammo = gun.currentAmmo;
  cannon->ShootinCannon();
  ASSERT_EQ(Balls(), 1u);
  GameObject& ball = engine::Object::FindObjectOfType<BulletCannon>()->gameObject();
  EXPECT_NEAR(glm::length(ball.GetComponent<engine::Rigidbody>()->velocity - cannon->ShotPoint->up() * 5.f), 0.f, 1e-5f);
  // The ball gets a fixed rotation of 90 degrees about the vertical, whatever way the shot point
  // is turned.
  EXPECT_LT(engine::math::Angle(ball.transform().rotation(), engine::math::Euler(0.f, 90.f, 0.f)), 0.01f);
  EXPECT_EQ(ball.transform().position(), cannon->ShotPoint->position());
  EXPECT_EQ(gun.currentAmmo, ammo - 1) << "one cartridge charged";
  EXPECT_EQ(cannon->reloadTime, 3.f) << "the active weapon's reload";

  cannon->ShootinCannon();
  EXPECT_EQ(Balls(), 1u) << "a second launch within the reload does nothing";
  // The launch tried at 2.9 s is refused and must not restart the countdown. If it did, the cannon
  // would still be blocked at 3.05 s, where the 3 s reload has to be over.
  world.Advance(2.9f);
  cannon->ShootinCannon();
  EXPECT_EQ(Balls(), 1u);
  world.Advance(0.15f);
  EXPECT_TRUE(cannon->canShoot);
  cannon->ShootinCannon();
  EXPECT_EQ(Balls(), 2u);
}

// Two weapons swap places between launches. The cannon picks the active one again at the second
// launch, so the reload goes from 4 s to 2 s instead of keeping the first weapon's value.
TEST_F(CannonControllerTest, TheReloadFollowsTheWeaponActiveAtTheLaunch) {
  game::Weapon& slow = Gun(4.f);
  game::Weapon& grenade = Gun(2.f, false);
  world.Frame();
  cannon->ShootinCannon();
  EXPECT_EQ(cannon->reloadTime, 4.f);
  world.Advance(4.1f);
  slow.gameObject().SetActive(false);
  grenade.gameObject().SetActive(true);
  cannon->ShootinCannon();
  EXPECT_EQ(cannon->reloadTime, 2.f);
  EXPECT_EQ(cannon->activeWeapon.get(), &grenade);
  world.Advance(2.05f);
  EXPECT_TRUE(cannon->canShoot) << "a grenade with a 2 s reload allows the next throw after 2 s";
}

TEST_F(CannonControllerTest, WithoutAnActiveWeaponItWarnsAndKeepsItsOwnReload) {
  game::Weapon& idle = Gun(5.f, false);
  // Differs from the idle weapon's 5 s, so the check below shows that an inactive weapon is not
  // consulted. The ball is launched all the same.
  cannon->reloadTime = 1.5f;
  cannon->ShootinCannon();
  EXPECT_TRUE(world.Logged("No active Weapon found!"));
  EXPECT_EQ(cannon->reloadTime, 1.5f);
  EXPECT_EQ(Balls(), 1u);
  EXPECT_EQ(idle.currentAmmo, 0) << "nothing charged";
  world.Advance(1.6f);
  EXPECT_TRUE(cannon->canShoot);
}

TEST_F(CannonControllerTest, TheIndicatorFillsRedThroughTheReloadAndTurnsGreenWhenReady) {
  world.Frame();
  EXPECT_EQ(ring->fillAmount(), 1.f) << "ready before the first shot";
  EXPECT_EQ(ring->color, cannon->readyColor);
  Gun(2.f);
  cannon->ShootinCannon();
  // Step so that exactly three quarters of the 2 s are left after the frame.
  world.Advance(0.5f - 1.f / 60.f);
  // The fill is the share of the reload that has passed: with 1.5 s of 2 s left it is 1 - 1.5 / 2
  // = 0.25. The tolerance covers about one frame at 60 frames a second.
  EXPECT_NEAR(cannon->reloadTimeLeft, 1.5f, 0.02f);
  EXPECT_NEAR(ring->fillAmount(), 0.25f, 0.02f);
  EXPECT_EQ(ring->color, cannon->reloadingColor);
  world.Advance(1.6f);
  EXPECT_EQ(ring->fillAmount(), 1.f);
  EXPECT_EQ(ring->color, cannon->readyColor);
}

TEST_F(CannonControllerTest, DisablingHoldsTheCountdownAndEnablingResumesItFromTheTimeLeft) {
  Gun(2.f);
  cannon->ShootinCannon();
  world.Advance(1.f);
  const float left = cannon->reloadTimeLeft;
  cannon->SetEnabled(false);
  // Longer than the whole 2 s reload, so a countdown that ran on while disabled would have
  // finished here.
  world.Advance(3.f);
  EXPECT_FALSE(cannon->canShoot);
  EXPECT_EQ(cannon->reloadTimeLeft, left);
  cannon->SetEnabled(true);
  // Stops 0.1 s short of the time left and then goes 0.1 s past it. The cannon must resume from
  // the stored rest, neither starting over nor becoming ready at once.
  world.Advance(left - 0.1f);
  EXPECT_FALSE(cannon->canShoot);
  world.Advance(0.2f);
  EXPECT_TRUE(cannon->canShoot);
}

TEST_F(CannonControllerTest, TheKeyboardAxesTurnItAndTheTurningSoundPlaysOnlyWhileTurning) {
  // 2205 samples at 22050 a second last 0.1 s. The clip has to loop to be still playing after the
  // half second of turning.
  std::vector<float> tone(2205, 0.1f);
  auto* sound = GameObject::Create("Turning").AddComponent<engine::AudioSource>();
  sound->clip = std::make_shared<engine::AudioClip>("turn", tone, 22050);
  sound->loop = true;
  sound->playOnAwake = false;
  cannon->rotationSoundObject = sound;
  world.Frame();
  engine::Input::system().SetKey(engine::KeyCode::D, true);
  world.Advance(0.5f);
  EXPECT_NEAR(cannon->transform().localEulerAngles().y, 30.f, 0.5f) << "60 degrees a second for half a second";
  EXPECT_TRUE(sound->isPlaying());
  engine::Input::system().SetKey(engine::KeyCode::D, false);
  world.Frame();
  EXPECT_FALSE(sound->isPlaying());
  // Paused and not stopped, so the sound keeps its place for the next turn.
  EXPECT_TRUE(sound->isPaused());
}

// One surface and whether a ball should burst on it. The first field names both the object and the
// generated test.
struct BurstCase {
  const char* what;
  const char* tag;
  int layer;
  bool bursts;
};

// Joins the cannon fixture, with its world and named tank layer, to the parameter that supplies
// the surface.
class BallBurstTest : public CannonControllerTest, public ::testing::WithParamInterface<BurstCase> {};

// The box's top is at -1.5 m and the ball, of radius 0.15 m, starts at 1 m, so it falls 2.35 m
// before touching. Under normal gravity that takes about 0.7 s, so the contact lies within the
// first second.
TEST_P(BallBurstTest, BurstsOnlyOnGroundWaterOrATank) {
  const BurstCase& c = GetParam();
  GameObject& below = GameObject::Create(c.what, nullptr, false);
  below.tag = c.tag;
  below.layer = c.layer;
  below.transform().SetPosition({0.f, -2.f, 0.f});
  below.AddComponent<engine::BoxCollider>()->size = {4.f, 1.f, 4.f};
  below.SetActive(true);
  GameObject& ball = engine::Object::Instantiate(Ball(), {0.f, 1.f, 0.f}, engine::math::Identity());
  ball.GetComponent<BulletCannon>()->ExplotionCannon = &Burst();
  // Becomes false once the object is destroyed, which makes it the way to ask whether the ball
  // still exists. The plain reference must not be used after that.
  engine::Ref<GameObject> kept(ball);
  GameObject& payload = ball.transform().GetChild(0)->gameObject();
  world.Advance(1.f);
  ASSERT_TRUE(kept);
  EXPECT_EQ(ball.GetComponent<BulletCannon>()->hasExploded, c.bursts);
  EXPECT_EQ(payload.activeSelf(), c.bursts);
  EXPECT_EQ(GameObject::Find("Burst(Clone)") != nullptr, c.bursts);
  if (c.bursts) {
    // A ball still falling would be metres lower after half a second, so an equal height shows
    // that the burst stopped the body.
    const float y = ball.transform().position().y;
    world.Advance(0.5f);
    EXPECT_EQ(ball.transform().position().y, y) << "the blast stays where the ball burst";
  }
  world.Advance(1.6f);
  EXPECT_EQ(static_cast<bool>(kept), !c.bursts) << "a burst ball is gone 2 s later; another is left alone";
}

// Ground and water burst by tag on different layers. Tank and soldier are both tagged Enemy, so
// the layer decides between them, and the sandbag matches neither rule.
INSTANTIATE_TEST_SUITE_P(Surfaces, BallBurstTest,
                         ::testing::Values(BurstCase{"Ground", "Ground", 0, true}, BurstCase{"Water", "water", 4, true},
                                           BurstCase{"Tank", "Enemy", kTankLayer, true},
                                           BurstCase{"Soldier", "Enemy", 9, false},
                                           BurstCase{"Sandbag", "Untagged", 0, false}),
                         [](const auto& info) { return std::string(info.param.what); });

// The preference is set before each ball is created. The payload is checked as well, since it has
// a sound source of its own and must be muted while still switched off.
TEST_F(CannonControllerTest, TheBallIsMutedWhenEffectsAreOff) {
  for (int effect : {0, 1}) {
    world.Prefs().SetInt("Effect", effect);
    GameObject& ball = engine::Object::Instantiate(Ball(), {0.f, 50.f, 0.f}, engine::math::Identity());
    world.Frame();
    EXPECT_EQ(ball.GetComponent<engine::AudioSource>()->mute, effect == 0);
    EXPECT_EQ(ball.transform().GetChild(0)->gameObject().GetComponent<engine::AudioSource>()->mute, effect == 0);
    // Removes the ball at once, so the next pass starts without it.
    engine::Object::DestroyImmediate(ball);
  }
}

// Compares the drawn line with the ball's flight. Points are 0.1 s apart, so at 5 m/s the second
// is 0.5 m ahead and has dropped 0.5 x 9.81 x 0.01 = 0.049 m.
TEST_F(CannonControllerTest, ThePreviewFollowsTheBallsArcUpToWhatItWouldMeet) {
  auto* line = cannon->gameObject().AddComponent<engine::ui::LineRenderer>();
  auto* preview = cannon->gameObject().AddComponent<game::DrawProjection>();
  // Up along the world's forward: a level shot.
  cannon->ShotPoint->SetRotation(engine::math::Euler(90.f, 0.f, 0.f));
  const glm::vec3 start = cannon->ShotPoint->position();
  world.Frame();
  ASSERT_EQ(line->positionCount(), 50) << "nothing in the way: its full point count";
  EXPECT_EQ(line->positions[0], start);
  EXPECT_NEAR(line->positions[1].z - start.z, 0.5f, 1e-4f);
  EXPECT_NEAR(line->positions[1].y - start.y, -0.049f, 1e-3f);
  EXPECT_NEAR(line->positions[1].x - start.x, 0.f, 1e-5f);

  GameObject& wall = GameObject::Create("Wall", nullptr, false);
  wall.layer = 11;
  wall.transform().SetPosition(start + glm::vec3(0.f, 0.f, 8.f));
  wall.AddComponent<engine::BoxCollider>()->size = {10.f, 40.f, 0.5f};
  wall.SetActive(true);
  // Limits the preview to the wall's layer. Point 11 at 5.5 m is still 2.25 m from the face, and
  // point 12 at 6 m is 1.75 m away, which ends the line with 13 points. The arc has dropped about
  // 7 m by then, which is why the wall reaches 20 m below the start.
  preview->CollidableLayers = 1 << 11;
  world.Frame();
  // The point at 1.2 s, 6 m on, is the first within 2 m of the wall's face at 7.75 m.
  EXPECT_EQ(line->positionCount(), 13);
  EXPECT_NEAR(line->positions.back().z - start.z, 6.f, 1e-4f);
}

}  // namespace
