/*
 * A static front for the physics world of the current engine: each call looks the world up and
 * forwards to it, so no state is held here. The query overloads differ in how results come back: a
 * yes or no, one filled hit, a list, or slots the caller owns. Hits keep raw collider pointers, so
 * they must not be used after the collider is destroyed.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {
// Looked up anew on every call and not cached, so calls follow whichever engine is current.
PhysicsWorld& World() { return Engine::Current().Service<PhysicsWorld>(); }
}  // namespace

// Asks the collider at the time of the call, so the answer can differ from the moment of the hit
// if the body changed since.
Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

Transform* RaycastHit::transform() const {
  if (Rigidbody* body = rigidbody()) return &body->transform();
  return collider ? &collider->transform() : nullptr;
}

bool Physics::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
  // The null hit asks for the yes or no alone.
  return World().Raycast(origin, direction, maxDistance, layerMask, triggers, nullptr);
}

bool Physics::Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hitInfo, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
  // hitInfo is written only when something is hit; on a miss it keeps its former contents.
  return World().Raycast(origin, direction, maxDistance, layerMask, triggers, &hitInfo);
}

std::vector<RaycastHit> Physics::RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
  return World().RaycastAll(origin, direction, maxDistance, layerMask, triggers);
}

bool Physics::SphereCast(glm::vec3 origin, float radius, glm::vec3 direction, RaycastHit& hitInfo, float maxDistance,
                         int layerMask, QueryTriggerInteraction triggers) {
  return World().SphereCast(origin, radius, direction, maxDistance, layerMask, triggers, &hitInfo);
}

std::vector<Collider*> Physics::OverlapSphere(glm::vec3 position, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
  std::vector<Collider*> all;
  // The slots are empty because a given list takes precedence over them and has no limit.
  World().OverlapSphere(position, radius, layerMask, triggers, {}, &all);
  return all;
}

int Physics::OverlapSphereNonAlloc(glm::vec3 position, float radius, std::span<Collider*> results, int layerMask,
                                   QueryTriggerInteraction triggers) {
  return World().OverlapSphere(position, radius, layerMask, triggers, results);
}

bool Physics::CheckSphere(glm::vec3 position, float radius, int layerMask, QueryTriggerInteraction triggers) {
  // One slot is enough: once it is filled the query is full and tests no further shapes.
  Collider* slot[1] = {nullptr};
  return World().OverlapSphere(position, radius, layerMask, triggers, slot) > 0;
}

glm::vec3 Physics::gravity() { return World().gravity(); }
void Physics::SetGravity(glm::vec3 gravity) { World().SetGravity(gravity); }
bool Physics::queriesHitTriggers() { return World().queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool hit) { World().queriesHitTriggers = hit; }
void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  World().IgnoreLayerCollision(layer1, layer2, ignore);
}
bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
  return World().GetIgnoreLayerCollision(layer1, layer2);
}
void Physics::SyncTransforms() { World().SyncTransforms(); }
std::vector<DebugLine> Physics::DebugLines() { return World().DebugLines(); }

}  // namespace engine
