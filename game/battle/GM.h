#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine::ui {
class Button;
class Image;
}  // namespace engine::ui

namespace game {

class SoundManager;

// One of the player's four firing positions.
struct stronghold {
  std::string name;
  engine::Ref<engine::GameObject> BackLightUI;
  engine::Ref<engine::GameObject> ClassGuns;
  engine::Ref<engine::Transform> place;
  engine::Ref<engine::ui::Button> button_change;
  engine::Ref<engine::ui::Image> healthImage;  // fill = 1 - Health / MaxHealth
  int Health = 100;
  int MaxHealth = 100;
  engine::Ref<engine::GameObject> Character;
  bool Alive = true;
};

// The battle manager: the player's side of a battle. This half keeps the strongholds' health,
// decides when a position falls and when all have fallen, and shows the blood overlay.
class GM : public engine::Behaviour {
 public:
  // Positions by index: 0 own guns, 1 machine gun, 2 field cannon, 3 sniper.
  std::vector<game::stronghold> stronghold;

  // Configuration
  float fadeInDuration = 0.2f;
  float fadeOutDuration = 0.8f;
  float maxAlpha = 0.8f;
  int CountBoatSpawn = 0;

  // Scene references
  engine::Ref<engine::GameObject> Player;
  engine::Ref<SoundManager> soundManager;
  engine::Ref<engine::GameObject> PanelVictory;
  engine::Ref<engine::GameObject> PanelDead;
  engine::Ref<engine::ui::Image> bloodSplatterImage;

  // Run state
  int GetIndexStrongleHold = 0;
  int ALLStronHold = 0;
  std::vector<int> initialTotalHealth;
  int AllEnemyInScene = 0;
  bool isVictory = false;

  static constexpr const char* LEVEL_KEY = "Level";

  void Awake() override;
  void OnEnable() override;

  void TackDamageStrongHold(int damage, int indexStrongHold);
  void HandleStrongholdDeath(int index);
  void CheckEndGameCondition();
  void ShowVictory();
  void RestoreInitialHealth();
  void ShowBloodEffect();
  void CheakAllEnemyInScene();
  void InitializeStrongholds();

 private:
  void BattleStart();
  void UpdateHealthFill(const game::stronghold& position) const;
  engine::Routine BloodFade();

  bool battleStarted_ = false;
  engine::RoutineHandle bloodFade_;
};

}  // namespace game
