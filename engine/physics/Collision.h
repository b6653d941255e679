#pragma once

#include <vector>

#include <glm/vec3.hpp>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
  glm::vec3 point{0.f};
  // Points out of the other collider, towards this one.
  glm::vec3 normal{0.f};
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
  // Negative while the two overlap.
  float separation = 0.f;
};

// A solid contact as the receiving side sees it; valid for the duration of the callback.
struct Collision {
  Collider* collider = nullptr;    // the other collider
  Rigidbody* rigidbody = nullptr;  // the other collider's body, if any
  std::vector<ContactPoint> contacts;
  // Velocity of this side relative to the other just before they met.
  glm::vec3 relativeVelocity{0.f};
  // Total impulse the solver applied on the first step of the contact.
  glm::vec3 impulse{0.f};

  // The other body's object when it has a body, else the other collider's object.
  GameObject& gameObject() const;
  Transform& transform() const;
  int contactCount() const { return static_cast<int>(contacts.size()); }
  ContactPoint GetContact(int index) const;
};

}  // namespace engine
