#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

class GM;
class SoundManager;
class WeaponSelectionManager;

// How a battle scene begins: the loadout first, with the play objects off; the chosen guns go
// to the battle manager, the opening scene plays (skippable), then the play objects come on,
// the wave director among them.
class GameFlowManager : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::GameObject>> InSideGamePlay_Objects;
  std::vector<engine::Ref<engine::GameObject>> SelectObjects;
  engine::Ref<engine::GameObject> CinematicGame;
  engine::Ref<engine::GameObject> SkipButton;

  engine::Ref<WeaponSelectionManager> weaponSelectionManager;
  engine::Ref<GM> gameManager;
  engine::Ref<SoundManager> soundManager;
  bool skiping = false;

  static constexpr float kOpeningSeconds = 16.f;
  static constexpr float kLateHideSeconds = 0.5f;
  static constexpr float kWaveLineSeconds = 2.f;

  enum class Phase { PreGame, Opening, Playing };
  Phase phase() const { return phase_; }

  void Awake() override;
  void StartGame();
  void SkipButtonEvent();
  // Straight to play from the loadout, with the guns the battle manager already has (tools,
  // tests and smoke runs).
  void PlayNow();

 private:
  void InitializePreGameState();
  void BeginPlay();
  void ShowPlayObjects(bool shown);

  Phase phase_ = Phase::PreGame;
  uint64_t openingTimer_ = 0;
};

}  // namespace game
