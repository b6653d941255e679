/*
 * Static entry points that find the running engine's navigation service and hand each call on to
 * it, keeping no state of their own. Queries go through Baked(), which first installs a bake still
 * running in the background. Bake, SetData and Offer use World() directly, since they supply a
 * mesh and need not wait for the old one to be put in place.
 */
#include "engine/navigation/NavMesh.h"

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/navigation/NavigationWorld.h"

namespace engine {
namespace {
NavigationWorld& World() { return Engine::Current().Service<NavigationWorld>(); }
// Queries answer from the scene's mesh, so one still baking in the background is waited for.
NavigationWorld& Baked() {
  NavigationWorld& world = World();
  world.FinishBake();
  return world;
}
}  // namespace

// Sums the straight pieces between neighbouring corners. Starting at the second corner makes a
// path of no corners or one give 0.
float NavMeshPath::length() const {
  float sum = 0.f;
  for (size_t i = 1; i < corners.size(); ++i) sum += glm::distance(corners[i - 1], corners[i]);
  return sum;
}

bool NavMesh::SamplePosition(glm::vec3 sourcePosition, NavMeshHit& hit, float maxDistance, int areaMask) {
  return Baked().SamplePosition(sourcePosition, hit, maxDistance, areaMask);
}

bool NavMesh::FindClosestEdge(glm::vec3 sourcePosition, NavMeshHit& hit, int areaMask) {
  return Baked().FindClosestEdge(sourcePosition, hit, areaMask);
}

bool NavMesh::CalculatePath(glm::vec3 sourcePosition, glm::vec3 targetPosition, int areaMask, NavMeshPath& path) {
  return Baked().CalculatePath(sourcePosition, targetPosition, areaMask, path);
}

bool NavMesh::Bake(const NavMeshBuildSettings& settings) { return World().Bake(settings); }

void NavMesh::SetData(std::shared_ptr<const NavMeshData> data) { World().SetData(std::move(data)); }

std::shared_ptr<const NavMeshData> NavMesh::data() { return Baked().data(); }

void NavMesh::Offer(std::shared_ptr<NavMeshData> data) { World().Offer(std::move(data)); }

NavMeshTriangulation NavMesh::CalculateTriangulation() { return Baked().CalculateTriangulation(); }

}  // namespace engine
