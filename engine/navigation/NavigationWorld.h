#pragma once

#include <future>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Subsystem.h"
#include "engine/navigation/NavMesh.h"

namespace engine {

class NavMeshAgent;

// The engine's navigation service: the current Detour mesh, its queries and the crowd that
// moves the agents. The mesh is baked when a scene with NavMeshSource objects has loaded,
// unless the scene's builder already set one.
class NavigationWorld : public Subsystem {
 public:
  NavigationWorld();
  ~NavigationWorld() override;
  NavigationWorld(const NavigationWorld&) = delete;
  NavigationWorld& operator=(const NavigationWorld&) = delete;

  NavMeshBuildSettings buildSettings;

  void NavigationStep(float deltaTime) override;
  void OnSceneUnloaded() override;
  void OnSceneLoaded() override;

  void SetData(std::shared_ptr<const NavMeshData> data);
  const std::shared_ptr<const NavMeshData>& data() const { return data_; }
  // Bakes the scene's geometry (see NavMesh::Bake). During a background load a bake not read
  // ahead runs on a worker while frames go on; it is made current when done (FinishBake).
  bool Bake(const NavMeshBuildSettings& settings);
  // Makes a bake from the worker current: when it is done, or (wait) once it is. Queries and
  // agents' moves wait for it, so none sees the scene without its mesh.
  void FinishBake(bool wait = true);
  bool bakePending() const { return pendingBake_.valid(); }
  void Offer(std::shared_ptr<NavMeshData> data) { offered_ = std::move(data); }

  bool SamplePosition(glm::vec3 source, NavMeshHit& hit, float maxDistance, int areaMask) const;
  bool FindClosestEdge(glm::vec3 source, NavMeshHit& hit, int areaMask) const;
  bool CalculatePath(glm::vec3 source, glm::vec3 target, int areaMask, NavMeshPath& path) const;
  NavMeshTriangulation CalculateTriangulation() const;
  // Agents the crowd steers now; stopped ones and those standing at their destination stand
  // outside it until they move again.
  int steeredAgentCount() const;

  struct Impl;  // Detour's side, private to engine/navigation

 private:
  friend class NavMeshAgent;
  std::unique_ptr<Impl> impl_;
  std::shared_ptr<const NavMeshData> data_;
  std::shared_ptr<NavMeshData> offered_;
  bool setSinceUnload_ = false;
  std::future<NavMeshBuildResult> pendingBake_;
  int pendingTriangles_ = 0;
  std::vector<NavMeshAgent*> agents_;  // enabled agents, in the order they were enabled
  unsigned frame_ = 0;                 // navigation steps taken; spreads work over agents

  void Register(NavMeshAgent& agent);
  void Unregister(NavMeshAgent& agent);
  void Place(NavMeshAgent& agent, glm::vec3 feet);
  void Unplace(NavMeshAgent& agent);
  static bool Arrived(const NavMeshAgent& agent);
  void Park(NavMeshAgent& agent, glm::vec3 feet);
  bool SetDestination(NavMeshAgent& agent, glm::vec3 target);
  bool Warp(NavMeshAgent& agent, glm::vec3 position);
  void ResetPath(NavMeshAgent& agent);
  void Plan(NavMeshAgent& agent);
  void SyncIn(NavMeshAgent& agent, float deltaTime);
  void SyncOut(NavMeshAgent& agent, float deltaTime);
  float RemainingAlongPath(const NavMeshAgent& agent) const;
};

}  // namespace engine
