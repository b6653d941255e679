/*
 * Drives weapons through a simulated world by setting key states, letting time pass and reading
 * the weapons' public fields. A base fixture supplies the camera and a catalogue with one gun; one
 * derived fixture adds soldiers with tagged hit zones, another a battle manager, four positions
 * and a player profile for the usable items. Weapons are configured while inactive, then activated
 * and run for a frame, after which their ammunition counts are set. A key stays as it was last
 * set, so a test has to release the trigger and let a frame pass before a new press counts. A
 * separate fixture at the end covers bullet-hole decals.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Image.h"
#include "game/arsenal/CombatStatsSO.h"
#include "game/arsenal/GunData.h"
#include "game/arsenal/Weapon.h"
#include "game/battle/GM.h"
#include "game/enemies/PlaneEnemy.h"
#include "game/enemies/TankEnemy.h"
#include "game/profile/PlayerDataManager.h"
#include "tests/game/enemies/SoldierFixture.h"

namespace {

using engine::KeyCode;
using game::FeaturesWeapon;
using game::Weapon;

// Ties the catalogue entry, the weapon's assigned name and the stored upgrade keys together. The
// lookup is exact, so all of them have to use this one string.
constexpr const char* kGun = "Test Gun";

class WeaponTest : public ::testing::Test {
 protected:
  WeaponTest() {
    engine::GameObject& eye = world.Create("Main Camera");
    eye.tag = "MainCamera";
    eye.transform().SetPosition({0.f, 1.6f, 0.f});
    camera = eye.AddComponent<engine::Camera>();
    game::GunData gun;
    gun.displayName = kGun;
    // In order: power 80, accuracy 100, 10 shots a second and a magazine of 12. The expected
    // values below are worked out from these, such as the reserve of three magazines, 36.
    gun.preloadStats = {80.f, 100.f, 10.f, 12};
    stats.GunDatas.push_back(gun);
  }

  // A weapon of the kind, statistics from the test gun, enabled and past its first frame.
  Weapon& Make(FeaturesWeapon kind = FeaturesWeapon::Asullt, game::Auto trigger = game::Auto::Full) {
    // Created inactive so that the kind, trigger mode, catalogue and name are in place before the
    // weapon is first enabled. The 2 s reload set here is what the timings in the reload tests are
    // measured against.
    engine::GameObject& object = engine::GameObject::Create("Weapon", nullptr, false);
    auto* weapon = object.AddComponent<Weapon>();
    weapon->Features = kind;
    weapon->auto_ = trigger;
    weapon->combatStats = &stats;
    weapon->assignedWeaponName = kGun;
    weapon->reloadTime = 2.f;
    object.SetActive(true);
    world.Frame();
    return *weapon;
  }

  // The state lasts until the next call for the same key, which is how a trigger stays held
  // through an Advance of many frames.
  void Hold(KeyCode key, bool down) { engine::Input::system().SetKey(key, down); }

  engine::testing::TestWorld world{7};
  engine::Camera* camera = nullptr;
  game::CombatStatsSO stats;
};

TEST_F(WeaponTest, ShotIntervalFollowsTheRateOfFire) {
  struct Case {
    float rate;
    float interval;
  };
  // A positive rate gives its reciprocal: 1 / 4 = 0.25 s and 1 / 10 = 0.1 s. Zero and negative
  // rates fall back to 0.1 s, so neither a division by zero nor a negative wait results.
  for (Case c : {Case{0.f, 0.1f}, Case{4.f, 0.25f}, Case{-2.f, 0.1f}, Case{10.f, 0.1f}}) {
    Weapon& weapon = Make();
    weapon.rateOfFire = c.rate;
    weapon.InitializeWeaponStats();
    EXPECT_FLOAT_EQ(weapon.actualROF, c.interval) << "rate " << c.rate;
  }
}

TEST_F(WeaponTest, StatisticsComeFromTheCatalogueUnlessStoredUpgradesExist) {
  Weapon& plain = Make();
  EXPECT_EQ(plain.power, 80.f);
  EXPECT_EQ(plain.ammoCapacity, 12);
  EXPECT_EQ(plain.currentAmmo, 12);
  EXPECT_EQ(plain.totalAmmo, 36);
  EXPECT_EQ(plain.initialTotalAmmo, 36);

  // Just damage and magazine are stored, so accuracy must still come from the catalogue. The
  // reserve is worked out anew from the stored magazine, 3 * 20 = 60.
  world.Prefs().SetFloat(game::GunData::DamageKey(kGun), 95.f);
  world.Prefs().SetInt(game::GunData::MagazineKey(kGun), 20);
  plain.LoadStats(kGun);
  EXPECT_EQ(plain.power, 95.f);
  EXPECT_EQ(plain.accuracy, 100.f);
  EXPECT_EQ(plain.currentAmmo, 20);
  EXPECT_EQ(plain.totalAmmo, 60);

  plain.LoadStats("test gun");  // names are exact: nothing changes
  EXPECT_EQ(plain.power, 95.f);

  // The reset also removes the stored damage; otherwise the next LoadStats would bring 95 back.
  plain.ResetToPreloadStats(kGun);
  EXPECT_EQ(plain.power, 80.f);
  EXPECT_EQ(plain.totalAmmo, 36);
  EXPECT_FALSE(world.Prefs().HasKey(game::GunData::DamageKey(kGun)));
}

TEST_F(WeaponTest, FullAccuracyShootsDeadCentreAndLowAccuracyStaysInsideFiveDegrees) {
  Weapon& weapon = Make();
  weapon.accuracy = 100.f;
  const glm::vec3 forward = camera->transform().forward();
  for (int i = 0; i < 50; ++i) EXPECT_NEAR(glm::dot(weapon.GetShootDirection(), forward), 1.f, 1e-6f);

  // The bounds fit a cone of (100 - accuracy) / 20 degrees: 80 gives 1 and 0 gives 5. By that rule
  // -50 would give 7.5, so this checks that values below zero are held at the 5 degree limit.
  weapon.accuracy = -50.f;
  float widest = 0.f;
  for (int i = 0; i < 500; ++i) {
    // Rounding can lift the dot product of two unit vectors slightly above 1, where acos returns
    // NaN and the comparison below would fail; hence the cap.
    const float angle = glm::degrees(std::acos(std::min(1.f, glm::dot(weapon.GetShootDirection(), forward))));
    EXPECT_LE(angle, 5.01f);
    widest = std::max(widest, angle);
  }
  EXPECT_GT(widest, 3.f) << "the cone is really used";

  weapon.accuracy = 80.f;
  for (int i = 0; i < 200; ++i) {
    EXPECT_LE(glm::degrees(std::acos(std::min(1.f, glm::dot(weapon.GetShootDirection(), forward)))), 1.01f);
  }
}

TEST_F(WeaponTest, HeldTriggerFiresAtTheRateAndSemiFiresOncePerPress) {
  Weapon& automatic = Make();
  automatic.totalAmmo = 0;  // no reload in the way
  automatic.currentAmmo = 100;
  automatic.ammoCapacity = 100;
  Hold(KeyCode::Mouse0, true);
  world.Advance(1.f);
  // One second at 0.1 s a shot is ten shots; the tolerance of one covers where the frames fall
  // against the interval.
  EXPECT_NEAR(100 - automatic.currentAmmo, 10, 1);
  Hold(KeyCode::Mouse0, false);
  world.Frame();
  // Both guns read the same key, so the first is switched off before the second is tested.
  automatic.gameObject().SetActive(false);

  Weapon& semi = Make(FeaturesWeapon::Asullt, game::Auto::Semi);
  Hold(KeyCode::Mouse0, true);
  world.Advance(1.f);
  EXPECT_EQ(semi.currentAmmo, 11);
  Hold(KeyCode::Mouse0, false);
  // A frame has to pass with the key up, so that the weapon sees a release and takes the next
  // press as a new one.
  world.Frame();
  Hold(KeyCode::Mouse0, true);
  world.Advance(0.2f);
  EXPECT_EQ(semi.currentAmmo, 10);
}

// The kick throws the gun back and up; it recovers and comes to rest exactly, where it then
// stays untouched.
TEST_F(WeaponTest, TheGunKicksAtEachShotAndSettlesBackExactly) {
  Weapon& weapon = Make(FeaturesWeapon::Asullt, game::Auto::Semi);
  engine::GameObject& model = world.Create("Model");
  model.transform().SetParent(&weapon.transform(), false);
  weapon.weaponModel = &model;
  weapon.recoilRecoveryRate = 5.f;
  Hold(KeyCode::Mouse0, true);
  world.Frame();
  // Released after a single frame. The kick is read right away, before the recovery has had
  // further frames to work it off.
  Hold(KeyCode::Mouse0, false);
  EXPECT_LT(model.transform().localPosition().z, -0.05f);
  EXPECT_GT(engine::math::Angle(model.transform().localRotation() * glm::vec3(0.f, 0.f, 1.f), {0.f, 0.f, 1.f}), 0.05f);
  world.Advance(5.f);
  // Compared exactly, so the recovery has to end on the rest pose itself; closing a share of the
  // gap each frame could leave a small remainder.
  EXPECT_EQ(model.transform().localPosition(), glm::vec3(0.f));
  EXPECT_EQ(model.transform().localRotation(), glm::quat(1.f, 0.f, 0.f, 0.f));
  // An unchanged stamp over a further second shows that the resting gun's transform is no longer
  // written to, which a comparison of positions could not tell.
  const auto stamp = model.transform().changeStamp();
  world.Advance(1.f);
  EXPECT_EQ(model.transform().changeStamp(), stamp);
}

TEST_F(WeaponTest, EmptyMagazineReloadsAtOnceAndFiresOnlyAfterRelease) {
  Weapon& weapon = Make();
  weapon.currentAmmo = 1;
  Hold(KeyCode::Mouse0, true);
  world.Frame();
  EXPECT_EQ(weapon.currentAmmo, 0);
  EXPECT_TRUE(weapon.isReloadin) << "the reload starts in the frame of the last shot";
  EXPECT_LT(weapon.GetReloadProgress(), 0.05f);
  world.Advance(1.f);
  EXPECT_NEAR(weapon.GetReloadProgress(), 0.5f, 0.05f);
  // 2.1 s in all, just past the 2 s reload. Twelve cartridges move over, leaving 36 - 12 = 24 in
  // the reserve.
  world.Advance(1.1f);
  EXPECT_FALSE(weapon.isReloadin);
  EXPECT_EQ(weapon.currentAmmo, 12);
  EXPECT_EQ(weapon.totalAmmo, 24);
  EXPECT_TRUE(weapon.mustReleaseFireAfterReload);

  world.Advance(0.5f);
  EXPECT_EQ(weapon.currentAmmo, 12) << "still held from before the reload";
  Hold(KeyCode::E, true);  // "Use" held as well keeps it locked after Fire1 goes
  Hold(KeyCode::Mouse0, false);
  world.Advance(0.3f);
  EXPECT_TRUE(weapon.mustReleaseFireAfterReload);
  EXPECT_EQ(weapon.currentAmmo, 12);
  Hold(KeyCode::E, false);
  // The lock opens in a frame that finds both keys up; the press after it then fires, 12 - 1 = 11.
  world.Frame();
  EXPECT_FALSE(weapon.mustReleaseFireAfterReload);
  Hold(KeyCode::Mouse0, true);
  world.Frame();
  EXPECT_EQ(weapon.currentAmmo, 11);
}

TEST_F(WeaponTest, ReloadMovesWhatTheReserveHasAndIsRefusedWhenPointless) {
  struct Case {
    int magazine, reserve, afterMagazine, afterReserve;
    bool starts;
  };
  // The amount moved is the smaller of the free space and the reserve. With 3 of 12 loaded, 9 are
  // wanted: a reserve of 5 gives 8 and 0, one of 40 gives 12 and 31. A full magazine or an empty
  // reserve must not start a reload at all.
  for (Case c : {Case{3, 5, 8, 0, true}, Case{3, 40, 12, 31, true}, Case{12, 10, 12, 10, false},
                 Case{3, 0, 3, 0, false}}) {
    Weapon& weapon = Make();
    weapon.currentAmmo = c.magazine;
    weapon.totalAmmo = c.reserve;
    weapon.Reload();
    EXPECT_EQ(weapon.isReloadin, c.starts) << c.magazine << "/" << c.reserve;
    world.Advance(2.2f);
    EXPECT_EQ(weapon.currentAmmo, c.afterMagazine) << c.magazine << "/" << c.reserve;
    EXPECT_EQ(weapon.totalAmmo, c.afterReserve) << c.magazine << "/" << c.reserve;
    weapon.gameObject().SetActive(false);
  }
}

TEST_F(WeaponTest, SwitchingAwayCancelsTheReloadWithoutCartridges) {
  Weapon& weapon = Make();
  weapon.currentAmmo = 2;
  weapon.Reload();
  world.Advance(1.f);
  // Half way through the 2 s reload. Cartridges move when a reload completes, so cancelling has
  // nothing to give back and both counts stay as they were.
  weapon.gameObject().SetActive(false);
  world.Advance(2.f);
  EXPECT_EQ(weapon.currentAmmo, 2);
  EXPECT_EQ(weapon.totalAmmo, 36);
  EXPECT_FALSE(weapon.isReloadin);
  // Emptied while the weapon is inactive, so the new reload can only come from what it does once
  // enabled again, not from a last shot.
  weapon.currentAmmo = 0;
  weapon.gameObject().SetActive(true);
  world.Frame();
  EXPECT_TRUE(weapon.isReloadin) << "back with an empty magazine starts a new reload";
}

TEST_F(WeaponTest, MachineGunHeatsUpRefusesWhileHotAndFiresAgainOnceCold) {
  engine::GameObject& gauge = world.Create("Heat");
  auto* heat = gauge.AddComponent<engine::ui::Image>();
  engine::GameObject& smoke = world.Create("Smoke");
  smoke.SetActive(false);
  engine::GameObject& object = engine::GameObject::Create("MachineGun", nullptr, false);
  auto* gun = object.AddComponent<Weapon>();
  gun->Features = FeaturesWeapon::MachinGun;
  // This gun gets no catalogue or name, so its capacity is set by hand. Its belt is five times
  // that, 5 * 100 = 500, where the other guns get three magazines in reserve.
  gun->ammoCapacity = 100;
  gun->machinegunHotGun = heat;
  gun->machinegunSmoke = &smoke;
  object.SetActive(true);
  world.Frame();
  EXPECT_EQ(gun->totalAmmo, 500);

  Hold(KeyCode::Mouse0, true);
  // Steady fire makes it hot between 6.5 and 6.8 s, so the two checks stand on either side of the
  // limit.
  world.Advance(6.5f);
  EXPECT_FALSE(gun->machinegunIsHot);
  world.Advance(0.3f);
  ASSERT_TRUE(gun->machinegunIsHot);
  EXPECT_TRUE(smoke.activeSelf());
  EXPECT_EQ(heat->color, glm::vec4(1.f, 0.f, 0.f, 1.f));
  EXPECT_EQ(gun->totalAmmo, gun->currentAmmo) << "one count for the belt";
  const int belt = gun->totalAmmo;
  world.Advance(1.f);
  EXPECT_EQ(gun->totalAmmo, belt) << "no shots while hot";
  Hold(KeyCode::Mouse0, false);
  world.Advance(8.4f);  // it cools from the moment it is hot, held or not
  EXPECT_TRUE(gun->machinegunIsHot) << "hot until cooled right down";
  Hold(KeyCode::Mouse0, true);
  world.Advance(0.2f);
  EXPECT_EQ(gun->totalAmmo, belt);
  Hold(KeyCode::Mouse0, false);
  // This makes 1 + 8.4 + 0.2 + 0.6 = 10.2 s since the gun was found hot. It was still hot after
  // 9.4 s, and the trigger held for 0.2 s in between neither fired nor kept it from cooling down.
  world.Advance(0.6f);
  EXPECT_FALSE(gun->machinegunIsHot);
  EXPECT_FALSE(smoke.activeSelf());
  Hold(KeyCode::Mouse0, true);
  world.Frame();
  EXPECT_EQ(gun->totalAmmo, belt - 1);
  EXPECT_FALSE(gun->isReloadin) << "the machine gun never reloads";
}

class WeaponHitTest : public WeaponTest {
 protected:
  // Health is raised on the kind before spawning because the soldier starts from the kind's value.
  // 1000 outlasts the heaviest use, 160 + 160 + 80 = 400. The two zones are child spheres tagged
  // with their own names, the head at 2.4 and the body at 1 above the soldier's origin.
  game::Enemy& Soldier(glm::vec3 at) {
    field.kinds->enemys[0].Health = 1000.f;
    game::Enemy& soldier = field.Spawn(at);
    for (const char* zone : {"HeadHit", "BodyHit"}) {
      engine::GameObject& part = engine::GameObject::Create(zone, &soldier.transform());
      part.tag = zone;
      part.transform().SetLocalPosition({0.f, zone[0] == 'H' ? 2.4f : 1.f, 0.f});
      part.AddComponent<engine::SphereCollider>()->radius = 0.2f;
    }
    world.Frame();
    return soldier;
  }

  // An empty name selects the collider on the soldier itself, which carries no zone tag. Another
  // name has to be an existing child, since the result of Find is used unchecked.
  engine::Collider* Part(game::Enemy& soldier, std::string_view name) {
    if (name.empty()) return soldier.GetComponent<engine::Collider>();
    return soldier.transform().Find(name)->gameObject().GetComponent<engine::Collider>();
  }

  game::testing::SoldierField field;
};

TEST_F(WeaponHitTest, TaggedHitZonesCountTwiceAndOtherCollidersOnce) {
  Weapon& weapon = Make();
  game::Enemy& soldier = Soldier({0.f, 0.f, 20.f});
  struct Case {
    const char* collider;
    float damage;
  };
  // Power is 80, so a tagged zone costs 2 * 80 = 160. The soldier is reused, so each case measures
  // the drop from its own starting health.
  for (Case c : {Case{"HeadHit", 160.f}, Case{"BodyHit", 160.f}, Case{"", 80.f}}) {
    const float before = soldier.health;
    // The hit is filled in by hand and passed straight to HandleHit, which keeps aim and spread
    // out of the test.
    engine::RaycastHit hit;
    hit.collider = Part(soldier, c.collider);
    hit.point = hit.collider->transform().position();
    weapon.HandleHit(hit);
    EXPECT_FLOAT_EQ(before - soldier.health, c.damage) << c.collider;
  }
}

// Machines take the plain power wherever the shot lands on them, tagged zone or not.
TEST_F(WeaponHitTest, TanksAndAeroplanesTakeThePlainPowerOnAnyCollider) {
  Weapon& weapon = Make();
  // Both machines stay inactive, so their health is set by hand and nothing but the hit changes
  // it.
  engine::GameObject& tankObject = engine::GameObject::Create("Tank", nullptr, false);
  auto* tank = tankObject.AddComponent<game::TankEnemy>();
  tank->health = 500.f;
  engine::GameObject& planeObject = engine::GameObject::Create("Plane", nullptr, false);
  auto* plane = planeObject.AddComponent<game::PlaneEnemy>();
  plane->health = 500.f;
  struct Case {
    engine::GameObject* root;
    float* health;
  };
  for (Case c : {Case{&tankObject, &tank->health}, Case{&planeObject, &plane->health}}) {
    // The tagged collider sits on a child, so the weapon has to find the machine above it. The
    // expected health is 500 - 80 = 420; doubling, as for a soldier's zone, would give 340.
    engine::GameObject& hull = engine::GameObject::Create("BodyHit", &c.root->transform());
    hull.tag = "BodyHit";
    engine::RaycastHit hit;
    hit.collider = hull.AddComponent<engine::BoxCollider>();
    weapon.HandleHit(hit);
    EXPECT_FLOAT_EQ(*c.health, 500.f - weapon.power) << c.root->name;
  }
}

TEST_F(WeaponHitTest, AShotThroughTheCentreReachesTheSoldierAndShowsTheMarker) {
  engine::GameObject& manager = engine::GameObject::Create("GM", nullptr, false);
  auto* gm = manager.AddComponent<game::GM>();
  engine::GameObject& marker = world.Create("CrossFire");
  marker.SetActive(false);
  gm->CrossFire = &marker;
  // Activated after the marker is assigned, so the manager never runs without it.
  manager.SetActive(true);
  game::Enemy& soldier = Soldier({0.f, 0.f, 20.f});
  camera->transform().LookAt(soldier.transform().Find("HeadHit")->position());
  Weapon& weapon = Make();
  glm::vec3 from{0.f}, to{0.f};
  weapon.onShot.AddListener([&](glm::vec3 a, glm::vec3 b) {
    from = a;
    to = b;
  });
  Hold(KeyCode::Mouse0, true);
  world.Frame();
  EXPECT_FLOAT_EQ(soldier.health, 1000.f - 160.f);
  EXPECT_TRUE(marker.activeSelf());
  // The ray is aimed at the centre of the head sphere but ends on its surface, one radius of 0.2
  // short.
  EXPECT_NEAR(glm::distance(to, soldier.transform().Find("HeadHit")->position()), 0.2f, 0.05f);
  Hold(KeyCode::Mouse0, false);
  world.Advance(0.3f);
  EXPECT_FALSE(marker.activeSelf()) << "the marker hides itself";
}

class WeaponItemTest : public WeaponTest {
 protected:
  WeaponItemTest() {
    profile = world.Create("Profile").AddComponent<game::PlayerDataManager>();
    for (int i = 0; i < 4; ++i) {
      game::stronghold position;
      position.Health = 100;
      // The positions are filled in while the manager is inactive and it is activated last, so it
      // wakes with all four at 100 health.
      gm->stronghold.push_back(position);
    }
    gm->gameObject().SetActive(true);
  }

  // The item's amount comes from the profile's stock when it starts, so add the stock before
  // calling this. Calls of BackToGun are counted instead of switching weapons.
  Weapon& Item(FeaturesWeapon kind) {
    Weapon& item = Make(kind, game::Auto::Semi);
    item.BackToGun = [this] { ++backToGun; };
    return item;
  }

  // One frame down and one frame up: a full press for a semi-automatic trigger, which leaves the
  // next call free to count as a new press.
  void Press() {
    Hold(KeyCode::Mouse0, true);
    world.Frame();
    Hold(KeyCode::Mouse0, false);
    world.Frame();
  }

  // This initialiser runs after the base fixture has made the world and before the constructor
  // body, which needs the pointer to fill in the positions.
  game::GM* gm = engine::GameObject::Create("GM", nullptr, false).AddComponent<game::GM>();
  game::PlayerDataManager* profile = nullptr;
  int backToGun = 0;
};

TEST_F(WeaponItemTest, MedicalKitComesFromTheStockAndRevivesFallenPositions) {
  profile->AddMedkit(1);
  // 100 damage brings position 2 down, while 40 leaves position 1 standing at 60. One kit has to
  // revive the first and heal the second.
  gm->TackDamageStrongHold(100, 2);
  gm->TackDamageStrongHold(40, 1);
  ASSERT_FALSE(gm->stronghold[2].Alive);
  Weapon& kit = Item(FeaturesWeapon::Medkit);
  EXPECT_EQ(kit.totalAmmo, 1);
  Press();
  EXPECT_EQ(profile->GetMedkitCount(), 0);
  EXPECT_EQ(kit.totalAmmo, 0);
  EXPECT_EQ(kit.currentAmmo, 0);
  EXPECT_TRUE(gm->stronghold[2].Alive);
  EXPECT_EQ(gm->stronghold[2].Health, 100);
  EXPECT_EQ(gm->stronghold[1].Health, 100);
  EXPECT_EQ(gm->ALLStronHold, 4);
  EXPECT_EQ(backToGun, 0);
  world.Advance(0.5f);
  EXPECT_EQ(backToGun, 1) << "the exhausted item goes back to the gun";

  gm->TackDamageStrongHold(30, 0);
  Press();
  EXPECT_EQ(gm->stronghold[0].Health, 70) << "refused at zero";
  EXPECT_EQ(profile->GetMedkitCount(), 0);
}

TEST_F(WeaponItemTest, AmmunitionBoxRefillsEveryGunAndCoolsTheMachineGun) {
  profile->AddAmmo(2);
  Weapon& rifle = Make();
  rifle.currentAmmo = 1;
  rifle.totalAmmo = 4;
  engine::GameObject& mgObject = engine::GameObject::Create("MachineGun", nullptr, false);
  auto* mg = mgObject.AddComponent<Weapon>();
  mg->Features = FeaturesWeapon::MachinGun;
  mg->ammoCapacity = 10;
  mgObject.SetActive(true);
  world.Frame();
  // The machine gun keeps one count for its belt in both fields, so they are set together.
  mg->totalAmmo = mg->currentAmmo = 3;
  mg->machinegunCurrentHeat = 0.7f;
  mg->machinegunIsHot = true;
  mgObject.SetActive(false);  // inactive guns are refilled too
  profile->AddGrenades(3);
  Weapon& grenade = Item(FeaturesWeapon::Grenade);
  grenade.gameObject().SetActive(false);

  Weapon& box = Item(FeaturesWeapon::Ammo);
  Press();
  EXPECT_EQ(profile->GetAmmoCount(), 1);
  EXPECT_EQ(rifle.currentAmmo, 12);
  EXPECT_EQ(rifle.totalAmmo, 36);
  // Five times the capacity of 10, in both fields, since the belt has no separate reserve.
  EXPECT_EQ(mg->totalAmmo, 50);
  EXPECT_EQ(mg->currentAmmo, 50);
  EXPECT_EQ(mg->machinegunCurrentHeat, 0.f);
  EXPECT_FALSE(mg->machinegunIsHot);
  EXPECT_EQ(grenade.totalAmmo, 3) << "items keep their counts";
  EXPECT_EQ(box.totalAmmo, 1);
  EXPECT_TRUE(world.Logged("All weapons ammo has been reset!"));
}

TEST_F(WeaponItemTest, LastGrenadeEmptiesTheItemAndHandsOverToTheLauncher) {
  profile->AddGrenades(1);
  Weapon& grenade = Item(FeaturesWeapon::Grenade);
  int launched = 0;
  int thrown = 0;
  grenade.ShootinCannon = [&] { ++launched; };
  grenade.PlayThrowMotion = [&] { ++thrown; };
  Press();
  EXPECT_EQ(profile->GetGrenadeCount(), 0);
  EXPECT_EQ(grenade.totalAmmo, 0);
  EXPECT_EQ(grenade.currentAmmo, 0);
  EXPECT_EQ(thrown, 1);
  EXPECT_EQ(launched, 0);
  // The press uses up the stock and plays the throw at once; the return to the gun follows within
  // 0.5 s and the launch by 1.1 s. The launch still has to come although the item is already
  // empty.
  world.Advance(0.5f);
  EXPECT_EQ(backToGun, 1);
  world.Advance(0.6f);
  EXPECT_EQ(launched, 1) << "the launcher fires a second after the throw";
  Press();
  EXPECT_EQ(thrown, 1) << "nothing left to throw";
}

}  // namespace

namespace {

class BulletHoleTest : public ::testing::Test {
 protected:
  // Set up while inactive. The decal is opaque for 1 s, then loses 0.5 of its opacity a second,
  // and is removed at 3 s, so it goes when the fade has run its course.
  game::BulletHole& Decal(glm::vec3 at) {
    engine::GameObject& root = engine::GameObject::Create("BulletHole", nullptr, false);
    root.transform().SetPosition(at);
    auto* renderer = root.AddComponent<engine::MeshRenderer>();
    renderer->mesh = engine::Mesh::Plane(0.1f, 0.1f);
    renderer->material = engine::Material::Colored({0.1f, 0.1f, 0.1f, 1.f});
    auto* hole = root.AddComponent<game::BulletHole>();
    hole->bulletHoleMesh = &root;
    hole->startFadeTime = 1.f;
    hole->lifetime = 3.f;
    hole->fadeRate = 0.5f;
    root.SetActive(true);
    return *hole;
  }

  engine::testing::TestWorld world;
};

TEST_F(BulletHoleTest, StaysOnWhatItHitsFadesAndGoes) {
  engine::GameObject& wall = world.Create("Wall");
  wall.AddComponent<engine::BoxCollider>()->size = {4.f, 1.f, 4.f};
  // Brings the new wall into the physics scene before the decal looks for a surface. The wall is 1
  // high and centred on the origin, so its top is at 0.5 and the decal starts 0.02 above it.
  engine::Physics::SyncTransforms();
  game::BulletHole& hole = Decal({0.f, 0.52f, 0.f});
  world.Frame();
  EXPECT_EQ(hole.transform().parent(), &wall.transform()) << "follows what it sits on";
  const auto material = hole.GetComponent<engine::MeshRenderer>()->material;
  world.Advance(0.9f);
  EXPECT_EQ(material->color.a, 1.f);
  // About 1.9 s old, so it has faded for 0.9 s: 1 - 0.9 * 0.5 = 0.55, clearly under the limit
  // below.
  world.Advance(1.f);
  EXPECT_LT(material->color.a, 0.8f);
  EXPECT_FLOAT_EQ(material->color.r, 0.1f) << "only the opacity fades";
  engine::Ref<game::BulletHole> alive(hole);
  world.Advance(1.2f);
  EXPECT_FALSE(alive) << "gone after its lifetime";
}

TEST_F(BulletHoleTest, WithNothingUnderItTheDecalGoesAtOnce) {
  // The Ref turns false once the decal is destroyed, so the check never touches the object itself.
  engine::Ref<game::BulletHole> hole(Decal({0.f, 5.f, 0.f}));
  world.Frame();
  world.Frame();
  EXPECT_FALSE(hole);
}

}  // namespace
