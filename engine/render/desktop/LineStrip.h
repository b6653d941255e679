#pragma once

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine::ui {
class LineRenderer;
}

namespace engine::desktop {

// A vertex of the camera-facing quads of particles and lines.
struct BillboardVertex {
  glm::vec3 position;
  glm::vec2 uv;
  glm::vec4 color;
};

// Triangles of a line through its world points, a ribbon turned towards the eye whose width
// and colour blend from start to end along its length. Repeated points are skipped; fewer
// than two distinct points draw nothing.
std::vector<BillboardVertex> LineStrip(const std::vector<glm::vec3>& points, bool loop, float startWidth,
                                       float endWidth, glm::vec4 startColor, glm::vec4 endColor, glm::vec3 eye);
std::vector<BillboardVertex> LineStrip(const ui::LineRenderer& line, glm::vec3 eye);

}  // namespace engine::desktop
