#include "content/Layers.h"

#include "engine/physics/LayerMask.h"

namespace content {

void NameLayers() {
  engine::LayerMask::SetLayerName(kPlayerLayer, "Player");
  engine::LayerMask::SetLayerName(kEnemyLayer, "Enemy");
  engine::LayerMask::SetLayerName(kTankLayer, "Tank");
  engine::LayerMask::SetLayerName(kArcFloorLayer, "ArcFloor");
}

}  // namespace content
