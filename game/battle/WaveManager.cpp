/*
 * Runs a battle wave from its composition to its payout and on to the next. The first enabling
 * reads the stored wave number and starts WaveRoutine, which fills the queues, spawns from them
 * and sleeps until the living count reaches zero or a defeat clears isWaveActive. Deaths arrive
 * through the EnemyEvents listener, which books the kill and brings the next tank, plane, boat or
 * boss. Both outcomes meet in ProcessWaveEnd, which totals, pays and shows the result. Retry and
 * next wave reload the scene, so progress travels through Prefs rather than through this object.
 */
#include "game/battle/WaveManager.h"

#include "game/battle/SceneLoader.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Timer.h"
#include "engine/math/Math.h"
#include "engine/physics/Physics.h"
#include "engine/text/Shape.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/battle/VictoryPanelController.h"
#include "game/enemies/EnemyEvents.h"
#include "game/profile/PlayerDataManager.h"
#include "game/progression/MissionManager.h"

namespace game {
namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool visible) {
  if (object) object->SetActive(visible);
}

// What a kill of each category counts as, by WaveEnemyType number.
struct KillReport {
  AchievementType achievement;
  MissionType mission;
};
// Indexed directly by the category's number in PayIntoProfile, with no range check. The order must
// follow WaveEnemyType, and a new category needs an entry here.
constexpr KillReport kKillReports[] = {
    {AchievementType::EnemySoldier, MissionType::EnemySoldier},
    {AchievementType::Tank, MissionType::Tank},
    {AchievementType::Airplane, MissionType::Airplane},
    {AchievementType::Boat, MissionType::Boat},
    {AchievementType::Giant, MissionType::GroundEnemy},
};

