/*
 * Passes each sound event on to the SoundManager operation with the same name and arguments; when
 * no manager is found, the event is dropped with a warning.
 */
#include "game/audio/EventSound.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace game {

void EventSound::OnEnable() {
  // A manager that is already assigned is kept; the search fills an empty reference.
  if (!soundManager) soundManager = FindObjectOfType<SoundManager>();
}

SoundManager* EventSound::Manager() const {
  if (!soundManager) engine::Log::Warning("EventSound on \"{}\" has no sound manager", name());
  return soundManager.get();
}

void EventSound::PlaySound_Shoot() {
  if (SoundManager* m = Manager()) m->PlaySound_Shoot();
}

void EventSound::PlaySound_Reload(int index) {
  if (SoundManager* m = Manager()) m->PlaySound_Reload(index);
}

void EventSound::PlaySound_MidFire(int index) {
  if (SoundManager* m = Manager()) m->PlaySound_MidFire(index);
}

void EventSound::PlaySound_Aim() {
  if (SoundManager* m = Manager()) m->PlaySound_Aim();
}

}  // namespace game
