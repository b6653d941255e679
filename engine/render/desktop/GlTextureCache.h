#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include <GLES3/gl3.h>

#include "engine/render/Texture.h"

namespace engine::desktop {

// GPU copies of the engine's pictures, uploaded on first use and again when a picture changed;
// copies of pictures nobody holds any more are freed by Collect.
class GlTextureCache {
 public:
  GlTextureCache();
  ~GlTextureCache();
  GlTextureCache(const GlTextureCache&) = delete;
  GlTextureCache& operator=(const GlTextureCache&) = delete;

  // The plain white texture for null.
  GLuint Get(const std::shared_ptr<Texture>& texture);
  GLuint white() const { return white_; }
  void Collect();

 private:
  struct Entry {
    std::weak_ptr<Texture> source;
    GLuint id = 0;
    uint64_t version = 0;
  };
  std::unordered_map<const Texture*, Entry> entries_;
  GLuint white_ = 0;
};

}  // namespace engine::desktop