// The template name a created enemy carries: its object name without "(Clone)", trimmed.
std::string TemplateNameOf(const std::string& objectName) {
  std::string name = objectName;
  // Removes every "(Clone)", 7 characters each, so "Tank (Clone)" becomes "Tank " and the trim
  // below leaves "Tank". HandleEnemyDeath compares the result with the template names.
  for (size_t at = name.find("(Clone)"); at != std::string::npos; at = name.find("(Clone)")) {
    name.erase(at, 7);
  }
  const auto first = name.find_first_not_of(" \t\r\n");
  // A name of nothing but whitespace gives an empty string.
  if (first == std::string::npos) return {};
  const auto last = name.find_last_not_of(" \t\r\n");
  return name.substr(first, last - first + 1);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Battle start and the wave routine

void WaveManager::Awake() {
  // The listener captures this object and its id is kept so that OnDestroy can take it off again.
  deathListener_ = EnemyEvents::OnEnemyDied().AddListener(
      [this](engine::GameObject* dead, WaveEnemyType type) { HandleEnemyDeath(dead, type); });
  if (victoryPanel && !victoryPanelController) victoryPanelController = FindObjectOfType<VictoryPanelController>(true);
}

void WaveManager::OnEnable() {
  // Only the first enabling starts the battle.
  if (battleStarted_) return;
  battleStarted_ = true;
  engine::Prefs& prefs = engine::Prefs::Current();
  currentWave = prefs.GetInt(saveKey, 1);
  const int completed = prefs.GetInt(CompletedKey(), 0);
  // ProcessWaveEnd stores the completed wave at the moment of victory, while the wave to play
  // moves on later, in NextWaveRoutine. If both read 4, wave 4 was won and the game closed on the
  // result panel, so wave 5 starts.
  if (completed >= currentWave) {
    // The stored wave was won but the player did not go on.
    currentWave += 1;
    prefs.SetInt(saveKey, currentWave);
    prefs.Save();
  }
  StartNewWave();
}

void WaveManager::OnDestroy() {
  // The event does not belong to this object, so a listener left behind would call into a
  // destroyed manager.
  EnemyEvents::OnEnemyDied().RemoveListener(deathListener_);
  StopAllRoutines();
}

void WaveManager::StartNewWave() {
  // One wave at a time: ResetWave has to clear isWaveActive before it calls this.
  if (isWaveActive) return;
  // Also clears rewardsAlreadyProcessed; without that the new wave would end without pay or a
  // result.
  CleanupRemainingEnemies();
  StartRoutine(WaveRoutine());
}

engine::Routine WaveManager::WaveRoutine() {
  isWaveActive = true;
  currentWaveResult = std::make_unique<WaveResult>(currentWave);
  // Every enemy row gets a stat with its own rates, even if it does not appear this wave. Deaths
  // are booked into these by enemyName.
  for (const EnemySpawnInfo& row : enemyTypes) {
    currentWaveResult->killStats.emplace_back(row.enemyName, row.pointsPerKill, row.coinsPerKill,
                                              row.experiencePerKill);
  }
  if (waveText) {
    waveText->text = std::to_string(currentWave) + engine::text::Shape("موج");
    waveText->gameObject().SetActive(true);
  }
  co_await engine::Wait(2.f);

  if (waveText) waveText->gameObject().SetActive(false);
  GenerateAndCategorizeEnemies();
  // A boss queue is filled only when the wave is the boss's alone, so the other queues are empty
  // then. In a normal wave the first tank, plane and boat come together, while soldiers follow on
  // a timer.
  if (bossQueue.empty()) {
    SpawnNextTank();
    SpawnNextPlane();
    SpawnNextBoat();
    if (!soldierQueue.empty()) soldierSpawner = StartRoutine(SoldierSpawnerRoutine());
  } else {
    SpawnNextBoss();
  }

  co_await engine::Until([this] { return !isWaveActive || enemiesAlive == 0; });
  // A cleared flag means defeat, and DefeatRoutine handles that ending; going on would report a
  // victory.
  if (!isWaveActive) co_return;
  co_await ProcessWaveEnd(true);
}

// The first soldier comes without a wait, the others timeBetweenSpawns apart. A wave that is no
// longer active ends the loop even with soldiers still queued.
engine::Routine WaveManager::SoldierSpawnerRoutine() {
  while (!soldierQueue.empty() && isWaveActive) {
    SpawnNextSoldier();
    co_await engine::Wait(timeBetweenSpawns);
  }
}

// ---------------------------------------------------------------------------------------------
// Spawning

void WaveManager::SpawnNextSoldier() {
  if (soldierQueue.empty()) return;
  EnemySpawnInfo* row = soldierQueue.front();
  soldierQueue.pop_front();
  SpawnEnemy(*row);
}

// Shared by tanks, planes, boats and bosses: the flag holds the queue while one of that kind is in
// the field. HandleEnemyDeath clears it and asks for the next.
void WaveManager::SpawnNextOneAtATime(std::deque<EnemySpawnInfo*>& queue, bool& activeFlag) {
  if (queue.empty() || activeFlag) return;
  EnemySpawnInfo* row = queue.front();
  queue.pop_front();
  // The flag is raised only for an enemy that was really created.
  if (SpawnEnemy(*row)) activeFlag = true;
}

void WaveManager::SpawnNextTank() { SpawnNextOneAtATime(tankQueue, isTankActive); }
void WaveManager::SpawnNextPlane() { SpawnNextOneAtATime(planeQueue, isPlaneActive); }
void WaveManager::SpawnNextBoat() { SpawnNextOneAtATime(boatQueue, isBoatActive); }
void WaveManager::SpawnNextBoss() { SpawnNextOneAtATime(bossQueue, isBossActive); }

// Shuffles the points by giving each a random key and sorting on it: keys 0.7, 0.2 and 0.5 try the
// second point, then the third, then the first. The first one with nothing inside a sphere of
// radius 2 wins.
engine::Transform* WaveManager::GetSafeSpawnPoint(const std::vector<engine::Ref<engine::Transform>>& points) const {
  std::vector<std::pair<float, engine::Transform*>> order;
  for (const auto& point : points) {
    if (point) order.emplace_back(engine::Random::Value(), point.get());
  }
  if (order.empty()) return nullptr;
  // Compares the keys alone, so pointer values do not influence the order.
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [key, point] : order) {
    if (!engine::Physics::CheckSphere(point->position(), 2.0f)) return point;
  }
  // With every point occupied, the first of the shuffled order is used anyway; null is returned
  // only when there are no points at all.
  return order.front().second;
}

