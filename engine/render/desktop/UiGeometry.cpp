/*
 * Computes shapes and placements for the interface as plain values, with no GL calls and no state
 * kept between calls. Fills, aspect fitting and visible parts are expressed in a unit square whose
 * y runs up; UnitToPixels maps such points onto a rectangle's corners and flips them to pixels
 * counted from the top. The rest splits text anchors into alignments and places and blinks the
 * caret.
 */
#include "engine/render/desktop/UiGeometry.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Math.h"
#include "engine/render/desktop/CanvasPainter.h"
#include "engine/text/Shape.h"

namespace engine::desktop {

namespace {

void Quad(std::vector<glm::vec2>& out, glm::vec2 lo, glm::vec2 hi) {
  out.insert(out.end(), {lo, {hi.x, lo.y}, hi, lo, hi, {lo.x, hi.y}});
}

// Where a ray from the centre at that angle (degrees, counter-clockwise from +x) leaves the square.
glm::vec2 Edge(float degrees) {
  const glm::vec2 d(std::cos(degrees * math::kDeg2Rad), std::sin(degrees * math::kDeg2Rad));
  // Scaling the longer component to 0.5 puts the point on the border: 45 degrees gives (1, 1), 0
  // degrees gives (1, 0.5).
  return glm::vec2(0.5f) + d * (0.5f / std::max(std::abs(d.x), std::abs(d.y)));
}

bool IsRightToLeft(char32_t c) {
  return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFC);
}

bool IsLeftToRightLetter(char32_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0x00C0 && c < 0x0590 && c != 0x00D7 && c != 0x00F7);
}

}  // namespace

std::vector<glm::vec2> FillTriangles(ui::Image::FillMethod method, int origin, bool clockwise, float amount) {
  std::vector<glm::vec2> out;
  amount = math::Clamp01(amount);
  if (!(amount > 0.f)) return out;
  switch (method) {
    case ui::Image::FillMethod::Horizontal:
      // Origin 1 fills from the right edge, or from the top in the vertical case; other values
      // start at the opposite edge.
      if (origin == 1) Quad(out, {1.f - amount, 0.f}, {1.f, 1.f});
      else Quad(out, {0.f, 0.f}, {amount, 1.f});
      return out;
    case ui::Image::FillMethod::Vertical:
      if (origin == 1) Quad(out, {0.f, 1.f - amount}, {1.f, 1.f});
      else Quad(out, {0.f, 0.f}, {1.f, amount});
      return out;
    case ui::Image::FillMethod::Radial360: break;
  }
  if (amount >= 1.f) {
    Quad(out, {0.f, 0.f}, {1.f, 1.f});
    return out;
  }
  // Origins are the middles of the edges, so the corners come every 90 degrees from 45 on.
  static constexpr float kStart[] = {-90.f, 0.f, 90.f, 180.f};
  // Origins 0 to 3 start at the bottom, right, top and left.
  const float start = kStart[std::clamp(origin, 0, 3)];
  const float sign = clockwise ? -1.f : 1.f;
  const float sweep = amount * 360.f;
  std::vector<glm::vec2> rim{Edge(start)};
  // The rim needs a point at each corner passed, or the fan would cut it off. Half a turn sweeps
  // 180 and passes 45 and 135, so four rim points make three triangles. With a strict test, a
  // sweep ending on a corner adds that point once, below.
  for (float corner = 45.f; corner < sweep; corner += 90.f) rim.push_back(Edge(start + sign * corner));
  rim.push_back(Edge(start + sign * sweep));
  for (size_t i = 1; i < rim.size(); ++i) out.insert(out.end(), {glm::vec2(0.5f), rim[i - 1], rim[i]});
  return out;
}

// Returns an offset and a size, not two corners. A square picture in a 200 x 100 rectangle gets w
// = 1 / 2, so offset (0.25, 0) and size (0.5, 1). An empty rectangle or a non-positive aspect
// gives the whole rectangle.
std::array<glm::vec2, 2> PreserveAspect(glm::vec2 rectSize, float pictureAspect) {
  if (rectSize.x <= 0.f || rectSize.y <= 0.f || !(pictureAspect > 0.f)) return {glm::vec2(0.f), glm::vec2(1.f)};
  const float rectAspect = rectSize.x / rectSize.y;
  if (rectAspect > pictureAspect) {
    const float w = pictureAspect / rectAspect;
    return {glm::vec2(0.5f * (1.f - w), 0.f), glm::vec2(w, 1.f)};
  }
  const float h = rectAspect / pictureAspect;
  return {glm::vec2(0.f, 0.5f * (1.f - h)), glm::vec2(1.f, h)};
}

