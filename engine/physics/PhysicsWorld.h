#pragma once

#include <functional>
#include <memory>
#include <span>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Subsystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace engine {

class Behaviour;
class Rigidbody;
struct BodyRecord;
struct ColliderRecord;

// The engine's physics service on Bullet. Each fixed step pushes moved transforms and changed
// settings into the world, steps it once, writes dynamic bodies back to their transforms and
// then delivers the contacts that began or ended. Physics:: is the usual way in.
class PhysicsWorld : public Subsystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void PhysicsStep(float fixedDeltaTime) override;

  glm::vec3 gravity() const;
  void SetGravity(glm::vec3 gravity);
  bool queriesHitTriggers = true;
  void IgnoreLayerCollision(int layer1, int layer2, bool ignore);
  bool GetIgnoreLayerCollision(int layer1, int layer2) const;
  void SyncTransforms();

  bool Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, int layerMask,
               QueryTriggerInteraction triggers, RaycastHit* hit);
  std::vector<RaycastHit> RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance, int layerMask,
                                     QueryTriggerInteraction triggers);
  bool SphereCast(glm::vec3 origin, float radius, glm::vec3 direction, float maxDistance, int layerMask,
                  QueryTriggerInteraction triggers, RaycastHit* hit);
  // Stores up to results.size() colliders; with all set, appends every one there instead.
  int OverlapSphere(glm::vec3 position, float radius, int layerMask, QueryTriggerInteraction triggers,
                    std::span<Collider*> results, std::vector<Collider*>* all = nullptr);
  std::vector<DebugLine> DebugLines();

  // Touching collider pairs after the last step (tests and tools).
  int contactCount() const;

  struct Impl;  // Bullet's side, private to engine/physics

 private:
  friend class Collider;
  friend class Rigidbody;
  std::unique_ptr<Impl> impl_;

  void Add(Collider& collider);
  // notify: tell the colliders it was touching through a trigger that it left.
  void Remove(Collider& collider, bool notify = true);
  void Add(Rigidbody& body);
  void Remove(Rigidbody& body);
  Bounds BoundsOf(const Collider& collider) const;
  Rigidbody* BodyOf(const Collider& collider) const;

  static BodyRecord* FindBody(const Collider& collider);
  void Build(ColliderRecord& record);
  void Unbuild(ColliderRecord& record);
  void Rebuild(ColliderRecord& record);
  void ApplySettings(BodyRecord& body, bool force);
  void UpdateMass(BodyRecord& body);
  void BodyShapeChanged(BodyRecord& body);
  void Sync();
  void SyncBody(BodyRecord& body);
  void SyncCollider(ColliderRecord& record);
  void WriteBack();
  // Sweeps the continuous bodies along this step's motion: stops dynamic ones at the first
  // solid they would cross and notes the triggers crossed (PhysicsQueries.cpp).
  void SweepContinuousBodies();
  void DeliverContacts();
  void DeliverSwept();
  // Calls fn on the behaviours of the collider's object, then of its body's object when that
  // is another one, while live() holds.
  void DeliverTo(Collider& collider, const std::function<bool()>& live,
                 const std::function<void(Behaviour&)>& fn);
};

}  // namespace engine
