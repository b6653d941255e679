/*
 * Copies its yaw limits to a MouseRotator found in the scene on enabling, or logs a warning if
 * there is none.
 */
#include "game/arsenal/SetAngleRotaion.h"

#include "engine/core/Log.h"
#include "game/arsenal/MouseRotator.h"

namespace game {

void SetAngleRotaion::OnEnable() {
  MouseRotator* view = FindObjectOfType<MouseRotator>();
  if (!view) {
    engine::Log::Warning("SetAngleRotaion on '{}': no view to limit", gameObject().name);
    return;
  }
  view->minYRotation = MinY;
  view->maxYRotation = MaxY;
}

}  // namespace game
