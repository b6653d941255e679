/*
 * Collects coloured primitives into one indexed mesh, so that a model of many parts can be drawn
 * as one. Box, Cylinder and Ball pass a unit mesh through Add, Tapered writes its own vertices,
 * and ExtrudeX goes through Loft to Face. All append to the same mesh_, with colours stored per
 * vertex. Build then makes a separate flat-shaded copy and leaves the shape usable.
 */
#include "content/kit/Shape.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/math/Math.h"

namespace content::kit {

// Each vertex is scaled along the mesh's own axes, then turned, then moved, so scale always means
// size before turning. Normals are left stale because Build recomputes them from the triangles.
// Scales should be positive, since mirroring one axis reverses the winding and turns the faces
// inwards.
Shape& Shape::Add(const engine::Mesh& mesh, glm::vec3 centre, glm::vec3 scale, glm::vec4 colour, glm::vec3 euler) {
  const glm::quat turn = engine::math::Euler(euler);
  // Indices in the added mesh start at 0, so they are shifted by the number of vertices already
  // present.
  const auto base = static_cast<uint32_t>(mesh_.vertices.size());
  for (engine::Vertex v : mesh.vertices) {
    v.position = centre + turn * (v.position * scale);
    v.color = colour;
    mesh_.vertices.push_back(v);
  }
  for (uint32_t i : mesh.indices) mesh_.indices.push_back(base + i);
  return *this;
}

Shape& Shape::Box(glm::vec3 centre, glm::vec3 size, glm::vec4 colour, glm::vec3 euler) {
  static const auto unit = engine::Mesh::Box(glm::vec3(1.f));
  return Add(*unit, centre, size, colour, euler);
}

// Unlike Box, the position is the middle of the bottom face, and the turn pivots there. Bottom and
// top are full X and Z sizes.
Shape& Shape::Tapered(glm::vec3 base, glm::vec2 bottom, glm::vec2 top, float height, glm::vec4 colour, glm::vec3 euler) {
  static const auto unit = engine::Mesh::Box(glm::vec3(1.f));
  const glm::quat turn = engine::math::Euler(euler);
  const auto first = static_cast<uint32_t>(mesh_.vertices.size());
  for (engine::Vertex v : unit->vertices) {
    const float up = v.position.y + 0.5f;  // 0 at the bottom, 1 at the top
    // Blends the half sizes by height. With a bottom width of 2 and a top width of 1, a top corner
    // at x 0.5 gets a half width of 0.5 and lands at x 0.5, a bottom one at x 1.
    const glm::vec2 half = 0.5f * (bottom + (top - bottom) * up);
    v.position = base + turn * glm::vec3(v.position.x * 2.f * half.x, up * height, v.position.z * 2.f * half.y);
    v.color = colour;
    mesh_.vertices.push_back(v);
  }
  for (uint32_t i : unit->indices) mesh_.indices.push_back(first + i);
  return *this;
}

// The unit mesh depends on the segment count, so it is made anew on each call rather than kept
// static as in Box.
Shape& Shape::Cylinder(glm::vec3 centre, float radius, float height, glm::vec4 colour, glm::vec3 euler, int segments) {
  const auto mesh = engine::Mesh::Cylinder(1.f, 1.f, segments);
  return Add(*mesh, centre, {radius, height, radius}, colour, euler);
}

Shape& Shape::Ball(glm::vec3 centre, glm::vec3 radii, glm::vec4 colour, int segments, int rings) {
  const auto mesh = engine::Mesh::Sphere(1.f, segments, rings);
  return Add(*mesh, centre, radii, colour);
}

// Points must run in order around a flat, convex outline. They are taken by value because the
// order may be reversed here.
void Shape::Face(std::vector<glm::vec3> points, glm::vec3 inside, glm::vec4 colour) {
  if (points.size() < 3) return;
  glm::vec3 centre(0.f);
  for (glm::vec3 p : points) centre += p;
  centre /= static_cast<float>(points.size());
  const glm::vec3 normal = glm::cross(points[1] - points[0], points[2] - points[0]);
  // The first three points decide the normal, so if they lie on one line or coincide the whole
  // face is left out.
  if (glm::dot(normal, normal) < 1e-12f) return;
  // The normal must point away from the inside point; otherwise the order is reversed. Callers
  // need not care about winding.
  if (glm::dot(normal, centre - inside) < 0.f) std::reverse(points.begin(), points.end());
  const auto base = static_cast<uint32_t>(mesh_.vertices.size());
  for (glm::vec3 p : points) {
    engine::Vertex v;
    v.position = p;
    v.uv = glm::vec2(p.x + p.y, p.z) * 0.5f;  // for a texture that scrolls along (a tank's tread)
    v.color = colour;
    mesh_.vertices.push_back(v);
  }
  // A fan from the first point: four points give triangles 0 1 2 and 0 2 3.
  for (uint32_t i = 1; i + 1 < points.size(); ++i) mesh_.indices.insert(mesh_.indices.end(), {base, base + i, base + i + 1});
}

// Joins two outlines point by point and closes both ends; two squares give four sides and two
// caps. Outlines of different lengths or under three points add nothing. The mean of all points
// serves as the inside, so it must lie within the solid for the faces to turn outwards.
Shape& Shape::Loft(const std::vector<glm::vec3>& a, const std::vector<glm::vec3>& b, glm::vec4 colour) {
  if (a.size() != b.size() || a.size() < 3) return *this;
  glm::vec3 inside(0.f);
  for (size_t i = 0; i < a.size(); ++i) inside += a[i] + b[i];
  inside /= static_cast<float>(a.size() * 2);
  for (size_t i = 0; i < a.size(); ++i) {
    const size_t j = (i + 1) % a.size();
    Face({a[i], a[j], b[j], b[i]}, inside, colour);
  }
  Face(a, inside, colour);
  Face(b, inside, colour);
  return *this;
}

// In the profile, the first coordinate is height (Y) and the second is depth (Z). The solid is
// centred on x: x 1 and width 2 span 0 to 2.
Shape& Shape::ExtrudeX(const std::vector<glm::vec2>& profile, float x, float width, glm::vec4 colour) {
  std::vector<glm::vec3> left, right;
  for (glm::vec2 p : profile) {
    left.push_back({x - width * 0.5f, p.x, p.y});
    right.push_back({x + width * 0.5f, p.x, p.y});
  }
  return Loft(left, right, colour);
}

// Every triangle gets its own three vertices, since a shared vertex could carry only one normal
// and would blur the facets. A box of 12 triangles becomes 36 vertices.
std::shared_ptr<engine::Mesh> Shape::Build() const {
  auto out = std::make_shared<engine::Mesh>();
  out->vertices.reserve(mesh_.indices.size());
  out->indices.reserve(mesh_.indices.size());
  for (size_t t = 0; t + 2 < mesh_.indices.size(); t += 3) {
    engine::Vertex a = mesh_.vertices[mesh_.indices[t]];
    engine::Vertex b = mesh_.vertices[mesh_.indices[t + 1]];
    engine::Vertex c = mesh_.vertices[mesh_.indices[t + 2]];
    const glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
    const float length = glm::length(n);
    // Skipping these also avoids dividing by a zero length below.
    if (length < 1e-9f) continue;  // degenerate (a cone's tip, a squashed pole)
    a.normal = b.normal = c.normal = n / length;
    for (const engine::Vertex& v : {a, b, c}) {
      out->indices.push_back(static_cast<uint32_t>(out->vertices.size()));
      out->vertices.push_back(v);
    }
  }
  return out;
}

}  // namespace content::kit
