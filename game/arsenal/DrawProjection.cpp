/*
 * Each frame, samples the ballistic curve of the launcher's shot from its muzzle and hands the
 * points to a line renderer. Sampling ends at the first point that touches a collidable layer, and
 * otherwise the curve is cut to numPoints.
 */
#include "game/arsenal/DrawProjection.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/ui/LineRenderer.h"
#include "game/arsenal/CannonController.h"

namespace game {

void DrawProjection::Awake() {
  if (!cannonController) cannonController = GetComponent<CannonController>();
  if (!lineRenderer) lineRenderer = GetComponent<engine::ui::LineRenderer>();
}

void DrawProjection::Update() {
  if (!cannonController || !lineRenderer || !cannonController->ShotPoint) return;
  int count = numPoints;
  const engine::Transform& shot = *cannonController->ShotPoint;
  const glm::vec3 start = shot.position();
  // The launch velocity follows the muzzle's up axis, scaled by the launcher's power.
  const glm::vec3 velocity = shot.up() * cannonController->BlastPower;
  const float gravity = engine::Physics::gravity().y;
  std::vector<glm::vec3> points;
  // The path is sampled for as many seconds as it has points, and drawn up to its point count.
  for (int i = 0; timeBetweenPoints > 0.f; ++i) {
    const float t = static_cast<float>(i) * timeBetweenPoints;
    // With 50 points spaced 0.1 apart, t runs to just under 50 seconds, about 500 samples, unless
    // a hit ends it sooner.
    if (!(t < static_cast<float>(numPoints))) break;
    const glm::vec3 point(start.x + velocity.x * t, start.y + velocity.y * t + 0.5f * gravity * t * t,
                          start.z + velocity.z * t);
    points.push_back(point);
    if (engine::Physics::CheckSphere(point, 2.f, CollidableLayers)) {
      count = static_cast<int>(points.size());
      break;
    }
  }
  // A hit sets count to the samples taken, so nothing is cut then. A negative numPoints is raised
  // to 0 before the conversion to an unsigned size.
  if (static_cast<int>(points.size()) > count) points.resize(static_cast<size_t>(std::max(count, 0)));
  lineRenderer->positions = std::move(points);
}

}  // namespace game
