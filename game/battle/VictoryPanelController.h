#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/battle/WaveTypes.h"

namespace game {

class SoundManager;
class WaveManager;

// One entry of the result panel's icon table.
struct EnemyIconData {
  std::string enemyName;
  std::shared_ptr<const engine::ui::Sprite> enemyIcon;
  std::string displayName;  // Persian, unshaped; written on the row's second text when given
};

// Fills the wave result panel from the wave's result and sends the player on.
class VictoryPanelController : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::Text> waveNumberText;
  engine::Ref<engine::ui::Text> waveScoreText;
  engine::Ref<engine::ui::Text> totalCoinsText;
  engine::Ref<engine::ui::Text> coinsFromKillsText;
  engine::Ref<engine::ui::Text> waveCompletionBonusText;  // its parent is the bonus line
  engine::Ref<engine::ui::Text> pointKill;
  engine::Ref<engine::ui::Text> experienceGainedText;
  engine::Ref<engine::ui::Text> titleText;
  engine::Ref<engine::Transform> statsContainer;
  const engine::Template* statRowTemplate = nullptr;
  std::vector<EnemyIconData> enemyIcons;
  glm::vec4 victoryColor{0.f, 1.f, 0.f, 1.f};
  glm::vec4 defeatColor{1.f, 0.f, 0.f, 1.f};
  engine::Ref<engine::ui::Text> NoKillText;

  engine::Ref<WaveManager> waveManager;
  engine::Ref<SoundManager> soundManager;
  int AllKillpoint = 0;

  void Awake() override;
  void ShowResults(const WaveResult& result);
  void OnRetryButtonPressed();
  void OnNextWaveButtonPressed();
  std::shared_ptr<const engine::ui::Sprite> GetEnemyIcon(const std::string& enemyName) const;
  void SetupDefaultEnemyIcons();
};

}  // namespace game
