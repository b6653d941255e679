#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {

// An RGBA8 picture kept in memory; the renderer uploads it on first use and again after
// MarkChanged. Rows run from the top of the picture down.
class Texture {
 public:
  Texture(int width, int height, glm::vec4 fill = glm::vec4(1.f));

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  std::vector<uint8_t>& pixels() { return pixels_; }
  uint64_t version() const { return version_; }
  void MarkChanged() { ++version_; }

  glm::vec4 GetPixel(int x, int y) const;  // clamped to the picture
  void SetPixel(int x, int y, glm::vec4 color);  // outside the picture: ignored

  bool repeat = true;  // wrap mode; false clamps at the edges
  bool smooth = true;  // bilinear filtering with mipmaps; false for pixel art
  std::string name;

  // A picture made by a function of the pixel's centre in 0..1 (u right, v up).
  static std::shared_ptr<Texture> Generate(int width, int height,
                                           const std::function<glm::vec4(glm::vec2 uv)>& color);
  // Tileable value noise in [0, 1] with the given number of cells across and octaves.
  static float TileableNoise(glm::vec2 uv, int cells, int octaves, uint32_t seed);
  // From a PNG (or JPEG/BMP/TGA) file; null with a log line when unreadable.
  static std::shared_ptr<Texture> Load(const std::string& path);

 private:
  int width_;
  int height_;
  std::vector<uint8_t> pixels_;
  uint64_t version_ = 1;
};

}  // namespace engine
