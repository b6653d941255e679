#pragma once

#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace engine::ui {

// A line drawn in the scene through its points, its colour and width blending from the
// start to the end. Points are in world space, or in the object's space without useWorldSpace.
class LineRenderer : public Behaviour {
 public:
  std::vector<glm::vec3> positions;
  glm::vec4 startColor{1.f, 1.f, 1.f, 1.f};
  glm::vec4 endColor{1.f, 1.f, 1.f, 1.f};
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  bool useWorldSpace = true;
  bool loop = false;

  int positionCount() const { return static_cast<int>(positions.size()); }
  // New points are at the origin.
  void SetPositionCount(int count);
  // Out of range is refused with a log line.
  void SetPosition(int index, glm::vec3 position);
  glm::vec3 GetPosition(int index) const;
  // The points in world space.
  std::vector<glm::vec3> WorldPositions() const;
};

}  // namespace engine::ui
