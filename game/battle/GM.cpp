#include "game/battle/GM.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Timer.h"
#include "engine/math/Math.h"
#include "engine/platform/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/audio/SoundManager.h"
#include "game/battle/WaveManager.h"
#include "game/enemies/Enemy.h"

namespace game {

void GM::Awake() {
  if (!soundManager) soundManager = FindObjectOfType<SoundManager>();
  if (!Player) Player = engine::GameObject::FindWithTag("Player");
  ALLStronHold = static_cast<int>(stronghold.size());
}

void GM::OnEnable() {
  if (battleStarted_) return;
  battleStarted_ = true;
  BattleStart();
}

void GM::BattleStart() {
  engine::Application::SetTargetFrameRate(60);
  AllEnemyInScene = 5 * CountBoatSpawn;
  // The highest battle scene reached; written without an explicit save.
  engine::Prefs& prefs = engine::Prefs::Current();
  const int scene = engine::SceneManager::activeSceneIndex();
  if (prefs.GetInt(LEVEL_KEY, 0) < scene) prefs.SetInt(LEVEL_KEY, scene);
  InitializeStrongholds();
  initialTotalHealth.clear();
  for (const auto& position : stronghold) initialTotalHealth.push_back(position.Health);
  if (bloodSplatterImage) bloodSplatterImage->color.a = 0.f;
}

void GM::InitializeStrongholds() {
  for (auto& position : stronghold) {
    position.MaxHealth = position.Health;
    if (position.ClassGuns) position.ClassGuns->SetActive(false);
    if (position.BackLightUI) position.BackLightUI->SetActive(false);
  }
  if (!stronghold.empty()) {
    game::stronghold& first = stronghold.front();
    if (first.ClassGuns) first.ClassGuns->SetActive(true);
    if (first.BackLightUI) first.BackLightUI->SetActive(true);
    if (first.button_change) first.button_change->interactable = false;
    if (Player && first.place) Player->transform().SetPosition(first.place->position());
  }
  GetIndexStrongleHold = 0;
}

void GM::TackDamageStrongHold(int damage, int indexStrongHold) {
  if (indexStrongHold < 0 || indexStrongHold >= static_cast<int>(stronghold.size())) {
    engine::Log::Warning("TackDamageStrongHold: index {} out of range", indexStrongHold);
    return;
  }
  // A negative amount would heal past the maximum (and the lowest one overflow the subtraction).
  if (damage < 0) {
    engine::Log::Warning("TackDamageStrongHold: ignored damage {}, which is below zero", damage);
    return;
  }
  game::stronghold& position = stronghold[static_cast<size_t>(indexStrongHold)];
  if (!position.Alive) return;
  position.Health = std::max(0, position.Health - damage);
  ShowBloodEffect();
  UpdateHealthFill(position);
  if (position.Health <= 0) HandleStrongholdDeath(indexStrongHold);
}

void GM::UpdateHealthFill(const game::stronghold& position) const {
  if (!position.healthImage) return;
  // A position without health counts as fully damaged rather than dividing by zero.
  const float fill = position.MaxHealth > 0
                         ? 1.f - static_cast<float>(position.Health) / static_cast<float>(position.MaxHealth)
                         : 1.f;
  position.healthImage->SetFillAmount(fill);
}

void GM::HandleStrongholdDeath(int index) {
  if (index < 0 || index >= static_cast<int>(stronghold.size())) return;
  game::stronghold& position = stronghold[static_cast<size_t>(index)];
  if (!position.Alive) return;
  if (position.Character) {
    if (auto* animator = position.Character->GetComponentInChildren<engine::Animator>(true)) {
      animator->SetTrigger("die");
    }
  }
  --ALLStronHold;
  position.Alive = false;
  if (position.button_change) position.button_change->interactable = false;
  if (ALLStronHold <= 0) {
    CheckEndGameCondition();
    return;
  }
  // Moving the player off a fallen position comes with the position moves.
}

void GM::CheckEndGameCondition() {
  if (AllEnemyInScene <= 0) {
    ShowVictory();
    return;
  }
  if (WaveManager* waves = FindObjectOfType<WaveManager>()) {
    waves->OnWaveDefeat();
    return;
  }
  if (PanelDead) PanelDead->SetActive(true);
  engine::Timer::After(*this, 5.f, [this] {
    engine::SceneManager::LoadScene(engine::SceneManager::activeSceneIndex());
    if (soundManager) soundManager->LoseSound();
  });
}

void GM::ShowVictory() {
  isVictory = true;
  engine::Timer::After(*this, 3.f, [this] {
    if (PanelVictory) PanelVictory->SetActive(true);
    if (soundManager) soundManager->VictorySound();
  });
  engine::Timer::After(*this, 10.f, [] {
    engine::SceneManager::LoadSceneAsync(engine::SceneManager::activeSceneIndex() + 1);
  });
}

void GM::RestoreInitialHealth() {
  if (initialTotalHealth.size() != stronghold.size()) return;
  for (size_t i = 0; i < stronghold.size(); ++i) {
    stronghold[i].Health = initialTotalHealth[i];
    UpdateHealthFill(stronghold[i]);
    stronghold[i].Alive = true;
  }
  ALLStronHold = static_cast<int>(stronghold.size());
}

void GM::ShowBloodEffect() {
  if (!bloodSplatterImage) {
    engine::Log::Warning("GM: the blood overlay image is not set");
    return;
  }
  if (bloodFade_) StopRoutine(bloodFade_);
  bloodFade_ = StartRoutine(BloodFade());
}

engine::Routine GM::BloodFade() {
  const auto setAlpha = [this](float alpha) {
    if (bloodSplatterImage) bloodSplatterImage->color.a = alpha;
  };
  for (float elapsed = 0.f; elapsed < fadeInDuration; elapsed += engine::Time::deltaTime()) {
    setAlpha(engine::math::Lerp(0.f, maxAlpha, elapsed / fadeInDuration));
    co_await engine::NextFrame();
  }
  for (float elapsed = 0.f; elapsed < fadeOutDuration; elapsed += engine::Time::deltaTime()) {
    setAlpha(engine::math::Lerp(maxAlpha, 0.f, elapsed / fadeOutDuration));
    co_await engine::NextFrame();
  }
  setAlpha(0.f);
}

void GM::CheakAllEnemyInScene() {
  AllEnemyInScene = 0;
  for (const Enemy* soldier : FindObjectsOfType<Enemy>()) AllEnemyInScene += soldier->isDead ? 0 : 1;
  if (AllEnemyInScene <= 0) ShowVictory();
}

}  // namespace game
