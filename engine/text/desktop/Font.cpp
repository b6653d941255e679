/*
 * Turns shaped text into placed glyphs backed by one coverage atlas. Layout sizes the main face,
 * lets HarfBuzz choose and place the glyphs, and asks Rasterise for each picture, which comes from
 * the slot cache or is rendered by FreeType and packed into rows. Characters the main face lacks
 * go to the fallback face. Each face holds one current size, so it has to be set before a glyph is
 * rendered. Layout changes that size, the shaping buffer and the atlas, so one font must not be
 * laid out from two threads at once.
 */
#include "engine/text/desktop/Font.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/text/Shape.h"

namespace engine::text {

struct Font::Impl {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  FT_Face fallback = nullptr;  // symbols and emoji the main face lacks
  int fallbackSize = 0;
  hb_font_t* font = nullptr;
  hb_buffer_t* buffer = nullptr;
  // The order matters: the HarfBuzz font holds a reference to the face, and both faces belong to
  // the library, which therefore goes last. The checks cover a load that stopped half-way.
  ~Impl() {
    if (buffer) hb_buffer_destroy(buffer);
    if (font) hb_font_destroy(font);
    if (face) FT_Done_Face(face);
    if (fallback) FT_Done_Face(fallback);
    if (library) FT_Done_FreeType(library);
  }
};

namespace {

// Empty texels on each side of a glyph, so filtering does not pick up its neighbour; a bitmap 10
// wide takes 12 columns.
constexpr int kPadding = 1;
// Atlas keys of the fallback face's glyphs carry this bit, so the two faces' indices never meet.
constexpr uint32_t kFallbackGlyph = 1u << 31;

// HarfBuzz positions here count 64ths of a pixel: 96 is 1.5 pixels.
float FromFixed(hb_position_t v) { return static_cast<float>(v) / 64.f; }

}  // namespace

std::unique_ptr<Font> Font::Load(const std::string& path) {
  std::unique_ptr<Font> font(new Font());
  font->impl_ = std::make_unique<Impl>();
  Impl& impl = *font->impl_;
  // The face is opened only if the library started. On failure the returned null drops the font,
  // and Impl's destructor releases whatever was opened.
  if (FT_Init_FreeType(&impl.library) != 0 || FT_New_Face(impl.library, path.c_str(), 0, &impl.face) != 0) {
    Log::Error("Font: cannot read {}", path);
    return nullptr;
  }
  // The face needs a size before the HarfBuzz font is made from it, since that font takes its
  // scale from the face.
  font->SetSize(16);
  impl.font = hb_ft_font_create_referenced(impl.face);
  impl.buffer = hb_buffer_create();
  font->atlas_.assign(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0);
  Log::Info("Font {} loaded", std::filesystem::path(path).filename().string());
  return font;
}

bool Font::AddFallback(const std::string& path) {
  FT_Face face = nullptr;
  if (FT_New_Face(impl_->library, path.c_str(), 0, &face) != 0) {
    Log::Warning("Font: no fallback face at {}; symbols it would draw are left out", path);
    return false;
  }
  // The old face is closed only once the new one is open, so a failed call leaves the earlier
  // fallback in use.
  if (impl_->fallback) FT_Done_Face(impl_->fallback);
  impl_->fallback = face;
  // Layout asks for at least 1 pixel, so 0 forces the new face to be sized at its first glyph.
  impl_->fallbackSize = 0;
  return true;
}

std::string Font::FallbackPath() {
  const std::string shipped = Resources::AssetPath("fonts/Symbola.ttf");
  if (std::filesystem::exists(shipped)) return shipped;
  return "/usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf";
}

std::string Font::DefaultPath(bool bold) {
  const std::string file = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
  const std::string shipped = Resources::AssetPath("fonts/" + file);
  if (std::filesystem::exists(shipped)) return shipped;
  return "/usr/share/fonts/truetype/dejavu/" + file;
}

// Defined here because the unique_ptr needs the complete Impl to destroy it.
Font::~Font() = default;

// Carriage return counts as well, so lines ending in CR LF leave no stray glyph.
bool Font::IsInvisibleControl(char32_t c) {
  return c == 0x200B || c == 0x200C || c == 0x200D || c == 0x200E || c == 0x200F || c == 0x061C ||
         (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF || c == 0x00AD ||
         c == '\r';
}

bool Font::SetSize(int pixels) {
  if (pixels == currentSize_) return true;
  if (FT_Set_Pixel_Sizes(impl_->face, 0, static_cast<FT_UInt>(pixels)) != 0) return false;
  currentSize_ = pixels;
  // HarfBuzz keeps its own scale and would go on placing glyphs at the old size without this call.
  if (impl_->font) hb_ft_font_changed(impl_->font);
  return true;
}

void Font::ResetAtlas() {
  std::fill(atlas_.begin(), atlas_.end(), 0);
  // Every Slot pointer handed out earlier is dead after this.
  slots_.clear();
  shelfX_ = shelfY_ = shelfHeight_ = 0;
  ++version_;
  Log::Warning("Font: glyph atlas full; starting it over");
}

const Font::Slot* Font::Rasterise(uint32_t glyph, int pixels) {
  // The size sits above the 32 glyph bits, fallback bit included, so the same glyph at 16 and at
  // 24 pixels gets two slots.
  const uint64_t key = (static_cast<uint64_t>(pixels) << 32) | glyph;
  if (auto it = slots_.find(key); it != slots_.end()) return &it->second;
  // The main face is expected at this size already, through SetSize in Layout; only the fallback
  // is sized here.
  FT_Face face = impl_->face;
  if (glyph & kFallbackGlyph) {
    face = impl_->fallback;
    if (impl_->fallbackSize != pixels) {
      if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels)) != 0) return nullptr;
      impl_->fallbackSize = pixels;
    }
  }
  if (FT_Load_Glyph(face, glyph & ~kFallbackGlyph, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) return nullptr;
  const FT_Bitmap& bitmap = face->glyph->bitmap;
  const int w = static_cast<int>(bitmap.width);
  const int h = static_cast<int>(bitmap.rows);
  // A glyph too big even for an empty atlas is refused before the shelves are touched; otherwise
  // it would trigger a reset and still not fit.
  if (w + 2 * kPadding > kAtlasSize || h + 2 * kPadding > kAtlasSize) return nullptr;
  // A full row closes, and the next begins below its tallest glyph.
  if (shelfX_ + w + 2 * kPadding > kAtlasSize) {
    shelfX_ = 0;
    shelfY_ += shelfHeight_;
    shelfHeight_ = 0;
  }
  if (shelfY_ + h + 2 * kPadding > kAtlasSize) ResetAtlas();
  const int x0 = shelfX_ + kPadding;
  const int y0 = shelfY_ + kPadding;
  for (int y = 0; y < h; ++y) {
    // Pitch is the step in bytes between rows and can be larger than the width, so rows are copied
    // one by one.
    const unsigned char* src = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
    std::copy_n(src, w, atlas_.begin() + static_cast<ptrdiff_t>((y0 + y) * kAtlasSize + x0));
  }
  shelfX_ += w + 2 * kPadding;
  shelfHeight_ = std::max(shelfHeight_, h + 2 * kPadding);
  ++version_;
  const float size = static_cast<float>(kAtlasSize);
  Slot slot;
  // FreeType measures the bitmap's top upwards from the baseline; negated, it fits the y-down
  // layout.
  slot.offset = {static_cast<float>(face->glyph->bitmap_left), -static_cast<float>(face->glyph->bitmap_top)};
  slot.size = {static_cast<float>(w), static_cast<float>(h)};
  slot.uvMin = {static_cast<float>(x0) / size, static_cast<float>(y0) / size};
  slot.uvMax = {static_cast<float>(x0 + w) / size, static_cast<float>(y0 + h) / size};
  slot.advance = static_cast<float>(face->glyph->advance.x) / 64.f;
  // Later insertions leave this address valid, as unordered_map does not move its elements.
  return &slots_.emplace(key, slot).first->second;
}

