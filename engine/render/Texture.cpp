/*
 * Fills, reads and loads RGBA8 pictures, and supplies the noise that painting functions can use. A
 * picture made from a function holds that function and no pixels until Realize runs it, once, over
 * the whole picture; pixel access goes through Realize first, so callers cannot tell a late
 * picture from a ready one. Generate forces the painting at once, GenerateOnDemand leaves it to a
 * global switch, and Load copies in a decoded file.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

#include <glm/common.hpp>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Atomic because pictures may be made on loader threads. A change affects pictures made
// afterwards; one already waiting stays unpainted until it is read.
std::atomic<bool> g_paintOnDemand{false};

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

// Keeps 24 bits because a float holds them exactly; the result runs from 0 to 1, both included.
float Hash(int x, int y, uint32_t seed) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0xFFFFFF);
}

float ValueNoise(glm::vec2 p, int period, uint32_t seed) {
  const int x0 = static_cast<int>(std::floor(p.x));
  const int y0 = static_cast<int>(std::floor(p.y));
  const glm::vec2 f = p - glm::vec2(x0, y0);
  const glm::vec2 s = f * f * (3.f - 2.f * f);
  // The double remainder brings negative corners into range: with period 4, x = -1 gives -1, then
  // 3. Corner 4 becomes 0, which is what makes opposite edges meet.
  auto at = [&](int x, int y) { return Hash(((x % period) + period) % period, ((y % period) + period) % period, seed); };
  const float a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
  return glm::mix(glm::mix(a, b, s.x), glm::mix(c, d, s.x), s.y);
}

}  // namespace

Texture::Texture(int width, int height, glm::vec4 fill)
    : width_(std::max(width, 1)), height_(std::max(height, 1)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4) {
  const uint8_t c[4] = {ToByte(fill.r), ToByte(fill.g), ToByte(fill.b), ToByte(fill.a)};
  for (size_t i = 0; i < pixels_.size(); ++i) pixels_[i] = c[i % 4];
}

void Texture::Realize() const {
  // Once, and safely from a loader's thread as well as the renderer's.
  std::call_once(painted_, [this] {
    if (!painter_) return;
    // Moved to a local so that whatever the function captured is freed after painting. The
    // function must not read this same texture, as it runs inside the call_once that such a read
    // would wait on.
    const auto painter = std::move(painter_);
    painter_ = nullptr;
    pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        const glm::vec2 uv((static_cast<float>(x) + 0.5f) / static_cast<float>(width_),
                           1.f - (static_cast<float>(y) + 0.5f) / static_cast<float>(height_));
        const glm::vec4 color = painter(uv);
        uint8_t* p = &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
        p[0] = ToByte(color.r);
        p[1] = ToByte(color.g);
        p[2] = ToByte(color.b);
        p[3] = ToByte(color.a);
      }
    }
  });
}

glm::vec4 Texture::GetPixel(int x, int y) const {
  Realize();
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  const uint8_t* p = &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
  return glm::vec4(p[0], p[1], p[2], p[3]) / 255.f;
}

void Texture::SetPixel(int x, int y, glm::vec4 color) {
  // Tested before Realize, so a write outside does not trigger painting. The version stays as it
  // is; MarkChanged is up to the caller.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  Realize();
  uint8_t* p = &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
  p[0] = ToByte(color.r);
  p[1] = ToByte(color.g);
  p[2] = ToByte(color.b);
  p[3] = ToByte(color.a);
}

std::shared_ptr<Texture> Texture::Generate(int width, int height,
                                           const std::function<glm::vec4(glm::vec2)>& color) {
  auto texture = GenerateOnDemand(width, height, color);
  texture->Realize();
  return texture;
}

std::shared_ptr<Texture> Texture::GenerateOnDemand(int width, int height, std::function<glm::vec4(glm::vec2)> color) {
  auto texture = std::make_shared<Texture>(width, height);
  if (!color) return texture;
  texture->pixels_.clear();
  texture->pixels_.shrink_to_fit();
  texture->painter_ = std::move(color);
  if (!g_paintOnDemand) texture->Realize();
  return texture;
}

void Texture::SetPaintOnDemand(bool onDemand) { g_paintOnDemand = onDemand; }

float Texture::TileableNoise(glm::vec2 uv, int cells, int octaves, uint32_t seed) {
  cells = std::max(cells, 1);
  float sum = 0.f, amplitude = 1.f, total = 0.f;
  int period = cells;
  for (int o = 0; o < std::max(octaves, 1); ++o) {
    sum += amplitude * ValueNoise(uv * static_cast<float>(period), period, seed + static_cast<uint32_t>(o));
    total += amplitude;
    amplitude *= 0.5f;
    // Period and frequency double together, so every octave still tiles over uv 0 to 1. Three
    // octaves weigh 1, 0.5 and 0.25, and dividing by 1.75 brings the sum back to [0, 1].
    period *= 2;
  }
  return sum / total;
}

std::shared_ptr<Texture> Texture::Load(const std::string& path) {
  int w = 0, h = 0, channels = 0;
  stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (!data) {
    Log::Error("Texture: cannot read {}", path);
    return nullptr;
  }
  auto texture = std::make_shared<Texture>(w, h);
  std::copy(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4, texture->pixels().begin());
  stbi_image_free(data);
  texture->name = path;
  return texture;
}

}  // namespace engine
