#pragma once

#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

// Turns the player's view (the node that carries the camera and the held weapon) by the
// pointer axes, within fixed limits and with damping, at the stored sensitivities.
class MouseRotator : public engine::Behaviour {
 public:
  static constexpr const char* SENSITIVITY_X_KEY = "Sensitivity_X";  // pitch
  static constexpr const char* SENSITIVITY_Y_KEY = "Sensitivity_Y";  // yaw
  static constexpr float DEFAULT_SENSITIVITY_X = 3.f;
  static constexpr float DEFAULT_SENSITIVITY_Y = 1.f;
  static constexpr float ZOOM_SENSITIVITY_FACTOR = 0.3f;

  glm::vec2 rotationRange{70.f, 70.f};
  float desktopRotationSpeed = 10.f;
  float mobileRotationSpeed = 5.f;
  float dampingTime = 0.2f;
  bool autoZeroVerticalOnMobile = true;
  bool autoZeroHorizontalOnMobile = false;
  bool relative = true;
  bool useXAxis = true;  // pitch
  bool useYAxis = true;  // yaw
  bool invertX = false;
  bool invertY = false;
  float mobileSpeedMultiplier = 0.1f;
  glm::vec3 targetAngles{0.f};  // wanted (pitch, yaw, 0), degrees; positive pitch looks up
  glm::vec3 followAngles{0.f};
  glm::vec3 followVelocity{0.f};
  glm::quat originalRotation{1.f, 0.f, 0.f, 0.f};
  float minYRotation = -45.f;
  float maxYRotation = 45.f;
  float minXRotation = -30.f;
  float maxXRotation = 30.f;
  float smoothFactor = 0.5f;
  bool isZoomed = false;
  float originalSensitivityX = DEFAULT_SENSITIVITY_X;
  float originalSensitivityY = DEFAULT_SENSITIVITY_Y;

  void Start() override;
  void Update() override;

  // Degrees of pitch (X) and yaw (Y) per unit of pointer movement.
  float GetRotationSpeedX() const;
  float GetRotationSpeedY() const;
  void EnableZoom();
  void DisableZoom();

 private:
  // The stored sensitivities, read again only when the store has changed.
  glm::vec2 StoredSensitivity() const;
  mutable uint64_t storedAt_ = 0;
  mutable glm::vec2 stored_{DEFAULT_SENSITIVITY_X, DEFAULT_SENSITIVITY_Y};
};

}  // namespace game
