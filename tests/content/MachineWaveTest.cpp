/*
 * Runs whole waves in the battle scene and checks how tanks, aeroplanes, landing boats and the
 * boss behave and how the wave is scored. Open starts the scene and finds the managers, Compose
 * may then change which enemies the wave draws, and time has to pass before the queue is filled
 * and can be read. After that the tests watch the field, deal damage directly and compare the
 * wave's result with its queue. The allied gunners are off throughout, so the kills come from the
 * tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "content/BattleScene.h"
#include "content/GameStart.h"
#include "engine/core/GameObject.h"
#include "engine/testing/TestWorld.h"
#include "game/battle/GM.h"
#include "game/battle/WaveManager.h"
#include "game/enemies/AllyGunner.h"
#include "game/enemies/Bullet.h"
#include "game/enemies/BoatMover.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/PlaneEnemy.h"
#include "game/enemies/TankEnemy.h"
#include "game/profile/PlayerDataManager.h"

namespace {

using engine::Object;
using game::WaveEnemyType;

// The battle scene at a chosen wave.
class MachineWaveTest : public ::testing::Test {
 protected:
  // The wave number must be stored before the scene starts, and one frame must pass before the
  // managers are looked up. Compose, Queued and StrongholdHealth use the pointers set here, so
  // Open comes first.
  void Open(int wave) {
    world.Prefs().SetInt("LastWave", wave);
    content::StartGame(content::kBattleSceneName);
    world.Frame();
    waves = Object::FindObjectOfType<game::WaveManager>();
    gm = Object::FindObjectOfType<game::GM>();
    ASSERT_NE(waves, nullptr);
    ASSERT_NE(gm, nullptr);
    // The machines' own course, without the allies' fire.
    for (auto* ally : Object::FindObjectsOfType<game::AllyGunner>()) ally->SetEnabled(false);
  }

  // Only these rows, all in the field from the start, so that the wave brings each kind.
  void Compose(const std::map<std::string, float>& weights) {
    // A row that is not named gets weight 0 and drops out of the draw. A named row gets its weight
    // and start wave 0, so a kind that normally comes later can appear in wave 3. Call this before
    // the queue is filled, or it comes too late for that wave.
    for (game::EnemySpawnInfo& row : waves->enemyTypes) {
      const auto found = weights.find(row.enemyName);
      row.spawnWeight = found == weights.end() ? 0.f : found->second;
      if (found != weights.end()) row.startWave = 0;
    }
  }

  // Counts exact matches. The boss is queued as \"[BOSS] Giant\" but scored as \"Giant\", so its
  // two names differ between here and Kills.
  int Queued(const std::string& name) const {
    int n = 0;
    for (const std::string& entry : waves->debugWaveEnemyNames) n += entry == name;
    return n;
  }

  // Needs a finished wave, as it reads currentWaveResult; the tests assert that first. A name
  // without a row throws, which fails the test instead of passing for a count of zero.
  const game::WaveKillStat& Kills(const std::string& name) const {
    for (const game::WaveKillStat& stat : waves->currentWaveResult->killStats) {
      if (stat.enemyName == name) return stat;
    }
    throw std::runtime_error("no row " + name);
  }

  // Shots a pool has handed out: a bullet keeps its shooter once fired.
  static int Fired(game::ObjectPool& pool, game::ShooterType shooter) {
    // Goes through the pool's copies, so a bullet fired twice counts once; that is enough to tell
    // some shots from none. Copies that are gone or carry no Bullet are skipped.
    int fired = 0;
    for (const auto& copy : pool.pool) {
      if (auto* bullet = copy ? copy->GetComponent<game::Bullet>() : nullptr) fired += bullet->shooterType == shooter;
    }
    return fired;
  }

  int StrongholdHealth() const {
    int total = 0;
    for (const auto& position : gm->stronghold) total += position.Health;
    return total;
  }

  // Kills every counted enemy on the field, the machines and the soldiers aboard included.
  void KillEverything() {
    for (auto* soldier : Object::FindObjectsOfType<game::Enemy>(true)) soldier->TakeDamage(10000.f);
    for (auto* tank : Object::FindObjectsOfType<game::TankEnemy>()) tank->TakeDamage(10000.f);
    for (auto* plane : Object::FindObjectsOfType<game::PlaneEnemy>()) plane->TakeDamage(10000.f);
  }

  // The fixed seed makes the random draws repeat from run to run.
  engine::testing::TestWorld world{21};
  game::WaveManager* waves = nullptr;
  game::GM* gm = nullptr;
};

TEST_F(MachineWaveTest, AComposedWaveOfEveryKindIsWonWhenEveryCountedEnemyIsKilled) {
  Open(3);
  Compose({{"Enemy Soldier", 3.f}, {"Light Tank", 1.f}, {"Airplane", 1.f}, {"Landing Boat", 1.f}});
  // The weights are in place before the queue is filled, which has happened by 2.1 seconds.
  world.Advance(2.1f);
  ASSERT_GE(Queued("Light Tank"), 1);
  ASSERT_GE(Queued("Airplane"), 1);
  ASSERT_GE(Queued("Landing Boat"), 1);  // one on the field at a time, however many are queued
  ASSERT_GE(Queued("Enemy Soldier"), 1);
  EXPECT_TRUE(waves->isTankActive && waves->isPlaneActive && waves->isBoatActive);
  const int health = StrongholdHealth();

  // Long enough for the tank to reach its lane, the aeroplane to make its pass and the boat
  // to land its soldiers.
  // Where along the lane the tank stood still, west to east.
  float westmost = 1e9f, eastmost = -1e9f;
  // That is 2400 frames. Positions count only while the tank stands still, so the drive up to the
  // lane does not widen the span between westmost and eastmost.
  for (int frame = 0; frame < 40 * 60; ++frame) {
    world.Frame();
    for (auto* tank : Object::FindObjectsOfType<game::TankEnemy>()) {
      if (tank->IsMoving()) continue;
      westmost = std::min(westmost, tank->transform().position().x);
      eastmost = std::max(eastmost, tank->transform().position().x);
    }
  }
  auto tanks = Object::FindObjectsOfType<game::TankEnemy>();
  // More than one may be queued, but the next must wait until this one is gone.
  ASSERT_EQ(tanks.size(), 1u) << "one tank at a time";
  EXPECT_LT(tanks[0]->transform().position().z, 40.f) << "drove to its lane";
  EXPECT_GT(eastmost - westmost, 10.f) << "and drove on along it, waypoint to waypoint";
  EXPECT_FALSE(world.Logged("TankEnemy:"));
  EXPECT_FALSE(world.Logged("PlaneEnemy:"));
  EXPECT_FALSE(world.Logged("BoatMover"));
  auto planes = Object::FindObjectsOfType<game::PlaneEnemy>();
  ASSERT_EQ(planes.size(), 1u);
  EXPECT_GT(Fired(planes[0]->bulletPool(), game::ShooterType::Airplane), 0) << "strafed the positions";
  EXPECT_GT(Fired(tanks[0]->bulletPool(), game::ShooterType::Tank), 0) << "shelled them";
  auto boats = Object::FindObjectsOfType<game::BoatMover>();
  ASSERT_EQ(boats.size(), 1u);
  EXPECT_TRUE(boats[0]->IsStoped);
  // The soldiers stay in the boat's list after landing, so it can be used to check that all five
  // got ashore.
  ASSERT_EQ(boats[0]->spawnedSoldiers.size(), 5u);
  for (const auto& soldier : boats[0]->spawnedSoldiers) {
    ASSERT_TRUE(soldier);
    EXPECT_TRUE(soldier->GetComponent<game::Enemy>()->enabled()) << "ashore and fighting";
    EXPECT_LT(soldier->transform().position().z, 86.f);
  }
  EXPECT_LT(StrongholdHealth(), health) << "the positions are under fire";

  // Killing once is not enough, because queued enemies keep arriving as room is made. Each pass
  // clears the field and gives the next ones half a second, for at most 60 seconds in all.
  for (int i = 0; i < 120 && waves->isWaveActive; ++i) {
    KillEverything();
    world.Advance(0.5f);
  }
  ASSERT_FALSE(waves->isWaveActive);
  ASSERT_TRUE(waves->currentWaveResult);
  EXPECT_TRUE(waves->currentWaveResult->isVictory);
  EXPECT_EQ(waves->enemiesAlive, 0);
  // The counts agree only if each queued tank really came onto the field and its death was counted
  // once.
  EXPECT_EQ(Kills("Light Tank").killCount, Queued("Light Tank"));
  EXPECT_EQ(Kills("Airplane").killCount, Queued("Airplane"));
  EXPECT_EQ(Kills("Landing Boat").killCount, 0) << "the boat is never counted";
  // The boat's five count as soldiers, though the last queued ones may never have come.
  EXPECT_GE(Kills("Enemy Soldier").killCount, 5);
  EXPECT_EQ(Object::FindObjectsOfType<game::BoatMover>().size(), 1u) << "the boat stays";
}

TEST_F(MachineWaveTest, LeftAloneTheComposedWaveEndsInDefeat) {
  Open(3);
  Compose({{"Enemy Soldier", 3.f}, {"Light Tank", 1.f}, {"Airplane", 1.f}, {"Landing Boat", 1.f}});
  // Each position starts from 150 health, whatever the scene gave it, which bounds how long the
  // siege can last.
  for (auto& position : gm->stronghold) position.Health = 150;
  // At 0.05 seconds a frame, the limit of 12000 frames is 600 seconds of play.
  int frames = 0;
  while (gm->ALLStronHold > 0 && frames++ < 600 * 20) world.Frame(0.05f);
  ASSERT_EQ(gm->ALLStronHold, 0) << "after " << frames * 0.05f << " s";
  // The result and the defeat panel get a second to appear after the last position falls.
  world.Advance(1.f);
  ASSERT_TRUE(waves->currentWaveResult);
  EXPECT_FALSE(waves->currentWaveResult->isVictory);
  EXPECT_TRUE(waves->defeatPanel->activeSelf());
  EXPECT_GT(Queued("Light Tank") + Queued("Airplane"), 0);
}

TEST_F(MachineWaveTest, AnAeroplaneShotDownOverTheBeachComesDownThere) {
  Open(3);
  Compose({{"Airplane", 1.f}});
  // With one row left in the draw, the aeroplane is the only kind that can come.
  world.Advance(9.f);  // in from the sea and diving at the positions
  auto planes = Object::FindObjectsOfType<game::PlaneEnemy>();
  ASSERT_EQ(planes.size(), 1u);
  // The reference turns empty once the aeroplane is destroyed, where a plain pointer would dangle.
  // The loop below relies on that to stop.
  engine::Ref<game::PlaneEnemy> plane(*planes[0]);
  const glm::vec3 hit = plane->transform().position();
  EXPECT_GT(hit.y, 10.f);
  plane->TakeDamage(1000.f);
  glm::vec3 last = hit;
  for (int i = 0; i < 20 * 60 && plane; ++i) {
    // Read before the frame, because after it the aeroplane may no longer exist; what remains is
    // its last known place.
    last = plane->transform().position();
    world.Frame();
  }
  EXPECT_FALSE(plane) << "crashed and removed";
  // Measured on the ground from the point of the hit, so the height it fell does not count.
  EXPECT_LT(glm::length(glm::vec2(last.x - hit.x, last.z - hit.z)), 60.f) << "not gliding out of sight";
  EXPECT_NE(engine::GameObject::Find("Explosion"), nullptr) << "its explosion burns on";
}

TEST_F(MachineWaveTest, TheBossWaveHoldsOnlyTheIroncladAndIsWonWhenItDies) {
  Open(20);
  world.Advance(2.1f);
  // The whole list is compared, so one escort in the queue would fail the test.
  EXPECT_EQ(waves->debugWaveEnemyNames, (std::vector<std::string>{"[BOSS] Giant"}));
  ASSERT_EQ(waves->activeEnemies.size(), 1u);
  EXPECT_EQ(waves->enemiesAlive, 1);
  EXPECT_TRUE(waves->isBossActive);
  auto tanks = Object::FindObjectsOfType<game::TankEnemy>();
  ASSERT_EQ(tanks.size(), 1u);
  game::TankEnemy& giant = *tanks[0];
  EXPECT_EQ(giant.gameObject().name, "Giant(Clone)");
  EXPECT_EQ(giant.reportType, WaveEnemyType::Boss);
  // One extra fire point beside the main one makes the two.
  EXPECT_EQ(giant.extraFirePoints.size(), 1u) << "two guns";
  EXPECT_TRUE(Object::FindObjectsOfType<game::Enemy>().empty());

  // Taken before the minute of shelling, so that a drop in it can be seen.
  const int health = StrongholdHealth();
  world.Advance(60.f);
  EXPECT_LT(giant.transform().position().z, 40.f) << "came up the beach to its lane";
  EXPECT_LT(StrongholdHealth(), health) << "and shelled the positions";
  EXPECT_EQ(waves->activeEnemies.size(), 1u) << "alone the whole wave";
  // An explosion alone does not stop it.
  giant.TakeDamage(game::TankEnemy::EXPLOSION_DAMAGE);
  EXPECT_FALSE(giant.isDead);
  EXPECT_TRUE(waves->isWaveActive);

  // Read after the explosion and just before the fatal hit, so the difference is what the victory
  // pays: 250 coins.
  const int coins = game::PlayerDataManager::instance->GetCoins();
  giant.TakeDamage(5000.f);
  // One frame is enough for the manager to notice the death and close the wave.
  world.Frame();
  ASSERT_TRUE(waves->currentWaveResult);
  EXPECT_TRUE(waves->currentWaveResult->isVictory);
  EXPECT_EQ(Kills("Giant").killCount, 1);
  EXPECT_FALSE(waves->isBossActive);
  // The boss's 150 coins and wave 20's completion reward of 100.
  EXPECT_EQ(game::PlayerDataManager::instance->GetCoins(), coins + 150 + 100);
}

}  // namespace
