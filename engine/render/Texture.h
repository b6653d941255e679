#pragma once

#include <cstdint>
#include <functional>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {

// An RGBA8 picture kept in memory; the renderer uploads it on first use and again after
// MarkChanged. Rows run from the top of the picture down. A picture made on demand is painted
// the first time its pixels are asked for.
class Texture {
 public:
  Texture(int width, int height, glm::vec4 fill = glm::vec4(1.f));

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<uint8_t>& pixels() const {
    Realize();
    return pixels_;
  }
  std::vector<uint8_t>& pixels() {
    Realize();
    return pixels_;
  }
  uint64_t version() const { return version_; }
  void MarkChanged() { ++version_; }

  glm::vec4 GetPixel(int x, int y) const;  // clamped to the picture
  void SetPixel(int x, int y, glm::vec4 color);  // outside the picture: ignored

  bool repeat = true;  // wrap mode; false clamps at the edges
  bool smooth = true;  // bilinear filtering with mipmaps; false for pixel art
  // A surface's grain (noise): seen from afar, the nearest texel of the nearest level rather
  // than four blended ones. Noise looks the same; a software rasteriser pays much less.
  bool grain = false;
  std::string name;

  // A picture made by a function of the pixel's centre in 0..1 (u right, v up).
  static std::shared_ptr<Texture> Generate(int width, int height,
                                           const std::function<glm::vec4(glm::vec2 uv)>& color);
  // The same picture; with SetPaintOnDemand(true) (a run that draws nothing) it is painted
  // only when something first reads its pixels. The function may be kept until then, so it
  // must own whatever it reads (capture by value).
  static std::shared_ptr<Texture> GenerateOnDemand(int width, int height, std::function<glm::vec4(glm::vec2 uv)> color);
  static void SetPaintOnDemand(bool onDemand);
  // Tileable value noise in [0, 1] with the given number of cells across and octaves.
  static float TileableNoise(glm::vec2 uv, int cells, int octaves, uint32_t seed);
  // From a PNG (or JPEG/BMP/TGA) file; null with a log line when unreadable.
  static std::shared_ptr<Texture> Load(const std::string& path);

 private:
  int width_;
  int height_;
  void Realize() const;

  mutable std::vector<uint8_t> pixels_;
  uint64_t version_ = 1;
  mutable std::function<glm::vec4(glm::vec2)> painter_;  // until the picture is painted
  mutable std::once_flag painted_;
};

}  // namespace engine
