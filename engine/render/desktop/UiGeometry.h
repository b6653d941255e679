#pragma once

#include <array>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextAnchor.h"

namespace engine::desktop {

enum class TextAlign;
enum class VerticalAlign;

// Triangles (three points each) covering the shown part of a filled image, in the unit square
// of its rectangle (0..1, y up). The image's own fillOrigin and fillClockwise apply; an amount
// of 0 shows nothing.
std::vector<glm::vec2> FillTriangles(ui::Image::FillMethod method, int origin, bool clockwise, float amount);

// The part of the unit square a picture of that aspect (width / height) takes inside a
// rectangle of that size when it keeps its aspect: lowest corner and size.
std::array<glm::vec2, 2> PreserveAspect(glm::vec2 rectSize, float pictureAspect);

// A point of the unit square on an element's screen corners (bottom-left, top-left,
// top-right, bottom-right, in screen points, y up), in pixels from the top-left corner of a
// screen that high.
glm::vec2 UnitToPixels(const std::array<glm::vec2, 4>& corners, glm::vec2 unit, float screenHeight);

// A box of the unit square (0..1, y up, as a picture's texture coordinates run).
struct UnitBox {
  glm::vec2 min{0.f};
  glm::vec2 max{1.f};
};

// The boxes of a picture drawn at its size or larger that can show anything: a band of rows
// at a time, the runs of columns with a texel of some opacity within one texel (what bilinear
// filtering reaches). A picture clear in the middle, such as a vignette, leaves its middle out;
// the software rasteriser then blends none of those pixels. An opaque picture is one box.
std::vector<UnitBox> ShownParts(const Texture& picture, int bands);

// A text anchor split into the painter's horizontal and vertical alignment.
TextAlign HorizontalOf(ui::TextAnchor anchor);
VerticalAlign VerticalOf(ui::TextAnchor anchor);

// The caret blinks: shown for the first half of every second.
bool CaretShown(double seconds);
// Whether the caret of a text belongs at the left end of its line: its last letter is
// right-to-left (a Persian word ends on the left). Without letters, rightToLeft decides.
bool CaretAtLeft(std::string_view utf8, bool rightToLeft);

}  // namespace engine::desktop
