#include "game/battle/GameFlowManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Timer.h"
#include "game/audio/SoundManager.h"
#include "game/battle/GM.h"
#include "game/battle/WeaponSelectionManager.h"

namespace game {
namespace {

void SetAll(std::vector<engine::Ref<engine::GameObject>>& objects, bool shown) {
  for (auto& object : objects) {
    if (object) object->SetActive(shown);
  }
}

void Set(engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

void GameFlowManager::Awake() {
  if (!weaponSelectionManager) weaponSelectionManager = FindObjectOfType<WeaponSelectionManager>(true);
  if (!gameManager) gameManager = FindObjectOfType<GM>(true);
  if (!soundManager) soundManager = FindObjectOfType<SoundManager>(true);
  if (!weaponSelectionManager) engine::Log::Error("GameFlowManager: WeaponSelectionManager پیدا نشد!");
  if (!gameManager) engine::Log::Error("GameFlowManager: GM پیدا نشد!");
  InitializePreGameState();
}

void GameFlowManager::InitializePreGameState() {
  // The fourth play object is switched on again by the battle's own start; hide it once more.
  engine::Timer::After(*this, kLateHideSeconds, [this] {
    if (phase_ == Phase::PreGame && InSideGamePlay_Objects.size() > 3 && InSideGamePlay_Objects[3]) {
      InSideGamePlay_Objects[3]->SetActive(false);
    }
  });
  ShowPlayObjects(false);
  SetAll(SelectObjects, true);
}

void GameFlowManager::ShowPlayObjects(bool shown) { SetAll(InSideGamePlay_Objects, shown); }

void GameFlowManager::StartGame() {
  if (!weaponSelectionManager || !gameManager) {
    engine::Log::Error("نمیتوان بازی را شروع کرد. مدیران اصلی پیدا نشدند.");
    return;
  }
  if (phase_ != Phase::PreGame) return;  // a second press of start
  const std::vector<std::string>& chosen = weaponSelectionManager->selectedWeapons;
  if (chosen.empty()) return;  // at least one gun
  gameManager->InitializePlayerWeapons(chosen);
  SetAll(SelectObjects, false);
  Set(CinematicGame, true);
  Set(SkipButton, true);
  if (soundManager) {
    soundManager->CutScenePlay();
    if (soundManager->Source_PreGame) soundManager->Source_PreGame->gameObject().SetActive(false);
  }
  phase_ = Phase::Opening;
  openingTimer_ = engine::Timer::After(*this, kOpeningSeconds, [this] {
    openingTimer_ = 0;
    BeginPlay();
  });
}

void GameFlowManager::SkipButtonEvent() {
  if (phase_ != Phase::Opening) return;
  skiping = true;
  // A skip ends the opening for good: its timed end would only start the music a second time.
  if (openingTimer_ != 0) engine::Timer::Cancel(openingTimer_);
  openingTimer_ = 0;
  BeginPlay();
}

void GameFlowManager::PlayNow() {
  if (phase_ != Phase::PreGame) return;
  SetAll(SelectObjects, false);
  if (soundManager && soundManager->Source_PreGame) soundManager->Source_PreGame->gameObject().SetActive(false);
  BeginPlay();
}

// Play begins: the same steps whether the opening ran out or was skipped, with the wave's
// opening call once, a moment after the scene is back.
void GameFlowManager::BeginPlay() {
  phase_ = Phase::Playing;
  ShowPlayObjects(true);
  Set(CinematicGame, false);
  Set(SkipButton, false);
  if (soundManager) soundManager->StartMusicBackground();
  engine::Timer::After(*this, kWaveLineSeconds, [this] {
    if (soundManager) soundManager->StartWavesDialogSound();
    skiping = false;
  });
}

}  // namespace game
