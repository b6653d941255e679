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

}  // namespace

SpriteBatch::~SpriteBatch() {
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
  screen_ = glm::max(screenSize, glm::ivec2(1));
  vertices_.clear();
  texture_ = 0;
}

void SpriteBatch::SetTexture(GLuint texture, bool alphaOnly) {
  if (texture == texture_ && alphaOnly == alphaOnly_) return;
  Flush();
  texture_ = texture;
  alphaOnly_ = alphaOnly;
}

void SpriteBatch::Quad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color) {
  const Vertex2D a{min, uvMin, color};
  const Vertex2D b{{max.x, min.y}, {uvMax.x, uvMin.y}, color};
  const Vertex2D c{max, uvMax, color};
  const Vertex2D d{{min.x, max.y}, {uvMin.x, uvMax.y}, color};
  vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
}

void SpriteBatch::Triangle(const Vertex2D& a, const Vertex2D& b, const Vertex2D& c) {
  vertices_.insert(vertices_.end(), {a, b, c});
}

void SpriteBatch::Flush() {
  if (vertices_.empty() || !program_.id()) {
    vertices_.clear();
    return;
  }
  program_.Use();
  const glm::mat4 projection =
      glm::ortho(0.f, static_cast<float>(screen_.x), static_cast<float>(screen_.y), 0.f, -1.f, 1.f);
  program_.Set("uProjection", projection);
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
