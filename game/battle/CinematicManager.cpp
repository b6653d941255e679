/*
 * When AnimationCinematic is set, the first enable swaps the start objects for the cinematic
 * object, and a timer swaps them back after Time_Cinematic seconds; later enables do nothing.
 */
#include "game/battle/CinematicManager.h"

#include "engine/core/Timer.h"

namespace game {

void CinematicManager::OnEnable() {
  if (played_) return;
  played_ = true;
  if (!AnimationCinematic) return;
  for (auto& object : ObjectStartGame) {
    if (object) object->SetActive(false);
  }
  if (CinematicObject) CinematicObject->SetActive(true);
  engine::Timer::After(*this, Time_Cinematic, [this] {
    if (CinematicObject) CinematicObject->SetActive(false);
    for (auto& object : ObjectStartGame) {
      if (object) object->SetActive(true);
    }
  });
}

}  // namespace game
