/*
 * Keeps one GL texture per picture, keyed by the picture's address; Get hands out its id and
 * uploads only when there is none yet or the stored version differs. An upload flips the rows and,
 * for smooth pictures, builds the mip levels on the CPU. Entries hold weak pointers, so a copy
 * never keeps its picture alive, and Collect drops those whose picture is gone. Creation, uploads,
 * Collect and destruction call GL, so its context must be current for them.
 */
#include "engine/render/desktop/GlTextureCache.h"

#include <algorithm>
#include <vector>

namespace engine::desktop {

GlTextureCache::GlTextureCache() {
  const uint8_t pixel[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  // GL's default minifying filter expects mip levels; this one makes the single texel usable.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GlTextureCache::~GlTextureCache() {
  for (auto& [key, entry] : entries_) glDeleteTextures(1, &entry.id);
  glDeleteTextures(1, &white_);
}

namespace {

// Each level down averages 2 x 2 texels of the one above (1 x 2 or 2 x 1 where a side is 1).
void UploadMipmaps(std::vector<uint8_t> level, int width, int height) {
  std::vector<uint8_t> next;
  for (GLint mip = 1; width > 1 || height > 1; ++mip) {
    // Halving stops at 1, so 8 x 2 goes to 4 x 1, 2 x 1, 1 x 1. The chain must reach 1 x 1, or a
    // mipmapped filter finds the texture incomplete.
    const int w = std::max(1, width / 2), h = std::max(1, height / 2);
    next.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
    for (int y = 0; y < h; ++y) {
      const int y0 = std::min(2 * y, height - 1), y1 = std::min(2 * y + 1, height - 1);
      for (int x = 0; x < w; ++x) {
        const int x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
        for (int c = 0; c < 4; ++c) {
          auto at = [&](int px, int py) {
            return static_cast<unsigned>(level[(static_cast<size_t>(py) * static_cast<size_t>(width) + static_cast<size_t>(px)) * 4 + static_cast<size_t>(c)]);
          };
          // Where a side is 1 the clamped coordinates name the same texel twice, so dividing by 4
          // still averages. Adding 2 rounds to nearest: 255, 255, 0, 0 give 512 / 4 = 128.
          const unsigned sum = at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1);
          next[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4 + static_cast<size_t>(c)] =
              static_cast<uint8_t>((sum + 2) / 4);
        }
      }
    }
    glTexImage2D(GL_TEXTURE_2D, mip, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, next.data());
    level.swap(next);
    width = w;
    height = h;
  }
}

}  // namespace

GLuint GlTextureCache::Get(const std::shared_ptr<Texture>& texture) {
  if (!texture) return white_;
  Entry& entry = entries_[texture.get()];
  if (entry.source.expired() || entry.source.lock() != texture) {
    // A new picture at the address of a freed one: start over.
    if (entry.id) glDeleteTextures(1, &entry.id);
    entry = Entry{texture, 0, 0};
  }
  // The id is tested too: a fresh entry's version 0 could equal the picture's before anything was
  // uploaded.
  if (entry.id && entry.version == texture->version()) return entry.id;
  if (!entry.id) glGenTextures(1, &entry.id);
  glBindTexture(GL_TEXTURE_2D, entry.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Our pictures are stored top row first; GL's texture rows go up from v = 0.
  std::vector<uint8_t> flipped(texture->pixels().size());
  const size_t row = static_cast<size_t>(texture->width()) * 4;
  for (int y = 0; y < texture->height(); ++y) {
    std::copy_n(texture->pixels().begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(y)), row,
                flipped.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(texture->height() - 1 - y)));
  }
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
               flipped.data());
  const GLint wrap = texture->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  if (texture->smooth) {
    // Made here rather than by glGenerateMipmap: the software driver compiles its blit
    // shaders on first use, a freeze of over 100 ms in the frame that first shows a scene.
    UploadMipmaps(flipped, texture->width(), texture->height());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, texture->grain ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  } else {
    // This path sends no mip levels, so the filter must not ask for them.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  }
  entry.version = texture->version();
  return entry.id;
}

void GlTextureCache::Collect() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.source.expired()) {
      glDeleteTextures(1, &it->second.id);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine::desktop
