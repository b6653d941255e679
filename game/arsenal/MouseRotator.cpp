/*
 * Turns pointer movement into clamped pitch and yaw targets, then eases the view toward them on
 * top of the local rotation recorded at start. Start must run before Update, because it records
 * that base rotation and fills in missing sensitivity settings. Zooming swaps the live settings
 * for a captured pair scaled by 0.3, and leaving zoom writes that pair back to the store.
 */
#include "game/arsenal/MouseRotator.h"

#include <algorithm>

#include "engine/core/Prefs.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Math.h"

namespace game {

void MouseRotator::Start() {
  originalRotation = transform().localRotation();
  engine::Prefs& prefs = engine::Prefs::Current();
  if (!prefs.HasKey(SENSITIVITY_X_KEY)) {
    prefs.SetFloat(SENSITIVITY_X_KEY, DEFAULT_SENSITIVITY_X);
    prefs.Save();
  }
  if (!prefs.HasKey(SENSITIVITY_Y_KEY)) {
    prefs.SetFloat(SENSITIVITY_Y_KEY, DEFAULT_SENSITIVITY_Y);
    prefs.Save();
  }
  originalSensitivityX = prefs.GetFloat(SENSITIVITY_X_KEY, DEFAULT_SENSITIVITY_X);
  originalSensitivityY = prefs.GetFloat(SENSITIVITY_Y_KEY, DEFAULT_SENSITIVITY_Y);
}

glm::vec2 MouseRotator::StoredSensitivity() const {
  const engine::Prefs& prefs = engine::Prefs::Current();
  // The store's version number serves as the cache key, so the per-frame speed queries skip the
  // key lookups while nothing has changed.
  if (prefs.version() != storedAt_) {
    stored_ = {prefs.GetFloat(SENSITIVITY_X_KEY, DEFAULT_SENSITIVITY_X), prefs.GetFloat(SENSITIVITY_Y_KEY, DEFAULT_SENSITIVITY_Y)};
    storedAt_ = prefs.version();
  }
  return stored_;
}

float MouseRotator::GetRotationSpeedX() const {
  if (!useXAxis) return 0.f;
  const float s = isZoomed ? originalSensitivityX * ZOOM_SENSITIVITY_FACTOR : StoredSensitivity().x;
  // A stored 3 with speed 10 gives 3 degrees per unit of movement; zoomed, 3 * 0.3 gives 0.9.
  return s * desktopRotationSpeed * 0.1f;
}

float MouseRotator::GetRotationSpeedY() const {
  if (!useYAxis) return 0.f;
  const float s = isZoomed ? originalSensitivityY * ZOOM_SENSITIVITY_FACTOR : StoredSensitivity().y;
  return s * desktopRotationSpeed * 0.1f;
}

void MouseRotator::Update() {
  // The pointer axes are this frame's movement already: no frame-time scaling.
  if (useYAxis) {
    const float dx = engine::Input::GetAxis("Mouse X") * (invertY ? -1.f : 1.f);
    // Clamping the target rather than the smoothed angle stops movement past a limit from piling
    // up and delaying the way back.
    targetAngles.y = std::clamp(targetAngles.y + GetRotationSpeedY() * dx, minYRotation, maxYRotation);
  }
  if (useXAxis) {
    const float dy = engine::Input::GetAxis("Mouse Y") * (invertX ? -1.f : 1.f);
    targetAngles.x = std::clamp(targetAngles.x + GetRotationSpeedX() * dy, minXRotation, maxXRotation);
  }
  followAngles = engine::math::SmoothDamp(followAngles, targetAngles, followVelocity, dampingTime,
                                          engine::Time::deltaTime());
  transform().SetLocalRotation(originalRotation * engine::math::Euler(-followAngles.x, followAngles.y, 0.f));
}

void MouseRotator::EnableZoom() {
  if (isZoomed) return;
  engine::Prefs& prefs = engine::Prefs::Current();
  originalSensitivityX = prefs.GetFloat(SENSITIVITY_X_KEY, DEFAULT_SENSITIVITY_X);
  originalSensitivityY = prefs.GetFloat(SENSITIVITY_Y_KEY, DEFAULT_SENSITIVITY_Y);
  isZoomed = true;
}

void MouseRotator::DisableZoom() {
  if (!isZoomed) return;
  engine::Prefs& prefs = engine::Prefs::Current();
  // Whatever the store holds by now is replaced by the pair captured on zooming in.
  prefs.SetFloat(SENSITIVITY_X_KEY, originalSensitivityX);
  prefs.SetFloat(SENSITIVITY_Y_KEY, originalSensitivityY);
  prefs.Save();
  isZoomed = false;
}

}  // namespace game
