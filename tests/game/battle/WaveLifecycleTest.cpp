/*
 * Plays whole waves in a small battle scene: banner, spawning, deaths, payment, panels and the
 * reload for the next wave. Managers that hold the profile and the missions are created once,
 * while the scene itself is rebuilt by BuildBattle() on each load. A test fills the catalogue and
 * the preferences, calls StartBattle(), advances the clock and kills DummyEnemy objects, whose
 * reports reach the WaveManager through EnemyEvents. The results are read from the manager, the
 * profile, the preferences and the log.
 */
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/testing/TestWorld.h"
#include "engine/text/Shape.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/battle/WaveManager.h"
#include "game/enemies/EnemyEvents.h"
#include "game/profile/PlayerDataManager.h"
#include "game/progression/MissionManager.h"

namespace {

using engine::GameObject;
using game::WaveEnemyType;
using game::WaveManager;

// An enemy that dies when told to, reporting its category like the real ones.
class DummyEnemy : public engine::Behaviour {
 public:
  // Independent of the catalogue row's category, so a test can let an enemy report something else
  // than its row says.
  WaveEnemyType type = WaveEnemyType::Soldier;
  // The report goes out first because it passes the object along, and handlers may still need it
  // before it is destroyed.
  void Die() {
    game::EnemyEvents::ReportDeath(&gameObject(), type);
    Destroy(gameObject());
  }
};

class WaveLifecycleTest : public ::testing::Test {
 protected:
  // The managers wake together once both components exist. The scene is only registered here; its
  // builder reads the catalogue when the scene loads, so a test can still fill it afterwards.
  WaveLifecycleTest() {
    GameObject& managers = GameObject::Create("Managers", nullptr, false);
    managers.AddComponent<game::PlayerDataManager>();
    managers.AddComponent<game::MissionManager>();
    managers.SetActive(true);
    engine::SceneManager::AddScene("Battle", [this] { BuildBattle(); });
  }

  // Rows keep the returned address, and a deque does not move its elements on push_back; a vector
  // could, leaving earlier rows with dangling pointers.
  const engine::Template* Enemy(const std::string& name, WaveEnemyType type) {
    templates.push_back({name, [type](GameObject& root) { root.AddComponent<DummyEnemy>()->type = type; }});
    return &templates.back();
  }

  // Without a given template the row gets one of its own under the same name; passing one lets two
  // rows share it.
  game::EnemySpawnInfo Row(const std::string& name, WaveEnemyType type, const engine::Template* from = nullptr) {
    game::EnemySpawnInfo row;
    row.enemyName = name;
    row.category = type;
    row.enemyTemplate = from ? from : Enemy(name, type);
    return row;
  }

  // Runs on each load and points the fixture's members at the new objects, so pointers copied from
  // an earlier load must not be used after it.
  void BuildBattle() {
    GameObject& points = GameObject::Create("SpawnPoints");
    for (int i = 0; i < 4; ++i) {
      GameObject::Create("Point", &points.transform()).transform().SetPosition({i * 10.f, 0.f, 50.f});
    }
    banner = GameObject::Create("WaveText").AddComponent<engine::ui::Text>();
    fade = GameObject::Create("Fade", nullptr, false).AddComponent<engine::ui::CanvasGroup>();
    victoryPanel = &GameObject::Create("VictoryPanel", nullptr, false);
    defeatPanel = &GameObject::Create("DefeatPanel", nullptr, false);
    parentPanel = &GameObject::Create("ParentPanel", nullptr, false);
    hud = &GameObject::Create("Hud");

    // Inactive until its fields are filled, so the director does not start a wave with half of
    // them unset.
    GameObject& director = GameObject::Create("WaveManager", nullptr, false);
    waves = director.AddComponent<WaveManager>();
    waves->waveText = banner;
    waves->fadePanel = fade;
    waves->victoryPanel = victoryPanel;
    waves->defeatPanel = defeatPanel;
    waves->ParentPanel = parentPanel;
    waves->Hud = hud;
    // A copy: changes to waves->enemyTypes last until the next load, and later changes to
    // catalogue show only after one.
    waves->enemyTypes = catalogue;
    // Spawn points belong to the scene, so they are added to the copied rows on each load and not
    // to the catalogue.
    for (auto& row : waves->enemyTypes) {
      for (engine::Transform* p : points.transform().children()) row.spawnPoints.emplace_back(p);
    }
    director.SetActive(true);
  }

