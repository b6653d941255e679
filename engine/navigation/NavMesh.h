#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/navigation/NavMeshBuilder.h"

namespace engine {

struct NavMeshHit {
  glm::vec3 position{0.f};
  glm::vec3 normal{0.f};
  float distance = std::numeric_limits<float>::infinity();
  int mask = 0;  // the area bit of the polygon found
  bool hit = false;
};

enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };

struct NavMeshPath {
  std::vector<glm::vec3> corners;
  NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
  float length() const;
};

struct NavMeshTriangulation {
  std::vector<glm::vec3> vertices;
  std::vector<int> indices;
  std::vector<int> areas;  // one per triangle
};

// Queries and baking of the running engine's navigation mesh. Area masks have one bit per
// area: WalkableArea is bit 0; AllAreas takes every area.
class NavMesh {
 public:
  static constexpr int WalkableArea = 0;
  static constexpr int NotWalkableArea = 1;
  static constexpr int JumpArea = 2;
  static constexpr int MaxArea = 15;
  static constexpr int AllAreas = -1;

  // The nearest point of the mesh within maxDistance of sourcePosition.
  static bool SamplePosition(glm::vec3 sourcePosition, NavMeshHit& hit, float maxDistance, int areaMask);
  // From a point on the mesh, the nearest point of its boundary and the boundary's normal,
  // which points away from the wall into the walkable side.
  static bool FindClosestEdge(glm::vec3 sourcePosition, NavMeshHit& hit, int areaMask);
  static bool CalculatePath(glm::vec3 sourcePosition, glm::vec3 targetPosition, int areaMask, NavMeshPath& path);

  // Bakes the running scene's geometry (see NavMeshBuilder::CollectGeometry), reusing the
  // cached bake in the data directory when the geometry is unchanged, and makes it current.
  static bool Bake(const NavMeshBuildSettings& settings = {});
  // Makes a bake current (from a scene's preparation step, say); null clears the mesh.
  static void SetData(std::shared_ptr<const NavMeshData> data);
  static std::shared_ptr<const NavMeshData> data();
  // A bake read ahead (a scene's preparation step: NavMeshBuilder::LoadSceneBake). The next
  // Bake uses it instead of the cache when the scene's geometry and settings hash the same.
  static void Offer(std::shared_ptr<NavMeshData> data);
  // The mesh's polygons as triangles, for a debug view.
  static NavMeshTriangulation CalculateTriangulation();
};

}  // namespace engine
