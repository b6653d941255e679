/*
 * Turns collider settings and object scale into shapes, and ties a collider's enabled life to the
 * physics world. Enabling adds it there; disabling or destruction removes it if world_ is set.
 * ShapeFields() packs the raw values Shape() reads besides scale, so a new input to one belongs in
 * the other.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"

namespace engine {
namespace {
// Degenerate sizes still make a valid (tiny) shape.
constexpr float kMinExtent = 1e-3f;

glm::vec3 ScaleOf(const Collider& c) { return glm::abs(c.transform().lossyScale()); }
// Keys compare bit patterns, so a NaN matches itself while 0 and -0 differ.
uint32_t Bits(float f) { return std::bit_cast<uint32_t>(f); }
}  // namespace

Collider::~Collider() {
  if (world_) world_->Remove(*this, false);
}

void Collider::OnEnable() { Engine::Current().Service<PhysicsWorld>().Add(*this); }

void Collider::OnDisable() {
  if (world_) world_->Remove(*this);
}

Rigidbody* Collider::attachedRigidbody() const { return world_ ? world_->BodyOf(*this) : nullptr; }

Bounds Collider::bounds() const {
  // Without a world the box has zero size and leaves center out.
  return world_ ? world_->BoundsOf(*this) : Bounds{transform().position(), glm::vec3(0.f)};
}

ColliderShape BoxCollider::Shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Box;
  s.halfExtents = glm::max(glm::abs(size) * ScaleOf(*this) * 0.5f, glm::vec3(kMinExtent));
  return s;
}

ColliderShape SphereCollider::Shape() const {
  const glm::vec3 scale = ScaleOf(*this);
  ColliderShape s;
  s.kind = ColliderShape::Kind::Sphere;
  // A sphere cannot stretch, so the largest scale wins: radius 0.5 at scale (1, 2, 3) gives 1.5.
  s.radius = std::max(std::abs(radius) * std::max({scale.x, scale.y, scale.z}), kMinExtent);
  return s;
}

ColliderShape CapsuleCollider::Shape() const {
  const glm::vec3 scale = ScaleOf(*this);
  ColliderShape s;
  s.kind = ColliderShape::Kind::Capsule;
  s.axis = std::clamp(direction, 0, 2);
  float across = 0.f;
  for (int i = 0; i < 3; ++i) {
    if (i != s.axis) across = std::max(across, scale[i]);
  }
  s.radius = std::max(std::abs(radius) * across, kMinExtent);
  // The caps come off the total length: radius 0.5 and height 2 at scale 1 leave 0.5; a height
  // below the diameter gives 0, a plain sphere.
  s.halfSegment = std::max(0.f, 0.5f * std::abs(height) * scale[s.axis] - s.radius);
  return s;
}

ColliderShape MeshCollider::Shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Mesh;
  s.mesh = sharedMesh;
  s.meshScale = ScaleOf(*this);
  return s;
}

ShapeFieldKey BoxCollider::ShapeFields() const { return {Bits(size.x), Bits(size.y), Bits(size.z), 0u}; }

ShapeFieldKey SphereCollider::ShapeFields() const { return {Bits(radius), 0u, 0u, 0u}; }

ShapeFieldKey CapsuleCollider::ShapeFields() const {
  return {Bits(radius), Bits(height), static_cast<uint32_t>(direction), 0u};
}

ShapeFieldKey MeshCollider::ShapeFields() const {
  // The mesh is told apart by address, so vertices edited in place leave the key unchanged.
  const auto address = reinterpret_cast<uintptr_t>(sharedMesh.get());
  return {static_cast<uint32_t>(address), static_cast<uint32_t>(static_cast<uint64_t>(address) >> 32), 0u, 0u};
}

}  // namespace engine
