/*
 * Checks how an ally takes its strength from a stored level and how its gunner picks targets,
 * aims, fires and pauses. Ally builds a figure inactive, wires its parts and then activates it, so
 * the stats are in place when it returns. Shots are counted through the weapon's event, and the
 * tests step the world and compare the counter around a change in the battle. The world is
 * declared before the other members because some of them create objects in it.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/testing/TestWorld.h"
#include "game/arsenal/Weapon.h"
#include "game/battle/GM.h"
#include "game/enemies/AllyGunner.h"
#include "game/enemies/Friend.h"
#include "game/enemies/FriendsStatsSO.h"
#include "SoldierFixture.h"

namespace game {
namespace {

using engine::GameObject;

// The three types share one set of numbers, so a test may pick any of them. Levels add their step
// from level 2 on: damage at level 10 is 40 + 9 * 5 = 85.
FriendsStatsSO Tables() {
  FriendsStatsSO tables;
  for (const char* type : {"Sniper", "MachineGunner", "Cannon"}) {
    FriendData data;
    data.friendType = type;
    data.maxLevel = 10;
    data.defaultDamage = 40.f;
    data.defaultAccuracy = 90.f;
    data.defaultFireRate = 2.f;
    data.defaultRange = 80.f;
    data.damagePerLevel = 5.f;
    data.accuracyPerLevel = 2.f;
    data.fireRatePerLevel = 0.5f;
    data.rangePerLevel = 10.f;
    tables.friendsData.push_back(data);
  }
  return tables;
}

class AllyTest : public ::testing::Test {
 protected:
  // An ally at the origin looking down +Z, its weapon on a child that pitches.
  GameObject& Ally(const std::string& type, AllyGunner::Work work, bool gunner = true) {
    GameObject& figure = GameObject::Create("Ally_" + type, nullptr, false);
    figure.transform().SetPosition({0.f, 1.6f, 0.f});
    GameObject& gun = GameObject::Create("AllyGun", &figure.transform());
    auto* weapon = gun.AddComponent<Weapon>();
    weapon->infiniteAmmo = true;
    weapon->showCrosshair = false;
    // Starting values unlike the table's 40, 90 and 2, so a test can tell that the friend has
    // overwritten them.
    weapon->power = 1.f;
    weapon->accuracy = 5.f;
    weapon->rateOfFire = 0.5f;
    // The default layers with the player's bit cleared. The gunner's sight gets the same mask,
    // which keeps what it sees in line with what it can hit.
    weapon->hitLayers = engine::Physics::DefaultRaycastLayers & ~(1 << content::kPlayerLayer);
    weapon->onShot.AddListener([this](glm::vec3, glm::vec3) { ++shots; });
    auto* ally = figure.AddComponent<Friend>();
    ally->friendType = type;
    ally->friendsStats = &tables;
    if (gunner) {
      auto* g = figure.AddComponent<AllyGunner>();
      g->work = work;
      g->barrel = &gun.transform();
      g->gm = gm;
      g->sightLayers = weapon->hitLayers;
      gunnerOf = g;
    }
    figure.SetActive(true);
    return figure;
  }

  engine::testing::TestWorld world{7};
  testing::SoldierField field;
  FriendsStatsSO tables = Tables();
  // Runs after world is built, as members are initialised in declaration order. Since the manager
  // does not start, its four positions are made by hand here.
  GM* gm = [] {
    GameObject& manager = GameObject::Create("GM", nullptr, false);  // never started: only read
    auto* m = manager.AddComponent<GM>();
    m->stronghold.resize(4);
    return m;
  }();
  AllyGunner* gunnerOf = nullptr;
  int shots = 0;
};

TEST_F(AllyTest, TheStoredLevelSetsTheWeaponBelow) {
  struct Case {
    int stored;  // 0: no stored level
    float power, accuracy, rate;
  };
  // Accuracy at level 10 would be 90 + 9 * 2 = 108 and is held at 100. Level 500 lies past
  // maxLevel 10 yet counts in full: power 40 + 499 * 5 = 2535, rate 2 + 499 * 0.5 = 251.5. Without
  // a stored level the result is that of level 1.
  for (const Case& c : {Case{0, 40.f, 90.f, 2.f}, Case{1, 40.f, 90.f, 2.f}, Case{10, 85.f, 100.f, 6.5f},
                        Case{500, 2535.f, 100.f, 251.5f}}) {
    SCOPED_TRACE(c.stored);
    tables.ResetAllFriends();
    if (c.stored > 0) {
      world.Prefs().SetInt("Sniper_Level", c.stored);
    } else {
      world.Prefs().DeleteKey("Sniper_Level");
    }
    // The level has to be stored before this call, because the friend applies it on activation and
    // no frame runs before the checks.
    GameObject& figure = Ally("Sniper", AllyGunner::Work::Sniper, false);
    const Friend& ally = *figure.GetComponent<Friend>();
    const Weapon& weapon = *figure.GetComponentInChildren<Weapon>();
    EXPECT_EQ(ally.Level(), c.stored > 0 ? c.stored : 1);
    EXPECT_FLOAT_EQ(weapon.power, c.power);
    EXPECT_FLOAT_EQ(weapon.accuracy, c.accuracy);
    EXPECT_FLOAT_EQ(weapon.rateOfFire, c.rate);
    EXPECT_LE(ally.Accuracy(), 100.f);
    EXPECT_EQ(ally.weaponComponent.get(), &weapon);
    engine::Object::DestroyImmediate(figure);
  }
}

TEST_F(AllyTest, AWeaponOnTheOwnObjectComesFirstAndAnUnknownAllyLeavesItAlone) {
  GameObject& figure = GameObject::Create("Ally", nullptr, false);
  auto* own = figure.AddComponent<Weapon>();
  GameObject& child = GameObject::Create("Spare", &figure.transform());
  auto* spare = child.AddComponent<Weapon>();
  spare->power = 7.f;
  auto* ally = figure.AddComponent<Friend>();
  ally->friendType = "MachineGunner";
  ally->friendsStats = &tables;
  figure.SetActive(true);
  EXPECT_FLOAT_EQ(own->power, 40.f);
  EXPECT_FLOAT_EQ(spare->power, 7.f);

  GameObject& stranger = GameObject::Create("Stranger", nullptr, false);
  auto* kept = stranger.AddComponent<Weapon>();
  kept->power = 3.f;
  auto* unknown = stranger.AddComponent<Friend>();
  unknown->friendType = "Medic";
  unknown->friendsStats = &tables;
  stranger.SetActive(true);
  EXPECT_FLOAT_EQ(kept->power, 3.f);
  EXPECT_EQ(unknown->Level(), 0);
  EXPECT_TRUE(world.Logged("Friend data not found for type: Medic"));
}

TEST_F(AllyTest, EachKindOfWorkChoosesItsTarget) {
  Enemy& near = field.Spawn({2.f, 0.f, 20.f});
  Enemy& far = field.Spawn({-3.f, 0.f, 60.f});
  Enemy& groupA = field.Spawn({10.f, 0.f, 40.f});
  Enemy& groupB = field.Spawn({11.f, 0.f, 41.f});
  field.Spawn({100.f, 0.f, 100.f});  // beyond every range
  // Behind a wall: the farthest one in range, but not seen.
  Enemy& hidden = field.Spawn({-20.f, 0.f, 70.f});
  GameObject& wall = GameObject::Create("Wall");
  // The line to the hidden soldier crosses z = 60 at x = -17.1, inside the wall's span of -20 to
  // -14. He is about 73 m away, within the table's 80 m, so a sniper that ignored sight would
  // prefer him.
  wall.transform().SetPosition({-17.f, 1.f, 60.f});
  wall.AddComponent<engine::BoxCollider>()->size = {6.f, 4.f, 1.f};
  world.Frame();
  ASSERT_FALSE(hidden.isDead);

  struct Case {
    AllyGunner::Work work;
    std::vector<const Enemy*> expected;
  };
  for (const Case& c : {Case{AllyGunner::Work::Sniper, {&far}}, Case{AllyGunner::Work::MachineGunner, {&near}},
                        Case{AllyGunner::Work::Cannon, {&groupA, &groupB}}}) {
    // The same friend type in each case keeps the stats equal, so the kind of work alone decides
    // the choice.
    GameObject& figure = Ally("Sniper", c.work);
    GameObject* chosen = gunnerOf->ChooseTarget();
    ASSERT_NE(chosen, nullptr);
    const auto* soldier = chosen->GetComponent<Enemy>();
    EXPECT_NE(std::find(c.expected.begin(), c.expected.end(), soldier), c.expected.end())
        << static_cast<int>(c.work) << " chose " << glm::length(chosen->transform().position());
    engine::Object::DestroyImmediate(figure);
  }
}

TEST_F(AllyTest, TurnsToItsTargetFiresAndKills) {
  Enemy& soldier = field.Spawn({20.f, 0.f, 30.f});
  GameObject& figure = Ally("Sniper", AllyGunner::Work::Sniper);
  world.Advance(0.1f);
  EXPECT_EQ(shots, 0) << "not before the aim is on";
  // A body is removed 6 s after death and no shot had fallen by 0.1 s, so the reference is still
  // good for the checks below.
  world.Advance(6.f);
  EXPECT_TRUE(soldier.isDead);
  EXPECT_GE(shots, 1);
  const glm::vec3 to = soldier.transform().position() - figure.transform().position();
  EXPECT_LT(engine::math::Angle(figure.transform().forward(), glm::vec3(to.x, 0.f, to.z)), 3.f);
}

TEST_F(AllyTest, StandsDownWhileThePlayerHoldsItsPositionOrItHasFallen) {
  // Enough health to outlast the test, so a pause in fire cannot come from a lack of targets.
  field.Spawn({0.f, 0.f, 30.f}).health = 1e9f;
  Ally("MachineGunner", AllyGunner::Work::MachineGunner);
  gunnerOf->positionIndex = 1;
  world.Advance(2.f);
  EXPECT_GT(shots, 0);

  gm->GetIndexStrongleHold = 1;
  // One frame lets the gunner notice the change before the counter is cleared; a last shot in that
  // frame would otherwise spoil the zero.
  world.Frame();
  shots = 0;
  world.Advance(2.f);
  EXPECT_EQ(shots, 0) << "the player holds the position";

  gm->GetIndexStrongleHold = 0;
  world.Advance(2.f);
  EXPECT_GT(shots, 0) << "back when the player left";

  gm->stronghold[1].Alive = false;
  world.Frame();
  shots = 0;
  world.Advance(2.f);
  EXPECT_EQ(shots, 0) << "the position has fallen";
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST_F(AllyTest, AHotMachineGunLetsGoUntilItHasCooledAndThenFiresAgain) {
  field.Spawn({0.f, 0.f, 30.f}).health = 1e9f;
  GameObject& figure = Ally("MachineGunner", AllyGunner::Work::MachineGunner);
  auto* weapon = figure.GetComponentInChildren<Weapon>();
  weapon->Features = FeaturesWeapon::MachinGun;
  weapon->machinegunHeatPerShot = 1.f;  // hot after a second of fire
  weapon->machinegunCoolDownRate = 1.f;
  bool wentHot = false, letGo = false;
  int shotsWhenHot = 0;
  for (int frame = 0; frame < 5 * 60; ++frame) {
    world.Frame();
    // The count is taken at the first hot frame, since the heat may reach the limit again later
    // and a newer count would hide the shots in between.
    if (weapon->currentHeat >= 1.f && !wentHot) {
      wentHot = true;
      shotsWhenHot = shots;
    }
    if (wentHot && !weapon->trigger) letGo = true;
  }
  ASSERT_TRUE(wentHot);
  EXPECT_TRUE(letGo);
  EXPECT_GT(shots, shotsWhenHot) << "it fires again once cooled";
}

}  // namespace
}  // namespace game
