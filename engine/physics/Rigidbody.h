#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {

class PhysicsWorld;
struct BodyRecord;

enum class ForceMode {
  Force,           // mass-dependent, over one fixed step
  Acceleration,    // mass-independent, over one fixed step
  Impulse,         // mass-dependent, at once
  VelocityChange,  // mass-independent, at once
};

// How a body finds what it meets. Discrete looks at the poses after each step, so a body that
// moves farther than its own size in one step can pass a thin wall unseen. Continuous sweeps
// the body's path: a dynamic body stops at the first solid it would cross (and meets it at the
// next step), and triggers crossed on the way, or crossed by the body's own triggers, hear an
// enter and an exit in the same step.
enum class CollisionDetectionMode {
  Discrete,
  Continuous,
};

// Bits of Rigidbody::constraints.
enum RigidbodyConstraints : int {
  None = 0,
  FreezePositionX = 1 << 1,
  FreezePositionY = 1 << 2,
  FreezePositionZ = 1 << 3,
  FreezeRotationX = 1 << 4,
  FreezeRotationY = 1 << 5,
  FreezeRotationZ = 1 << 6,
  FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
  FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
  FreezeAll = FreezePosition | FreezeRotation,
};

// A simulated body made of the colliders on its object and children. A kinematic body follows
// its transform; a dynamic one moves its transform, and is teleported when something else
// moves the transform between steps. The fields are applied at the next fixed step and the
// velocities are read back after it.
class Rigidbody : public Behaviour {
 public:
  ~Rigidbody() override;

  float mass = 1.f;
  bool isKinematic = false;
  bool useGravity = true;
  float drag = 0.f;
  float angularDrag = 0.05f;
  int constraints = RigidbodyConstraints::None;
  glm::vec3 velocity{0.f};
  glm::vec3 angularVelocity{0.f};  // radians per second
  // Continuous for what flies fast and small: shells, grenades, bullets with a body.
  CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;

  void AddForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(glm::vec3 torque, ForceMode mode = ForceMode::Force);

  void OnEnable() override;
  void OnDisable() override;

  // Set by a navigation agent that places the object every frame: the world then moves the
  // body as a kinematic one whatever isKinematic says, since a dynamic simulation of it would
  // be overwritten at the next placing anyway. Triggers still meet it.
  void SetDrivenByAgent(bool driven) { drivenByAgent_ = driven; }
  bool drivenByAgent() const { return drivenByAgent_; }
  // Kinematic in the simulation: set so, or driven by an agent.
  bool simulatedKinematic() const { return isKinematic || drivenByAgent_; }

 private:
  friend class PhysicsWorld;
  bool drivenByAgent_ = false;
  PhysicsWorld* world_ = nullptr;
  BodyRecord* record_ = nullptr;
  glm::vec3 pendingForce_{0.f};
  glm::vec3 pendingImpulse_{0.f};
  glm::vec3 pendingTorque_{0.f};
  glm::vec3 pendingTorqueImpulse_{0.f};
};

}  // namespace engine