engine::GameObject* WaveManager::SpawnEnemy(EnemySpawnInfo& enemyInfo) {
  engine::Transform* point = GetSafeSpawnPoint(enemyInfo.spawnPoints);
  if (!point) {
    engine::Log::Error("No safe spawn point for {}.", enemyInfo.enemyName);
    return nullptr;
  }
  // Boats themselves are not counted; the soldiers they carry are.
  return CreateEnemy(enemyInfo, *point, enemyInfo.category != WaveEnemyType::Boat);
}

// For a caller that has already chosen the place: the point is used as it is, without the
// free-space check, and the enemy is counted whatever its category.
engine::GameObject* WaveManager::SpawnAndRegisterEnemy(EnemySpawnInfo& enemyInfo, engine::Transform* spawnPoint) {
  if (!spawnPoint) {
    engine::Log::Error("No seat to create {} at.", enemyInfo.enemyName);
    return nullptr;
  }
  return CreateEnemy(enemyInfo, *spawnPoint, true);
}

engine::GameObject* WaveManager::CreateEnemy(EnemySpawnInfo& enemyInfo, engine::Transform& point, bool counted) {
  if (!enemyInfo.enemyTemplate) {
    engine::Log::Error("Enemy row {} has no template.", enemyInfo.enemyName);
    return nullptr;
  }
  engine::GameObject& enemy = Instantiate(*enemyInfo.enemyTemplate, point.position(), point.rotation());
  if (counted) enemiesAlive += 1;
  // HandleEnemyDeath ignores objects that are not in this list, so whatever is created for the
  // wave must be entered here.
  activeEnemies.emplace_back(enemy);
  return &enemy;
}

// ---------------------------------------------------------------------------------------------
// Deaths

void WaveManager::HandleEnemyDeath(engine::GameObject* deadEnemyObject, WaveEnemyType enemyType) {
  if (!deadEnemyObject) return;
  auto listed = std::find_if(activeEnemies.begin(), activeEnemies.end(),
                             [&](const engine::Ref<engine::GameObject>& e) { return e.get() == deadEnemyObject; });
  // Filters out objects this manager did not create and a second report of the same death, since
  // the first one removes the entry.
  if (listed == activeEnemies.end()) return;

  const std::string templateName = TemplateNameOf(deadEnemyObject->name);
  const EnemySpawnInfo* row = nullptr;
  for (const EnemySpawnInfo& candidate : enemyTypes) {
    // The event gives only an object and a category. The row is found through the template name,
    // because several rows may share a category.
    if (candidate.enemyTemplate && candidate.enemyTemplate->name == templateName) {
      row = &candidate;
      break;
    }
  }
  if (row && currentWaveResult) {
    for (WaveKillStat& stat : currentWaveResult->killStats) {
      if (stat.enemyName != row->enemyName) continue;
      stat.killCount += 1;
      stat.totalPoints += row->pointsPerKill;
      stat.totalCoins += row->coinsPerKill;
      stat.totalExperience += row->experiencePerKill;
      break;
    }
  }
  enemiesAlive -= 1;
  // Must come before the spawns below: they append to activeEnemies, which can invalidate this
  // iterator.
  activeEnemies.erase(listed);

  switch (enemyType) {
    case WaveEnemyType::Tank:
      isTankActive = false;
      SpawnNextTank();
      break;
    case WaveEnemyType::Plane:
      isPlaneActive = false;
      SpawnNextPlane();
      break;
    case WaveEnemyType::Boat:
      isBoatActive = false;
      SpawnNextBoat();
      break;
    case WaveEnemyType::Boss:
      isBossActive = false;
      SpawnNextBoss();
      break;
    // Nothing to bring on, as soldiers arrive by SoldierSpawnerRoutine's timer and not by deaths.
    case WaveEnemyType::Soldier: break;
  }
}

void WaveManager::CleanupRemainingEnemies() {
  // Loops over a copy, so a change to activeEnemies during the destruction cannot upset the
  // iteration.
  const auto copy = activeEnemies;
  for (const auto& enemy : copy) {
    if (enemy) Destroy(enemy.get());
  }
  activeEnemies.clear();
  enemiesAlive = 0;
  rewardsAlreadyProcessed = false;
  isTankActive = isPlaneActive = isBoatActive = isBossActive = false;
}

// ---------------------------------------------------------------------------------------------
// The end of a wave

