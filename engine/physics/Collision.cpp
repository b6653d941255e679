/*
 * Resolves the object behind a contact and reads contact points by index.
 */
#include "engine/physics/Collision.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

GameObject& Collision::gameObject() const {
  return rigidbody ? rigidbody->gameObject() : collider->gameObject();
}

Transform& Collision::transform() const { return gameObject().transform(); }

ContactPoint Collision::GetContact(int index) const {
  // A bad index yields a default contact with null colliders, not an error.
  if (index < 0 || index >= contactCount()) return {};
  return contacts[static_cast<size_t>(index)];
}

}  // namespace engine
