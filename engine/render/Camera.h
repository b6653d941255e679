#pragma once

#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace engine {

struct Ray {
  glm::vec3 origin{0.f};
  glm::vec3 direction{0.f, 0.f, 1.f};  // unit length
  glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// A perspective view of the scene from its transform (looking along +Z) into its part of the
// screen. Screen points have their origin at the bottom-left, y up.
class Camera : public Behaviour {
 public:
  float fieldOfView = 60.f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.f;
  // The target rectangle on the screen as fractions: x, y, width, height.
  glm::vec4 rect{0.f, 0.f, 1.f, 1.f};
  int depth = 0;  // cameras draw from low to high depth
  glm::vec4 backgroundColor{0.19f, 0.3f, 0.47f, 1.f};

  // The first enabled camera tagged "MainCamera", if any.
  static Camera* main();
  // Enabled cameras by depth (ties in creation order).
  static std::vector<Camera*> allCameras();

  glm::vec4 pixelRect() const;  // x, y, width, height in screen points
  float aspect() const;
  // Graphics conventions: the view looks down -Z and the projection maps depth to -1..1.
  glm::mat4 worldToCameraMatrix() const;
  glm::mat4 projectionMatrix() const;

  // The ray from the near plane through a screen point.
  Ray ScreenPointToRay(glm::vec2 screenPoint) const;
  // Screen point of a world point; z is its distance in front of the camera.
  glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
  // The world point at distance z in front of the camera under the screen point (x, y).
  glm::vec3 ScreenToWorldPoint(glm::vec3 screenPoint) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  glm::vec2 ViewDirection(glm::vec2 screenPoint) const;  // x, y of the direction with z = 1
};

}  // namespace engine