void WaveManager::OnWaveDefeat() {
  // Accepts a defeat only while the wave runs, so one reported after a win has no effect.
  if (!isWaveActive) return;
  StartRoutine(DefeatRoutine());
}

engine::Routine WaveManager::DefeatRoutine() {
  // Cleared before the wait: this wakes WaveRoutine, which then leaves without declaring a
  // victory, and it stops the wave from ending twice in the half second before the result.
  isWaveActive = false;
  if (soldierSpawner) {
    StopRoutine(soldierSpawner);
    soldierSpawner = {};
  }
  co_await engine::Wait(0.5f);
  co_await ProcessWaveEnd(false);
}

engine::Routine WaveManager::ProcessWaveEnd(bool isVictory) {
  // A second guard against paying twice for one wave; CleanupRemainingEnemies lifts it when the
  // next wave starts.
  if (rewardsAlreadyProcessed) co_return;
  rewardsAlreadyProcessed = true;
  isWaveActive = false;

  if (currentWaveResult) {
    WaveResult& result = *currentWaveResult;
    // Totals are rebuilt from the per-row stats. Two kills at 10 points and one at 50 give a score
    // of 70.
    result.totalScore = result.totalCoinsFromKills = result.totalExperienceFromKills = 0;
    result.isVictory = isVictory;
    int kills = 0;
    for (const WaveKillStat& stat : result.killStats) {
      result.totalScore += stat.totalPoints;
      result.totalCoinsFromKills += stat.totalCoins;
      result.totalExperienceFromKills += stat.totalExperience;
      kills += stat.killCount;
    }
    if (isVictory) {
      result.waveCompletionReward = CalculateWaveReward(currentWave);
      result.waveCompletionExperience = CalculateWaveExperience(currentWave);
      // Saved at once, before the player chooses to go on, so that OnEnable can move past this
      // wave if the game is closed here.
      engine::Prefs::Current().SetInt(CompletedKey(), currentWave);
      engine::Prefs::Current().Save();
    } else {
      result.waveCompletionReward = 0;
      result.waveCompletionExperience = 0;
      // Losing without a kill still earns 5 experience. VictoryPanelController::ShowResults
      // repeats this number.
      if (kills == 0) result.totalExperienceFromKills = 5;
    }
    // Pays before the panel is filled, because the panel reads the coin total back from the
    // profile.
    PayIntoProfile(result, isVictory);
  }
  ShowResultUI(isVictory);
  // A defeat without its own controller falls back to the victory one, which takes its title and
  // colour from the result.
  VictoryPanelController* panel =
      !isVictory && defeatPanelController ? defeatPanelController.get() : victoryPanelController.get();
  if (panel && currentWaveResult) panel->ShowResults(*currentWaveResult);
}

const EnemySpawnInfo* WaveManager::FindRowByEnemyName(const std::string& enemyName) const {
  for (const EnemySpawnInfo& row : enemyTypes) {
    if (row.enemyName == enemyName) return &row;
  }
  return nullptr;
}

void WaveManager::PayIntoProfile(const WaveResult& result, bool isVictory) {
  PlayerDataManager* profile = PlayerDataManager::instance.get();
  if (!profile) return;
  if (result.totalCoinsFromKills > 0) profile->AddCoins(result.totalCoinsFromKills);
  if (result.totalExperienceFromKills > 0) profile->AddProgress(static_cast<float>(result.totalExperienceFromKills));
  // The completion reward counts towards the score as well as the coins: 300 points and a reward
  // of 50 add 350 on a win.
  const int score = result.totalScore + (isVictory ? result.waveCompletionReward : 0);
  if (score > 0) profile->Addscore(score);
  if (isVictory) {
    profile->AddCoins(result.waveCompletionReward);
    profile->AddProgress(static_cast<float>(result.waveCompletionExperience));
  }

  MissionManager* missions = MissionManager::instance.get();
  for (const WaveKillStat& stat : result.killStats) {
    // Kinds without a kill raise no achievement or mission event.
    if (stat.killCount <= 0) continue;
    const EnemySpawnInfo* row = FindRowByEnemyName(stat.enemyName);
    if (!row) continue;
    const KillReport& report = kKillReports[static_cast<size_t>(row->category)];
    // One event per enemy row with the whole wave's count, not one per kill.
    profile->TriggerAchievementEvent(report.achievement, stat.killCount);
    if (missions) missions->TriggerMissionEvent(report.mission, stat.killCount);
  }
}

