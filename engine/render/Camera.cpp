/*
 * Converts between world space and screen points for one perspective camera, and builds its view
 * and projection matrices. The conversions start from pixelRect, which reads the current Screen
 * size, so a resize takes effect at the next call. Enabling and disabling a camera enters it in
 * CameraRig and takes it out, and the rig answers main and allCameras.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/platform/Screen.h"
#include "engine/render/CameraRig.h"

namespace engine {

Camera* Camera::main() { return CameraRig::Get().mainCamera(); }

std::vector<Camera*> Camera::allCameras() { return CameraRig::Get().cameras(); }

glm::vec4 Camera::pixelRect() const {
  // A right-half rect {0.5, 0, 0.5, 1} on 1280x720 gives {640, 0, 640, 720}.
  const glm::vec2 screen = Screen::size();
  return {rect.x * screen.x, rect.y * screen.y, rect.z * screen.x, rect.w * screen.y};
}

float Camera::aspect() const {
  const glm::vec4 r = pixelRect();
  return r.w > 0.f ? r.z / r.w : 1.f;
}

glm::mat4 Camera::worldToCameraMatrix() const {
  // Applied after the world-to-local step: a point 5 units ahead goes from z = 5 to z = -5, the
  // side glm::perspective expects.
  const glm::mat4 flipZ = glm::scale(glm::mat4(1.f), {1.f, 1.f, -1.f});
  return flipZ * transform().worldToLocalMatrix();
}

glm::mat4 Camera::projectionMatrix() const {
  return glm::perspective(fieldOfView * math::kDeg2Rad, aspect(), nearClipPlane, farClipPlane);
}

glm::vec2 Camera::ViewDirection(glm::vec2 screenPoint) const {
  const glm::vec4 r = pixelRect();
  const glm::vec2 ndc{(screenPoint.x - r.x) / r.z * 2.f - 1.f, (screenPoint.y - r.y) / r.w * 2.f - 1.f};
  const float tanHalf = std::tan(fieldOfView * math::kDeg2Rad * 0.5f);
  return {ndc.x * tanHalf * aspect(), ndc.y * tanHalf};
}

Ray Camera::ScreenPointToRay(glm::vec2 screenPoint) const {
  const glm::vec3 local(ViewDirection(screenPoint), 1.f);
  const glm::quat rotation = transform().rotation();
  // The near distance scales the vector while its z is still 1, which puts the origin on the near
  // plane; normalizing first would put it on a sphere.
  return {transform().position() + rotation * (local * nearClipPlane), glm::normalize(rotation * local)};
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
  const glm::vec3 local = glm::inverse(transform().rotation()) * (world - transform().position());
  // A point in the camera's own plane has no projection and would divide by zero. Points behind do
  // get an x and y, mirrored through the centre, so check the sign of z.
  if (std::abs(local.z) < 1e-6f) return {0.f, 0.f, local.z};
  const float tanHalf = std::tan(fieldOfView * math::kDeg2Rad * 0.5f);
  const glm::vec2 ndc{local.x / (local.z * tanHalf * aspect()), local.y / (local.z * tanHalf)};
  const glm::vec4 r = pixelRect();
  return {r.x + (ndc.x + 1.f) * 0.5f * r.z, r.y + (ndc.y + 1.f) * 0.5f * r.w, local.z};
}

glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 screenPoint) const {
  const glm::vec3 local = glm::vec3(ViewDirection(screenPoint), 1.f) * screenPoint.z;
  return transform().position() + transform().rotation() * local;
}

void Camera::OnEnable() { CameraRig::Get().Register(*this); }
void Camera::OnDisable() { CameraRig::Get().Unregister(*this); }

}  // namespace engine
