#pragma once

#include <map>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "engine/render/Texture.h"
#include "engine/render/desktop/CanvasPainter.h"

namespace engine::ui {
class Graphic;
class Image;
class Text;
struct Sprite;
}  // namespace engine::ui

namespace engine::desktop {

// The interface pass: every graphic of the interface's draw list in its rectangle (canvases
// by sorting order), the focused field's caret, then the interface's overlay labels.
class UiRenderer {
 public:
  explicit UiRenderer(CanvasPainter& painter) : painter_(painter) {}

  void Draw(glm::ivec2 screenSize);

  // The sprite's picture, loaded once from the assets folder; null (said once) when missing.
  std::shared_ptr<Texture> SpriteTexture(const ui::Sprite& sprite);

 private:
  void DrawImage(const ui::Image& image, float screenHeight);
  void DrawPlain(const ui::Graphic& graphic, float screenHeight);
  void DrawText(const ui::Text& text, float screenHeight);

  CanvasPainter& painter_;
  std::map<std::string, std::shared_ptr<Texture>, std::less<>> sprites_;
};

}  // namespace engine::desktop
