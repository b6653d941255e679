/*
 * Soldiers are spawned into a simulated world that advances frame by frame, and the tests read
 * back their state, health, animator, bullets and log lines. The main path goes from Idle through
 * RunToCover and a crouching or standing pause to ShootingPlayer, and back to RunToCover after the
 * third shot or on lost sight. A soldier copies its kind's values and looks up wall, player,
 * targets and covers when it is spawned, so a test prepares the field first. Choices made by
 * chance are checked over many draws, and timed effects just before and just after they fall due.
 */
#include <gtest/gtest.h>

#include <utility>

#include <limits>

#include <cmath>

#include <map>
#include <set>

#include "engine/core/Prefs.h"
#include "engine/core/Time.h"
#include "engine/physics/SphereCollider.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/testing/TestWorld.h"
#include "tests/game/enemies/SoldierFixture.h"

namespace {

using game::Enemy;
using game::EnemyState;
using game::testing::DeathLog;
using game::testing::SoldierField;

// The world is declared before the field, so it exists while the field is built and is destroyed
// after it.
class EnemyTest : public ::testing::Test {
 protected:
  engine::testing::TestWorld world{3};
  SoldierField field;

  // One cycle from the run to a cover until the soldier fires again.
  std::vector<EnemyState> Cycle(Enemy& soldier) {
    // The list starts with the current state, so back() has an element to compare with and a
    // cycle's first entry is the state it began in.
    std::vector<EnemyState> states{soldier.state};
    // 600 frames are ten seconds at the 60 frames a second RunUntil counts with. A soldier already
    // firing gives a list of one entry, so a caller that wants the next cycle first runs until
    // RunToCover.
    for (int i = 0; i < 600 && soldier.state != EnemyState::ShootingPlayer; ++i) {
      world.Frame();
      // The state is sampled once a frame and stored on change. One that is entered and left
      // within a single frame would not show up.
      if (soldier.state != states.back()) states.push_back(soldier.state);
    }
    return states;
  }

  // Runs until the soldier is in the state, at most that long.
  bool RunUntil(Enemy& soldier, EnemyState state, float seconds = 10.f) {
    // The state is tested before each frame, so no time passes if it is already reached. The test
    // after the loop covers the last frame: with one second, 60 frames run and the 60th still
    // counts.
    for (int i = 0; i < static_cast<int>(seconds * 60.f); ++i) {
      if (soldier.state == state) return true;
      world.Frame();
    }
    return soldier.state == state;
  }

  // A soldier firing at the player without looking for a line of sight.
  Enemy& AimingAtThePlayer() {
    Enemy& soldier = field.Spawn({0, 0, 30});
    // With this off, CanSeePlayer answers true without a ray, so neither distance nor anything in
    // between can send the soldier back to cover.
    soldier.useLineOfSight = false;
    soldier.currentTarget = field.player;
    // Setting the state directly skips the run to cover, so these tests need no cover points and
    // can expect a shot in the next frame.
    soldier.state = EnemyState::ShootingPlayer;
    return soldier;
  }

  engine::Collider& Zone(const std::string& tag) {
    // The zone is created inactive and stays so. Tests hand its collider to OnTriggerEnter and
    // OnTriggerExit themselves, which fixes the moment and the number of contacts.
    engine::GameObject& zone = engine::GameObject::Create(tag, nullptr, false);
    zone.tag = tag;
    auto* collider = zone.AddComponent<engine::SphereCollider>();
    collider->isTrigger = true;
    return *collider;
  }

