/*
 * Collects 2D triangles on the CPU and draws them with one shader when the texture changes or the
 * batch ends. Init must succeed before anything can be drawn; then Begin resets the state,
 * SetTexture and SetClip choose what the following Quad and Triangle calls use, and End flushes
 * the rest. Clipping cuts the geometry itself, so a new clip box needs no draw call of its own.
 */
#include "engine/render/desktop/SpriteBatch.h"

#include <cstddef>

#include <glm/gtc/matrix_transform.hpp>

namespace engine::desktop {

namespace {

constexpr const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uProjection * vec4(aPos, 0.0, 1.0);
}
)";

// A red-only texture samples as (r, 0, 0, 1), so multiplying it in would lose green and blue; the
// alpha-only branch scales just the alpha by red.
constexpr const char* kFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uTexture;
uniform int uAlphaOnly;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
  vec4 t = texture(uTexture, vUv);
  fragColor = uAlphaOnly == 1 ? vec4(vColor.rgb, vColor.a * t.r) : t * vColor;
}
)";

Vertex2D Between(const Vertex2D& a, const Vertex2D& b, float t) {
  return {a.position + (b.position - a.position) * t, a.uv + (b.uv - a.uv) * t, a.color + (b.color - a.color) * t};
}

// Keeps the side of the polygon where sign * (p[axis] - edge) >= 0.
void ClipEdge(std::vector<Vertex2D>& polygon, int axis, float edge, float sign) {
  // Walks the outline in order, keeping inside corners and adding a point wherever it crosses the
  // border. With edge 10, sign 1 and x going from 4 to 16, df = -6 and dt = 6, so t = 0.5 and the
  // new point has x = 10. The divisor can't be zero, as one end is strictly outside and the other
  // is not.
  std::vector<Vertex2D> kept;
  kept.reserve(polygon.size() + 2);
  for (size_t i = 0; i < polygon.size(); ++i) {
    const Vertex2D& from = polygon[i];
    const Vertex2D& to = polygon[(i + 1) % polygon.size()];
    const float df = sign * (from.position[axis] - edge);
    const float dt = sign * (to.position[axis] - edge);
    if (df >= 0.f) kept.push_back(from);
    if ((df >= 0.f) != (dt >= 0.f)) kept.push_back(Between(from, to, df / (df - dt)));
  }
  polygon.swap(kept);
}

}  // namespace

std::vector<Vertex2D> ClipTriangle(const Vertex2D& a, const Vertex2D& b, const Vertex2D& c, const ClipBox& box) {
  std::vector<Vertex2D> polygon{a, b, c};
  for (int axis = 0; axis < 2 && !polygon.empty(); ++axis) {
    ClipEdge(polygon, axis, box.min[axis], 1.f);
    if (!polygon.empty()) ClipEdge(polygon, axis, box.max[axis], -1.f);
  }
  std::vector<Vertex2D> triangles;
  // The cut polygon stays convex, so a fan from its first corner covers it. Four cuts add at most
  // one corner each: up to seven corners, five triangles.
  for (size_t i = 1; i + 1 < polygon.size(); ++i) triangles.insert(triangles.end(), {polygon[0], polygon[i], polygon[i + 1]});
  return triangles;
}

SpriteBatch::~SpriteBatch() {
  // The GL context that made these objects must still be current here.
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool SpriteBatch::Init() {
  if (!program_.Build("sprites", kVertex, kFragment)) return false;
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<void*>(offsetof(Vertex2D, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<void*>(offsetof(Vertex2D, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<void*>(offsetof(Vertex2D, color)));
  glBindVertexArray(0);
  return true;
}

void SpriteBatch::Begin(glm::ivec2 screenSize) {
  // At least one pixel a side keeps ortho from dividing by zero. Passing the height as bottom and
  // 0 as top makes y run down.
  const glm::vec2 screen(glm::max(screenSize, glm::ivec2(1)));
  Begin(glm::ortho(0.f, screen.x, screen.y, 0.f, -1.f, 1.f));
}

void SpriteBatch::Begin(const glm::mat4& projection) {
  projection_ = projection;
  // Vertices not flushed before a new Begin are dropped, not drawn.
  vertices_.clear();
  texture_ = 0;
  clip_.reset();
}

void SpriteBatch::SetTexture(GLuint texture, bool alphaOnly) {
  if (texture == texture_ && alphaOnly == alphaOnly_) return;
  // The waiting vertices belong to the old texture and mode, so they must be drawn before either
  // is replaced.
  Flush();
  texture_ = texture;
  alphaOnly_ = alphaOnly;
}

void SpriteBatch::Quad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color) {
  const Vertex2D a{min, uvMin, color};
  const Vertex2D b{{max.x, min.y}, {uvMax.x, uvMin.y}, color};
  const Vertex2D c{max, uvMax, color};
  const Vertex2D d{{min.x, max.y}, {uvMin.x, uvMax.y}, color};
  Triangle(a, b, c);
  Triangle(a, c, d);
}

void SpriteBatch::Triangle(const Vertex2D& a, const Vertex2D& b, const Vertex2D& c) {
  if (!clip_) {
    vertices_.insert(vertices_.end(), {a, b, c});
    return;
  }
  const std::vector<Vertex2D> kept = ClipTriangle(a, b, c, *clip_);
  vertices_.insert(vertices_.end(), kept.begin(), kept.end());
}

void SpriteBatch::Flush() {
  if (vertices_.empty() || !program_.id()) {
    vertices_.clear();
    return;
  }
  program_.Use();
  program_.Set("uProjection", projection_);
  program_.Set("uTexture", 0);
  program_.Set("uAlphaOnly", alphaOnly_ ? 1 : 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex2D)), vertices_.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  glBindVertexArray(0);
  vertices_.clear();
}

}  // namespace engine::desktop
