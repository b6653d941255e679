/*
 * A box whose size holds full edge lengths, which Shape() scales and halves.
 */
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  glm::vec3 size{1.f};
  ColliderShape Shape() const override;

 private:
  ShapeFieldKey ShapeFields() const override;
};

}  // namespace engine
