#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// Triangle mesh, for level geometry. Inside a body it moves with it but never pushes it.
// Back faces are not hit by queries.
class MeshCollider : public Collider {
 public:
  std::shared_ptr<const TriangleMesh> sharedMesh;
  ColliderShape Shape() const override;

 private:
  ShapeFieldKey ShapeFields() const override;
};

}  // namespace engine
