#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {

class Rigidbody;
class PhysicsWorld;
struct ColliderRecord;

// Triangles in the mesh's own space, shared between colliders, rendering and navigation.
struct TriangleMesh {
  std::vector<glm::vec3> vertices;
  std::vector<int> indices;  // three per triangle
};

// An axis-aligned box in world space.
struct Bounds {
  glm::vec3 center{0.f};
  glm::vec3 size{0.f};
  glm::vec3 extents() const { return size * 0.5f; }
  glm::vec3 min() const { return center - size * 0.5f; }
  glm::vec3 max() const { return center + size * 0.5f; }
};

// The scaled shape of a collider in its own space, around its centre.
struct ColliderShape {
  enum class Kind { Box, Sphere, Capsule, Mesh };
  Kind kind = Kind::Box;
  glm::vec3 halfExtents{0.f};  // box
  float radius = 0.f;          // sphere, capsule
  float halfSegment = 0.f;     // capsule: half the distance between its two sphere centres
  int axis = 1;                // capsule: 0 X, 1 Y, 2 Z
  std::shared_ptr<const TriangleMesh> mesh;
  glm::vec3 meshScale{1.f};

  bool operator==(const ColliderShape& other) const = default;
};

// The fields a collider's Shape() reads besides the scale, packed for a cheap compare.
using ShapeFieldKey = std::array<uint32_t, 4>;

// A solid or trigger volume. Without a body up its tree it is static (and may still be moved);
// otherwise it belongs to the nearest Rigidbody among its object and parents. Settings are read
// at every fixed step, so they may be changed at any time.
class Collider : public Behaviour {
 public:
  ~Collider() override;

  bool isTrigger = false;
  glm::vec3 center{0.f};

  // The enabled body this collider belongs to, or null when static.
  Rigidbody* attachedRigidbody() const;
  // World bounds as the physics world sees them (the last step's pose).
  Bounds bounds() const;
  // The shape with the object's scale applied.
  virtual ColliderShape Shape() const = 0;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  // The world builds Shape() again only when this key or a transform above it changed.
  virtual ShapeFieldKey ShapeFields() const = 0;
  PhysicsWorld* world_ = nullptr;
  ColliderRecord* record_ = nullptr;
};

}  // namespace engine
