/*
 * Drives a tank through its behaviour in a simulated world: choosing a start, driving to
 * waypoints, shelling the player's position, taking blast damage and making sounds. The path and
 * spawn groups must exist before the tank is activated, as it looks them up by name at that
 * moment. Where no spawn group is laid out the tank stays at the position it was given, which lets
 * tests set exact driving distances. Results are read from the tank's fields, the first
 * stronghold's health, the death log and the recorded sounds.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "game/audio/SoundManager.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/TestWorld.h"
#include "tests/game/enemies/MachineFixture.h"
#include "tests/game/enemies/SoldierFixture.h"

namespace {

using game::TankEnemy;
using game::testing::DeathLog;
using game::testing::MachineField;

class TankEnemyTest : public ::testing::Test {
 protected:
  engine::testing::TestWorld world{7};
  MachineField field;

  // Health lost by the first stronghold, which begins with 1000.
  int Damage() const { return 1000 - field.line.gm->stronghold[0].Health; }
  engine::NullAudioBackend& Sounds() { return *engine::AudioSystem::Current().recording(); }

  // The zone stays in the world until the caller destroys it. It is activated last, so tag, place
  // and trigger are set when the first contact is found.
  engine::GameObject& Bomb(glm::vec3 at) {
    engine::GameObject& zone = engine::GameObject::Create("Blast", nullptr, false);
    zone.tag = "bomb";
    zone.transform().SetPosition(at);
    auto* sphere = zone.AddComponent<engine::SphereCollider>();
    sphere->isTrigger = true;
    sphere->radius = 4.f;
    zone.SetActive(true);
    return zone;
  }
};

TEST_F(TankEnemyTest, StartsAtARandomPointOfItsGroupWithThatPointsRotation) {
  field.Points("TankPath1", {{0, 0, 40}});
  const std::vector<glm::vec3> spawns{{-30, 0, 60}, {0, 0, 70}, {30, 0, 60}};
  engine::GameObject& group = field.Points("TankSpawnPoints1", {spawns[0], spawns[1], spawns[2]});
  std::vector<int> used(spawns.size(), 0);
  // If the three points are equally likely, a given one is missed in 24 tries only about 6 times
  // in 100,000.
  for (int i = 0; i < 24; ++i) {
    // The given place is not one of the spawn points, so a tank that was not moved fails the
    // search below.
    TankEnemy& tank = field.Tank({5, 0, 5});
    const glm::vec3 at = tank.transform().position();
    int which = -1;
    for (size_t s = 0; s < spawns.size(); ++s) {
      if (engine::math::Distance(at, spawns[s]) < 1e-3f) which = static_cast<int>(s);
    }
    ASSERT_GE(which, 0) << "not on a spawn point";
    used[static_cast<size_t>(which)] += 1;
    // The fixture gives all children of a group the same rotation, so the first one can stand for
    // whichever was chosen.
    EXPECT_LT(engine::math::Angle(tank.transform().rotation(), group.transform().children()[0]->rotation()), 0.01f);
    engine::Object::DestroyImmediate(tank.gameObject());
  }
  for (int count : used) EXPECT_GT(count, 0) << "every point is chosen some time";
}

TEST_F(TankEnemyTest, MissingGroupsAreLoggedAndAPathlessTankNeitherMovesNorFires) {
  // No groups are laid out here, so both lookups fail and the tank keeps its place.
  TankEnemy& tank = field.Tank({5, 0, 30});
  EXPECT_TRUE(world.Logged("TankEnemy: نقاط اسپاون پیدا نشد! والد: TankSpawnPoints1"));
  EXPECT_TRUE(world.Logged("TankEnemy: مسیر حرکت پیدا نشد! والد مسیر: TankPath1"));
  world.Advance(5.f);
  EXPECT_EQ(tank.transform().position(), glm::vec3(5, 0, 30));
  EXPECT_EQ(Damage(), 0);
  EXPECT_EQ(tank.health, 100.f);
}

TEST_F(TankEnemyTest, DrivesToItsWaypointWithoutFiringThenShellsThePlayersPositionEveryFireRate) {
  field.Points("TankPath1", {{0, 0, 30}, {20, 0, 30}});
  // A move chance of 0 holds the tank at its first waypoint once it has arrived.
  TankEnemy& tank = field.Tank({0, 0, 60}, 0.f);
  tank.PowerDamage = 25;
  // 30 m at 3 m/s, stopping 2 m short: about 9.3 s of driving.
  world.Advance(9.f);
  EXPECT_EQ(Damage(), 0) << "no fire while driving";
  EXPECT_TRUE(tank.IsMoving());
  EXPECT_LT(tank.transform().position().z, 35.f);
  world.Advance(1.f);
  EXPECT_FALSE(tank.IsMoving());
  EXPECT_EQ(Damage(), 25) << "the first shell comes at once";
  // Facing the player while it fires.
  world.Advance(4.5f);
  // Shells leave at about 9.3, 11.3 and 13.3 s, so by 14.5 s three have done 25 damage each. The
  // next is not due until about 15.3 s.
  EXPECT_EQ(Damage(), 75) << "then one every two seconds";
  EXPECT_LT(engine::math::Angle(tank.transform().forward(), glm::vec3(0, 0, -1)), 5.f);
  EXPECT_EQ(tank.currentMovePointIndex, 0) << "never drives on with no chance of it";
  EXPECT_EQ(field.line.gm->stronghold[1].Health, 1000) << "shells hurt only the player's position";
}

TEST_F(TankEnemyTest, AfterEachShotItMayDriveOnToTheNextWaypoint) {
  field.Points("TankPath1", {{0, 0, 30}, {20, 0, 30}});
  // It starts 2 m from the first waypoint, already within stopping distance, so the first frame
  // fires, and a chance of 1 then sends it on.
  TankEnemy& tank = field.Tank({0, 0, 32}, 1.f);
  world.Frame();
  EXPECT_EQ(tank.currentMovePointIndex, 1);
  EXPECT_TRUE(tank.IsMoving());
  // 18 m to within stopping distance of the far end, then the rest of the cooldown there.
  world.Advance(6.5f);
  EXPECT_NEAR(tank.transform().position().x, 18.f, 0.5f);
  // The drive takes about 6 s, three times the firing interval, and yet no shot has followed half
  // a second after arrival. The cooldown therefore does not run down while the tank is driving.
  EXPECT_EQ(tank.currentMovePointIndex, 1);
  world.Advance(2.f);
  EXPECT_EQ(tank.currentMovePointIndex, 0) << "fired at the far end and turned back";
}

TEST_F(TankEnemyTest, PatrolsBackAndForthTurningAtTheEnds) {
  struct Case {
    int waypoints;
    std::vector<int> visits;
  };
  const std::vector<Case> cases{
      {4, {1, 2, 3, 2, 1, 0, 1, 2}},
      {2, {1, 0, 1, 0}},
      {1, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    // Laid out by hand because the number of points differs from case to case.
    engine::GameObject& path = engine::GameObject::Create("TankPath1");
    for (int i = 0; i < c.waypoints; ++i) {
      engine::GameObject::Create("P", &path.transform()).transform().SetPosition({10.f * i, 0, 30});
    }
    TankEnemy& tank = field.Tank();
    std::vector<int> visits;
    for (size_t i = 0; i < c.visits.size(); ++i) {
      // Called directly with no frames between, so only the choice of the next index is tested.
      // With four points it climbs to 3, turns back to 0 and climbs again; with one point it stays
      // at 0.
      tank.AdvanceWaypoint();
      visits.push_back(tank.currentMovePointIndex);
    }
    EXPECT_EQ(visits, c.visits) << c.waypoints << " waypoints";
    engine::Object::DestroyImmediate(tank.gameObject());
    // Removed at once, so that the next tank cannot find this path under the shared name.
    engine::Object::DestroyImmediate(path);
  }
}

TEST_F(TankEnemyTest, AnExplosionDestroysItOnceAndASecondWithinASecondDoesNothing) {
  field.Points("TankPath1", {{0, 0, 50}});
  DeathLog deaths;
  TankEnemy& tank = field.Tank({0, 0, 50});
  // One blast takes 1000, so the usual 100 health would not survive the first; 1500 leaves 500 to
  // show whether the second counts.
  tank.maxHealth = 1500;
  tank.health = 1500.f;
  engine::GameObject& first = Bomb({0, 0, 50});
  // A few frames are enough for physics to report the contact.
  world.Advance(0.05f);
  EXPECT_EQ(tank.health, 500.f);
  EXPECT_TRUE(tank.isdamaged);
  engine::Object::DestroyImmediate(first);
  Bomb({0, 0, 50});
  world.Advance(0.5f);
  EXPECT_EQ(tank.health, 500.f) << "the second blast is ignored";
  // This is 1.15 s after the first blast, so the protection has run out. The second zone still
  // surrounds the tank, and the cleared flag shows that merely staying inside does not hurt it
  // again.
  world.Advance(0.6f);
  EXPECT_FALSE(tank.isdamaged);
  Bomb({0, 0, 50});
  world.Advance(0.05f);
  EXPECT_TRUE(tank.isDead);
  ASSERT_EQ(deaths.deaths.size(), 1u);
  EXPECT_EQ(deaths.deaths[0].first, &tank.gameObject());
  EXPECT_EQ(deaths.deaths[0].second, game::WaveEnemyType::Tank);
  // The wreck stays for another half second, during which it must neither block anything nor be
  // pushed about.
  EXPECT_FALSE(tank.GetComponent<engine::Collider>()->enabled());
  EXPECT_TRUE(tank.GetComponent<engine::Rigidbody>()->isKinematic);

  // Lets the test see the removal without using the tank after it is destroyed.
  engine::Ref<TankEnemy> wreck(tank);
  tank.TakeDamage(10.f);
  EXPECT_EQ(deaths.deaths.size(), 1u) << "damage after death is ignored";
  world.Advance(0.6f);
  EXPECT_FALSE(wreck) << "removed half a second after";
}

TEST_F(TankEnemyTest, SmokesFromHalfHealthAndIsDestroyedAtZero) {
  field.Points("TankPath1", {{0, 0, 50}});
  DeathLog deaths;
  TankEnemy& tank = field.Tank({0, 0, 50});
  engine::GameObject& smoke = engine::GameObject::Create("Smoke", &tank.transform(), false);
  tank.smokeEffectLowHealth = &smoke;
  // Of 100 health this leaves 51, just above half. One more point reaches exactly 50, which
  // already counts as half, and the last 50 brings it to zero.
  tank.TakeDamage(49.f);
  EXPECT_FALSE(smoke.activeSelf());
  tank.TakeDamage(1.f);
  EXPECT_TRUE(smoke.activeSelf());
  EXPECT_TRUE(deaths.deaths.empty());
  tank.TakeDamage(50.f);
  EXPECT_TRUE(tank.isDead);
  EXPECT_EQ(deaths.deaths.size(), 1u);
}

TEST_F(TankEnemyTest, EngineSoundAndTracksRunOnlyWhileDriving) {
  field.Points("TankPath1", {{0, 0, 40}});
  engine::GameObject& track = engine::GameObject::Create("Track");
  auto* renderer = track.AddComponent<engine::MeshRenderer>();
  renderer->material = engine::Material::Colored({1, 1, 1, 1});
  // Assembled by hand so that it has no audio source of its own and its engine clip and tracks are
  // set before activation.
  engine::GameObject& root = engine::GameObject::Create("Tank", nullptr, false);
  root.transform().SetPosition({0, 0, 50});
  auto* tank = root.AddComponent<TankEnemy>();
  tank->useNavigation = false;
  // With no chance of moving on, the tank stays stopped after arriving, which the last checks rely
  // on.
  tank->moveChance = 0.f;
  tank->bulletTemplate = &content::templates::EnemyBullet();
  tank->moveClip = content::templates::SoldierCries()[1];
  tank->wheelRenderers = {renderer};
  root.SetActive(true);
  auto* audio = root.GetComponent<engine::AudioSource>();
  ASSERT_NE(audio, nullptr) << "a source is added when the tank has none";

  world.Advance(1.f);
  EXPECT_TRUE(tank->isMovingSoundPlaying);
  EXPECT_TRUE(audio->isPlaying());
  EXPECT_TRUE(audio->loop);
  EXPECT_FLOAT_EQ(audio->volume, 0.7f);
  const float scrolled = renderer->material->mainTextureOffset.y;
  // One second at 3 m/s is 3 m, and the texture offset grows by one for each metre.
  EXPECT_NEAR(scrolled, 3.f, 0.2f) << "tracks scroll by the distance driven";
  // The stop comes 2 m short of the waypoint, after 8 m or about 2.7 s, so at 5 s the tank has
  // been standing for a while.
  world.Advance(4.f);
  EXPECT_FALSE(tank->isMovingSoundPlaying);
  EXPECT_FALSE(audio->isPlaying());
  const float stopped = renderer->material->mainTextureOffset.y;
  world.Advance(1.f);
  EXPECT_EQ(renderer->material->mainTextureOffset.y, stopped);
}

TEST_F(TankEnemyTest, FollowsTheEffectsSwitchAndSoundsItsShotWithTheFlash) {
  field.Points("TankPath1", {{0, 0, 50}});
  engine::GameObject& sounds = engine::GameObject::Create("Sounds", nullptr, false);
  auto* manager = sounds.AddComponent<game::SoundManager>();
  manager->source = sounds.AddComponent<engine::AudioSource>();
  manager->TankShot = content::templates::SoldierCries()[2];
  sounds.SetActive(true);
  world.Frame();
  const engine::Template flash{"Flash", [](engine::GameObject&) {}};
  for (bool effects : {false, true}) {
    // Set before the tank is made, because its mute state is checked before any frame has run.
    manager->EffectSound = effects;
    TankEnemy& tank = field.Tank({0, 0, 50}, 0.f);
    EXPECT_EQ(tank.GetComponent<engine::AudioSource>()->mute, !effects);
    const size_t before = Sounds().Starts(manager->TankShot->name).size();
    // The tank stands on its waypoint and fires in this first frame, still without a flash
    // template.
    world.Frame();
    EXPECT_EQ(Sounds().Starts(manager->TankShot->name).size(), before) << "no flash template, no shot sound";
    tank.muzzleFlashTemplate = &flash;
    // Clearing the cooldown makes the next frame fire again instead of waiting two seconds.
    tank.fireCooldown = 0.f;
    world.Frame();
    // With effects off the flash still appears, but the manager starts no sound.
    EXPECT_EQ(Sounds().Starts(manager->TankShot->name).size(), before + (effects ? 1u : 0u));
    EXPECT_NE(engine::GameObject::Find("Flash(Clone)"), nullptr);
    world.Advance(1.1f);
    EXPECT_EQ(engine::GameObject::Find("Flash(Clone)"), nullptr) << "the flash goes after a second";
    engine::Object::DestroyImmediate(tank.gameObject());
  }
}

}  // namespace
