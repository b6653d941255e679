/*
 * Compiles and links a vertex and fragment shader pair and passes uniform values to it by name.
 * Build must succeed before Use, and Use must come before Set, because glUniform calls write to
 * the program in use. A failed build logs the reason and leaves no shader objects behind.
 */
#include "engine/render/desktop/GlProgram.h"

#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"

namespace engine::desktop {

namespace {

GLuint Compile(const std::string& name, GLenum stage, const char* source) {
  const GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // At least one zeroed char keeps the text terminated even when the driver reports an empty log.
  std::vector<char> text(static_cast<size_t>(length > 1 ? length : 1));
  glGetShaderInfoLog(shader, static_cast<GLsizei>(text.size()), nullptr, text.data());
  Log::Error("Shader {} ({}): {}", name, stage == GL_VERTEX_SHADER ? "vertex" : "fragment", text.data());
  glDeleteShader(shader);
  return 0;
}

}  // namespace

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

bool GlProgram::Build(const std::string& name, const char* vertexSource, const char* fragmentSource) {
  name_ = name;
  const GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
  const GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
  // Both stages are compiled before this test, so one run logs the errors of both; the one that
  // did compile is deleted.
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return false;
  }
  id_ = glCreateProgram();
  glAttachShader(id_, vs);
  glAttachShader(id_, fs);
  glLinkProgram(id_);
  // An attached shader is only marked for deletion here and goes away together with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    char text[2048] = {};
    glGetProgramInfoLog(id_, sizeof text, nullptr, text);
    Log::Error("Shader {} does not link: {}", name, text);
    glDeleteProgram(id_);
    // A zero id keeps the destructor from deleting the program a second time.
    id_ = 0;
    return false;
  }
  return true;
}

GLint GlProgram::Location(const char* uniform) {
  auto it = locations_.find(uniform);
  if (it != locations_.end()) return it->second;
  const GLint location = glGetUniformLocation(id_, uniform);
  // A name the program does not use gives -1, which is cached as well; glUniform ignores it, so
  // such a Set does nothing.
  locations_.emplace(uniform, location);
  return location;
}

void GlProgram::Set(const char* u, int v) { glUniform1i(Location(u), v); }
void GlProgram::Set(const char* u, float v) { glUniform1f(Location(u), v); }
void GlProgram::Set(const char* u, glm::vec2 v) { glUniform2fv(Location(u), 1, glm::value_ptr(v)); }
void GlProgram::Set(const char* u, glm::vec3 v) { glUniform3fv(Location(u), 1, glm::value_ptr(v)); }
void GlProgram::Set(const char* u, glm::vec4 v) { glUniform4fv(Location(u), 1, glm::value_ptr(v)); }
// No transpose is asked for, since glm stores matrices by column as GL does.
void GlProgram::Set(const char* u, const glm::mat3& v) { glUniformMatrix3fv(Location(u), 1, GL_FALSE, glm::value_ptr(v)); }
void GlProgram::Set(const char* u, const glm::mat4& v) { glUniformMatrix4fv(Location(u), 1, GL_FALSE, glm::value_ptr(v)); }

}  // namespace engine::desktop