  // The frame after the load lets the new scene start before a test looks at it.
  void StartBattle() { engine::SceneManager::LoadScene("Battle"), world.Frame(); }
  std::vector<DummyEnemy*> Alive() { return engine::Object::FindObjectsOfType<DummyEnemy>(); }
  // Works on the list taken before the first death, so an enemy that spawns in reply to a death
  // survives this call.
  void KillAll() {
    for (DummyEnemy* e : Alive()) e->Die();
  }
  game::PlayerDataManager& Profile() { return *game::PlayerDataManager::instance; }
  // Coins after each profile save since the wave began, to see the order of the payments.
  std::vector<std::string> SavesSince(size_t first) {
    std::vector<std::string> saves;
    const auto& lines = engine::Log::Captured();
    // Starts at the given log index, so saves made before the part under test are left out.
    for (size_t i = first; i < lines.size(); ++i) {
      if (lines[i].text.starts_with("Player data saved")) saves.push_back(lines[i].text);
    }
    return saves;
  }

  // Declared first, so it is built before the other members and torn down after them.
  engine::testing::TestWorld world;
  std::deque<engine::Template> templates;
  std::vector<game::EnemySpawnInfo> catalogue;
  WaveManager* waves = nullptr;
  engine::ui::Text* banner = nullptr;
  engine::ui::CanvasGroup* fade = nullptr;
  GameObject* victoryPanel = nullptr;
  GameObject* defeatPanel = nullptr;
  GameObject* parentPanel = nullptr;
  GameObject* hud = nullptr;
};

TEST_F(WaveLifecycleTest, BattleOpensTheStoredWaveOrTheOneAfterItWhenItWasWon) {
  catalogue = {Row("Enemy Soldier", WaveEnemyType::Soldier)};
  StartBattle();
  EXPECT_EQ(waves->currentWave, 1);

  // Wave 7 is both the last opened and the last completed, so the load moves on to 8 and stores
  // it; the first load found neither key and opened 1.
  world.Prefs().SetInt("LastWave", 7);
  world.Prefs().SetInt("LastWave_Completed", 7);
  StartBattle();
  EXPECT_EQ(waves->currentWave, 8);
  EXPECT_EQ(world.Prefs().GetInt("LastWave"), 8);
}

TEST_F(WaveLifecycleTest, BannerShowsTheWaveThenSoldiersComeOneEveryInterval) {
  catalogue = {Row("Enemy Soldier", WaveEnemyType::Soldier)};
  StartBattle();
  EXPECT_TRUE(banner->gameObject().activeSelf());
  EXPECT_EQ(banner->text, "1" + engine::text::Shape("موج"));
  // The banner lasts 2 s: nothing at 1.9, the first soldier by 2.05 and, one spawn interval later,
  // the second by 3.05.
  world.Advance(1.9f);
  EXPECT_TRUE(Alive().empty());
  world.Advance(0.15f);
  EXPECT_FALSE(banner->gameObject().activeSelf());
  EXPECT_EQ(Alive().size(), 1u);
  world.Advance(1.0f);
  EXPECT_EQ(Alive().size(), 2u);
  EXPECT_EQ(waves->enemiesAlive, 2);
}

TEST_F(WaveLifecycleTest, WaveIsWonWhenTheLastCountedEnemyDiesEvenWithSoldiersQueued) {
  catalogue = {Row("Enemy Soldier", WaveEnemyType::Soldier)};
  StartBattle();
  world.Advance(2.1f);
  ASSERT_EQ(Alive().size(), 1u);
  // Wave 1 has five soldiers and one is out. Its death brings enemiesAlive to 0, which ends the
  // wave although four are still queued.
  KillAll();
  world.Advance(0.1f);
  EXPECT_FALSE(waves->isWaveActive);
  EXPECT_TRUE(waves->currentWaveResult->isVictory);
  EXPECT_EQ(world.Prefs().GetInt("LastWave_Completed"), 1);
  EXPECT_TRUE(victoryPanel->activeSelf());
  EXPECT_FALSE(hud->activeSelf());
  // Long enough for several spawn intervals, so a spawner that was still running would show up
  // here.
  world.Advance(3.f);
  EXPECT_TRUE(Alive().empty());  // the queued soldiers never come
  EXPECT_TRUE(parentPanel->activeSelf());
}

TEST_F(WaveLifecycleTest, OneTankAtATimeAndTheNextComesWithTheReportedDeath) {
  catalogue = {Row("Tank", WaveEnemyType::Tank)};
  StartBattle();
  world.Advance(3.f);
  ASSERT_EQ(Alive().size(), 1u);
  // Five tanks make up wave 1: one on the field and four waiting, although 3 s have left time for
  // more.
  EXPECT_EQ(waves->tankQueue.size(), 4u);
  DummyEnemy* first = Alive().front();
  first->Die();
  // The object is still there for a second call in the same frame. Counted twice, it would bring a
  // second tank and leave two in the queue.
  first->Die();  // a second report of the same death changes nothing
  world.Frame();
  EXPECT_EQ(Alive().size(), 1u);
  EXPECT_EQ(waves->tankQueue.size(), 3u);
  EXPECT_EQ(waves->currentWaveResult->killStats[0].killCount, 1);
}

TEST_F(WaveLifecycleTest, KillsCountToTheFirstRowWithTheDeadObjectsTemplate) {
  // Neither row is named Rifleman, so the kill cannot be matched by row name; both share the
  // template, and the first in catalogue order gets it.
  const engine::Template* shared = Enemy("Rifleman", WaveEnemyType::Soldier);
  catalogue = {Row("Enemy Soldier", WaveEnemyType::Soldier, shared), Row("Veteran", WaveEnemyType::Soldier, shared)};
  catalogue[1].spawnWeight = 0.f;
  StartBattle();
  world.Advance(2.1f);
  ASSERT_EQ(Alive().front()->gameObject().name, "Rifleman(Clone)");
  KillAll();
  world.Frame();
  EXPECT_EQ(waves->currentWaveResult->killStats[0].killCount, 1);
  EXPECT_EQ(waves->currentWaveResult->killStats[1].killCount, 0);
}

TEST_F(WaveLifecycleTest, VictoryPaysKillsThenCompletionInOrderAndReportsKills) {
  catalogue = {Row("Enemy Soldier", WaveEnemyType::Soldier)};
  world.Prefs().SetInt("LastWave", 3);
  StartBattle();
  // Takes effect because the wave is composed only after StartBattle() returns: 1 + 1.5 * 2 = 4
  // soldiers, where the usual minimum of 5 would give 8.
  waves->minEnemiesPerWave = 1;  // wave 3 of four soldiers
  // 2 s of banner and three intervals of 1 s bring out the fourth soldier at about 5 s.
  world.Advance(5.5f);
  ASSERT_EQ(Alive().size(), 4u);
  const size_t logStart = engine::Log::Captured().size();
  KillAll();
  world.Frame();

  const game::WaveResult& result = *waves->currentWaveResult;
  // Four kills at 10 points, 5 coins and 10 experience, then completion of wave 3 with 5 * 3 = 15
  // coins and 15 + 10 = 25 experience.
  EXPECT_EQ(result.totalScore, 40);
  EXPECT_EQ(result.totalCoinsFromKills, 20);
  EXPECT_EQ(result.totalExperienceFromKills, 40);
  EXPECT_EQ(result.waveCompletionReward, 15);
  EXPECT_EQ(result.waveCompletionExperience, 25);
  EXPECT_EQ(Profile().GetCoins(), 35);
  // The 40 points from kills plus the 15 of the completion reward.
  EXPECT_EQ(Profile().GetScoreWave(), 55);
  EXPECT_EQ(world.Prefs().GetInt("LastWave_Completed"), 3);
  // AddCoins(20), AddProgress(40), Addscore(55), AddCoins(15), AddProgress(25)
  const auto saves = SavesSince(logStart);
  ASSERT_GE(saves.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    // Only the fourth save adds the completion coins, so the first three still show 20 and the
    // last two 35; paying in another order would change this.
    EXPECT_NE(saves[i].find(i < 3 ? "coins 20" : "coins 35"), std::string::npos) << saves[i];
  }
  EXPECT_TRUE(world.Logged("Achievement event"));
}

TEST_F(WaveLifecycleTest, DefeatWithoutKillsPaysFiveExperienceOnlyAndStoresNothing) {
  catalogue = {Row("Enemy Soldier", WaveEnemyType::Soldier)};
  StartBattle();
  world.Advance(2.5f);
  // Ends the wave at once, but payment and panel follow later: not yet at 0.45 s, done by 0.6 s.
  waves->OnWaveDefeat();
  EXPECT_FALSE(waves->isWaveActive);
  world.Advance(0.45f);
  EXPECT_FALSE(waves->rewardsAlreadyProcessed);  // the defeat waits half a second
  EXPECT_FALSE(defeatPanel->activeSelf());
  world.Advance(0.15f);
  EXPECT_TRUE(waves->rewardsAlreadyProcessed);
  const game::WaveResult& result = *waves->currentWaveResult;
  EXPECT_FALSE(result.isVictory);
  EXPECT_EQ(result.totalExperienceFromKills, 5);
  EXPECT_EQ(result.waveCompletionReward, 0);
  EXPECT_EQ(Profile().GetCoins(), 0);
  EXPECT_FLOAT_EQ(Profile().GetProgress(), 5.f);
  // Without this key the next load opens the same wave again and not the one after it.
  EXPECT_FALSE(world.Prefs().HasKey("LastWave_Completed"));
  EXPECT_TRUE(defeatPanel->activeSelf());
  const size_t soldiers = Alive().size();
  world.Advance(3.f);
  EXPECT_EQ(Alive().size(), soldiers);  // the spawner stopped

  // Ending the same wave again pays nothing.
  waves->StartRoutine(waves->ProcessWaveEnd(true));
  world.Frame();
  EXPECT_EQ(Profile().GetCoins(), 0);
  waves->OnWaveDefeat();  // no wave is active: nothing
}

TEST_F(WaveLifecycleTest, NextAfterTheLastWaveStartsOverAndTheReloadOpensWaveTwo) {
  catalogue = {Row("Enemy Soldier", WaveEnemyType::Soldier)};
  world.Prefs().SetInt("LastWave", 100);
  StartBattle();
  world.Advance(2.1f);
  KillAll();
  world.Frame();
  ASSERT_EQ(world.Prefs().GetInt("LastWave_Completed"), 100);
  // The reload overwrites waves with the new director, so this reference to the old one is what
  // shows that the old one was destroyed.
  engine::Ref<WaveManager> before(waves);
  waves->ProceedToNextWave();
  world.Advance(1.0f + 0.05f);  // timeBetweenWaves
  EXPECT_TRUE(fade->gameObject().activeSelf());
  // About half of a fade of one second, hence an alpha near 0.5; the next 0.6 s finish it and load
  // the scene.
  world.Advance(0.5f);
  EXPECT_GT(fade->alpha, 0.3f);
  EXPECT_LT(fade->alpha, 0.7f);
  world.Advance(0.6f);
  EXPECT_FALSE(before);  // a fresh scene
  EXPECT_EQ(waves->currentWave, 2);
  EXPECT_EQ(world.Prefs().GetInt("LastWave"), 2);
}

TEST_F(WaveLifecycleTest, PauseFreezesTheBannerTheSpawnerAndTheFade) {
  catalogue = {Row("Enemy Soldier", WaveEnemyType::Soldier)};
  StartBattle();
  engine::Time::SetTimeScale(0.f);
  // Far more than the banner's 2 s, so a banner timed by unscaled time would be gone.
  world.Advance(5.f);
  EXPECT_TRUE(banner->gameObject().activeSelf());
  engine::Time::SetTimeScale(1.f);
  world.Advance(2.1f);
  engine::Time::SetTimeScale(0.f);
  world.Advance(5.f);
  EXPECT_EQ(Alive().size(), 1u);
  engine::Time::SetTimeScale(1.f);
  KillAll();
  world.Frame();
  waves->RetryCurrentWave();
  // Short of the one-second fade, so alpha is below 1 when the pause begins and would visibly move
  // on if the fade ignored it.
  world.Advance(0.6f);
  engine::Time::SetTimeScale(0.f);
  const float alpha = fade->alpha;
  world.Advance(5.f);
  EXPECT_FLOAT_EQ(fade->alpha, alpha);
  EXPECT_LT(alpha, 1.f);
}

TEST_F(WaveLifecycleTest, BoatsAreNotCountedButWhatTheyCarryIs) {
  catalogue = {Row("Enemy Soldier", WaveEnemyType::Soldier), Row("Landing Boat", WaveEnemyType::Boat)};
  StartBattle();
  // The clock does not advance in this test, so the spawner adds nothing and each difference from
  // this value comes from the calls below.
  const int alive = waves->enemiesAlive;
  game::EnemySpawnInfo& soldier = waves->enemyTypes[0];
  game::EnemySpawnInfo& boat = waves->enemyTypes[1];
  ASSERT_NE(waves->SpawnEnemy(boat), nullptr);
  EXPECT_EQ(waves->enemiesAlive, alive);
  ASSERT_NE(waves->SpawnAndRegisterEnemy(soldier, soldier.spawnPoints[0].get()), nullptr);
  EXPECT_EQ(waves->enemiesAlive, alive + 1);
  ASSERT_NE(waves->SpawnEnemy(soldier), nullptr);
  EXPECT_EQ(waves->enemiesAlive, alive + 2);
}

TEST_F(WaveLifecycleTest, TheReportedTypeRearmsItsSpawnerWhateverTheRowSays) {
  // A row filed as infantry whose enemy reports itself as a tank.
  catalogue = {Row("Tank", WaveEnemyType::Tank), Row("Odd", WaveEnemyType::Soldier, Enemy("Odd", WaveEnemyType::Tank))};
  StartBattle();
  GameObject* odd = waves->SpawnEnemy(waves->enemyTypes[1]);
  ASSERT_NE(odd, nullptr);
  // Sets up by hand a battle with one tank out and one waiting. No frame follows the death, so the
  // next tank has to come within the report itself.
  waves->isTankActive = true;
  waves->tankQueue = {&waves->enemyTypes[0]};
  odd->GetComponent<DummyEnemy>()->Die();
  EXPECT_TRUE(waves->tankQueue.empty());  // the next tank came
  EXPECT_TRUE(waves->isTankActive);
}

TEST_F(WaveLifecycleTest, BossKillsCountForTheGiantAchievementsAndTheGroundEnemyMissions) {
  catalogue = {Row("Giant", WaveEnemyType::Boss)};
  world.Prefs().SetInt("LastWave", 20);
  StartBattle();
  game::MissionManager& board = *game::MissionManager::instance;
  std::shared_ptr<game::Mission> ground;
  for (const auto& m : board.allMissions) {
    if (m->Type == game::MissionType::GroundEnemy && !ground) ground = m;
  }
  ASSERT_TRUE(ground);
  // High enough that one kill cannot complete the mission, which keeps it active with a progress
  // that can be read.
  ground->Target = 100;
  board.activeMissions = {ground};
  world.Advance(2.1f);
  ASSERT_EQ(Alive().size(), 1u);
  KillAll();
  world.Frame();
  ASSERT_TRUE(waves->rewardsAlreadyProcessed);
  EXPECT_EQ(ground->Progress, 1);
  // Adds up the progress of the giant achievements, since the kill may count towards more than one
  // of them.
  int giants = 0;
  for (const auto& a : Profile().achievements.allAchievements) {
    if (a->Type == game::AchievementType::Giant) giants += a->Progress;
  }
  EXPECT_GT(giants, 0);
}

TEST_F(WaveLifecycleTest, MissingSpawnPointsLoseTheEntryWithALogLine) {
  catalogue = {Row("Enemy Soldier", WaveEnemyType::Soldier)};
  StartBattle();
  // Has to follow the load, because BuildBattle() gives each row its spawn points.
  for (auto& row : waves->enemyTypes) row.spawnPoints.clear();
  world.Advance(2.1f);
  EXPECT_TRUE(world.Logged("No safe spawn point for Enemy Soldier."));
  EXPECT_TRUE(Alive().empty());
  EXPECT_TRUE(waves->currentWaveResult->isVictory);  // nothing counted: won at once
}

}  // namespace
