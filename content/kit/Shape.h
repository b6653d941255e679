#pragma once

#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Mesh.h"

namespace content::kit {

// Builds one faceted low-poly mesh out of coloured primitives, so that a whole body part (a
// tunic with its straps and pouches) is one draw. Colours go into the vertices; draw the result
// with a white material such as kit::Painted(). Angles are Euler degrees.
class Shape {
 public:
  Shape& Box(glm::vec3 centre, glm::vec3 size, glm::vec4 colour, glm::vec3 euler = {});
  // A box narrowing from its bottom (x, z) to its top (x, z) over its height, base at centre.y.
  Shape& Tapered(glm::vec3 base, glm::vec2 bottom, glm::vec2 top, float height, glm::vec4 colour,
                 glm::vec3 euler = {});
  // Along Y unless turned.
  Shape& Cylinder(glm::vec3 centre, float radius, float height, glm::vec4 colour, glm::vec3 euler = {},
                  int segments = 8);
  Shape& Ball(glm::vec3 centre, glm::vec3 radii, glm::vec4 colour, int segments = 8, int rings = 5);
  // A convex solid between two rings of as many points (a prism, a frustum, a wedge), capped.
  Shape& Loft(const std::vector<glm::vec3>& ringA, const std::vector<glm::vec3>& ringB, glm::vec4 colour);
  // A profile in the YZ plane (y, z), extruded along X over width around x.
  Shape& ExtrudeX(const std::vector<glm::vec2>& profileYZ, float x, float width, glm::vec4 colour);
  // Any mesh, placed and painted.
  Shape& Add(const engine::Mesh& mesh, glm::vec3 centre, glm::vec3 scale, glm::vec4 colour, glm::vec3 euler = {});

  // Every triangle gets its own vertices and its face's normal: the painted, flat look.
  std::shared_ptr<engine::Mesh> Build() const;
  int triangleCount() const { return static_cast<int>(mesh_.indices.size() / 3); }

 private:
  // A convex face, wound to face away from the inside point.
  void Face(std::vector<glm::vec3> points, glm::vec3 inside, glm::vec4 colour);
  engine::Mesh mesh_;
};

}  // namespace content::kit
