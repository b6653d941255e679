/*
 * Keeps the line's points and converts them to world space on request. An index outside the list
 * changes nothing: a write is logged and dropped, a read quietly returns the origin.
 */
#include "engine/ui/LineRenderer.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine::ui {

// A negative count empties the line; points below the new count keep their values.
void LineRenderer::SetPositionCount(int count) { positions.resize(static_cast<size_t>(std::max(0, count)), glm::vec3(0.f)); }

void LineRenderer::SetPosition(int index, glm::vec3 position) {
  if (index < 0 || index >= positionCount()) {
    Log::Warning("LineRenderer \"{}\": point {} out of range ({} points)", name(), index, positionCount());
    return;
  }
  positions[static_cast<size_t>(index)] = position;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return glm::vec3(0.f);
  return positions[static_cast<size_t>(index)];
}

std::vector<glm::vec3> LineRenderer::WorldPositions() const {
  if (useWorldSpace) return positions;
  std::vector<glm::vec3> world;
  world.reserve(positions.size());
  for (const glm::vec3& p : positions) world.push_back(transform().TransformPoint(p));
  return world;
}

}  // namespace engine::ui
