/*
 * Turns rectangles, pictures, triangles and text into textured shapes for one sprite batch. Calls
 * go between Begin or BeginWorld, which set the blend and depth state, and End, which closes the
 * batch and turns depth writes back on. Text samples a glyph atlas kept per face and copied to the
 * GPU when the font's version moves on; other shapes use textures from a shared cache that is
 * referred to, not owned.
 */
#include "engine/render/desktop/CanvasPainter.h"

#include <cmath>
#include <string>

#include <glm/common.hpp>

#include "engine/text/desktop/TextWrap.h"

namespace engine::desktop {

CanvasPainter::CanvasPainter(GlTextureCache& textures) : textures_(textures) {}

// Deletes GL textures, so the GL context must still be current.
CanvasPainter::~CanvasPainter() {
  for (Face* face : {&regular_, &bold_}) {
    if (face->atlas) glDeleteTextures(1, &face->atlas);
  }
}

bool CanvasPainter::LoadFace(Face& face, bool bold) {
  face.font = text::Font::Load(text::Font::DefaultPath(bold));
  if (!face.font) return false;
  face.font->AddFallback(text::Font::FallbackPath());
  glGenTextures(1, &face.atlas);
  glBindTexture(GL_TEXTURE_2D, face.atlas);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return true;
}

// A missing font does not fail Init: Text then returns no lines and font() returns null, while
// shapes still draw.
bool CanvasPainter::Init() {
  if (!batch_.Init()) return false;
  // Without the bold face, bold labels use the regular one.
  if (LoadFace(regular_, false)) LoadFace(bold_, true);
  return true;
}

text::Font* CanvasPainter::font(bool bold) const { return (bold && bold_.font ? bold_ : regular_).font.get(); }

void CanvasPainter::Begin(glm::ivec2 screenSize) {
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that an opaque target stays opaque: 0.5 over 1 gives 0.5 + 1 *
  // 0.5 = 1, where the colour factors would leave 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  batch_.Begin(screenSize);
}

void CanvasPainter::BeginWorld(const glm::mat4& projection) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  batch_.Begin(projection);
}

void CanvasPainter::End() {
  batch_.End();
  // Undoes BeginWorld's setting, because glClear leaves the depth buffer alone while the mask is
  // off.
  glDepthMask(GL_TRUE);
}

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

void CanvasPainter::UploadAtlas(Face& face) {
  if (face.version == face.font->version()) return;
  batch_.Flush();  // glyphs already batched keep their places: the atlas only grows
  glBindTexture(GL_TEXTURE_2D, face.atlas);
  // The atlas has one byte per texel, so its rows must not be taken as padded to four bytes.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, text::Font::kAtlasSize, text::Font::kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE,
               face.font->atlas().data());
  face.version = face.font->version();
}

std::vector<TextLine> CanvasPainter::Text(std::string_view text, glm::vec2 min, glm::vec2 max,
                                          const TextStyle& style) {
  Face& face = FaceFor(style.bold);
  if (!face.font) return {};
  text::Font& font = *face.font;
  const float size = style.pixelSize;
  std::vector<text::GlyphRun> lines;
  // Ends after the piece with no newline behind it, so a text ending in a newline gets an empty
  // last line, and an empty unwrapped text gives one line.
  for (size_t start = 0;;) {
    const size_t end = text.find('\n', start);
    const std::string_view line = text.substr(start, end == std::string_view::npos ? end : end - start);
    if (style.wrap) {
      const auto measure = [&](std::string_view s) { return font.Layout(s, size).width; };
      for (const std::string& part : text::WrapLine(line, max.x - min.x, style.rightToLeft, measure)) {
        lines.push_back(font.Layout(part, size));
      }
    } else {
      lines.push_back(font.Layout(line, size));
    }
    if (end == std::string_view::npos) break;
    start = end + 1;
  }

  // Three lines with line height 20, ascent 12 and descent 4 take 2 * 20 + 12 + 4 = 56; in a box
  // from 0 to 100, Middle then starts them at 22.
  const float height = (static_cast<float>(lines.size()) - 1.f) * lines.front().lineHeight + lines.front().ascent +
                       lines.front().descent;
  float top = min.y;
  if (style.vertical == VerticalAlign::Middle) top = 0.5f * (min.y + max.y - height);
  if (style.vertical == VerticalAlign::Bottom) top = max.y - height;

  // Follows the layout of every line, so glyphs added on the way are in the texture before the
  // quads sample them.
  UploadAtlas(face);
  batch_.SetTexture(face.atlas, true);
  std::vector<TextLine> placed;
  for (const text::GlyphRun& line : lines) {
    float x = min.x;
    if (style.align == TextAlign::Center) x = 0.5f * (min.x + max.x - line.width);
    if (style.align == TextAlign::Right) x = max.x - line.width;
    // Whole pixels keep small text sharp.
    glm::vec2 origin(x, top + line.ascent);
    // Rounds the line's origin and not each glyph, which leaves the spacing inside the line alone;
    // top stays unrounded, so the error does not add up over the lines.
    if (style.snapToPixels) origin = glm::round(origin);
    for (const text::PlacedGlyph& g : line.glyphs) {
      batch_.Quad(origin + g.min, origin + g.max, g.uvMin, g.uvMax, style.color);
    }
    placed.push_back({{origin.x, top}, {origin.x + line.width, top + line.lineHeight}});
    top += line.lineHeight;
  }
  return placed;
}

}  // namespace engine::desktop
