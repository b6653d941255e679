/*
 * Follows a landing boat from its launch by the wave director to the moment its soldiers fight on
 * the beach. A route and a director have to exist before the boat's first frame, because that is
 * when it looks for them, loads its soldiers and registers them. Launch runs that frame, after
 * which the tests step the world and watch the soldiers turn from passive cargo into ordinary
 * enemies. The fixture's constructor body runs after its members are built, so the director is
 * created in a living world.
 */
#include <gtest/gtest.h>

#include <deque>
#include <set>

#include "engine/animation/Animator.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/testing/TestWorld.h"
#include "game/battle/WaveManager.h"
#include "game/enemies/BoatMover.h"
#include "tests/game/enemies/MachineFixture.h"
#include "tests/game/enemies/SoldierFixture.h"

namespace {

using engine::GameObject;
using game::BoatMover;
using game::Enemy;

class BoatMoverTest : public ::testing::Test {
 protected:
  BoatMoverTest() {
    // A director that is there to be found and to register enemies, without running waves.
    GameObject& director = GameObject::Create("WaveManager", nullptr, false);
    waves = director.AddComponent<game::WaveManager>();
    waves->SetEnabled(false);
    // Wave 4 admits the row that starts at 0 and shuts out the one that starts at 9. The late
    // row's weight of 100 would win about 99 picks in 100 if the boat did not filter by wave.
    waves->currentWave = 4;
    // The boat's row has to stay at index 2, where Launch and the tests look for it. Rows keep the
    // templates' addresses, and the templates outlive the world because they are declared before
    // it.
    waves->enemyTypes = {Row("Rifleman", game::WaveEnemyType::Soldier, 0, 1.f),
                         Row("Late", game::WaveEnemyType::Soldier, 9, 100.f),
                         Row("Boat", game::WaveEnemyType::Boat, 0, 1.f, &boatTemplate)};
    director.SetActive(true);
  }

  game::EnemySpawnInfo Row(const std::string& name, game::WaveEnemyType type, int startWave, float weight,
                           const engine::Template* from = nullptr) {
    game::EnemySpawnInfo row;
    row.enemyName = name;
    row.category = type;
    row.startWave = startWave;
    row.spawnWeight = weight;
    row.enemyTemplate = from ? from : &soldierTemplate;
    return row;
  }

  // A soldier of the test kind that walks in straight lines, with an agent like the real ones.
  engine::Template soldierTemplate{"Rifleman", [this](GameObject& root) {
                                     root.AddComponent<engine::CapsuleCollider>()->center = {0.f, 1.f, 0.f};
                                     root.AddComponent<engine::Rigidbody>()->useGravity = false;
                                     // Present so the tests can see the boat switch it off aboard
                                     // and on again ashore, although this soldier does not steer
                                     // by it.
                                     root.AddComponent<engine::NavMeshAgent>();
                                     root.AddComponent<engine::Animator>()->SetController(
                                         content::templates::SoldierAnimator());
                                     auto* soldier = root.AddComponent<Enemy>();
                                     soldier->enemyScriptable = soldiers.kinds;
                                     soldier->useNavigation = false;
                                     soldier->bulletTemplate = &content::templates::EnemyBullet();
                                   }};
  // A boat with that many seats in a row.
  int seats = 3;
  engine::Template boatTemplate{"Boat", [this](GameObject& root) {
                                  auto* boat = root.AddComponent<BoatMover>();
                                  boat->rotationSpeed = 4.f;
                                  for (int i = 0; i < seats; ++i) {
                                    GameObject& seat = GameObject::Create("Seat", &root.transform());
                                    seat.transform().SetLocalPosition({0.f, 0.5f, -1.f + 1.f * static_cast<float>(i)});
                                    boat->BoatSoldiresPlace.emplace_back(seat.transform());
                                  }
                                }};

  // A landing route tagged "LineBoat" from the sea to the beach, with landing points.
  GameObject& Route(std::vector<glm::vec3> points, std::vector<glm::vec3> landing = {}) {
    GameObject& carrier = GameObject::Create("Route");
    carrier.tag = "LineBoat";
    carrier.AddComponent<engine::ui::LineRenderer>()->positions = std::move(points);
    // The order counts: the soldier in the first seat goes to the first point. Points are given in
    // world space even though they are children of the route.
    for (glm::vec3 p : landing) GameObject::Create("Landing", &carrier.transform()).transform().SetPosition(p);
    return carrier;
  }

  BoatMover& Launch(glm::vec3 at = {0.f, 0.f, 120.f}) {
    GameObject& point = GameObject::Create("BoatPoint");
    point.transform().SetPosition(at);
    GameObject* boat = waves->SpawnAndRegisterEnemy(waves->enemyTypes[2], &point.transform());
    // The director does not count boats it launches: undo the count of the direct call.
    waves->enemiesAlive -= 1;
    world.Frame();  // the boat starts
    return *boat->GetComponent<BoatMover>();
  }

