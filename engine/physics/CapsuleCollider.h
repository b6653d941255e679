#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A capsule along one local axis; height is the total length, caps included.
class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.f;
  int direction = 1;  // 0 X, 1 Y, 2 Z
  ColliderShape Shape() const override;

 private:
  ShapeFieldKey ShapeFields() const override;
};

}  // namespace engine
