/*
 * Covers three parts of aiming: turning the view with the pointer, moving a weapon in and out of
 * its aimed state, and locking on to an enemy under the crosshair. Each fixture owns a test world
 * and steps it by frames or by seconds, so timed behaviour is checked just before or after its
 * deadline. Components are put on inactive objects and configured there, then activated, so that
 * their startup sees the finished settings. Input and preferences are shared within a world and
 * keep their values until a test changes them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Prefs.h"
#include "engine/input/Input.h"
#include "engine/math/Math.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestWorld.h"
#include "game/arsenal/AimAssist.h"
#include "game/arsenal/CombatStatsSO.h"
#include "game/arsenal/GunLerpRotation.h"
#include "game/arsenal/MouseRotator.h"
#include "game/arsenal/Weapon.h"

namespace {

using engine::KeyCode;
using game::FeaturesWeapon;
using game::GunLerpRotation;
using game::MouseRotator;

// Pointer movement of so many axis units this frame (a tenth of a unit per pixel).
void Move(glm::vec2 units) { engine::Input::system().AddMouseMotion(units * 10.f); }

class MouseRotatorTest : public ::testing::Test {
 protected:
  // Activates the view and runs one frame, so startup is done on return. Preferences a test wants
  // read at startup must be set before this call.
  MouseRotator& Make() {
    engine::GameObject& view = engine::GameObject::Create("View", nullptr, false);
    auto* rotator = view.AddComponent<MouseRotator>();
    view.SetActive(true);
    world.Frame();
    return *rotator;
  }
  engine::testing::TestWorld world{3};
};

TEST_F(MouseRotatorTest, FirstStartStoresTheDefaultSensitivities) {
  Make();
  // The fallback given here is 0, so reading 3 and 1 proves that the values were stored and do not
  // come from the call.
  EXPECT_FLOAT_EQ(world.Prefs().GetFloat("Sensitivity_X", 0.f), 3.f);
  EXPECT_FLOAT_EQ(world.Prefs().GetFloat("Sensitivity_Y", 0.f), 1.f);
}

// X and Y name the axis of rotation, not the pointer's direction. Sideways movement of 1 at
// Sensitivity_Y 2 gives a yaw of 2, and upward movement of 0.5 at Sensitivity_X 4 gives a pitch of
// 2.
TEST_F(MouseRotatorTest, SpeedIsSensitivityTimesATenthOfTheBaseSpeed) {
  world.Prefs().SetFloat("Sensitivity_Y", 2.f);
  world.Prefs().SetFloat("Sensitivity_X", 4.f);
  MouseRotator& rotator = Make();
  EXPECT_FLOAT_EQ(rotator.GetRotationSpeedY(), 2.f);
  EXPECT_FLOAT_EQ(rotator.GetRotationSpeedX(), 4.f);
  Move({1.f, 0.5f});
  world.Frame();
  EXPECT_NEAR(rotator.targetAngles.y, 2.f, 1e-4f);
  EXPECT_NEAR(rotator.targetAngles.x, 2.f, 1e-4f);
  // invertY reverses the yaw, so the same movement takes it from 2 back to 0. With useXAxis off,
  // the pitch keeps its 2 and its speed reads as 0.
  rotator.invertY = true;
  rotator.useXAxis = false;
  Move({1.f, 1.f});
  world.Frame();
  EXPECT_NEAR(rotator.targetAngles.y, 0.f, 1e-4f);
  EXPECT_NEAR(rotator.targetAngles.x, 2.f, 1e-4f);
  EXPECT_EQ(rotator.GetRotationSpeedX(), 0.f);
  // A sensitivity changed in the settings counts from the next movement.
  world.Prefs().SetFloat("Sensitivity_Y", 5.f);
  EXPECT_FLOAT_EQ(rotator.GetRotationSpeedY(), 5.f);
}

TEST_F(MouseRotatorTest, AnglesStayWithinTheLimitsHoweverFarThePointerMoves) {
  MouseRotator& rotator = Make();
  // The second push starts at the upper limits left by the first and must cross to the lower ones.
  // The limits are checked on every frame, so a brief overshoot would fail too.
  for (glm::vec2 push : {glm::vec2(500.f, 500.f), glm::vec2(-2000.f, -2000.f)}) {
    for (int i = 0; i < 120; ++i) {
      Move(push);
      world.Frame();
      ASSERT_GE(rotator.targetAngles.y, -45.f);
      ASSERT_LE(rotator.targetAngles.y, 45.f);
      ASSERT_GE(rotator.targetAngles.x, -30.f);
      ASSERT_LE(rotator.targetAngles.x, 30.f);
    }
    // Both parts of a push have the same sign, so one factor serves yaw and pitch.
    const float sign = push.x > 0.f ? 1.f : -1.f;
    EXPECT_FLOAT_EQ(rotator.targetAngles.y, 45.f * sign);
    EXPECT_FLOAT_EQ(rotator.targetAngles.x, 30.f * sign);
    // Damped, the view has caught up with the wanted angles after two seconds.
    EXPECT_NEAR(rotator.followAngles.y, 45.f * sign, 0.05f);
    // Positive pitch looks up; yaw turns right.
    const glm::vec3 forward = rotator.transform().forward();
    EXPECT_NEAR(forward.y, std::sin(glm::radians(30.f)) * sign, 1e-3f);
    EXPECT_GT(forward.x * sign, 0.f);
  }
}

TEST_F(MouseRotatorTest, ViewIsDampedTowardTheWantedAngles) {
  MouseRotator& rotator = Make();
  Move({20.f, 0.f});
  world.Frame();
  world.Frame();
  // The wanted yaw jumps the full 20 at the default sensitivity of 1, while the followed yaw has
  // covered less than half of that after two frames.
  EXPECT_FLOAT_EQ(rotator.targetAngles.y, 20.f);
  EXPECT_GT(rotator.followAngles.y, 0.f);
  EXPECT_LT(rotator.followAngles.y, 10.f);
}

TEST_F(MouseRotatorTest, ZoomCapturesTheSensitivitiesAndWritesThemBack) {
  world.Prefs().SetFloat("Sensitivity_Y", 2.f);
  MouseRotator& rotator = Make();
  rotator.EnableZoom();
  // Written while zoomed, these values must not affect the speed, and DisableZoom overwrites them
  // with the captured 2 and 3. A setting changed during zoom is therefore lost.
  world.Prefs().SetFloat("Sensitivity_Y", 10.f);
  world.Prefs().SetFloat("Sensitivity_X", 10.f);
  EXPECT_FLOAT_EQ(rotator.GetRotationSpeedY(), 2.f * 0.3f);  // the captured value, scaled
  EXPECT_FLOAT_EQ(rotator.GetRotationSpeedX(), 3.f * 0.3f);
  // A second capture would pick up the 10s written above, and DisableZoom would then store those.
  rotator.EnableZoom();  // already zoomed: nothing new is captured
  rotator.DisableZoom();
  EXPECT_FALSE(rotator.isZoomed);
  EXPECT_FLOAT_EQ(world.Prefs().GetFloat("Sensitivity_Y", 0.f), 2.f);
  EXPECT_FLOAT_EQ(world.Prefs().GetFloat("Sensitivity_X", 0.f), 3.f);
  world.Prefs().SetFloat("Sensitivity_Y", 5.f);
  // A repeated write-back would turn this 5 into the old captured 2.
  rotator.DisableZoom();  // not zoomed: nothing written
  EXPECT_FLOAT_EQ(world.Prefs().GetFloat("Sensitivity_Y", 0.f), 5.f);
  EXPECT_FLOAT_EQ(rotator.GetRotationSpeedY(), 5.f);
}

// ---------------------------------------------------------------------------------------------

class GunLerpRotationTest : public ::testing::Test {
 protected:
  // Sets up a tagged main camera and one gun entry. Make gives the weapon the same name as the
  // entry, which is how the accuracy of 70 checked below reaches it.
  GunLerpRotationTest() {
    engine::GameObject& eye = world.Create("Main Camera");
    eye.tag = "MainCamera";
    eye.AddComponent<engine::Camera>();
    game::GunData gun;
    gun.displayName = "Test Gun";
    gun.preloadStats = {80.f, 70.f, 10.f, 5};
    stats.GunDatas.push_back(gun);
  }

  // Builds a weapon with its rig and replaces ads and scope, so those two refer to the newest rig.
  // A test that makes several should deactivate the earlier one, since they all read the same
  // input.
  GunLerpRotation& Make(FeaturesWeapon kind) {
    engine::GameObject& object = engine::GameObject::Create("Weapon", nullptr, false);
    object.transform().SetLocalPosition({0.2f, -0.2f, 0.4f});
    auto* weapon = object.AddComponent<game::Weapon>();
    weapon->Features = kind;
    weapon->auto_ = game::Auto::Semi;
    weapon->combatStats = &stats;
    weapon->assignedWeaponName = "Test Gun";
    weapon->reloadTime = 2.f;
    auto* rig = object.AddComponent<GunLerpRotation>();
    ads = &engine::GameObject::Create("Ads", nullptr, false);
    scope = &engine::GameObject::Create("Scope", nullptr, false);
    rig->CameraAds = ads;
    rig->CameraADSSniper = scope;
    object.SetActive(true);
    world.Frame();
    return *rig;
  }
  game::Weapon& WeaponOf(GunLerpRotation& rig) { return *rig.GetComponent<game::Weapon>(); }
  // Sets the right mouse button and runs one frame. The button stays as set until the next call,
  // so time advanced afterwards passes with it held or released.
  void Aim(bool down) {
    engine::Input::system().SetKey(KeyCode::Mouse1, down);
    world.Frame();
  }

  engine::testing::TestWorld world{5};
  game::CombatStatsSO stats;
  // Handed to the newest rig and created inactive, so activeSelf shows whether the rig has
  // switched them on.
  engine::GameObject* ads = nullptr;
  engine::GameObject* scope = nullptr;
};

TEST_F(GunLerpRotationTest, AimingIsPerfectlyAccurateAndRestoresTheCapturedAccuracy) {
  GunLerpRotation& rig = Make(FeaturesWeapon::Asullt);
  game::Weapon& weapon = WeaponOf(rig);
  EXPECT_FLOAT_EQ(rig.initialAccuracy, 70.f);  // the loaded statistics, not the field's default
  Aim(true);
  EXPECT_TRUE(rig.ISads);
  EXPECT_FLOAT_EQ(weapon.accuracy, 100.f);
  EXPECT_FALSE(weapon.showCrosshair);
  EXPECT_TRUE(ads->activeSelf());
  // Leaving aim writes back the captured 70 and discards this 40, so accuracy changed while aiming
  // does not survive.
  weapon.accuracy = 40.f;  // set later by someone else
  Aim(false);
  EXPECT_FALSE(rig.ISads);
  EXPECT_FLOAT_EQ(weapon.accuracy, 70.f);
  EXPECT_TRUE(weapon.showCrosshair);
  EXPECT_FALSE(ads->activeSelf());
}

TEST_F(GunLerpRotationTest, CrosshairAfterAimingByKind) {
  struct Case {
    FeaturesWeapon kind;
    bool crosshair;
  };
  for (Case c : {Case{FeaturesWeapon::Asullt, true}, Case{FeaturesWeapon::AutoGun, true},
                 Case{FeaturesWeapon::MachinGun, true}, Case{FeaturesWeapon::cannon, false},
                 Case{FeaturesWeapon::Sniper, false}}) {
    GunLerpRotation& rig = Make(c.kind);
    // Calls the transitions directly, without the mouse button, so the result depends on the kind
    // of weapon alone.
    rig.Go_to_zoom_mode();
    rig.Out_of_zoom_mode();
    EXPECT_EQ(WeaponOf(rig).showCrosshair, c.crosshair) << static_cast<int>(c.kind);
    // Keeps this rig from running alongside the next one in the same world.
    rig.gameObject().SetActive(false);
  }
}

TEST_F(GunLerpRotationTest, NoAimingWhileReloadingAndASniperLeavesAimWhenAReloadStarts) {
  GunLerpRotation& rifle = Make(FeaturesWeapon::Asullt);
  WeaponOf(rifle).currentAmmo = 1;
  WeaponOf(rifle).Reload();
  world.Frame();
  ASSERT_TRUE(WeaponOf(rifle).isReloadin);
  rifle.Go_to_zoom_mode();
  EXPECT_FALSE(rifle.ISads);
  EXPECT_FALSE(ads->activeSelf());
  rifle.gameObject().SetActive(false);

  GunLerpRotation& sniper = Make(FeaturesWeapon::Sniper);
  Aim(true);
  ASSERT_TRUE(sniper.ISads);
  WeaponOf(sniper).currentAmmo = 1;
  WeaponOf(sniper).Reload();
  world.Frame();
  // The mouse button is still held, so it is the reload that ended the aim, not a release.
  EXPECT_FALSE(sniper.ISads);
  EXPECT_FALSE(ads->activeSelf());
}

TEST_F(GunLerpRotationTest, SniperScopeOverlayAndItsCycleAfterAShot) {
  GunLerpRotation& rig = Make(FeaturesWeapon::Sniper);
  Aim(true);
  EXPECT_FALSE(scope->activeSelf());
  // The 0.02 s beyond the 0.3 s delay leaves room for a frame boundary at 60 frames per second.
  world.Advance(0.32f);
  EXPECT_TRUE(scope->activeSelf());  // 0.3 s after aiming began

  // Counted from the shot, aim drops at 0.3 s, returns at 0.6 s and the overlay follows at 0.9 s.
  // The checks fall at 0.32, 0.62 and 0.94 s, each just after one step and before the next.
  rig.ManagerSniper();
  world.Advance(0.32f);
  EXPECT_FALSE(rig.ISads);  // dropped 0.3 s after the shot
  EXPECT_FALSE(scope->activeSelf());
  world.Advance(0.3f);
  EXPECT_TRUE(rig.ISads);  // back 0.3 s later
  EXPECT_FALSE(scope->activeSelf());
  world.Advance(0.32f);
  EXPECT_TRUE(scope->activeSelf());  // and the overlay after a further 0.3 s

  Aim(false);
  rig.ManagerSniper();  // not aiming: no cycle
  // Longer than the 0.6 s after which a cycle would have brought the aim back, so a cycle started
  // by mistake would show here.
  world.Advance(0.7f);
  EXPECT_FALSE(rig.ISads);
}

TEST_F(GunLerpRotationTest, WeaponEasesTowardThePoseOfItsState) {
  GunLerpRotation& rig = Make(FeaturesWeapon::Asullt);
  engine::GameObject& adsPoint = engine::GameObject::Create("AdsPoint");
  adsPoint.transform().SetLocalPosition({0.f, -0.1f, 0.3f});
  engine::GameObject& sitPoint = engine::GameObject::Create("SitDownPoint");
  sitPoint.transform().SetLocalPosition({0.2f, -0.6f, 0.4f});
  rig.AdsPoint = &adsPoint.transform();
  rig.SitDownPoint = &sitPoint.transform();
  const glm::vec3 rest = rig.initialPosition;
  Aim(true);
  world.Advance(1.f);
  EXPECT_NEAR(glm::distance(rig.transform().localPosition(), adsPoint.transform().localPosition()), 0.f, 1e-3f);
  // The rig is still aiming at this point, so reaching the seated pose shows that sitting outranks
  // the aimed pose.
  rig.ToggleSitDown();
  EXPECT_TRUE(rig.Sitdowned);
  world.Advance(1.5f);
  EXPECT_NEAR(glm::distance(rig.transform().localPosition(), sitPoint.transform().localPosition()), 0.f, 1e-3f);
  // Clears both states although the mouse button is still down. The weapon then settles at rest,
  // so a button that is merely held does not start the aim again.
  rig.ResetState();
  EXPECT_FALSE(rig.Sitdowned);
  EXPECT_FALSE(rig.ISads);
  world.Advance(1.5f);
  EXPECT_NEAR(glm::distance(rig.transform().localPosition(), rest), 0.f, 1e-3f);
  // The sway is bounded however fast the pointer moves.
  Move({-100.f, 0.f});
  world.Frame();
  // The sway goes against the pointer: a large move to the left pushes the target right, up to
  // maxamount from rest.
  EXPECT_FLOAT_EQ(rig.targetPosition.x, rest.x + rig.maxamount);
}

// ---------------------------------------------------------------------------------------------

class AimAssistTest : public ::testing::Test {
 protected:
  // Places the enemy 6 units straight ahead of a camera at the origin. The assist gets its camera
  // before it is activated, because it reports a missing one.
  AimAssistTest() {
    engine::GameObject& eye = world.Create("Main Camera");
    eye.tag = "MainCamera";
    camera = eye.AddComponent<engine::Camera>();
    enemy = &world.Create("Enemy");
    enemy->layer = kEnemyLayer;
    enemy->transform().SetPosition({0.f, 0.f, 6.f});
    enemy->AddComponent<engine::SphereCollider>()->radius = 0.5f;
    engine::GameObject& object = engine::GameObject::Create("Assist", nullptr, false);
    assist = object.AddComponent<game::AimAssist>();
    // The mask has one bit per layer, so layer 9 becomes 1 << 9 = 512. Passing 9 itself would
    // select layers 0 and 3.
    assist->enemyLayer = 1 << kEnemyLayer;
    assist->aimCamera = camera;
    object.SetActive(true);
  }
  static constexpr int kEnemyLayer = 9;
  engine::testing::TestWorld world{11};
  engine::Camera* camera = nullptr;
  engine::GameObject* enemy = nullptr;
  game::AimAssist* assist = nullptr;
};

// The expected pitch is about -8.46 degrees, from atan2(0.892, 6). Negative looks up here, the
// opposite of MouseRotator's targetAngles.
TEST_F(AimAssistTest, TracksTheEnemyUnderTheCrosshairAndHoldsItHalfASecond) {
  world.Frame();
  world.Frame();
  ASSERT_TRUE(assist->isTargetLocked);
  EXPECT_EQ(assist->currentTarget.get(), &enemy->transform());
  // Looking up at the aim point 0.892 m above the origin, straight ahead.
  EXPECT_NEAR(assist->desiredAngles.x, -glm::degrees(std::atan2(0.892f, 6.f)), 0.05f);
  EXPECT_NEAR(assist->desiredAngles.y, 0.f, 0.05f);

  camera->transform().SetEulerAngles({0.f, 90.f, 0.f});  // the crosshair leaves it
  // 0.4 s is within the half-second hold. The next 0.2 s brings the total to 0.6 s, past it.
  world.Advance(0.4f);
  EXPECT_TRUE(assist->isTargetLocked);
  EXPECT_EQ(assist->currentTarget.get(), &enemy->transform());
  world.Advance(0.2f);
  EXPECT_FALSE(assist->isTargetLocked);
  EXPECT_FALSE(assist->currentTarget);
}

TEST_F(AimAssistTest, OutOfRangeDropsAtOnceAndAMissingCameraIsLogged) {
  world.Frame();
  world.Frame();
  ASSERT_TRUE(assist->isTargetLocked);
  // The enemy is now 26 units away but still under the crosshair, so distance alone drops it. One
  // frame is enough: the half-second hold does not apply.
  camera->transform().SetPosition({0.f, 0.f, -20.f});  // the enemy is now beyond the range
  world.Frame();
  EXPECT_FALSE(assist->currentTarget);
  EXPECT_FALSE(assist->isTargetLocked);

  assist->aimCamera = nullptr;
  world.Frame();
  EXPECT_TRUE(world.Logged("Aim Camera is not assigned!"));
}

// Whole turns are removed until the angle fits within half a turn either way: 540 - 360 = 180 and
// -725 + 720 = -5. Exactly 180 stays positive.
TEST(AimAssistAngles, NormalizeAngle) {
  struct Case {
    float in, out;
  };
  for (Case c : {Case{0.f, 0.f}, Case{190.f, -170.f}, Case{-190.f, 170.f}, Case{540.f, 180.f}, Case{-725.f, -5.f},
                 Case{359.f, -1.f}, Case{180.f, 180.f}}) {
    EXPECT_FLOAT_EQ(game::AimAssist::NormalizeAngle(c.in), c.out) << c.in;
  }
}

}  // namespace
