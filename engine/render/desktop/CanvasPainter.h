#pragma once

#include <memory>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Texture.h"
#include "engine/render/desktop/GlTextureCache.h"
#include "engine/render/desktop/SpriteBatch.h"
#include "engine/text/desktop/Font.h"

namespace engine::desktop {

enum class TextAlign { Left, Center, Right };

// Draws flat rectangles, pictures and text in screen pixels (top-left origin) for the overlay
// and the interface.
class CanvasPainter {
 public:
  explicit CanvasPainter(GlTextureCache& textures);
  ~CanvasPainter();
  bool Init();

  void Begin(glm::ivec2 screenSize);
  void End();

  void Rect(glm::vec2 min, glm::vec2 max, glm::vec4 color);
  void Picture(glm::vec2 min, glm::vec2 max, const std::shared_ptr<Texture>& texture, glm::vec4 color,
               glm::vec2 uvMin = {0.f, 0.f}, glm::vec2 uvMax = {1.f, 1.f});
  void Triangle(const Vertex2D& a, const Vertex2D& b, const Vertex2D& c, const std::shared_ptr<Texture>& texture);
  // Text drawn left to right as given (shape Persian text first), each line aligned inside
  // [min.x, max.x], the first line's top at min.y.
  void Text(std::string_view text, glm::vec2 min, glm::vec2 max, float pixelSize, glm::vec4 color,
            TextAlign align = TextAlign::Left);

  text::Font* font() const { return font_.get(); }

 private:
  void UploadAtlas();
  GlTextureCache& textures_;
  SpriteBatch batch_;
  std::unique_ptr<text::Font> font_;
  GLuint atlas_ = 0;
  uint64_t atlasVersion_ = 0;
};

}  // namespace engine::desktop
