#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
  // The radius in world units: scaled by the largest axis of the object's scale.
  float worldRadius() const { return Shape().radius; }
  ColliderShape Shape() const override;

 private:
  ShapeFieldKey ShapeFields() const override;
};

}  // namespace engine
