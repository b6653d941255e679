#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class LineRenderer;
}

namespace game {

class CannonController;

// Draws where the launcher's ball will fly, up to the first thing it would meet.
class DrawProjection : public engine::Behaviour {
 public:
  engine::Ref<CannonController> cannonController;  // the launcher on this object when unset
  engine::Ref<engine::ui::LineRenderer> lineRenderer;  // the line on this object when unset
  int32_t numPoints = 50;
  float timeBetweenPoints = 0.1f;
  int CollidableLayers = 0;

  void Awake() override;
  void Update() override;
};

}  // namespace game