  // The order is that of the seats. These are plain pointers, so a test that runs past a soldier's
  // removal must watch him through a Ref.
  std::vector<Enemy*> Load(BoatMover& boat) {
    std::vector<Enemy*> out;
    for (const auto& s : boat.spawnedSoldiers) out.push_back(s->GetComponent<Enemy>());
    return out;
  }

  engine::testing::TestWorld world{9};
  game::testing::SoldierField soldiers;
  game::WaveManager* waves = nullptr;
};

TEST_F(BoatMoverTest, TheDirectorDoesNotCountTheBoatButCountsItsLoad) {
  Route({{0, 0, 120}, {0, 0, 90}});
  GameObject& point = GameObject::Create("BoatPoint");
  point.transform().SetPosition({0, 0, 120});
  waves->enemyTypes[2].spawnPoints = {&point.transform()};
  GameObject* boat = waves->SpawnEnemy(waves->enemyTypes[2]);
  ASSERT_NE(boat, nullptr);
  world.Frame();
  EXPECT_EQ(boat->GetComponent<BoatMover>()->spawnedSoldiers.size(), 3u);
  EXPECT_EQ(waves->enemiesAlive, 3) << "the three soldiers, not the boat";
  // The boat and its three soldiers are all listed here, although the count above leaves the boat
  // out.
  EXPECT_EQ(waves->activeEnemies.size(), 4u);
}

TEST_F(BoatMoverTest, ItsLoadIsSeatedOnePerSeatAsCargo) {
  Route({{0, 0, 120}, {0, 0, 90}});
  BoatMover& boat = Launch();
  ASSERT_EQ(boat.spawnedSoldiers.size(), 3u) << "five wanted, three seats";
  std::set<engine::Transform*> seatsTaken;
  for (Enemy* soldier : Load(boat)) {
    engine::Transform* seat = soldier->transform().parent();
    ASSERT_NE(seat, nullptr);
    EXPECT_EQ(seat->parent(), &boat.transform());
    seatsTaken.insert(seat);
    EXPECT_TRUE(soldier->insideBoat);
    EXPECT_FALSE(soldier->enabled());
    EXPECT_FALSE(soldier->GetComponent<engine::NavMeshAgent>()->enabled());
    // Kinematic, so physics does not push him about and he follows his seat.
    EXPECT_TRUE(soldier->GetComponent<engine::Rigidbody>()->isKinematic);
    EXPECT_FALSE(soldier->GetComponent<engine::Collider>()->enabled());
    EXPECT_EQ(soldier->name(), "Rifleman(Clone)") << "only rows already in the field by this wave";
  }
  EXPECT_EQ(seatsTaken.size(), 3u);
  world.Frame();
  EXPECT_TRUE(Load(boat)[0]->GetComponent<engine::Animator>()->GetCurrentStateInfo(0).IsName("Idle_Sit_Boat"));
}

TEST_F(BoatMoverTest, CarriesItsLoadAlongTheRouteAndLandsItToFight) {
  Route({{0, 0, 120}, {10, 0, 100}, {10, 0, 90}}, {{5, 0, 85}, {10, 0, 85}});
  soldiers.Cover({5, 0, 60});
  BoatMover& boat = Launch({30, 0, 130});
  EXPECT_EQ(boat.transform().position(), glm::vec3(0, 0, 120)) << "put on the route's first point";
  std::vector<Enemy*> load = Load(boat);
  ASSERT_EQ(load.size(), 3u);
  const glm::vec3 offset = load[0]->transform().position() - boat.transform().position();
  // 22.4 + 10 m at 5 m/s.
  world.Advance(4.f);
  EXPECT_FALSE(boat.IsStoped);
  // Lengths are compared because the boat turns on the way, which swings the offset round but does
  // not stretch it.
  EXPECT_NEAR(glm::length(load[0]->transform().position() - boat.transform().position()), glm::length(offset), 1e-3f)
      << "rides with the boat";
  // Ten seconds at most; the whole trip of 32.4 m takes about 6.5 s.
  for (int i = 0; i < 600 && !boat.IsStoped; ++i) world.Frame();
  ASSERT_TRUE(boat.IsStoped);
  EXPECT_LT(engine::math::Distance(boat.transform().position(), {10, 0, 90}), 0.1f);
  const glm::vec3 landed = boat.transform().position();
  for (Enemy* soldier : load) {
    EXPECT_EQ(soldier->transform().parent(), nullptr) << "jumped out";
    EXPECT_FALSE(soldier->enabled()) << "still jumping";
  }
  // Read after he has left the seat. There are two landing points for three soldiers, so this is
  // where the third must still be at the end.
  const glm::vec3 thirdSeat = load[2]->transform().position();
  // Counts the frames run until the first soldier is enabled: 150 of them make 2.5 s. If he is not
  // enabled in time the loop stops just past 200 and the check below fails.
  int frames = 0;
  while (!load[0]->enabled() && frames++ < 200) world.Frame();
  EXPECT_NEAR(frames / 60.f, 2.5f, 0.05f) << "ashore 2.5 s after the jump";
  EXPECT_EQ(load[0]->transform().position(), glm::vec3(5, 0, 85));
  EXPECT_EQ(load[1]->transform().position(), glm::vec3(10, 0, 85));
  EXPECT_EQ(load[2]->transform().position(), thirdSeat) << "no landing point left: lands where it stood";
  for (Enemy* soldier : load) {
    EXPECT_TRUE(soldier->enabled());
    EXPECT_TRUE(soldier->GetComponent<engine::NavMeshAgent>()->enabled());
    EXPECT_FALSE(soldier->GetComponent<engine::Rigidbody>()->isKinematic);
    EXPECT_TRUE(soldier->GetComponent<engine::Collider>()->enabled());
  }
  world.Frame();
  EXPECT_EQ(load[0]->state, game::EnemyState::RunToCover) << "an ordinary soldier now";
  world.Advance(3.f);
  EXPECT_LT(load[0]->transform().position().z, 80.f);
  EXPECT_EQ(boat.transform().position(), landed) << "the boat stays where it landed";
}

TEST_F(BoatMoverTest, ASoldierKilledAboardIsLeftWhereHeFell) {
  Route({{0, 0, 100}}, {{0, 0, 85}, {2, 0, 85}, {4, 0, 85}});
  BoatMover& boat = Launch();
  std::vector<Enemy*> load = Load(boat);
  ASSERT_EQ(load.size(), 3u);
  // Damage reaches a soldier even while his component is disabled, and his death comes off the
  // count at once: 3 to 2.
  load[1]->TakeDamage(1000.f);
  EXPECT_EQ(waves->enemiesAlive, 2);
  // The fallen soldier is removed 6 s after his death: watch him while he lasts.
  engine::Ref<Enemy> fallen(load[1]);
  bool landed = false;
  for (float t = 0.f; t < 7.f; t += 1.f / 60.f) {  // a route of one point: straight to it, then ashore
    world.Frame();
    if (!fallen) continue;
    EXPECT_FALSE(fallen->enabled());
    landed = landed || fallen->transform().position() == glm::vec3(2, 0, 85);
  }
  EXPECT_TRUE(boat.IsStoped);
  EXPECT_FALSE(landed) << "the fallen stay aboard";
  EXPECT_EQ(load[0]->transform().position(), glm::vec3(0, 0, 85));
  // Landing points go by seat and not by survivor: the third soldier takes the third point, and
  // the second point stays unused.
  EXPECT_EQ(load[2]->transform().position(), glm::vec3(4, 0, 85));
}

TEST_F(BoatMoverTest, FailuresAreLoggedAndTheBoatCarriesNobody) {
  {
    BoatMover& idle = Launch();
    EXPECT_TRUE(world.Logged("no route line tagged \"LineBoat\" was found"));
    EXPECT_TRUE(idle.spawnedSoldiers.empty());
    world.Advance(1.f);
    EXPECT_EQ(idle.transform().position(), glm::vec3(0, 0, 120));
  }
  Route({{0, 0, 120}, {0, 0, 90}});
  waves->currentWave = -1;  // no soldier row has come yet
  EXPECT_TRUE(Launch().spawnedSoldiers.empty());
  EXPECT_TRUE(world.Logged("هیچ سربازی برای این موج وجود ندارد!"));
  // The waves pointer is no longer valid from here on, which also rules out Launch, so the next
  // boat is made straight from the template.
  engine::Object::DestroyImmediate(waves->gameObject());
  BoatMover& alone = *engine::Object::Instantiate(boatTemplate).GetComponent<BoatMover>();
  world.Frame();
  EXPECT_TRUE(world.Logged("WaveManager not found!"));
  // The route is 30 m long, 6 s at 5 m/s, so 7 s is enough to land.
  world.Advance(7.f);
  EXPECT_TRUE(alone.IsStoped) << "sails and lands empty";
}

TEST_F(BoatMoverTest, WeightedChoiceWalksTheCandidatesAndFallsBackToTheLast) {
  BoatMover& boat = *GameObject::Create("Boat").AddComponent<BoatMover>();
  // A deque keeps its elements in place as it grows at the end; a vector could move them and spoil
  // the pointers that row has returned.
  std::deque<game::EnemySpawnInfo> rows;
  auto row = [&](float weight) {
    rows.push_back(Row("R", game::WaveEnemyType::Soldier, 0, weight));
    return &rows.back();
  };
  std::vector<game::EnemySpawnInfo*> zero{row(0.f), row(0.f), row(0.f)};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(boat.GetRandomWeightedEnemy(zero), zero.back());
  std::vector<game::EnemySpawnInfo*> mixed{row(0.f), row(1.f), row(3.f)};
  int second = 0;
  for (int i = 0; i < 400; ++i) {
    game::EnemySpawnInfo* chosen = boat.GetRandomWeightedEnemy(mixed);
    EXPECT_NE(chosen, mixed[0]) << "a weight of 0 is never chosen";
    second += chosen == mixed[1];
  }
  // The second row holds 1 of a total weight of 4, so 400 picks give about 100. The standard
  // deviation is near 9, which makes 30 a wide margin.
  EXPECT_NEAR(second, 100, 30);
}

}  // namespace
