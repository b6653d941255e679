/*
 * Writes a finished wave's result onto the panel and passes the retry and next-wave buttons to the
 * wave manager. Awake looks up the wave and sound managers; ShowResults then fills the title, the
 * totals and one row per enemy kind killed. It pays nothing itself: WaveManager pays the profile
 * before calling it, so the coin total read here already includes the wave's earnings. Labels left
 * unset are skipped.
 */
#include "game/battle/VictoryPanelController.h"

#include "engine/core/Log.h"
#include "engine/text/Shape.h"
#include "engine/ui/Image.h"
#include "game/audio/SoundManager.h"
#include "game/battle/WaveManager.h"
#include "game/profile/PlayerDataManager.h"

namespace game {
namespace {
void SetText(const engine::Ref<engine::ui::Text>& label, const std::string& text) {
  if (label) label->text = text;
}
}  // namespace

void VictoryPanelController::Awake() {
  waveManager = FindObjectOfType<WaveManager>(true);
  if (!waveManager) {
    engine::Log::Error("VictoryPanelController: WaveManager در صحنه پیدا نشد!");
    // Without a wave manager the buttons would have nothing to act on, so the whole panel is
    // switched off.
    gameObject().SetActive(false);
  }
  soundManager = FindObjectOfType<SoundManager>(true);
}

void VictoryPanelController::ShowResults(const WaveResult& result) {
  if (statsContainer) {
    // Rows from an earlier result are removed before new ones are added.
    for (engine::Transform* row : statsContainer->children()) Destroy(row->gameObject());
  }
  if (titleText) {
    titleText->text = engine::text::Shape(result.isVictory ? "پیروزی!" : "شکست!");
    titleText->color = result.isVictory ? victoryColor : defeatColor;
  }
  SetText(waveNumberText, std::to_string(result.waveNumber));
  SetText(waveScoreText, std::to_string(result.totalScore));

  int kills = 0;
  for (const WaveKillStat& stat : result.killStats) kills += stat.killCount;
  // The completion reward counts on a win alone: 120 coins from kills and a reward of 50 show 170,
  // while a defeat shows 120.
  const int coins = result.totalCoinsFromKills + (result.isVictory ? result.waveCompletionReward : 0);
  int experience = result.totalExperienceFromKills + (result.isVictory ? result.waveCompletionExperience : 0);
  // The same consolation of 5 that WaveManager::ProcessWaveEnd pays for a defeat without kills;
  // change both together or the panel will show a different sum from the one paid.
  if (!result.isVictory && kills == 0) experience = 5;
  SetText(coinsFromKillsText, std::to_string(coins));
  SetText(experienceGainedText, std::to_string(experience));

  if (waveCompletionBonusText) {
    // The parent is switched rather than the label, so the whole bonus line disappears on a
    // defeat.
    engine::Transform* bonusLine = waveCompletionBonusText->transform().parent();
    if (result.isVictory) {
      waveCompletionBonusText->text = std::to_string(result.waveCompletionReward);
      if (bonusLine) bonusLine->gameObject().SetActive(true);
      if (soundManager) soundManager->VictorySound();
    } else {
      if (bonusLine) bonusLine->gameObject().SetActive(false);
      if (soundManager) soundManager->LoseSound();
    }
  }
  if (totalCoinsText && PlayerDataManager::instance) {
    totalCoinsText->text = std::to_string(PlayerDataManager::instance->GetCoins());
  }
  // The rows need a template; the title and totals above are already written without one.
  if (!statRowTemplate) return;

  std::vector<const WaveKillStat*> rows;
  for (const WaveKillStat& stat : result.killStats) {
    // The wave keeps a stat for every enemy row, so kinds without a kill are dropped here.
    if (stat.killCount > 0) rows.push_back(&stat);
  }
  if (rows.empty()) {
    SetText(NoKillText, engine::text::Shape("هیچ دشمنی کشته نشد"));
    return;
  }
  for (const WaveKillStat* stat : rows) {
    engine::GameObject& row = Instantiate(*statRowTemplate, statsContainer.get());
    const auto images = row.GetComponentsInChildren<engine::ui::Image>(true);
    // The second image in the row is the icon; a row with a single image uses that one.
    engine::ui::Image* icon = images.size() >= 2 ? images[1] : (images.empty() ? nullptr : images[0]);
    if (icon) {
      if (auto picture = GetEnemyIcon(stat->enemyName)) {
        icon->sprite = picture;
        icon->gameObject().SetActive(true);
      } else {
        // An icon without a picture is hidden instead of keeping the template's sprite.
        icon->gameObject().SetActive(false);
      }
    }
    const auto texts = row.GetComponentsInChildren<engine::ui::Text>(true);
    if (!texts.empty()) {
      texts.front()->text = std::to_string(stat->killCount);
      AllKillpoint += stat->totalPoints;
    }
    // The kind's name, where the row has a place for it.
    if (texts.size() >= 2) {
      for (const EnemyIconData& entry : enemyIcons) {
        // An entry without a display name is passed over, leaving the template's text in place.
        if (entry.enemyName != stat->enemyName || entry.displayName.empty()) continue;
        texts[1]->text = engine::text::Shape(entry.displayName);
        break;
      }
    }
  }
  SetText(pointKill, std::to_string(AllKillpoint));
}

void VictoryPanelController::OnRetryButtonPressed() {
  if (waveManager) waveManager->RetryCurrentWave();
}

void VictoryPanelController::OnNextWaveButtonPressed() {
  if (waveManager) waveManager->ProceedToNextWave();
}

std::shared_ptr<const engine::ui::Sprite> VictoryPanelController::GetEnemyIcon(const std::string& enemyName) const {
  // An empty table means icons are not in use, so no warning is logged for each row.
  if (enemyIcons.empty()) return nullptr;
  for (const EnemyIconData& entry : enemyIcons) {
    if (entry.enemyName == enemyName) return entry.enemyIcon;
  }
  engine::Log::Warning("آیکون برای دشمن {} پیدا نشد!", enemyName);
  return nullptr;
}

void VictoryPanelController::SetupDefaultEnemyIcons() {
  // These entries carry no picture, so GetEnemyIcon returns null for them without a warning and
  // the row's icon is hidden.
  enemyIcons = {{"Enemy Soldier", nullptr}, {"Tank", nullptr}, {"Light Tank", nullptr}, {"Airplane", nullptr}};
}

}  // namespace game
