#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

struct Vertex {
  glm::vec3 position{0.f};
  glm::vec3 normal{0.f, 1.f, 0.f};
  glm::vec2 uv{0.f};
  glm::vec4 color{1.f};  // multiplied with the material colour (terrain tints, figures)
};

// Triangles in local space. Front faces wind clockwise as seen by the viewer (so that the
// cross product of the first two edges points along the outward normal in our left-handed
// space). The generators below make the engine's primitive shapes, centred on the origin.
class Mesh {
 public:
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;

  // Bumped by MarkChanged so that a renderer re-uploads an edited mesh.
  uint64_t version() const { return version_; }
  void MarkChanged() { ++version_; }
  int triangleCount() const { return static_cast<int>(indices.size() / 3); }
  // Local bounding box; {0,0} for an empty mesh.
  glm::vec3 boundsMin() const;
  glm::vec3 boundsMax() const;
  // Smooth normals from the triangles (shared vertices average their faces).
  void RecalculateNormals();
  void SetColor(glm::vec4 color);

  static std::shared_ptr<Mesh> Box(glm::vec3 size = glm::vec3(1.f));
  static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
  // Total height includes both caps (height 2, radius 0.5 is a standing figure's body).
  static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.f, int segments = 16,
                                       int capRings = 6);
  static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.f, int segments = 24);
  // Flat grid on the XZ plane facing up, uv 0..1 over the whole plane.
  static std::shared_ptr<Mesh> Plane(float width = 10.f, float depth = 10.f, int subdivisions = 1);
  // Grid of (resolution + 1)^2 samples over width x depth; height(x, z) gives each sample's
  // height at local x, z. uv runs over the whole terrain in metres / uvTile.
  static std::shared_ptr<Mesh> Terrain(float width, float depth, int resolution,
                                       const std::function<float(float x, float z)>& height,
                                       float uvTile = 4.f);
  // A finely divided plane for a sea surface that the renderer moves with waves.
  static std::shared_ptr<Mesh> Water(float width, float depth, int subdivisions = 64,
                                     float uvTile = 8.f);

 private:
  uint64_t version_ = 1;
};

}  // namespace engine