  // Standing and crouched fire share the state ShootingPlayer, so the stance has to be read from
  // the animator.
  bool Crouching(Enemy& soldier) { return soldier.GetComponent<engine::Animator>()->GetBool("idlecrouch"); }
};

using S = EnemyState;

TEST_F(EnemyTest, CoverTagsByKind) {
  // Indices 0 to 4 have a tag of their own, compared letter by letter, with a small s in the
  // shotgun's. Those outside the range, here 5 and -1, fall back to the tag of kind 0.
  const std::map<int, std::string> tags{{0, "EnemyCover"}, {1, "PistolCover"}, {2, "shotgunCover"}, {3, "MGCover"},
                                        {4, "SniperCover"}, {5, "EnemyCover"}, {-1, "EnemyCover"}};
  for (const auto& [index, tag] : tags) EXPECT_EQ(Enemy::GetCoverTag(index), tag) << index;
}

TEST_F(EnemyTest, InitialisationCopiesTheKindAndFindsItsSurroundings) {
  field.Cover({0, 0, 20});
  field.Cover({5, 0, 20}, "PistolCover");
  engine::GameObject& npc = field.Defender("Gunner", "NPCPlayer", {10.f, 1.6f, 0.f});
  // Deactivated before the soldier is spawned, this defender must not appear among the targets,
  // which leaves the player and the gunner.
  field.Defender("Off duty", "NPCPlayer", {20.f, 1.6f, 0.f}).SetActive(false);
  Enemy& soldier = field.Spawn({0, 0, 30});
  EXPECT_EQ(soldier.health, 100.f);
  EXPECT_EQ(soldier.powerDamage, 4);
  EXPECT_EQ(soldier.rateGun, 0.5f);
  EXPECT_EQ(soldier.minCoverDistance, 0.5f);
  EXPECT_EQ(soldier.maxPlayerDistance, 200.f);
  EXPECT_EQ(soldier.state, S::Idle);
  // Covers are filtered by the kind's own tag, so the PistolCover point is left out.
  ASSERT_EQ(soldier.enemyCovers.size(), 1u);
  EXPECT_EQ(soldier.stoneWall.get(), field.wall);
  EXPECT_EQ(soldier.Player.get(), field.player);
  ASSERT_EQ(soldier.targets.size(), 2u);
  EXPECT_EQ(soldier.targets[1].get(), &npc);
  // Either of the two targets may be picked, so the test accepts both.
  EXPECT_TRUE(soldier.target == field.player || soldier.target == &npc);
  // The mask is a single bit at the layer's position, not the layer number itself.
  EXPECT_EQ(soldier.playerMask, 1 << content::kPlayerLayer);
  EXPECT_EQ(soldier.bulletPool.pool.size(), 20u);
  EXPECT_TRUE(soldier.GetComponent<engine::AudioSource>()->mute);  // effects are off until switched on
  EXPECT_TRUE(world.Logged("health-bar slider is not assigned"));
}

TEST_F(EnemyTest, MissingSurroundingsAndBadKindAreLoggedAndTheSoldierCarriesOn) {
  // Both are destroyed at once rather than at the end of the frame, so the lookups during the
  // spawn below no longer find them.
  engine::Object::DestroyImmediate(field.wall);
  engine::Object::DestroyImmediate(field.player);
  Enemy& soldier = field.Spawn({0, 0, 30}, 3);
  EXPECT_TRUE(world.Logged("StoneWall not found!"));
  EXPECT_TRUE(world.Logged("enemyScriptable or enemyIndex is invalid!"));
  EXPECT_TRUE(world.Logged("Player with tag 'Player' not found!"));
  EXPECT_TRUE(world.Logged("No targets (Player or NPCPlayer) found!"));
  EXPECT_TRUE(world.Logged("No valid targets found!"));
  // With an invalid index no values are copied and health stays 0. That alone does not kill:
  // isDead is still false a second later.
  EXPECT_EQ(soldier.health, 0.f);
  world.Advance(1.f);  // and nothing breaks
  EXPECT_FALSE(soldier.isDead);
}

TEST_F(EnemyTest, FirstCycleFiresStandingAndLaterCyclesCrouched) {
  field.Cover({0, 0, 20});
  Enemy& soldier = field.Spawn({0, 0, 30});
  // Only this first cycle leaves the crouch again, through Run and Idle, and so ends in standing
  // fire.
  EXPECT_EQ(Cycle(soldier), (std::vector<S>{S::Idle, S::RunToCover, S::IdleCrouch, S::Run, S::Idle, S::ShootingPlayer}));
  EXPECT_TRUE(soldier.isStartedFire);
  // The flag alternates from cover to cover and selects the path to the firing state. It does not
  // tell the stance: here it is true while the soldier stands.
  EXPECT_TRUE(soldier.lastFireWasCrouch);
  EXPECT_FALSE(Crouching(soldier));
  EXPECT_NEAR(soldier.transform().position().z, 20.f, 0.5f);
  EXPECT_EQ(soldier.transform().position().y, 0.f);  // moves at its own height

  // Second cover: the flag turns false, Idle then IdleCrouch, and fire crouched.
  ASSERT_TRUE(RunUntil(soldier, S::RunToCover));
  EXPECT_EQ(Cycle(soldier), (std::vector<S>{S::RunToCover, S::Idle, S::IdleCrouch, S::ShootingPlayer}));
  EXPECT_TRUE(Crouching(soldier));
  // Third: the flag turns true again, straight to crouched fire.
  ASSERT_TRUE(RunUntil(soldier, S::RunToCover));
  // While the flag is true the soldier goes from the run straight into IdleCrouch. While it is
  // false it passes through Idle first, as at the second and fourth covers.
  EXPECT_EQ(Cycle(soldier), (std::vector<S>{S::RunToCover, S::IdleCrouch, S::ShootingPlayer}));
  ASSERT_TRUE(RunUntil(soldier, S::RunToCover));
  EXPECT_EQ(Cycle(soldier), (std::vector<S>{S::RunToCover, S::Idle, S::IdleCrouch, S::ShootingPlayer}));
  EXPECT_TRUE(Crouching(soldier));
}

TEST_F(EnemyTest, ChangesCoverAfterTheThirdShot) {
  field.Cover({0, 0, 20});
  Enemy& soldier = field.Spawn({0, 0, 30});
  ASSERT_TRUE(RunUntil(soldier, S::ShootingPlayer));
  std::vector<int> shots;
  // The count is compared across each frame and noted when it changes, which gives one entry per
  // shot. The 200 frames keep the loop finite if the soldier stays.
  for (int i = 0; i < 200 && soldier.state == S::ShootingPlayer; ++i) {
    const int before = soldier.shotsFired;
    world.Frame();
    if (soldier.shotsFired != before) shots.push_back(soldier.shotsFired);
  }
  // The third shot resets the count in the same frame, so 0 is seen instead of 3.
  EXPECT_EQ(shots, (std::vector<int>{1, 2, 0}));
  EXPECT_EQ(soldier.state, S::RunToCover);
  EXPECT_FALSE(soldier.isPositioned);
  // The wait after the last shot is still running when the soldier sets off.
  EXPECT_GT(soldier.shootCooldown, 0.f);
}

TEST_F(EnemyTest, ShotsFlyFromTheMuzzleToTheTargetsHeightWithTheKindsDamage) {
  field.Cover({0, 0, 20});
  Enemy& soldier = field.Spawn({0, 0, 30});
  ASSERT_TRUE(RunUntil(soldier, S::ShootingPlayer));
  // The first shot falls in the first frame after the firing state is reached, so exactly one
  // bullet is in the air.
  world.Frame();
  const auto flying = field.Flying();
  ASSERT_EQ(flying.size(), 1u);
  EXPECT_EQ(flying[0]->targetPosition, glm::vec3(0.f, 3.4f, 0.f));
  EXPECT_EQ(flying[0]->damage, 4);
  EXPECT_EQ(flying[0]->shooterType, game::ShooterType::Soldier);
  EXPECT_NEAR(flying[0]->transform().position().z, 20.f, 2.f);  // just left the muzzle
  EXPECT_EQ(soldier.GetComponent<engine::Animator>()->GetCurrentStateInfo(0).name, "Fire");
  // The flash is held through a Ref, which tests false once the object is destroyed. A plain
  // pointer could not be asked that.
  engine::Ref<engine::GameObject> flash(engine::GameObject::Find("MuzzleFlash(Clone)"));
  ASSERT_TRUE(flash);
  EXPECT_EQ(flash->transform().position(), soldier.pointhit->position());
  world.Advance(1.9f);
  EXPECT_TRUE(flash);
  world.Advance(0.2f);
  EXPECT_FALSE(flash);  // each flash goes after 2 s
}

TEST_F(EnemyTest, LostSightSendsToNewCoverWithoutResettingTheShotCount) {
  field.Cover({0, 0, 20});
  Enemy& soldier = field.Spawn({0, 0, 30});
  ASSERT_TRUE(RunUntil(soldier, S::ShootingPlayer));
  world.Frame();
  ASSERT_EQ(soldier.shotsFired, 1);
  // Without its collider the player can't be hit by the sight ray, so the soldier loses it
  // although it has not moved.
  field.player->GetComponent<engine::CapsuleCollider>()->SetEnabled(false);
  ASSERT_TRUE(RunUntil(soldier, S::RunToCover, 1.f));
  // The count is kept here, while the move after a third shot sets it to 0.
  EXPECT_EQ(soldier.shotsFired, 1);
  EXPECT_EQ(field.Flying().size(), 0u);  // the first shot has landed and no other was fired
}

// The gunner at z = 10 stands between the soldier at z = 30 and the player. The ray stops at the
// first body it meets and counts as sight only if that body has the current target's tag.
TEST_F(EnemyTest, SightNeedsTheTargetsOwnTag) {
  engine::GameObject& npc = field.Defender("Gunner", "NPCPlayer", {0.f, 1.6f, 10.f});
  Enemy& soldier = field.Spawn({0, 0, 30});
  soldier.currentTarget = field.player;  // the gunner stands in the way
  EXPECT_FALSE(soldier.CanSeePlayer());
  soldier.currentTarget = &npc;
  EXPECT_TRUE(soldier.CanSeePlayer());
  // The gunner is 20 units away, twice this reach, so the ray ends before it.
  soldier.maxPlayerDistance = 10.f;  // out of reach of the ray
  EXPECT_FALSE(soldier.CanSeePlayer());
  soldier.useLineOfSight = false;
  EXPECT_TRUE(soldier.CanSeePlayer());
}

TEST_F(EnemyTest, CoverIsChosenAmongTheNearestThree) {
  // Distances 2, 5, 1, 2, 2 in list order: the nearest three are #2, then #0 and #3 (list
  // order among equals), never #1 or #4.
  for (float x : {2.f, 5.f, 1.f, 2.f}) field.Cover({x, 0, 0});
  // This cover lies in another direction but at distance 2 as well, tied with #0 and #3. Being
  // last in the list, it loses the tie.
  field.Cover({0, 0, 2});
  Enemy& soldier = field.Spawn({0, 0, 0});
  std::map<int, int> picks;
  for (int i = 0; i < 300; ++i) ++picks[soldier.FindNearestCover()];
  // The size is checked before picks[index] is used below, because operator[] adds missing keys
  // and would hide an index that was never drawn.
  EXPECT_EQ(picks.size(), 3u);
  // Even draws give about 100 picks each out of 300. More than 60 leaves room for chance but fails
  // on a clear bias.
  for (int index : {0, 2, 3}) EXPECT_GT(picks[index], 60) << index;
}

TEST_F(EnemyTest, FewerThanThreeCoversAreAllCandidates) {
  field.Cover({1, 0, 0});
  field.Cover({9, 0, 0});
  Enemy& soldier = field.Spawn({0, 0, 0});
  std::set<int> picks;
  // With two covers the one at distance 9 is a candidate too. A hundred draws make it practically
  // certain that both turn up.
  for (int i = 0; i < 100; ++i) picks.insert(soldier.FindNearestCover());
  EXPECT_EQ(picks, (std::set<int>{0, 1}));
}

TEST_F(EnemyTest, WithoutCoverTheSoldierStaysAndSaysWhy) {
  Enemy& soldier = field.Spawn({0, 0, 30});
  world.Advance(0.5f);
  // The soldier still enters RunToCover but has nowhere to go, so it keeps this state and its
  // exact position.
  EXPECT_EQ(soldier.state, S::RunToCover);
  EXPECT_EQ(soldier.transform().position(), glm::vec3(0, 0, 30));
  EXPECT_TRUE(world.Logged("no cover points tagged \"EnemyCover\""));
}

TEST_F(EnemyTest, ACrouchedPlayerIsShotThroughTheWall) {
  Enemy& soldier = AimingAtThePlayer();
  field.aim->Sitdowned = true;
  for (int shot = 0; shot < 20; ++shot) {
    // Clearing the wait and forcing the state back lets a shot fall in one frame after another.
    // Otherwise the third shot would send the soldier off to cover.
    soldier.shootCooldown = 0.f;
    soldier.state = S::ShootingPlayer;
    world.Frame();
  }
  const auto flying = field.Flying();
  // Twenty rounds are tried but ten in the air are enough, since bullets may have landed by now.
  ASSERT_GE(flying.size(), 10u);
  // Both start outside the expected heights of 0 to 1.5, so the first bullet replaces them.
  float lowest = 10.f, highest = -10.f;
  for (game::Bullet* b : flying) {
    const glm::vec3 p = b->targetPosition;
    // The aim lies on the plane z = 3, at most 10 to either side and 1.5 high, instead of at the
    // player's 3.4 height.
    EXPECT_EQ(p.z, 3.f);
    EXPECT_LE(std::abs(p.x), 10.f);
    lowest = std::min(lowest, p.y);
    highest = std::max(highest, p.y);
  }
  EXPECT_GE(lowest, 0.f);
  EXPECT_LE(highest, 1.5f);
  EXPECT_GT(highest - lowest, 0.5f);  // spread over the wall's face
}

TEST_F(EnemyTest, AnInactiveRigDoesNotCrouchThePlayer) {
  AimingAtThePlayer();
  field.aim->Sitdowned = true;
  // The sitting flag stays true, yet the shot goes to the standing height: the flag counts only
  // while its object is active.
  field.aim->gameObject().SetActive(false);
  world.Frame();
  ASSERT_EQ(field.Flying().size(), 1u);
  EXPECT_EQ(field.Flying()[0]->targetPosition, glm::vec3(0.f, 3.4f, 0.f));
}

TEST_F(EnemyTest, DamageKillsOnceAndIsIgnoredAfterwards) {
  // The log has to exist before the damage is done, or it would miss the report.
  DeathLog log;
  Enemy& soldier = field.Spawn({0, 0, 30});
  engine::GameObject* body = &soldier.gameObject();
  soldier.TakeDamage(60.f);
  EXPECT_EQ(soldier.health, 40.f);
  EXPECT_TRUE(log.deaths.empty());
  soldier.TakeDamage(60.f);
  soldier.TakeDamage(60.f);
  EXPECT_TRUE(soldier.isDead);
  // 100 - 60 - 60 gives -20: health is not held at 0, and the third hit would have made it -80.
  EXPECT_EQ(soldier.health, -20.f);
  ASSERT_EQ(log.deaths.size(), 1u);
  EXPECT_EQ(log.deaths[0].first, body);
  EXPECT_EQ(log.deaths[0].second, game::WaveEnemyType::Soldier);
  EXPECT_FALSE(body->GetComponent<engine::CapsuleCollider>()->enabled());
  EXPECT_TRUE(body->GetComponent<engine::Rigidbody>()->isKinematic);
  const EnemyState frozen = soldier.state;
  world.Advance(0.2f);
  // The tag is asked for and not a name, because one of three death animations may be playing.
  EXPECT_TRUE(soldier.GetComponent<engine::Animator>()->GetCurrentStateInfo(0).IsTag("die"));
  EXPECT_EQ(soldier.state, frozen);  // the state machine has stopped
  engine::Ref<engine::GameObject> gone(body);
  // 0.2 + 5.7 leaves the body in place at 5.9 seconds, and the next step takes it past 6, when it
  // is removed.
  world.Advance(5.7f);
  EXPECT_TRUE(gone);
  world.Advance(0.2f);
  EXPECT_FALSE(gone);
}

TEST_F(EnemyTest, DamageThatIsNoFiniteNumberIsIgnored) {
  DeathLog log;
  Enemy& soldier = field.Spawn({0, 0, 30});
  // Taken off the health, NaN would leave a value that compares below nothing, so the soldier
  // could no longer die. Minus infinity would make the health infinite.
  for (float damage : {std::nanf(""), std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()}) {
    soldier.TakeDamage(damage);
  }
  EXPECT_EQ(soldier.health, 100.f);
  EXPECT_FALSE(soldier.isDead);
  EXPECT_TRUE(log.deaths.empty());
  EXPECT_TRUE(world.Logged("which is not a finite number"));
}

TEST_F(EnemyTest, RunsToCoverAtTwiceTheKindsSpeed) {
  // This is a copy, so kind 0 keeps its speed of 3 and the push_back below can't invalidate it.
  game::Enemies fast = field.kinds->enemys[0];
  fast.speed = 4.5f;
  field.kinds->enemys.push_back(fast);
  field.Cover({0, 0, 0});
  field.Cover({20, 0, 0}, "PistolCover");
  for (auto [index, kindSpeed] : {std::pair{0, 3.f}, std::pair{1, 4.5f}}) {
    // Each soldier starts 30 units straight in front of its own cover, so the whole way shows in
    // z. At 6 and 9 units a second neither arrives within the measured second.
    Enemy& soldier = field.Spawn({20.f * static_cast<float>(index), 0, 30}, index);
    world.Frame();  // Idle -> RunToCover
    ASSERT_EQ(soldier.state, S::RunToCover);
    const float before = soldier.transform().position().z;
    world.Advance(1.f);
    EXPECT_NEAR(before - soldier.transform().position().z, 2.f * kindSpeed, 0.15f) << index;
    // The soldier's own speed is already the doubled one, not the kind's.
    EXPECT_EQ(soldier.speed, 2.f * kindSpeed);
  }
}

// One-shot starts of a clip so far.
size_t OneShots(const std::string& clip) {
  // The recording grows over the whole test, so callers compare counts from before and after. The
  // flag adds 1 for a one-shot and 0 for any other start.
  size_t n = 0;
  for (const auto& r : engine::AudioSystem::Current().recording()->Starts(clip)) n += r.oneShot;
  return n;
}

TEST_F(EnemyTest, TheExtraShotSoundFollowsTheKindsWrongAccuracy) {
  const std::string cry = field.kinds->enemys[0].clip[0]->name;
  for (auto [accuracy, extra] : {std::pair{9, true}, std::pair{-1, false}}) {
    SCOPED_TRACE(accuracy);
    // The kind is changed before the spawn, because the soldier takes its values from there.
    field.kinds->enemys[0].WrongAccuracy = accuracy;
    Enemy& soldier = AimingAtThePlayer();
    const size_t before = OneShots(cry);
    world.Advance(0.8f);  // two shots, before the move to the next cover
    ASSERT_EQ(soldier.shotsFired, 2);
    EXPECT_EQ(OneShots(cry) - before, extra ? static_cast<size_t>(soldier.shotsFired) : 0u);
    // The soldier is removed at once, so its later shots can't enter the second round's count.
    engine::Object::DestroyImmediate(&soldier.gameObject());
  }
}

TEST_F(EnemyTest, TheDeathCryIsNeverTheFirstClip) {
  const auto& cries = field.kinds->enemys[0].clipdead;
  std::vector<size_t> before;
  for (const auto& c : cries) before.push_back(OneShots(c->name));
  // 500 is more than the full health of 100, so one hit kills each soldier and starts one cry.
  for (int i = 0; i < 30; ++i) field.Spawn({static_cast<float>(i), 0, 30}).TakeDamage(500.f);
  EXPECT_EQ(OneShots(cries[0]->name), before[0]);
  size_t later = 0;
  // The later clips are summed, because which of them plays is left to chance. Together they must
  // make up the 30 deaths.
  for (size_t k = 1; k < cries.size(); ++k) later += OneShots(cries[k]->name) - before[k];
  EXPECT_EQ(later, 30u);
}

TEST_F(EnemyTest, ASnipersLensGlintsWhenItFires) {
  engine::GameObject& lens = engine::GameObject::Create("Lens", nullptr, false);
  Enemy& soldier = AimingAtThePlayer();
  // The lens starts inactive and is assigned by hand, so the shot is what switches it on.
  soldier.LensSniper = &lens;
  world.Frame();
  EXPECT_EQ(soldier.shotsFired, 1);
  EXPECT_TRUE(lens.activeSelf());
}

TEST_F(EnemyTest, DeathWithNoListenerJustDies) {
  // This holds only if the death logs of earlier tests have taken their listeners off the shared
  // event.
  ASSERT_EQ(game::EnemyEvents::OnEnemyDied().listenerCount(), 0u);
  // A report without a body and without a listener must pass without effect.
  game::EnemyEvents::ReportDeath(nullptr, game::WaveEnemyType::Tank);
  Enemy& soldier = field.Spawn({0, 0, 30});
  soldier.TakeDamage(500.f);
  EXPECT_TRUE(soldier.isDead);
}

TEST_F(EnemyTest, DeathTriggersAreSpreadOverTheThreeAnimations) {
  std::set<std::string> seen;
  // If the draws are even, 20 deaths miss one of the three animations about once in a thousand
  // runs: 3 x (2/3)^20 is roughly 0.0009.
  for (int i = 0; i < 20; ++i) {
    Enemy& soldier = field.Spawn({static_cast<float>(i), 0, 30});
    // Exactly the full health is taken, so a soldier dies at 0 and not just below it.
    soldier.TakeDamage(100.f);
  }
  // The animator needs a frame to follow the trigger into the death state.
  world.Frame();
  for (Enemy* soldier : engine::Object::FindObjectsOfType<Enemy>()) {
    seen.insert(soldier->GetComponent<engine::Animator>()->GetCurrentStateInfo(0).name);
  }
  EXPECT_EQ(seen, (std::set<std::string>{"Die1", "Die2", "Die3"}));
}

TEST_F(EnemyTest, ABombContactKillsASoldierOfAHundred) {
  DeathLog log;
  Enemy& soldier = field.Spawn({0, 0, 30});
  engine::GameObject& bomb = engine::GameObject::Create("Blast");
  bomb.tag = "bomb";
  // This object is active and encloses the soldier, so the contact comes from the physics and not
  // from a direct call.
  bomb.transform().SetPosition({0.f, 1.f, 30.f});
  auto* zone = bomb.AddComponent<engine::SphereCollider>();
  zone->isTrigger = true;
  zone->radius = 3.f;
  world.Advance(0.1f);
  EXPECT_TRUE(soldier.isDead);
  // The soldier stays inside the blast, yet its death is reported once.
  EXPECT_EQ(log.deaths.size(), 1u);
}

TEST_F(EnemyTest, GasCostsTenEveryHalfSecondFromHalfASecondAfterEntering) {
  Enemy& soldier = field.Spawn({0, 0, 30});
  engine::Collider& gas = Zone("Gas");
  soldier.OnTriggerEnter(gas);
  EXPECT_TRUE(soldier.isInGas);
  world.Advance(0.45f);
  // At 0.45 seconds the first wait is still under way. The health then drops to 90 at 0.55 and to
  // 80 at 1.05.
  EXPECT_EQ(soldier.health, 100.f);
  world.Advance(0.1f);
  EXPECT_EQ(soldier.health, 90.f);
  world.Advance(0.5f);
  EXPECT_EQ(soldier.health, 80.f);
  soldier.OnTriggerExit(gas);  // the wait under way still ends in damage
  EXPECT_FALSE(soldier.isInGas);
  world.Advance(0.5f);
  EXPECT_EQ(soldier.health, 70.f);
  // After that last loss the damage has ended: two more seconds would have cost another 40.
  world.Advance(2.f);
  EXPECT_EQ(soldier.health, 70.f);
}

TEST_F(EnemyTest, EachGasEntryRunsItsOwnDamage) {
  Enemy& soldier = field.Spawn({0, 0, 30});
  engine::Collider& gas = Zone("Gas");
  soldier.OnTriggerEnter(gas);
  soldier.OnTriggerEnter(gas);
  world.Advance(0.55f);
  // Nothing merges the two entries, so both take their 10 after the first half second: 100 - 20 =
  // 80.
  EXPECT_EQ(soldier.health, 80.f);
}

TEST_F(EnemyTest, AnObstacleIsVaultedAndOtherContactsAreIgnored) {
  Enemy& soldier = field.Spawn({0, 0, 30});
  // The vault is expected from the running animation, so the animator gets two frames to reach Run
  // before the contact.
  soldier.GetComponent<engine::Animator>()->SetBool("run", true);
  world.Frame();
  world.Frame();
  engine::Collider& hedge = Zone("Obctacle");
  auto* animator = soldier.GetComponent<engine::Animator>();
  ASSERT_EQ(animator->GetCurrentStateInfo(0).name, "Run");
  soldier.OnTriggerEnter(hedge);
  world.Frame();
  EXPECT_EQ(animator->GetCurrentStateInfo(0).name, "JumpObstacle");
  // The same collider with another tag shows that the tag decides. The contact then costs no
  // health and starts no gas.
  hedge.gameObject().tag = "Untagged";
  soldier.OnTriggerEnter(hedge);
  EXPECT_EQ(soldier.health, 100.f);
  EXPECT_FALSE(soldier.isInGas);
}

TEST_F(EnemyTest, EffectsSwitchMutesAndUnmutes) {
  Enemy& soldier = field.Spawn({0, 0, 30});
  auto* audio = soldier.GetComponent<engine::AudioSource>();
  engine::Prefs::Current().SetInt("Effect", 1);
  // The stored setting reaches the audio source through this call, so it is repeated after each
  // change.
  soldier.SoundManagerEnemy();
  EXPECT_FALSE(audio->mute);
  engine::Prefs::Current().SetInt("Effect", 0);
  soldier.SoundManagerEnemy();
  EXPECT_TRUE(audio->mute);
  EXPECT_EQ(audio->clip, field.kinds->enemys[0].clip[0]);
}

// A soldier waiting to fire turns towards its target twice a frame (inside the firing state
// and after it), each time a spherical blend by 15 x frame time, the shorter way round.
TEST_F(EnemyTest, TurningBlendsTheHeadingTheShorterWayRound) {
  // 170 to -170 must turn 20 degrees across the back and not 340 through the front. 0 to 179 comes
  // close to the half turn, where both ways are nearly equal.
  const float cases[][2] = {{180.f, 90.f}, {170.f, -170.f}, {-170.f, 170.f}, {10.f, -100.f}, {0.f, 179.f}};
  for (const auto& [from, towards] : cases) {
    Enemy& soldier = AimingAtThePlayer();
    // The long wait keeps the soldier from firing, so it stays in this state and does nothing but
    // turn.
    soldier.shootCooldown = 100.f;
    soldier.transform().SetRotation(engine::math::Euler(0.f, from, 0.f));
    const glm::vec3 here = soldier.transform().position();
    const float rad = glm::radians(towards);
    // The player is put at the soldier's own height, so the expected look has a heading and no
    // tilt. Heading 0 is +z and 90 is +x.
    field.player->transform().SetPosition(here + 20.f * glm::vec3(std::sin(rad), 0.f, std::cos(rad)));
    world.Frame();
    const glm::quat look = engine::math::LookRotation({std::sin(rad), 0.f, std::cos(rad)});
    // At 60 frames a second the share is 15 / 60 = 0.25. Two blends cover 1 - 0.75 x 0.75 = 0.4375
    // of the way, so from 180 towards 90 the soldier ends near 140.6 degrees.
    const float share = Enemy::TURN_RATE * engine::Time::deltaTime();
    glm::quat expected = engine::math::Euler(0.f, from, 0.f);
    expected = engine::math::Slerp(engine::math::Slerp(expected, look, share), look, share);
    // A quaternion and its negative are the same rotation, hence the absolute value. It is 1 when
    // both agree.
    EXPECT_GT(std::abs(glm::dot(soldier.transform().rotation(), expected)), 1.f - 1e-6f)
        << "from " << from << " towards " << towards;
    engine::Object::DestroyImmediate(&soldier.gameObject());
  }
}

TEST_F(EnemyTest, BodySettlesKinematicForATenthUnlessAboard) {
  Enemy& soldier = field.Spawn({0, 0, 30});
  auto* body = soldier.GetComponent<engine::Rigidbody>();
  EXPECT_TRUE(body->isKinematic);
  world.Advance(0.12f);
  EXPECT_FALSE(body->isKinematic);

  Enemy& passenger = field.Spawn({5, 0, 30});
  // The flag is set before the tenth of a second is over. It is looked at when the body would be
  // released, so the passenger stays kinematic.
  passenger.insideBoat = true;  // taken aboard straight after creation
  world.Advance(0.2f);
  EXPECT_TRUE(passenger.GetComponent<engine::Rigidbody>()->isKinematic);
}

}  // namespace
