#include "engine/render/desktop/CanvasPainter.h"

#include <cmath>

namespace engine::desktop {

CanvasPainter::CanvasPainter(GlTextureCache& textures) : textures_(textures) {}

CanvasPainter::~CanvasPainter() {
  if (atlas_) glDeleteTextures(1, &atlas_);
}

bool CanvasPainter::Init() {
  if (!batch_.Init()) return false;
  font_ = text::Font::Load(text::Font::DefaultPath());
  glGenTextures(1, &atlas_);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return true;
}

void CanvasPainter::Begin(glm::ivec2 screenSize) {
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  batch_.Begin(screenSize);
}

void CanvasPainter::End() { batch_.End(); }

void CanvasPainter::Rect(glm::vec2 min, glm::vec2 max, glm::vec4 color) {
  batch_.SetTexture(textures_.white());
  batch_.Quad(min, max, {0.f, 0.f}, {1.f, 1.f}, color);
}

void CanvasPainter::Picture(glm::vec2 min, glm::vec2 max, const std::shared_ptr<Texture>& texture, glm::vec4 color,
                            glm::vec2 uvMin, glm::vec2 uvMax) {
  batch_.SetTexture(textures_.Get(texture));
  // Screen y goes down, texture v goes up.
  batch_.Quad(min, max, {uvMin.x, uvMax.y}, {uvMax.x, uvMin.y}, color);
}

void CanvasPainter::Triangle(const Vertex2D& a, const Vertex2D& b, const Vertex2D& c,
                             const std::shared_ptr<Texture>& texture) {
  batch_.SetTexture(textures_.Get(texture));
  batch_.Triangle(a, b, c);
}

void CanvasPainter::UploadAtlas() {
  if (!font_ || atlasVersion_ == font_->version()) return;
  batch_.Flush();  // glyphs already batched keep their places: the atlas only grows
  glBindTexture(GL_TEXTURE_2D, atlas_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, text::Font::kAtlasSize, text::Font::kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE,
               font_->atlas().data());
  atlasVersion_ = font_->version();
}

void CanvasPainter::Text(std::string_view text, glm::vec2 min, glm::vec2 max, float pixelSize, glm::vec4 color,
                         TextAlign align) {
  if (!font_ || text.empty()) return;
  const auto lines = font_->LayoutLines(text, pixelSize);
  UploadAtlas();
  batch_.SetTexture(atlas_, true);
  float top = min.y;
  for (const text::GlyphRun& line : lines) {
    float x = min.x;
    if (align == TextAlign::Center) x = 0.5f * (min.x + max.x - line.width);
    if (align == TextAlign::Right) x = max.x - line.width;
    // Whole pixels keep small text sharp.
    const glm::vec2 origin(std::round(x), std::round(top + line.ascent));
    for (const text::PlacedGlyph& g : line.glyphs) batch_.Quad(origin + g.min, origin + g.max, g.uvMin, g.uvMax, color);
    top += line.lineHeight;
  }
}

}  // namespace engine::desktop
