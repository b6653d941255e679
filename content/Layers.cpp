/*
 * Gives the game's physics layers their names and narrows the sight layer until it meets the
 * player layer alone.
 */
#include "content/Layers.h"

#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"

namespace content {

void NameLayers() {
  engine::LayerMask::SetLayerName(kPlayerLayer, "Player");
  engine::LayerMask::SetLayerName(kEnemyLayer, "Enemy");
  engine::LayerMask::SetLayerName(kTankLayer, "Tank");
  engine::LayerMask::SetLayerName(kArcFloorLayer, "ArcFloor");
  engine::LayerMask::SetLayerName(kHidingLayer, "Hiding");
  for (int layer = 0; layer < 32; ++layer) {
    // The range includes the sight layer itself, so sight spheres do not meet one another.
    if (layer != kPlayerLayer) engine::Physics::IgnoreLayerCollision(kSightLayer, layer);
  }
}

}  // namespace content
