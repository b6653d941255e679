/*
 * Builds primitive shapes as indexed triangles and maintains their normals, bounds and colours.
 * Round shapes describe a profile from top to bottom that Lathe revolves into rings of vertices;
 * flat and terrain shapes go through Grid; both leave the triangles to AddGrid. Every generated
 * triangle passes through AddTriangle, which reads positions and normals, so vertices must be
 * appended before the triangles that use them. Edits made through RecalculateNormals and SetColor
 * bump the version.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/math/Math.h"

namespace engine {

namespace {

// Adds a triangle wound so that its face agrees with the vertex normals; the generators then
// never have to care about the direction in which they walk a surface.
void AddTriangle(Mesh& mesh, uint32_t a, uint32_t b, uint32_t c) {
  const auto& v = mesh.vertices;
  // The cross product points to the side the current winding faces. If that opposes the summed
  // normals, swapping b and c turns the triangle over; a triangle without area gives 0 and keeps
  // its order.
  const glm::vec3 face = glm::cross(v[b].position - v[a].position, v[c].position - v[a].position);
  const glm::vec3 normal = v[a].normal + v[b].normal + v[c].normal;
  if (glm::dot(face, normal) < 0.f) std::swap(b, c);
  mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

// Triangles over a grid of rows x columns vertices starting at first.
void AddGrid(Mesh& mesh, uint32_t first, int rows, int columns) {
  // Vertices are expected row by row. Each cell becomes two triangles sharing a diagonal: with
  // first 0 and 3 columns, the first cell gives 0, 1, 4 and 0, 4, 3. Fewer than two rows or
  // columns add nothing.
  for (int r = 0; r + 1 < rows; ++r) {
    for (int c = 0; c + 1 < columns; ++c) {
      const uint32_t a = first + static_cast<uint32_t>(r * columns + c);
      const uint32_t b = a + 1;
      const uint32_t d = a + static_cast<uint32_t>(columns);
      AddTriangle(mesh, a, b, d + 1);
      AddTriangle(mesh, a, d + 1, d);
    }
  }
}

// One ring of a lathed shape: its distance from the Y axis, its height, the normal in the
// profile's plane and the v coordinate shared by the whole ring.
struct ProfilePoint {
  float radius;
  float y;
  glm::vec2 normal;  // (outward, up)
  float v;
};

// Revolves a profile (top to bottom) around the Y axis.
void Lathe(Mesh& mesh, const std::vector<ProfilePoint>& profile, int segments) {
  const auto first = static_cast<uint32_t>(mesh.vertices.size());
  for (const ProfilePoint& p : profile) {
    // The loop includes s = segments, which repeats the first column's position with u = 1.
    // Without this seam column the last strip would run the texture backwards from nearly 1 to 0.
    for (int s = 0; s <= segments; ++s) {
      const float u = static_cast<float>(s) / static_cast<float>(segments);
      const float angle = u * 2.f * math::kPi;
      const float cs = std::cos(angle);
      const float sn = std::sin(angle);
      Vertex vertex;
      vertex.position = {p.radius * cs, p.y, p.radius * sn};
      vertex.normal = glm::normalize(glm::vec3(p.normal.x * cs, p.normal.y, p.normal.x * sn));
      vertex.uv = {u, p.v};
      mesh.vertices.push_back(vertex);
    }
  }
  AddGrid(mesh, first, static_cast<int>(profile.size()), segments + 1);
}

void Disc(Mesh& mesh, float radius, float y, float normalY, int segments) {
  // The cap has its own vertices even where it meets a side, because its normals point straight up
  // or down and a shared vertex can hold only one normal.
  const auto centre = static_cast<uint32_t>(mesh.vertices.size());
  mesh.vertices.push_back({{0.f, y, 0.f}, {0.f, normalY, 0.f}, {0.5f, 0.5f}});
  for (int s = 0; s < segments; ++s) {
    const float angle = static_cast<float>(s) / static_cast<float>(segments) * 2.f * math::kPi;
    const float cs = std::cos(angle);
    const float sn = std::sin(angle);
    mesh.vertices.push_back({{radius * cs, y, radius * sn}, {0.f, normalY, 0.f}, {0.5f + 0.5f * cs, 0.5f + 0.5f * sn}});
  }
  for (int s = 0; s < segments; ++s) {
    const auto a = centre + 1 + static_cast<uint32_t>(s);
    // The modulo closes the fan: with 3 segments, s = 2 joins the last rim vertex to the first. No
    // seam vertex is needed, since the uv is a flat picture of the disc.
    const auto b = centre + 1 + static_cast<uint32_t>((s + 1) % segments);
    AddTriangle(mesh, centre, a, b);
  }
}

// A hemisphere's rings from the pole (t = 0) to the equator (t = 1).
void AddCapRings(std::vector<ProfilePoint>& out, float radius, float centreY, int rings, bool top,
                 float vStart, float vEnd) {
  for (int i = 0; i <= rings; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(rings);
    // For the bottom half 1 - t reverses the walk, from equator to pole. Both halves thus list
    // their rings from top to bottom and can follow each other in one profile.
    const float theta = (top ? t : 1.f - t) * 0.5f * math::kPi;  // 0 at the pole
    const float up = std::cos(theta) * (top ? 1.f : -1.f);
    const float out_ = std::sin(theta);
    out.push_back({radius * out_, centreY + radius * up, {out_, up}, math::LerpUnclamped(vStart, vEnd, t)});
  }
}

std::shared_ptr<Mesh> Grid(float width, float depth, int columns, int rows, float uvTileX, float uvTileZ,
                           const std::function<float(float, float)>& height) {
  auto mesh = std::make_shared<Mesh>();
  // At least one cell each way keeps the divisions below away from zero.
  columns = std::max(columns, 1);
  rows = std::max(rows, 1);
  mesh->vertices.reserve(static_cast<size_t>((columns + 1) * (rows + 1)));
  for (int r = 0; r <= rows; ++r) {
    for (int c = 0; c <= columns; ++c) {
      const float x = -0.5f * width + width * static_cast<float>(c) / static_cast<float>(columns);
      const float z = -0.5f * depth + depth * static_cast<float>(r) / static_cast<float>(rows);
      Vertex v;
      v.position = {x, height ? height(x, z) : 0.f, z};
      v.uv = {(x + 0.5f * width) / uvTileX, (z + 0.5f * depth) / uvTileZ};
      mesh->vertices.push_back(v);
    }
  }
  // The vertices still have the default upward normal here, which makes the triangles face up.
  // RecalculateNormals has to come afterwards, as it derives the slopes from these triangles.
  AddGrid(*mesh, 0, rows + 1, columns + 1);
  if (height) mesh->RecalculateNormals();
  return mesh;
}

}  // namespace

glm::vec3 Mesh::boundsMin() const {
  if (vertices.empty()) return glm::vec3(0.f);
  // Starting from a real vertex rather than zero keeps the origin out of the box when the mesh
  // lies wholly to one side.
  glm::vec3 m = vertices.front().position;
  for (const Vertex& v : vertices) m = glm::min(m, v.position);
  return m;
}

glm::vec3 Mesh::boundsMax() const {
  if (vertices.empty()) return glm::vec3(0.f);
  glm::vec3 m = vertices.front().position;
  for (const Vertex& v : vertices) m = glm::max(m, v.position);
  return m;
}

void Mesh::RecalculateNormals() {
  std::vector<glm::vec3> sums(vertices.size(), glm::vec3(0.f));
  // Indices left over after the last full triple are ignored, as are triangles naming a vertex
  // that doesn't exist.
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
    if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
    const glm::vec3 face =
        glm::cross(vertices[b].position - vertices[a].position, vertices[c].position - vertices[a].position);
    // The face vector isn't normalized: its length is twice the triangle's area, so large faces
    // weigh more in the average.
    sums[a] += face;
    sums[b] += face;
    sums[c] += face;
  }
  for (size_t i = 0; i < vertices.size(); ++i) {
    // A vertex used by no triangle, or whose faces cancel out, keeps its old normal instead of
    // becoming NaN.
    if (glm::dot(sums[i], sums[i]) > 0.f) vertices[i].normal = glm::normalize(sums[i]);
  }
  MarkChanged();
}

void Mesh::SetColor(glm::vec4 color) {
  for (Vertex& v : vertices) v.color = color;
  MarkChanged();
}

std::shared_ptr<Mesh> Mesh::Box(glm::vec3 size) {
  auto mesh = std::make_shared<Mesh>();
  const glm::vec3 h = 0.5f * size;
  const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int axis = 0; axis < 3; ++axis) {
    for (float sign : {1.f, -1.f}) {
      const glm::vec3 n = axes[axis] * sign;
      // u and w are half edges along the other two axes. For the X faces of a 2 x 4 x 6 box they
      // are 2 along Y and 3 along Z. Each face has four vertices of its own, 24 in all, so the
      // edges stay hard.
      const glm::vec3 u = axes[(axis + 1) % 3] * h[(axis + 1) % 3];
      const glm::vec3 w = axes[(axis + 2) % 3] * h[(axis + 2) % 3];
      const glm::vec3 centre = n * h[axis];
      const auto first = static_cast<uint32_t>(mesh->vertices.size());
      const glm::vec3 corners[4] = {centre - u - w, centre + u - w, centre + u + w, centre - u + w};
      const glm::vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
      for (int k = 0; k < 4; ++k) mesh->vertices.push_back({corners[k], n, uvs[k]});
      AddTriangle(*mesh, first, first + 1, first + 2);
      AddTriangle(*mesh, first, first + 2, first + 3);
    }
  }
  return mesh;
}

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int segments, int rings) {
  auto mesh = std::make_shared<Mesh>();
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  std::vector<ProfilePoint> profile;
  for (int i = 0; i <= rings; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(rings);
    // theta runs from the top pole to the bottom one, and the unit circle point serves as both
    // scaled position and normal.
    const float theta = t * math::kPi;
    const float up = std::cos(theta);
    const float out = std::sin(theta);
    profile.push_back({radius * out, radius * up, {out, up}, 1.f - t});
  }
  Lathe(*mesh, profile, segments);
  return mesh;
}

std::shared_ptr<Mesh> Mesh::Capsule(float radius, float height, int segments, int capRings) {
  auto mesh = std::make_shared<Mesh>();
  segments = std::max(segments, 3);
  capRings = std::max(capRings, 1);
  // Distance from the centre to each cap's centre: height 2 and radius 0.5 give 0.5, with poles at
  // 1 and -1. A height below twice the radius gives 0, a plain sphere.
  const float half = std::max(0.5f * height - radius, 0.f);
  std::vector<ProfilePoint> profile;
  AddCapRings(profile, radius, half, capRings, true, 1.f, 0.75f);
  // The two equator rings become neighbours in the profile, so Lathe fills the straight side
  // between them, v 0.75 down to 0.25.
  AddCapRings(profile, radius, -half, capRings, false, 0.25f, 0.f);
  Lathe(*mesh, profile, segments);
  return mesh;
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments) {
  auto mesh = std::make_shared<Mesh>();
  segments = std::max(segments, 3);
  const float half = 0.5f * height;
  Lathe(*mesh, {{radius, half, {1.f, 0.f}, 1.f}, {radius, -half, {1.f, 0.f}, 0.f}}, segments);
  Disc(*mesh, radius, half, 1.f, segments);
  Disc(*mesh, radius, -half, -1.f, segments);
  return mesh;
}

std::shared_ptr<Mesh> Mesh::Plane(float width, float depth, int subdivisions) {
  // Using the size as the tile makes uv end at exactly one repeat.
  return Grid(width, depth, subdivisions, subdivisions, width, depth, nullptr);
}

std::shared_ptr<Mesh> Mesh::Terrain(float width, float depth, int resolution,
                                    const std::function<float(float, float)>& height, float uvTile) {
  // Grid divides by the tile size, so zero or less falls back to 1.
  uvTile = uvTile > 0.f ? uvTile : 1.f;
  return Grid(width, depth, resolution, resolution, uvTile, uvTile,
              height ? height : [](float, float) { return 0.f; });
}

std::shared_ptr<Mesh> Mesh::Water(float width, float depth, int subdivisions, float uvTile) {
  uvTile = uvTile > 0.f ? uvTile : 1.f;
  return Grid(width, depth, subdivisions, subdivisions, uvTile, uvTile, nullptr);
}

}  // namespace engine
