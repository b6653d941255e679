#pragma once

#include <cstdint>
#include <limits>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/navigation/NavMesh.h"

namespace engine {

class NavigationWorld;

// Moves its object along the navigation mesh towards a destination, steering around other
// agents (DetourCrowd). It writes its object's position (and turns it) each frame; a position
// set by anything else is taken as a move of the agent. A dynamic Rigidbody on the same object
// is held still between frames (its velocity is zeroed), since the agent decides where it is.
// Settings are read every frame.
class NavMeshAgent : public Behaviour {
 public:
  ~NavMeshAgent() override;

  float speed = 3.5f;
  float acceleration = 8.f;
  float angularSpeed = 120.f;  // degrees per second
  float stoppingDistance = 0.f;
  float radius = 0.5f;
  float height = 2.f;
  float baseOffset = 0.f;  // height of the object's origin above the mesh
  int areaMask = NavMesh::AllAreas;
  bool autoBraking = true;  // slow down so as to stop at the stopping distance
  bool updatePosition = true;
  bool updateRotation = true;
  bool isStopped = false;

  // Plans a path to the mesh point nearest target, and resumes a stopped agent. False (and
  // logged) when the agent or the target is off the mesh.
  bool SetDestination(glm::vec3 target);
  // The destination on the mesh; the agent's position when it has none.
  glm::vec3 destination() const;
  // Along the path still to go; while the path is pending, the straight distance; infinite
  // when there is no destination.
  float remainingDistance() const;
  // A destination was given and its path is computed at the next navigation step.
  bool pathPending() const;
  bool hasPath() const;
  NavMeshPathStatus pathStatus() const;
  void Stop() { isStopped = true; }
  void Resume() { isStopped = false; }
  void ResetPath();
  // Puts the agent on the mesh point nearest position, forgetting its path.
  bool Warp(glm::vec3 position);
  glm::vec3 velocity() const { return velocity_; }
  bool isOnNavMesh() const { return crowdIndex_ >= 0 || parked_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavigationWorld;
  NavigationWorld* world_ = nullptr;
  int crowdIndex_ = -1;
  // Stopped, or standing at its destination: out of the crowd's steering until it moves again.
  bool parked_ = false;
  glm::vec3 parkedFeet_{0.f};
  bool hasDestination_ = false;
  bool pending_ = false;
  bool partial_ = false;
  glm::vec3 requested_{0.f};    // as given
  glm::vec3 destination_{0.f};  // on the mesh
  uint64_t targetRef_ = 0;
  float remaining_ = std::numeric_limits<float>::infinity();
  bool remainingExact_ = false;
  glm::vec3 velocity_{0.f};
  glm::vec3 written_{0.f};
  bool hasWritten_ = false;
  bool warned_ = false;
};

}  // namespace engine
