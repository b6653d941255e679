#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

struct TriangleMesh;

// How the mesh is baked: the agent it is made for, and the voxel grid.
struct NavMeshBuildSettings {
  float agentRadius = 0.5f;
  float agentHeight = 2.f;
  float agentClimb = 0.4f;  // highest step walked up
  float agentSlope = 45.f;  // steepest walkable slope, degrees
  float cellSize = 0.25f;
  float cellHeight = 0.05f;
  float minRegionArea = 2.f;  // square metres; smaller islands are dropped

  bool operator==(const NavMeshBuildSettings&) const = default;
};

// World-space triangles with a navigation area each (NavMesh::WalkableArea, NotWalkableArea,
// or another area up to 15). Triangles face the side from which (b - a) x (c - a) points.
struct NavMeshGeometry {
  std::vector<glm::vec3> vertices;
  std::vector<int> indices;
  std::vector<uint8_t> areas;  // one per triangle

  void AddMesh(const TriangleMesh& mesh, const glm::mat4& toWorld, uint8_t area);
  // A box of the given half extents, placed by toWorld (rotation and translation).
  void AddBox(glm::vec3 halfExtents, const glm::mat4& toWorld, uint8_t area);
  int triangleCount() const { return static_cast<int>(areas.size()); }
};

// A baked navigation mesh: one Detour tile. Immutable, so it may be shared between threads.
struct NavMeshData {
  std::vector<uint8_t> tile;
  NavMeshBuildSettings settings;
  uint64_t hash = 0;
  bool fromCache = false;
};

struct NavMeshBuildResult {
  std::shared_ptr<const NavMeshData> data;  // null on failure
  // Why there is no data; or, with data, why it could not be written to the cache.
  std::string error;
};

// Bakes navigation meshes with Recast. Everything but CollectGeometry is pure and may run on
// any thread (a scene's preparation step, for instance).
class NavMeshBuilder {
 public:
  // The running scene's static geometry: colliders under an enabled NavMeshSource are walked
  // on (with its area); every other static solid collider is an obstacle.
  static NavMeshGeometry CollectGeometry();

  static uint64_t Hash(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings);
  static NavMeshBuildResult Build(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings);
  // Reuses "<directory>/navmesh/<hash>.nav" when it holds this geometry's bake, else bakes and
  // writes it there. An empty directory means no cache.
  static NavMeshBuildResult BuildCached(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings,
                                        const std::string& directory);
  static std::string CachePath(const std::string& directory, uint64_t hash);

  // Which bake a scene used last ("<directory>/navmesh/<scene>.last"), so that its next load
  // can read the bake off the main thread before the scene's geometry exists.
  static void RememberSceneBake(const std::string& directory, std::string_view scene, uint64_t hash);
  // The bake the scene used last, when it is still in the cache; null otherwise.
  static std::shared_ptr<NavMeshData> LoadSceneBake(const std::string& directory, std::string_view scene);
};

}  // namespace engine