void WaveManager::ShowResultUI(bool isVictory) {
  engine::Ref<engine::GameObject> parentPanel = ParentPanel;
  // The parent panel appears a second after the switches below. The callback holds its own copy of
  // the reference and does not read the member later.
  engine::Timer::After(*this, 1.f, [parentPanel] { Show(parentPanel, true); });
  Show(Player, false);
  Show(panelControl, false);
  Show(Hud, false);
  Show(victoryPanel, isVictory);
  Show(defeatPanel, !isVictory);
  Show(VictoryCam, isVictory);
  Show(LoseCam, !isVictory);
}

// ---------------------------------------------------------------------------------------------
// Going on: retry, next wave, reset

void WaveManager::RetryCurrentWave() {
  if (isWaveActive) return;
  StartRoutine(RetryRoutine());
}

engine::Routine WaveManager::RetryRoutine() {
  co_await engine::Wait(0.5f);
  // Leaves the stored wave number alone, so the reloaded scene reads the same saveKey again.
  co_await FadeAndReload(false);
}

void WaveManager::ProceedToNextWave() {
  if (isWaveActive) return;
  StartRoutine(NextWaveRoutine());
}

engine::Routine WaveManager::NextWaveRoutine() {
  co_await engine::Wait(timeBetweenWaves);
  currentWave += 1;
  // Stored before the reload, since the new scene's manager learns its wave from this key.
  engine::Prefs::Current().SetInt(saveKey, currentWave);
  engine::Prefs::Current().Save();
  // Past the last wave the count begins again: with maxWave at 20, winning wave 20 makes 21 and
  // the reset stores 1.
  co_await FadeAndReload(currentWave > maxWave);
}

engine::Routine WaveManager::FadeAndReload(bool resetProgress) {
  if (fadePanel) {
    fadePanel->gameObject().SetActive(true);
    fadePanel->alpha = 0.f;
  }
  float elapsed = 0.f;
  // The alpha follows the share of time passed, so 0.25 s of a 1 s fade gives 0.25, and the clamp
  // holds the last step at 1. A duration of zero or less skips the loop and reloads at once.
  while (elapsed < fadeDuration) {
    elapsed += engine::Time::deltaTime();
    if (fadePanel) fadePanel->alpha = engine::math::Clamp01(fadeDuration > 0.f ? elapsed / fadeDuration : 1.f);
    co_await engine::NextFrame();
  }
  if (resetProgress) {
    engine::Prefs& prefs = engine::Prefs::Current();
    prefs.DeleteKey(saveKey);
    currentWave = 1;
    prefs.SetInt(saveKey, 1);
    prefs.Save();
  }
  // Loading the active scene again is what starts the next battle, with fresh objects throughout.
  SceneLoader::Load(engine::SceneManager::activeSceneIndex());
}

void WaveManager::ResetWave() {
  // The routines stop first: a WaveRoutine still waiting would see the count drop to zero during
  // the cleanup and could end the wave as a win.
  StopAllRoutines();
  soldierSpawner = {};
  isWaveActive = false;
  CleanupRemainingEnemies();
  ClearQueues();
  engine::Prefs::Current().DeleteKey(saveKey);
  currentWave = 1;
  StartNewWave();
}

// Changes the number alone; a wave already running is not restarted.
void WaveManager::LoadWave() { currentWave = engine::Prefs::Current().GetInt(saveKey, 1); }

void WaveManager::SaveWave() {
  engine::Prefs::Current().SetInt(saveKey, currentWave);
  engine::Prefs::Current().Save();
}

// ---------------------------------------------------------------------------------------------
// Composition

void WaveManager::ClearQueues() {
  soldierQueue.clear();
  tankQueue.clear();
  planeQueue.clear();
  bossQueue.clear();
  boatQueue.clear();
}

