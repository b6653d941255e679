/*
 * Tries the munitions on live enemies in the full battle scene, then checks the stages that turn
 * the view on a machine. The allied gunners are switched off first, so that kills and damage come
 * from the munition under test. Where soldiers are needed, a test runs the wave until some have
 * appeared, then holds them in place by warping their agents again before each frame. Actions go
 * in as key presses, apart from the gas grenade, which is spawned directly; results are read from
 * the profile, the backpack, the kill statistics and the enemies themselves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "content/BattleScene.h"
#include "content/GameStart.h"
#include "content/PlayerControls.h"
#include "engine/navigation/NavMeshAgent.h"
#include "content/autoplay/MunitionsStage.h"
#include "content/models/Munitions.h"
#include "content/templates/MachineTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/LineRenderer.h"
#include "engine/ui/Text.h"
#include "engine/text/Shape.h"
#include "game/arsenal/BackpackController.h"
#include "game/arsenal/CannonController.h"
#include "game/arsenal/BulletCannon.h"
#include "game/arsenal/DrawProjection.h"
#include "game/arsenal/Weapon.h"
#include "game/arsenal/MouseRotator.h"
#include "game/enemies/AllyGunner.h"
#include "game/battle/GM.h"
#include "game/battle/WaveManager.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/BoatMover.h"
#include "game/enemies/PlaneEnemy.h"
#include "game/enemies/TankEnemy.h"
#include "game/profile/PlayerDataManager.h"

namespace {

using engine::KeyCode;
using engine::Object;

// Each test gets its own world, but gm and pack stay null until Open has run, so a test calls Open
// before anything else.
class MunitionsSceneTest : public ::testing::Test {
 protected:
  void Open() {
    ASSERT_TRUE(content::StartGame(content::kBattleSceneName));
    world.Frame();
    gm = Object::FindObjectOfType<game::GM>();
    pack = Object::FindObjectOfType<game::BackpackController>();
    ASSERT_NE(gm, nullptr);
    ASSERT_NE(pack, nullptr);
    // What the munitions do, without the allies' fire.
    for (auto* ally : Object::FindObjectsOfType<game::AllyGunner>()) ally->SetEnabled(false);
  }

  // One frame down and one frame up, so the game sees both the press and the release, and another
  // tap of the same key is a new press. Each tap therefore costs two frames of game time.
  void Tap(KeyCode key) {
    engine::Input::system().SetKey(key, true);
    world.Frame();
    engine::Input::system().SetKey(key, false);
    world.Frame();
  }

  // Where a launcher's throw comes down to the height, by the same arc its preview draws.
  static glm::vec3 Landing(const game::CannonController& launcher, float height) {
    const glm::vec3 p = launcher.ShotPoint->position();
    const glm::vec3 v = launcher.ShotPoint->up() * launcher.BlastPower;
    // The later root of height = p.y + v.y * t - g * t * t / 2, which is the crossing on the way
    // down. With the muzzle 2 above the height and v.y = 5, t = (5 + sqrt(25 + 39.24)) / 9.81,
    // about 1.33 s. The height must not lie above the top of the arc, or the square root has no
    // real value. The launcher's present direction is used, so it must match the one at the shot.
    const float t = (v.y + std::sqrt(v.y * v.y + 2.f * 9.81f * (p.y - height))) / 9.81f;
    return {p.x + v.x * t, height, p.z + v.z * t};
  }

  engine::testing::TestWorld world{11};
  game::GM* gm = nullptr;
  game::BackpackController* pack = nullptr;
};

TEST_F(MunitionsSceneTest, AGrenadeThrownIntoAGroupKillsThoseInTheBlastAndPaysTheirKills) {
  Open();
  auto* waves = Object::FindObjectOfType<game::WaveManager>();
  ASSERT_NE(waves, nullptr);
  game::PlayerDataManager& profile = *game::PlayerDataManager::instance;
  // Makes sure there is one to throw; the checks below compare against the count read afterwards,
  // not a fixed number.
  profile.AddGrenades(2);
  // Wait for the first soldiers of the wave to come ashore.
  std::vector<game::Enemy*> soldiers;
  // At most 3000 frames of a thirtieth of a second, so 100 seconds of game time, before the wait
  // gives up.
  for (int i = 0; i < 3000 && soldiers.size() < 4; ++i) {
    world.Frame(1.f / 30.f);
    // The list is rebuilt each frame, so it never carries over a soldier who died or was removed
    // since the last one.
    soldiers.clear();
    for (const auto& e : waves->activeEnemies) {
      if (e && e->activeInHierarchy()) {
        if (auto* s = e->GetComponent<game::Enemy>(); s && !s->isDead) soldiers.push_back(s);
      }
    }
  }
  ASSERT_GE(soldiers.size(), 4u);

  EXPECT_EQ(pack->grenadeCountText->text, std::to_string(profile.GetGrenadeCount()));
  const int grenades = profile.GetGrenadeCount();
  Tap(KeyCode::Alpha7);
  // The item is checked only after this wait, which gives the switch to it time to finish.
  world.Advance(1.1f);
  ASSERT_TRUE(pack->GrenadeItemObject->activeSelf());
  auto* launcher = pack->GrenadeItemObject->GetComponent<game::CannonController>();
  ASSERT_NE(launcher, nullptr);
  Tap(KeyCode::Mouse0);
  EXPECT_EQ(profile.GetGrenadeCount(), grenades - 1);
  EXPECT_EQ(pack->grenadeCountText->text, std::to_string(grenades - 1));

  // Three gather where it will come down; the fourth stands well off.
  world.Advance(0.9f);
  // Worked out after the throw, which is valid because the test has not turned the view in
  // between.
  const glm::vec3 landing = Landing(*launcher, 0.f);
  // The second and third stand about 1.8 and 1.6 from the landing point, the fourth about 21.5.
  const glm::vec3 offsets[] = {{0.f, 0.f, 0.f}, {1.5f, 0.f, 1.f}, {-1.2f, 0.f, -1.f}, {20.f, 0.f, 8.f}};
  // Totals from before the burst, so that kills already credited to the wave do not count toward
  // the three expected.
  int killedBefore = 0;
  int coinsBefore = 0;
  for (const game::WaveKillStat& stat : waves->currentWaveResult->killStats) {
    killedBefore += stat.killCount;
    coinsBefore += stat.totalCoins;
  }
  // They stand there until it bursts.
  for (int i = 0; i < 200 && !engine::GameObject::Find("Blast(Clone)"); ++i) {
    for (size_t s = 0; s < 4; ++s) soldiers[s]->GetComponent<engine::NavMeshAgent>()->Warp(landing + offsets[s]);
    world.Frame();
  }
  ASSERT_NE(engine::GameObject::Find("Blast(Clone)"), nullptr) << "the grenade burst";
  world.Advance(1.f);
  for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(soldiers[i]->isDead) << "soldier " << i << " was in the blast";
  EXPECT_FALSE(soldiers[3]->isDead) << "out of its reach";
  int killed = 0;
  int coins = 0;
  for (const game::WaveKillStat& stat : waves->currentWaveResult->killStats) {
    killed += stat.killCount;
    coins += stat.totalCoins;
  }
  EXPECT_EQ(killed - killedBefore, 3);
  EXPECT_GT(coins, coinsBefore);
}

TEST_F(MunitionsSceneTest, ACannonBallDestroysATank) {
  Open();
  Tap(KeyCode::Alpha3);
  world.Advance(2.f);
  // Positions count from zero, so key 3 selects index 2.
  ASSERT_EQ(gm->GetIndexStrongleHold, 2);
  game::Weapon* cannon = gm->stronghold[2].ClassGuns->GetComponentInChildren<game::Weapon>(true);
  ASSERT_NE(cannon, nullptr);
  auto* launcher = cannon->GetComponent<game::CannonController>();
  ASSERT_NE(launcher, nullptr);
  auto* line = cannon->GetComponent<engine::ui::LineRenderer>();
  ASSERT_NE(line, nullptr);
  EXPECT_GT(line->positionCount(), 10) << "the arc is previewed";

  // The rotation lists w first, so these four numbers mean no turn.
  engine::GameObject& tank = Object::Instantiate(content::templates::Machines()[1], {0.f, 0.f, 60.f}, {1.f, 0.f, 0.f, 0.f});
  world.Advance(0.1f);
  auto* enemy = tank.GetComponent<game::TankEnemy>();
  ASSERT_NE(enemy, nullptr);
  // Lift the barrel a little, as a gunner lobs at a tank down the beach.
  game::MouseRotator* view = Object::FindObjectOfType<content::PlayerControls>()->view.get();
  ASSERT_NE(view, nullptr);
  view->targetAngles = view->followAngles = {6.f, 0.f, 0.f};
  world.Advance(0.5f);
  // Taken after the half second above, once the barrel has had time to follow the new angles. The
  // arc is solved for 1.3 above the ground and the tank is then set on the ground beneath that
  // point, so the ball comes down on its body.
  const glm::vec3 at = Landing(*launcher, 1.3f);
  ASSERT_GT(at.z, 20.f);
  tank.GetComponent<engine::NavMeshAgent>()->Warp({at.x, 0.f, at.z});
  world.Frame();
  Tap(KeyCode::Mouse0);
  EXPECT_FALSE(launcher->canShoot) << "fired";
  // The tank may be destroyed during the three seconds that follow, which would leave the plain
  // pointer dangling; the Ref then tests as false.
  engine::Ref<game::TankEnemy> hit(enemy);
  world.Advance(3.f);
  // A wreck, or already cleared away after its death.
  EXPECT_TRUE(!hit || hit->isDead);
}

TEST_F(MunitionsSceneTest, AnAirStrikeCalledFromTheBackpackBombsTheBeachAndKillsThoseInItsZone) {
  Open();
  auto* waves = Object::FindObjectOfType<game::WaveManager>();
  game::PlayerDataManager& profile = *game::PlayerDataManager::instance;
  profile.AddAirstrikes(1);
  std::vector<game::Enemy*> soldiers;
  // Stops after the first frame that finds anyone, so the list is filled in a single frame and
  // needs no clearing.
  for (int i = 0; i < 3000 && soldiers.empty(); ++i) {
    world.Frame(1.f / 30.f);
    for (const auto& e : waves->activeEnemies) {
      if (auto* s = e ? e->GetComponent<game::Enemy>() : nullptr; s && !s->isDead && e->activeInHierarchy()) soldiers.push_back(s);
    }
  }
  ASSERT_FALSE(soldiers.empty());
  const int strikes = profile.GetAirstrikeCount();
  Tap(KeyCode::Alpha9);
  world.Advance(1.1f);
  ASSERT_TRUE(pack->AirstrikeItemObject->activeSelf());
  Tap(KeyCode::Mouse0);
  EXPECT_EQ(profile.GetAirstrikeCount(), strikes - 1);
  engine::GameObject* strike = engine::GameObject::Find("Airstrike(Clone)");
  ASSERT_NE(strike, nullptr);
  engine::Ref<game::Enemy> target(*soldiers[0]);
  // Hold the soldier on the beach inside the strike's zone until it opens.
  for (int i = 0; i < 150; ++i) {
    target->GetComponent<engine::NavMeshAgent>()->Warp({0.f, 0.f, 40.f});
    world.Frame(1.f / 30.f);
  }
  EXPECT_TRUE(strike->transform().GetChild(0)->gameObject().activeSelf()) << "the bombs went off";
  EXPECT_TRUE(target->isDead);
}

TEST_F(MunitionsSceneTest, TheGasCloudOutlivesItsGrenadeAndWearsDownThoseInside) {
  Open();
  auto* waves = Object::FindObjectOfType<game::WaveManager>();
  game::Enemy* soldier = nullptr;
  for (int i = 0; i < 3000 && !soldier; ++i) {
    world.Frame(1.f / 30.f);
    for (const auto& e : waves->activeEnemies) {
      if (auto* s = e ? e->GetComponent<game::Enemy>() : nullptr; s && !s->isDead && e->activeInHierarchy()) soldier = s;
    }
  }
  ASSERT_NE(soldier, nullptr);
  const glm::vec3 at{0.f, 0.f, 30.f};
  // Spawned one unit above the ground instead of thrown, so neither the backpack nor a launcher's
  // aim plays a part.
  Object::Instantiate(content::models::GasGrenade(), at + glm::vec3(0.f, 1.f, 0.f), {1.f, 0.f, 0.f, 0.f});
  engine::Ref<game::Enemy> held(*soldier);
  const float before = soldier->health;
  // Three seconds in all. At ten per half second, a loss of more than 30 takes four doses, or
  // about two seconds in the cloud, which leaves the rest for the grenade to fall and burst.
  for (int i = 0; i < 90 && held; ++i) {
    held->GetComponent<engine::NavMeshAgent>()->Warp(at + glm::vec3(1.f, 0.f, 0.f));
    world.Frame(1.f / 30.f);
  }
  ASSERT_TRUE(held);
  EXPECT_LT(held->health, before - 30.f) << "ten every half second in the cloud";
  EXPECT_TRUE(held->isInGas);
  EXPECT_EQ(Object::FindObjectOfType<game::BulletCannon>(), nullptr) << "the grenade is gone";
  engine::GameObject* cloud = engine::GameObject::Find("GasCloud");
  ASSERT_NE(cloud, nullptr) << "the cloud stays";
  EXPECT_EQ(cloud->tag, "Gas");
}

}  // namespace

namespace {

// The machine stages: the wave gets a machine of the kind (its own, or one sent in by its spawn
// points), and the player's view follows it down the sights.
TEST(MachineStageTest, TheViewFollowsAMachineOfTheKindSentIntoTheWave) {
  struct Case {
    const char* stage;
    int wave;
    std::function<engine::GameObject*()> find;
  };
  // The argument is a null pointer that only carries the type for T to be deduced from; it is
  // never dereferenced. The result is null when no object of that type exists.
  auto first = []<typename T>(T*) -> engine::GameObject* {
    auto all = Object::FindObjectsOfType<T>();
    return all.empty() ? nullptr : &all.front()->gameObject();
  };
  const Case cases[] = {
      {"tank", 5, [=] { return first(static_cast<game::TankEnemy*>(nullptr)); }},
      {"plane", 8, [=] { return first(static_cast<game::PlaneEnemy*>(nullptr)); }},
      {"boat", 4, [=] { return first(static_cast<game::BoatMover*>(nullptr)); }},
  };
  for (const Case& c : cases) {
    engine::testing::TestWorld world{11};
    // Stored before StartGame, so that the scene opens on the wave chosen for this case.
    world.Prefs().SetInt("LastWave", c.wave);
    ASSERT_TRUE(content::StartGame(content::kBattleSceneName));
    world.Frame();
    for (auto* ally : Object::FindObjectsOfType<game::AllyGunner>()) ally->SetEnabled(false);
    content::MunitionsStage::Create(c.stage);
    world.Advance(5.f);
    // Looked up only now, because the machine may have been sent in at any time during the five
    // seconds.
    engine::GameObject* machine = c.find();
    ASSERT_NE(machine, nullptr) << c.stage;
    auto* keys = Object::FindObjectOfType<content::PlayerControls>();
    ASSERT_NE(keys, nullptr);
    const glm::vec3 to = glm::normalize(machine->transform().position() - keys->eye->position());
    const glm::vec3 ahead = keys->eye->forward();
    // Aimed at a point on the machine a little above its origin: within a few degrees.
    EXPECT_GT(glm::dot(to, ahead), std::cos(glm::radians(6.f))) << c.stage << " is in the middle of the view";
    EXPECT_TRUE(engine::Input::GetKey(KeyCode::Mouse1)) << c.stage << ": down the sights";
    // The stage leaves the button held, so it is released here for the next case to begin with it
    // up.
    engine::Input::system().SetKey(KeyCode::Mouse1, false);
  }
}

}  // namespace
