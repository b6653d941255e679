#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

namespace engine::text {

// One glyph of a laid-out line: where its picture goes relative to the pen's start on the
// baseline (pixels, y down) and where that picture sits in the atlas (0..1, y down).
struct PlacedGlyph {
  uint32_t glyph = 0;
  glm::vec2 min{0.f};
  glm::vec2 max{0.f};
  glm::vec2 uvMin{0.f};
  glm::vec2 uvMax{0.f};
};

struct GlyphRun {
  std::vector<PlacedGlyph> glyphs;  // visible glyphs only (spaces advance but are not listed)
  int glyphCount = 0;               // every glyph the shaper produced, spaces included
  int missingGlyphs = 0;            // characters neither the font nor its fallback has (left as gaps)
  float width = 0.f;                // advance of the whole line
  float ascent = 0.f;               // above the baseline
  float descent = 0.f;              // below it (positive)
  float lineHeight = 0.f;
};

// A TrueType font through FreeType, its glyphs rasterised on demand into one shared
// single-channel atlas. Text comes in already shaped (presentation forms in visual order), so a
// line is laid out left to right; HarfBuzz places the glyphs (kerning, marks).
class Font {
 public:
  static constexpr int kAtlasSize = 2048;

  // Null, with a log line, when the file cannot be read as a font.
  static std::unique_ptr<Font> Load(const std::string& path);
  // The game's font: assets/fonts/DejaVuSans.ttf (or DejaVuSans-Bold.ttf), else the system's.
  static std::string DefaultPath(bool bold = false);
  // Symbols and emoji the game's texts use and DejaVu lacks (the gift, the trophy): Symbola,
  // shipped as assets/fonts/Symbola.ttf or the system's (fonts-symbola).
  static std::string FallbackPath();
  // Characters the font lacks are drawn from this face; false, with a log line, when it cannot be read.
  bool AddFallback(const std::string& path);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // One line at a pixel size (rounded to whole pixels). Invisible controls (zero-width
  // non-joiner and joiner, direction marks and embeddings, byte-order mark) are dropped.
  GlyphRun Layout(std::string_view utf8, float pixelSize);
  // One run per line of the text.
  std::vector<GlyphRun> LayoutLines(std::string_view utf8, float pixelSize);

  static bool IsInvisibleControl(char32_t c);

  // The atlas: kAtlasSize² bytes of coverage, top row first; version() changes when it did.
  const std::vector<uint8_t>& atlas() const { return atlas_; }
  uint64_t version() const { return version_; }

 private:
  struct Impl;
  struct Slot {
    glm::vec2 offset;  // top-left of the bitmap from the pen, y down
    glm::vec2 size;
    glm::vec2 uvMin, uvMax;
    float advance = 0.f;  // the face's own advance, for fallback glyphs
  };
  Font() = default;
  bool SetSize(int pixels);
  const Slot* Rasterise(uint32_t glyph, int pixels);
  void ResetAtlas();

  std::unique_ptr<Impl> impl_;
  std::vector<uint8_t> atlas_;
  uint64_t version_ = 1;
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
  int currentSize_ = 0;
  std::unordered_map<uint64_t, Slot> slots_;
};

}  // namespace engine::text