// The queues hold pointers into enemyTypes, so that vector must not grow, shrink or be reordered
// while they are in use.
void WaveManager::GenerateAndCategorizeEnemies() {
  ClearQueues();
  debugWaveEnemyNames.clear();

  // With an interval of 5, waves 5, 10 and 15 are boss waves. An interval below 1 turns them off
  // and also keeps the remainder from dividing by zero.
  const bool bossWave = bossWaveInterval >= 1 && currentWave >= 1 && currentWave % bossWaveInterval == 0;
  if (bossWave) {
    for (EnemySpawnInfo& row : enemyTypes) {
      if (row.category == WaveEnemyType::Boss && currentWave >= row.startWave) {
        bossQueue.push_back(&row);
        debugWaveEnemyNames.push_back("[BOSS] " + row.enemyName);
        // The first boss row in table order whose startWave has been reached is taken, and the
        // wave consists of that boss alone.
        return;
      }
    }
    engine::Log::Warning("No suitable boss for Wave {}! Running normal wave.", currentWave);
  }
  GenerateNormalWave();
}

void WaveManager::GenerateNormalWave() {
  const int count = GetDynamicEnemyCount(currentWave);
  std::vector<EnemySpawnInfo*> eligible;
  for (EnemySpawnInfo& row : enemyTypes) {
    // Bosses stay out of normal waves, even when this one replaces a boss wave that found no boss.
    if (row.category != WaveEnemyType::Boss && row.startWave <= currentWave) eligible.push_back(&row);
  }
  if (eligible.empty()) {
    engine::Log::Error("No normal enemies for Wave {}!", currentWave);
    return;
  }
  for (int i = 0; i < count; ++i) {
    // Rows are drawn with replacement, so one kind can come up many times; its queue keeps the
    // order of the draws.
    EnemySpawnInfo* row = GetRandomWeightedEnemy(eligible);
    if (!row) continue;
    debugWaveEnemyNames.push_back(row->enemyName);
    switch (row->category) {
      case WaveEnemyType::Boat: boatQueue.push_back(row); break;
      case WaveEnemyType::Plane: planeQueue.push_back(row); break;
      case WaveEnemyType::Tank: tankQueue.push_back(row); break;
      default: soldierQueue.push_back(row); break;
    }
  }
}

int WaveManager::GetDynamicEnemyCount(int wave) const {
  // Single precision on purpose: the counts of the game's waves follow from it.
  const float raw = static_cast<float>(static_cast<long long>(wave) - 1) * 1.5f + static_cast<float>(minEnemiesPerWave);
  // Clamped before the cast: far waves exceed what an int holds.
  const double whole = std::clamp(std::floor(static_cast<double>(raw)), static_cast<double>(INT_MIN),
                                  static_cast<double>(INT_MAX));
  const int count = static_cast<int>(whole);
  // Wave 4 with a minimum of 5 gives 3 * 1.5 + 5 = 9.5, floored to 9. The limits apply after that,
  // so wave 1 yields the minimum itself unless the maximum is lower.
  if (count < minEnemiesPerWave) return minEnemiesPerWave;
  if (count > maxEnemiesPerWave) return maxEnemiesPerWave;
  return count;
}

EnemySpawnInfo* WaveManager::GetRandomWeightedEnemy(const std::vector<EnemySpawnInfo*>& list) const {
  if (list.empty()) return nullptr;
  float total = 0.f;
  for (const EnemySpawnInfo* row : list) total += row->spawnWeight;
  // Without any positive total there is nothing to draw from, so the first row is used.
  if (total <= 0.f) return list.front();
  float r = engine::Random::Range(0.f, total);
  for (EnemySpawnInfo* row : list) {
    // Walks the weights laid end to end. For weights 1, 3 and 6 and a draw of 5, the first two
    // take off 1 and 3, and the remaining 1 falls within the third.
    if (r < row->spawnWeight) return row;
    r -= row->spawnWeight;
  }
  // Reached when rounding, or a draw at the very top of the range, leaves r at or above the last
  // weight.
  return list.back();
}

int WaveManager::CalculateWaveReward(int waveNumber) const {
  // Wave 1 earns the base alone; a base of 100 and an increase of 20 make 140 for wave 3.
  return baseWaveReward + rewardIncreasePerWave * (waveNumber - 1);
}

// Wave 1 gives 15 and wave 3 gives 25.
int WaveManager::CalculateWaveExperience(int waveNumber) const { return waveNumber * 5 + 10; }

}  // namespace game
