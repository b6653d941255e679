#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/audio/SoundManager.h"

namespace game {

// Relays the sound events of a gun model's animations to the sound manager.
class EventSound : public engine::Behaviour {
 public:
  engine::Ref<SoundManager> soundManager;  // found when first enabled

  void OnEnable() override;

  void PlaySound_Shoot();
  void PlaySound_Reload(int index);
  void PlaySound_MidFire(int index);
  void PlaySound_Aim();

 private:
  SoundManager* Manager() const;
};

}  // namespace game
