#pragma once

#include <optional>
#include <vector>

#include <GLES3/gl3.h>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/desktop/GlProgram.h"

namespace engine::desktop {

struct Vertex2D {
  glm::vec2 position;  // pixels from the top-left corner
  glm::vec2 uv;
  glm::vec4 color;
};

// An axis-aligned box in the batch's pixels: its lowest and highest corners.
struct ClipBox {
  glm::vec2 min{0.f};
  glm::vec2 max{0.f};
};

// The parts of a triangle inside the box, as triangles (three vertices each), texture
// coordinates and colours carried along; nothing when it lies outside.
std::vector<Vertex2D> ClipTriangle(const Vertex2D& a, const Vertex2D& b, const Vertex2D& c, const ClipBox& box);

// Batches screen-space triangles that share a texture into one draw call.
class SpriteBatch {
 public:
  SpriteBatch() = default;
  ~SpriteBatch();
  SpriteBatch(const SpriteBatch&) = delete;
  SpriteBatch& operator=(const SpriteBatch&) = delete;

  bool Init();
  void Begin(glm::ivec2 screenSize);
  // Pixels taken through a projection of their own (a canvas in the scene).
  void Begin(const glm::mat4& projection);
  // Everything batched from now on is cut to the box (none: uncut).
  void SetClip(const std::optional<ClipBox>& box) { clip_ = box; }
  // alphaOnly: the texture's red channel is coverage (glyph atlas) and the colour is the ink.
  void SetTexture(GLuint texture, bool alphaOnly = false);
  void Quad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color);
  void Triangle(const Vertex2D& a, const Vertex2D& b, const Vertex2D& c);
  void Flush();
  void End() { Flush(); }

 private:
  GlProgram program_;
  GLuint vao_ = 0, vbo_ = 0;
  GLuint texture_ = 0;
  bool alphaOnly_ = false;
  glm::mat4 projection_{1.f};
  std::optional<ClipBox> clip_;
  std::vector<Vertex2D> vertices_;
};

}  // namespace engine::desktop
