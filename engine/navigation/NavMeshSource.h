#pragma once

#include "engine/core/Component.h"
#include "engine/navigation/NavMesh.h"

namespace engine {

// Marks the static colliders of its object and children as ground to bake into the navigation
// mesh, with an area. Static solid colliders without one are baked as obstacles.
class NavMeshSource : public Behaviour {
 public:
  int area = NavMesh::WalkableArea;

  void OnEnable() override;
};

}  // namespace engine
