/*
 * Converts between screen size, canvas units and scene space, and keeps the canvas registered with
 * UiSystem while it is enabled. ScaleFor gives the units-to-screen factor, which size() divides
 * the screen by; the plane functions place canvas points in the scene.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

float Canvas::scaleFactor() const { return ScaleFor(Screen::size()); }

float Canvas::ScaleFor(glm::vec2 screen) const {
  // A zero reference would divide by zero below, so the canvas stays unscaled.
  if (referenceResolution.x <= 0.f || referenceResolution.y <= 0.f) return 1.f;
  const float logWidth = std::log2(screen.x / referenceResolution.x);
  const float logHeight = std::log2(screen.y / referenceResolution.y);
  // Blending the logarithms gives a geometric mean: with match 0.5, a screen twice as wide as the
  // reference but equally high gives 2^0.5, about 1.41.
  return std::exp2(logWidth + (logHeight - logWidth) * matchWidthOrHeight);
}

glm::vec2 Canvas::size() const { return Screen::size() / scaleFactor(); }

bool Canvas::isRootCanvas() const {
  for (const Transform* t = transform().parent(); t; t = t->parent()) {
    if (t->gameObject().GetComponent<Canvas>()) return false;
  }
  return true;
}

glm::mat4 Canvas::PlaneToWorld(const glm::quat* cameraRotation) const {
  const Transform& t = transform();
  const glm::quat rotation = faceCamera && cameraRotation ? *cameraRotation : t.rotation();
  // Read right to left: points are scaled, then rotated, then moved.
  return glm::translate(glm::mat4(1.f), t.position()) * glm::mat4_cast(rotation) *
         glm::scale(glm::mat4(1.f), t.lossyScale());
}

glm::vec3 Canvas::PlanePointToWorld(glm::vec2 planePoint, const glm::quat* cameraRotation) const {
  return glm::vec3(PlaneToWorld(cameraRotation) * glm::vec4(planePoint, 0.f, 1.f));
}

void Canvas::Awake() {
  if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}

void Canvas::OnEnable() { UiSystem::Get().Register(*this); }
void Canvas::OnDisable() { UiSystem::Get().Unregister(*this); }

}  // namespace engine::ui