// Corner 3 lies along x from corner 0 and corner 1 along y. Corner 2 is not read, so the four are
// taken to form a parallelogram.
glm::vec2 UnitToPixels(const std::array<glm::vec2, 4>& corners, glm::vec2 unit, float screenHeight) {
  const glm::vec2 p = corners[0] + unit.x * (corners[3] - corners[0]) + unit.y * (corners[1] - corners[0]);
  return {p.x, screenHeight - p.y};
}

// Relies on anchors numbered row by row, three to a row: 5 is column 2 (right) here and row 1
// (middle) in VerticalOf.
TextAlign HorizontalOf(ui::TextAnchor anchor) {
  switch (static_cast<int>(anchor) % 3) {
    case 1: return TextAlign::Center;
    case 2: return TextAlign::Right;
    default: return TextAlign::Left;
  }
}

VerticalAlign VerticalOf(ui::TextAnchor anchor) {
  switch (static_cast<int>(anchor) / 3) {
    case 1: return VerticalAlign::Middle;
    case 2: return VerticalAlign::Bottom;
    default: return VerticalAlign::Top;
  }
}

bool CaretShown(double seconds) { return seconds - std::floor(seconds) < 0.5; }

bool CaretAtLeft(std::string_view utf8, bool rightToLeft) {
  const std::u32string letters = text::DecodeUtf8(utf8);
  // The last letter with a direction decides. Digits and spaces are passed over, so a Hebrew
  // letter followed by 12 still gives true.
  for (auto it = letters.rbegin(); it != letters.rend(); ++it) {
    if (IsRightToLeft(*it)) return true;
    if (IsLeftToRightLetter(*it)) return false;
  }
  return rightToLeft;
}

}  // namespace engine::desktop

namespace engine::desktop {

std::vector<UnitBox> ShownParts(const Texture& picture, int bands) {
  const int w = picture.width(), h = picture.height();
  if (w <= 0 || h <= 0 || picture.pixels().size() < static_cast<size_t>(w) * static_cast<size_t>(h) * 4) return {};
  bands = std::clamp(bands, 1, h);
  // A neighbour across an edge is the texel on the other side when the picture repeats.
  const auto wrap = [&](int i, int n) { return picture.repeat ? (i % n + n) % n : std::clamp(i, 0, n - 1); };
  std::vector<uint8_t> opaqueRow(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4 + 3;
      opaqueRow[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = picture.pixels()[i] > 0;
    }
  }
  std::vector<UnitBox> parts;
  std::vector<std::pair<int, int>> runs, previous;
  std::vector<uint8_t> shown(static_cast<size_t>(w));
  for (int b = 0; b < bands; ++b) {
    // Neighbouring bands share their cut, so no row is missed: 10 rows in 4 bands give 0-2, 2-5,
    // 5-7, 7-10.
    const int y0 = b * h / bands, y1 = (b + 1) * h / bands;
    std::fill(shown.begin(), shown.end(), 0);
    // Looks one texel beyond the band and to either side, because a linearly filtered sample
    // beside a visible texel takes on some of its alpha.
    for (int y = y0 - 1; y <= y1; ++y) {
      const uint8_t* row = &opaqueRow[static_cast<size_t>(wrap(y, h)) * static_cast<size_t>(w)];
      for (int x = 0; x < w; ++x) {
        if (!row[x]) continue;
        for (int dx = -1; dx <= 1; ++dx) shown[static_cast<size_t>(wrap(x + dx, w))] = 1;
      }
    }
    runs.clear();
    for (int x = 0; x < w;) {
      if (!shown[static_cast<size_t>(x)]) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < w && shown[static_cast<size_t>(x)]) ++x;
      runs.emplace_back(start, x);
    }
    // Rows run down the picture; v runs up. Bands alike to the one above grow its boxes.
    const float top = 1.f - static_cast<float>(y0) / static_cast<float>(h);
    const float bottom = 1.f - static_cast<float>(y1) / static_cast<float>(h);
    if (b > 0 && runs == previous) {
      // Each run pushed one box, so the last runs.size() boxes are those of the band above. An
      // empty band leaves previous empty, so no box grows across a gap.
      for (size_t i = parts.size() - runs.size(); i < parts.size(); ++i) parts[i].min.y = bottom;
      continue;
    }
    for (const auto& [from, to] : runs) {
      parts.push_back({{static_cast<float>(from) / static_cast<float>(w), bottom},
                       {static_cast<float>(to) / static_cast<float>(w), top}});
    }
    previous = runs;
  }
  return parts;
}

}  // namespace engine::desktop