GlyphRun Font::Layout(std::string_view utf8, float pixelSize) {
  GlyphRun run;
  // Rounded, then kept between 1 and 512: 15.6 gives 16, and 0.2 gives 1.
  const int pixels = std::clamp(static_cast<int>(std::lround(pixelSize)), 1, 512);
  if (!SetSize(pixels)) return run;
  // Read before the text is examined, so an empty line still reports its height.
  const FT_Size_Metrics& metrics = impl_->face->size->metrics;
  run.ascent = static_cast<float>(metrics.ascender) / 64.f;
  run.descent = -static_cast<float>(metrics.descender) / 64.f;
  run.lineHeight = static_cast<float>(metrics.height) / 64.f;

  std::u32string text = DecodeUtf8(utf8);
  std::erase_if(text, [](char32_t c) { return IsInvisibleControl(c) || c == '\n'; });
  if (text.empty()) return run;

  hb_buffer_t* buffer = impl_->buffer;
  hb_buffer_reset(buffer);
  hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(text.data()), static_cast<int>(text.size()), 0,
                      static_cast<int>(text.size()));
  // Already in visual order with joined forms: lay it out as a plain left-to-right line.
  hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
  hb_buffer_set_script(buffer, HB_SCRIPT_COMMON);
  hb_shape(impl_->font, buffer, nullptr, 0);

  unsigned int count = 0;
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
  const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
  run.glyphCount = static_cast<int>(count);
  float penX = 0.f, penY = 0.f;
  for (unsigned int i = 0; i < count; ++i) {
    // HarfBuzz returns a glyph index here, not a character; 0 means the face has none. The cluster
    // leads back to the character, as it is an index into the filtered text.
    uint32_t glyph = info[i].codepoint;
    float advance = FromFixed(pos[i].x_advance);
    if (glyph == 0) {
      // Not in the main face: the fallback's picture with its own advance, else a gap.
      const FT_UInt other = impl_->fallback && info[i].cluster < text.size()
                                ? FT_Get_Char_Index(impl_->fallback, text[info[i].cluster])
                                : 0;
      if (other == 0) ++run.missingGlyphs;
      glyph = other == 0 ? 0 : kFallbackGlyph | other;
    }
    const Slot* slot = glyph == 0 ? nullptr : Rasterise(glyph, pixels);
    // The shaper's advance belongs to the main face's missing-glyph box, not to the fallback's
    // picture. A character neither face has keeps that advance as its gap.
    if (slot && (glyph & kFallbackGlyph)) advance = slot->advance;
    if (slot && slot->size.x > 0.f) {
      PlacedGlyph g;
      g.glyph = glyph;
      g.min = glm::vec2(penX + FromFixed(pos[i].x_offset), penY - FromFixed(pos[i].y_offset)) + slot->offset;
      g.max = g.min + slot->size;
      g.uvMin = slot->uvMin;
      g.uvMax = slot->uvMax;
      run.glyphs.push_back(g);
    }
    penX += advance;
    // HarfBuzz counts y upwards and the run counts it downwards, hence the minus here and on the
    // offset.
    penY -= FromFixed(pos[i].y_advance);
  }
  run.width = penX;
  return run;
}

std::vector<GlyphRun> Font::LayoutLines(std::string_view utf8, float pixelSize) {
  std::vector<GlyphRun> lines;
  size_t start = 0;
  while (true) {
    const size_t end = utf8.find('\n', start);
    // Empty pieces count as lines: "a\n" gives two runs, the second without glyphs, and an empty
    // text gives one.
    lines.push_back(Layout(utf8.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start),
                           pixelSize));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

}  // namespace engine::text
