/*
 * Each activation starts a timer whose callback holds a Ref, tested before the object is switched
 * off.
 */
#include "game/interface/DisableTimer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Timer.h"

namespace game {

void DisableTimer::OnEnable() {
  engine::Ref<engine::GameObject> self(&gameObject());
  engine::Timer::After(gameObject(), TimerDisable, [self] {
    if (self) self->SetActive(false);
  });
}

}  // namespace game
