#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Texture.h"
#include "engine/render/desktop/GlTextureCache.h"
#include "engine/render/desktop/SpriteBatch.h"
#include "engine/text/desktop/Font.h"

namespace engine::desktop {

enum class TextAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

struct TextStyle {
  float pixelSize = 14.f;
  glm::vec4 color{1.f};
  TextAlign align = TextAlign::Left;
  VerticalAlign vertical = VerticalAlign::Top;
  bool wrap = false;         // break lines wider than the box at their spaces
  bool rightToLeft = false;  // and fill each line from the right
  bool bold = false;
  bool snapToPixels = true;  // off for a canvas in the scene, whose units are not pixels
};

// Where a line of text went, in pixels from the top-left: its pen start and advance across,
// its line height down.
struct TextLine {
  glm::vec2 min{0.f};
  glm::vec2 max{0.f};
};

// Draws flat rectangles, pictures and text in screen pixels (top-left origin) for the overlay
// and the interface.
class CanvasPainter {
 public:
  explicit CanvasPainter(GlTextureCache& textures);
  ~CanvasPainter();
  bool Init();

  void Begin(glm::ivec2 screenSize);
  // Drawing on a canvas in the scene: its pixels (x right, y down) through that projection,
  // hidden behind nearer surfaces without hiding them.
  void BeginWorld(const glm::mat4& projection);
  void End();
  void SetClip(const std::optional<ClipBox>& box) { batch_.SetClip(box); }

  void Rect(glm::vec2 min, glm::vec2 max, glm::vec4 color);
  void Picture(glm::vec2 min, glm::vec2 max, const std::shared_ptr<Texture>& texture, glm::vec4 color,
               glm::vec2 uvMin = {0.f, 0.f}, glm::vec2 uvMax = {1.f, 1.f});
  void Triangle(const Vertex2D& a, const Vertex2D& b, const Vertex2D& c, const std::shared_ptr<Texture>& texture);
  // Text drawn left to right as given (shape Persian text first), each line aligned inside
  // [min.x, max.x] and the block of lines inside [min.y, max.y]. Returns the lines' places
  // (one line, empty, for an empty text).
  std::vector<TextLine> Text(std::string_view text, glm::vec2 min, glm::vec2 max, const TextStyle& style);

  text::Font* font(bool bold = false) const;

 private:
  struct Face {
    std::unique_ptr<text::Font> font;
    GLuint atlas = 0;
    uint64_t version = 0;
  };
  bool LoadFace(Face& face, bool bold);
  void UploadAtlas(Face& face);
  Face& FaceFor(bool bold) { return bold && bold_.font ? bold_ : regular_; }

  GlTextureCache& textures_;
  SpriteBatch batch_;
  Face regular_, bold_;
};

}  // namespace engine::desktop
