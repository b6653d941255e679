/*
 * Gathers in one component the settings of a wave battle, the queues a wave is composed into, the
 * scene objects it shows and the state of the running wave. The rows of enemyTypes describe the
 * enemies, and each category has a queue of pointers to those rows. Work that can stretch over
 * several frames is declared as routines, while an enemy's death comes in through HandleEnemyDeath
 * together with its category. The kills and payments of a wave are gathered in a WaveResult that
 * this component owns.
 */
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/battle/WaveTypes.h"

namespace engine::ui {
// Declared by name only, which is enough for a Ref member here; a source file that uses their
// members has to include the full headers.
class Text;
class CanvasGroup;
}  // namespace engine::ui

namespace game {

class VictoryPanelController;

// The wave director: composes each numbered wave from the enemy catalogue and runs it.
class WaveManager : public engine::Behaviour {
 public:
  // Configuration
  std::vector<EnemySpawnInfo> enemyTypes;
  int maxWave = 100;
  int minEnemiesPerWave = 5;
  int maxEnemiesPerWave = 75;
  float timeBetweenWaves = 1.0f;
  float timeBetweenSpawns = 1.0f;
  int bossWaveInterval = 20;
  std::string saveKey = "LastWave";
  int currentWave = 1;
  int baseWaveReward = 5;
  int rewardIncreasePerWave = 5;
  float fadeDuration = 1.0f;

  // Composition state: rows of enemyTypes, first in first out.
  std::deque<EnemySpawnInfo*> soldierQueue;
  // The queues hold plain pointers into enemyTypes. Adding or removing rows while a queue is
  // filled can move the vector's storage and leave these pointers dangling.
  std::deque<EnemySpawnInfo*> tankQueue;
  std::deque<EnemySpawnInfo*> planeQueue;
  std::deque<EnemySpawnInfo*> boatQueue;
  std::deque<EnemySpawnInfo*> bossQueue;
  std::vector<std::string> debugWaveEnemyNames;

  // Scene references
  engine::Ref<engine::ui::Text> waveText;
  engine::Ref<engine::GameObject> ParentPanel;
  engine::Ref<engine::GameObject> victoryPanel;
  engine::Ref<engine::GameObject> defeatPanel;
  engine::Ref<engine::GameObject> VictoryCam;
  engine::Ref<engine::GameObject> LoseCam;
  engine::Ref<engine::GameObject> Player;
  engine::Ref<engine::GameObject> panelControl;
  engine::Ref<engine::GameObject> Hud;
  engine::Ref<engine::ui::CanvasGroup> fadePanel;

  // Run state
  int enemiesAlive = 0;
  std::vector<engine::Ref<engine::GameObject>> activeEnemies;
  bool isWaveActive = false;
  // Null until a result is made. Assigning a new one destroys the former, so a reference to the
  // old result must not be kept across waves.
  std::unique_ptr<WaveResult> currentWaveResult;
  bool isTankActive = false;
  bool isPlaneActive = false;
  bool isBoatActive = false;
  bool isBossActive = false;
  bool rewardsAlreadyProcessed = false;
  engine::RoutineHandle soldierSpawner;
  engine::Ref<VictoryPanelController> victoryPanelController;
  // The defeat screen's own controller; without one the victory panel's fills in.
  engine::Ref<VictoryPanelController> defeatPanelController;

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

  void StartNewWave();
  void HandleEnemyDeath(engine::GameObject* deadEnemyObject, WaveEnemyType enemyType);
  engine::GameObject* SpawnEnemy(EnemySpawnInfo& enemyInfo);
  engine::GameObject* SpawnAndRegisterEnemy(EnemySpawnInfo& enemyInfo, engine::Transform* spawnPoint);
  void OnWaveDefeat();
  void RetryCurrentWave();
  void ProceedToNextWave();
  void ResetWave();
  void LoadWave();
  void SaveWave();
  void CleanupRemainingEnemies();
  // The flag is passed by value because a suspended routine can outlive its caller's variables; a
  // reference parameter could dangle by the time it resumes.
  engine::Routine ProcessWaveEnd(bool isVictory);
  void ShowResultUI(bool isVictory);
  void SpawnNextSoldier();
  void SpawnNextTank();
  void SpawnNextPlane();
  void SpawnNextBoat();
  void SpawnNextBoss();
  // A free point of the list in random order, or the first of that order when all are taken.
  engine::Transform* GetSafeSpawnPoint(const std::vector<engine::Ref<engine::Transform>>& points) const;

  void GenerateAndCategorizeEnemies();
  void GenerateNormalWave();
  int GetDynamicEnemyCount(int wave) const;
  EnemySpawnInfo* GetRandomWeightedEnemy(const std::vector<EnemySpawnInfo*>& list) const;
  int CalculateWaveReward(int waveNumber) const;
  int CalculateWaveExperience(int waveNumber) const;

 private:
  engine::Routine WaveRoutine();
  engine::Routine SoldierSpawnerRoutine();
  engine::Routine DefeatRoutine();
  engine::Routine RetryRoutine();
  engine::Routine NextWaveRoutine();
  engine::Routine FadeAndReload(bool resetProgress);
  engine::GameObject* CreateEnemy(EnemySpawnInfo& enemyInfo, engine::Transform& point, bool counted);
  void ClearQueues();
  // Queue and flag are taken by reference so that one body can serve several categories. The two
  // must belong together, such as tankQueue with isTankActive.
  void SpawnNextOneAtATime(std::deque<EnemySpawnInfo*>& queue, bool& activeFlag);
  void PayIntoProfile(const WaveResult& result, bool isVictory);
  const EnemySpawnInfo* FindRowByEnemyName(const std::string& enemyName) const;
  // Derived from saveKey: the default "LastWave" gives "LastWave_Completed". Changing saveKey
  // therefore changes this key too, and a value stored under the old one is no longer found.
  std::string CompletedKey() const { return saveKey + "_Completed"; }

  uint64_t deathListener_ = 0;
  bool battleStarted_ = false;
};

}  // namespace game
