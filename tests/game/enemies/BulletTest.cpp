/*
 * Fires bullets at a line of four positions and checks when they land and whose health they cost.
 * Fire returns a live bullet with its target set, which moves as the world is stepped and applies
 * its damage once on arrival. The shooter's type picks the victim: tank and aeroplane fire goes to
 * the held position, soldier fire to a standing one by chance.
 */
#include <gtest/gtest.h>

#include <array>

#include "engine/testing/TestWorld.h"
#include "game/enemies/Bullet.h"
#include "tests/game/battle/GMFixture.h"

namespace {

using game::Bullet;
using game::ShooterType;
using game::testing::StrongholdLine;

class BulletTest : public ::testing::Test {
 protected:
  engine::testing::TestWorld world{7};

  Bullet& Fire(glm::vec3 from, glm::vec3 to, int damage, ShooterType shooter) {
    engine::GameObject& shot = engine::GameObject::Create("Bullet", nullptr, false);
    auto* bullet = shot.AddComponent<Bullet>();
    shot.transform().SetPosition(from);
    shot.SetActive(true);
    bullet->SetTarget(to, damage, shooter);
    return *bullet;
  }

  // Lands `count` soldier bullets of damage 1 and tells how many each position took.
  std::array<int, 4> SoldierVolley(StrongholdLine& line, int count) {
    // With a damage of 1, the health lost between the two readings equals the number of hits.
    std::array<int, 4> before{};
    for (int i = 0; i < 4; ++i) before[i] = line.At(i).Health;
    Bullet& bullet = Fire({0, 0, 0}, {0, 0, 100}, 1, ShooterType::Soldier);
    bullet.speed = 0.f;  // held in flight; each call is one arrival
    for (int i = 0; i < count; ++i) bullet.ApplyDamage();
    std::array<int, 4> taken{};
    for (int i = 0; i < 4; ++i) taken[i] = before[i] - line.At(i).Health;
    return taken;
  }
};

TEST_F(BulletTest, FliesStraightAndAppliesOnArrival) {
  StrongholdLine line;
  line.gm->GetIndexStrongleHold = 2;
  Bullet& bullet = Fire({0, 1, 0}, {0, 1, 30}, 12, ShooterType::Tank);
  // The bullet covers 10 m in a tenth of a second, so the 30 m flight needs two more such steps,
  // and health stays at 100 until then.
  world.Frame(0.1f);
  EXPECT_NEAR(bullet.transform().position().z, 10.f, 1e-4f);
  EXPECT_TRUE(bullet.gameObject().activeSelf());
  EXPECT_EQ(line.At(2).Health, 100);
  world.Advance(0.2f, 0.1f);
  EXPECT_EQ(bullet.transform().position(), glm::vec3(0, 1, 30));
  EXPECT_EQ(line.At(2).Health, 88);
  EXPECT_FALSE(bullet.isActive);
  EXPECT_FALSE(bullet.gameObject().activeSelf());
  world.Advance(1.f);
  EXPECT_EQ(line.At(2).Health, 88);  // once
}

TEST_F(BulletTest, StartingWithinATenthAppliesOnItsFirstFrame) {
  StrongholdLine line;
  // The distance of 0.09 is just inside the tenth that counts as arrival. The test sets no held
  // position, and number 0 takes the hit: 100 - 5 = 95.
  Bullet& bullet = Fire({0, 0, 0}, {0, 0, 0.09f}, 5, ShooterType::Airplane);
  bullet.speed = 0.f;  // it does not need to move at all
  world.Frame();
  EXPECT_EQ(line.At(0).Health, 95);
  EXPECT_FALSE(bullet.gameObject().activeSelf());
}

TEST_F(BulletTest, TankAndAeroplaneFireHurtsOnlyTheHeldPosition) {
  StrongholdLine line;
  line.gm->GetIndexStrongleHold = 3;
  for (ShooterType shooter : {ShooterType::Tank, ShooterType::Airplane}) {
    Fire({0, 0, 0}, {0, 0, 0}, 10, shooter);
  }
  world.Advance(0.1f);
  EXPECT_EQ(line.At(3).Health, 80);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(line.At(i).Health, 100);
}

TEST_F(BulletTest, SoldierFireSpreadsOverTheSurvivingPositionsOnly) {
  // With 1000 health no standing position can fall during 300 hits of 1, so the same three share
  // the fire throughout.
  StrongholdLine line(1000);
  line.gm->TackDamageStrongHold(1000, 1);
  const std::array<int, 4> taken = SoldierVolley(line, 300);
  EXPECT_EQ(taken[1], 0);
  EXPECT_EQ(taken[0] + taken[2] + taken[3], 300);
  for (int i : {0, 2, 3}) EXPECT_GT(taken[i], 60) << "position " << i;  // about 100 each
}

TEST_F(BulletTest, NoDamageOnceEveryPositionHasFallen) {
  StrongholdLine line(100, 0);
  // With all four down, neither a chance pick nor the held position is left to hurt, yet a bullet
  // must still finish its flight.
  for (int i = 0; i < 4; ++i) line.gm->TackDamageStrongHold(100, i);
  EXPECT_EQ(SoldierVolley(line, 5), (std::array<int, 4>{0, 0, 0, 0}));
  Bullet& shell = Fire({0, 0, 0}, {0, 0, 0}, 10, ShooterType::Tank);
  world.Frame();
  EXPECT_FALSE(shell.gameObject().activeSelf());
  EXPECT_EQ(line.gm->ALLStronHold, 0);
}

TEST_F(BulletTest, PlayerAndUnknownShotsHurtNobody) {
  StrongholdLine line;
  Fire({0, 0, 0}, {0, 0, 0}, 10, ShooterType::Player);
  Fire({0, 0, 0}, {0, 0, 0}, 10, ShooterType::Unknown);
  world.Frame();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(line.At(i).Health, 100);
}

TEST_F(BulletTest, WithoutBattleManagerTheBulletStillLands) {
  // No StrongholdLine is made here, so there is no manager to take the damage; landing must not
  // depend on one.
  Bullet& bullet = Fire({0, 0, 0}, {0, 0, 1}, 10, ShooterType::Soldier);
  world.Advance(0.1f);
  EXPECT_FALSE(bullet.gameObject().activeSelf());
  EXPECT_FALSE(bullet.isActive);
}

}  // namespace
