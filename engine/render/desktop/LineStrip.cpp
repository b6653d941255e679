/*
 * Turns a polyline into a triangle list for a ribbon that faces the eye. The points are filtered
 * and, for a loop, closed; running lengths are measured, each path point becomes a pair of edge
 * vertices, and neighbouring pairs are joined into quads.
 */
#include "engine/render/desktop/LineStrip.h"

#include <cmath>
#include <cstddef>

#include <glm/geometric.hpp>

#include "engine/ui/LineRenderer.h"

namespace engine::desktop {

std::vector<BillboardVertex> LineStrip(const std::vector<glm::vec3>& points, bool loop, float startWidth,
                                       float endWidth, glm::vec4 startColor, glm::vec4 endColor, glm::vec3 eye) {
  std::vector<glm::vec3> path;
  for (const glm::vec3& p : points) {
    if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) &&
        (path.empty() || glm::distance(path.back(), p) > 1e-5f)) {
      path.push_back(p);
    }
  }
  if (path.size() < 2) return {};
  const bool closed = loop && path.size() > 2;
  if (closed) path.push_back(path.front());
  const size_t n = path.size();
  std::vector<float> along{0.f};
  for (size_t i = 1; i < n; ++i) along.push_back(along.back() + glm::distance(path[i - 1], path[i]));

  // Two vertices a point, either side of the line across the view.
  std::vector<BillboardVertex> edge;
  for (size_t i = 0; i < n; ++i) {
    // A closed path ends with a copy of its first point, so the ends take their neighbours from
    // across the seam: path[n - 2] before the first, path[1] after the last.
    const glm::vec3 before = i > 0 ? path[i - 1] : closed ? path[n - 2] : path[i];
    const glm::vec3 after = i + 1 < n ? path[i + 1] : closed ? path[1] : path[i];
    glm::vec3 tangent = after - before;
    // A line that turns straight back: across its last leg.
    if (glm::length(tangent) < 1e-6f) tangent = path[i] - before;
    glm::vec3 side = glm::cross(tangent, eye - path[i]);
    // The cross product vanishes where the line points along the view; a fixed axis stands in, as
    // normalizing a zero vector gives NaN.
    if (glm::length(side) < 1e-6f) side = glm::cross(tangent, glm::vec3(0.f, 1.f, 0.f));
    if (glm::length(side) < 1e-6f) side = glm::vec3(1.f, 0.f, 0.f);
    // The total is above zero because kept neighbours lie more than 1e-5 apart.
    const float t = along[i] / along.back();
    const glm::vec3 half = glm::normalize(side) * (0.5f * (startWidth + (endWidth - startWidth) * t));
    const glm::vec4 color = startColor + (endColor - startColor) * t;
    edge.push_back({path[i] - half, {t, 0.f}, color});
    edge.push_back({path[i] + half, {t, 1.f}, color});
  }
  std::vector<BillboardVertex> triangles;
  // Entries i and i + 1 are the two sides of one point, i + 2 and i + 3 those of the next; three
  // points make four triangles.
  for (size_t i = 0; i + 3 < edge.size(); i += 2) {
    triangles.insert(triangles.end(), {edge[i], edge[i + 2], edge[i + 3], edge[i], edge[i + 3], edge[i + 1]});
  }
  return triangles;
}

std::vector<BillboardVertex> LineStrip(const ui::LineRenderer& line, glm::vec3 eye) {
  return LineStrip(line.WorldPositions(), line.loop, line.startWidth, line.endWidth, line.startColor, line.endColor,
                   eye);
}

}  // namespace engine::desktop
