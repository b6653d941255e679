#pragma once

#include <limits>
#include <span>
#include <vector>

#include <glm/vec3.hpp>

namespace engine {

class Collider;
class Rigidbody;
class Transform;

enum class QueryTriggerInteraction {
  UseGlobal,  // as Physics::queriesHitTriggers says (true unless changed)
  Ignore,
  Collide,
};

struct RaycastHit {
  Collider* collider = nullptr;
  glm::vec3 point{0.f};
  glm::vec3 normal{0.f};
  float distance = 0.f;

  Rigidbody* rigidbody() const;
  // The body's transform when the collider belongs to one, else the collider's.
  Transform* transform() const;
};

struct DebugLine {
  glm::vec3 from{0.f};
  glm::vec3 to{0.f};
  glm::vec3 color{1.f};
};

// Queries and settings of the running engine's physics world. Queries see the poses of the
// last fixed step (and colliders added since); SyncTransforms pushes later moves at once.
// A ray or sweep ignores the colliders it starts in.
class Physics {
 public:
  static constexpr int AllLayers = -1;
  static constexpr int IgnoreRaycastLayer = 1 << 2;
  static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  static bool Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance = Infinity,
                      int layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hitInfo,
                      float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Every hit along the ray, nearest first.
  static std::vector<RaycastHit> RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance = Infinity,
                                            int layerMask = DefaultRaycastLayers,
                                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // A sphere swept along the ray; radius 0 is a ray.
  static bool SphereCast(glm::vec3 origin, float radius, glm::vec3 direction, RaycastHit& hitInfo,
                         float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Colliders whose shape reaches into the sphere (touching counts).
  static std::vector<Collider*> OverlapSphere(glm::vec3 position, float radius, int layerMask = AllLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // The same into the caller's slots, up to their number; returns how many were stored and
  // allocates nothing.
  static int OverlapSphereNonAlloc(glm::vec3 position, float radius, std::span<Collider*> results,
                                   int layerMask = AllLayers,
                                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool CheckSphere(glm::vec3 position, float radius, int layerMask = DefaultRaycastLayers,
                          QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  static glm::vec3 gravity();
  static void SetGravity(glm::vec3 gravity);
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool hit);
  // Layers that ignore each other make no contacts and no trigger calls between their colliders.
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);
  static void SyncTransforms();
  // Outlines of every collider in the world, for a debug view.
  static std::vector<DebugLine> DebugLines();
};

}  // namespace engine
