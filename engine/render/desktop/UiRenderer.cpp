/*
 * Turns the interface's draw list into painter calls, on screen and in the world. The items are
 * gathered, the last one that hides everything beneath it is looked up, and drawing starts there
 * between the painter's Begin and End; overlay labels follow in the same pass. World canvases go
 * through the same item path, each under its own matrix and with a screen height of 0. Canvas
 * points run y up and painter pixels y down, so the height handed along is what flips them. Two
 * caches outlive a frame: sprite pictures by name and visible boxes by picture.
 */
#include "engine/render/desktop/UiRenderer.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/render/desktop/UiGeometry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace engine::desktop {

namespace {

// Pixel box (top-left origin) of an element's screen rectangle.
std::array<glm::vec2, 2> PixelBox(const ui::RectTransform& rect, float screenHeight) {
  // The flip swaps the edges: the rectangle's top, its max y, becomes the box's smaller y. On a
  // screen 1080 high, y from 100 to 300 turns into 780 to 980.
  const ui::Rect r = rect.screenRect();
  return {glm::vec2(r.min.x, screenHeight - r.max().y), glm::vec2(r.max().x, screenHeight - r.min.y)};
}

}  // namespace

std::shared_ptr<Texture> UiRenderer::SpriteTexture(const ui::Sprite& sprite) {
  if (sprite.texture) return sprite.texture;
  if (auto it = sprites_.find(sprite.name); it != sprites_.end()) return it->second;
  std::shared_ptr<Texture> texture;
  // A name containing ".." never reaches the disk and ends up like a missing picture.
  if (sprite.name.find("..") == std::string::npos) {
    texture = Texture::Load(Resources::AssetPath("sprites/" + sprite.name + ".png"));
  }
  if (texture) {
    // Without repeat, filtering at an edge does not blend in texels from the opposite side.
    texture->repeat = false;
  } else {
    Log::Warning("Interface: no picture for the sprite \"{}\"; drawing its colour", sprite.name);
  }
  // A null result is stored too, so a missing picture is neither looked for nor reported again on
  // later frames.
  sprites_.emplace(sprite.name, texture);
  return texture;
}

void UiRenderer::DrawItems(const std::vector<ui::UiSystem::DrawItem>& items, float screenHeight) {
  for (const ui::UiSystem::DrawItem& item : items) {
    const ui::Graphic* graphic = item.graphic;
    // Below half a step of eight bits nothing shows: an overlay fading out forever towards
    // zero would otherwise blend every pixel of the screen for nothing.
    if (!graphic->rectTransform() || graphic->drawColor().a < 0.5f / 255.f) continue;
    std::optional<ClipBox> clip;
    if (item.clip) {
      clip = ClipBox{{item.clip->min.x, screenHeight - item.clip->max().y}, {item.clip->max().x, screenHeight - item.clip->min.y}};
    }
    // Set for every item, even when empty, or the previous item's mask would cut this one.
    painter_.SetClip(clip);
    if (auto* text = dynamic_cast<const ui::Text*>(graphic)) {
      DrawText(*text, screenHeight);
    } else if (auto* image = dynamic_cast<const ui::Image*>(graphic)) {
      DrawImage(*image, screenHeight);
    } else {
      DrawPlain(*graphic, screenHeight);
    }
  }
  // The overlay labels come next in the same pass and must not inherit the last item's mask.
  painter_.SetClip(std::nullopt);
}

std::vector<ui::UiSystem::DrawItem> UiRenderer::ScreenItems() {
  ui::UiSystem* ui = Engine::Current().FindService<ui::UiSystem>();
  return ui ? ui->DrawItems() : std::vector<ui::UiSystem::DrawItem>{};
}

std::optional<size_t> UiRenderer::Cover(const std::vector<ui::UiSystem::DrawItem>& items, glm::ivec2 screenSize) {
  // Searched from the top down, so the first hit leaves the fewest items to draw. Testing before
  // decrementing lets the unsigned index visit 0 and stop, and an empty list skips the loop.
  for (size_t i = items.size(); i-- > 0;) {
    const ui::UiSystem::DrawItem& item = items[i];
    const auto* image = dynamic_cast<const ui::Image*>(item.graphic);
    // A sprite may have clear texels, a filled image may show only a part, and a mask may cut the
    // panel, so none of these counts as a cover.
    if (!image || image->sprite || image->type != ui::Image::Type::Simple || item.clip || !image->rectTransform() ||
        image->drawColor().a < 1.f) {
      continue;
    }
    // Upright and over every pixel: a turned or smaller panel leaves something showing.
    const auto c = image->rectTransform()->GetWorldCorners();
    // The comparison is exact. A panel off by a rounding error is merely not used as a cover,
    // which costs some drawing but hides nothing wrongly.
    const bool upright = c[0].x == c[1].x && c[2].x == c[3].x && c[0].y == c[3].y && c[1].y == c[2].y;
    const ui::Rect r = image->rectTransform()->screenRect();
    if (upright && r.min.x <= 0.f && r.min.y <= 0.f && r.max().x >= static_cast<float>(screenSize.x) &&
        r.max().y >= static_cast<float>(screenSize.y)) {
      return i;
    }
  }
  return std::nullopt;
}

void UiRenderer::Draw(glm::ivec2 screenSize) {
  const std::vector<ui::UiSystem::DrawItem> items = ScreenItems();
  Draw(screenSize, items, Cover(items, screenSize).value_or(0));
}

void UiRenderer::Draw(glm::ivec2 screenSize, const std::vector<ui::UiSystem::DrawItem>& items, size_t first) {
  ui::UiSystem* ui = Engine::Current().FindService<ui::UiSystem>();
  if (!ui) return;
  painter_.Begin(screenSize);
  // A start at or past the end, as with an empty list, skips the items but still draws the
  // overlay.
  if (first < items.size()) {
    const std::vector<ui::UiSystem::DrawItem> shown(items.begin() + static_cast<std::ptrdiff_t>(first), items.end());
    DrawItems(shown, static_cast<float>(screenSize.y));
  }
  for (const ui::OverlayLabel& label : ui->overlay()) {
    TextStyle style;
    style.pixelSize = static_cast<float>(label.fontSize);
    style.color = label.color;
    painter_.Text(label.text, label.rect.min, label.rect.max(), style);
  }
  painter_.End();
}

void UiRenderer::DrawWorld(const glm::mat4& viewProjection, const glm::quat& cameraRotation, glm::vec3 eye) {
  ui::UiSystem* ui = Engine::Current().FindService<ui::UiSystem>();
  if (!ui) return;
  // A copy, so the sorting below leaves the system's own list in its order.
  std::vector<ui::Canvas*> canvases = ui->worldCanvases();
  if (canvases.empty()) return;
  // Farthest first: a nearer bar covers a farther one where they overlap.
  std::stable_sort(canvases.begin(), canvases.end(), [&](const ui::Canvas* a, const ui::Canvas* b) {
    return glm::distance(a->transform().position(), eye) > glm::distance(b->transform().position(), eye);
  });
  // The painter's pixels run y down; the canvas plane runs y up.
  const glm::mat4 flip = glm::scale(glm::mat4(1.f), glm::vec3(1.f, -1.f, 1.f));
  for (const ui::Canvas* canvas : canvases) {
    const std::vector<ui::UiSystem::DrawItem> items = ui->DrawItems(*canvas);
    if (items.empty()) continue;
    // Read the product from right to left. With a height of 0 a canvas point at y 5 reaches the
    // painter as -5; the flip makes it 5 again, then the plane goes to the world and on to the
    // camera. The matrix differs per canvas, hence a Begin and End for each.
    painter_.BeginWorld(viewProjection * canvas->PlaneToWorld(&cameraRotation) * flip);
    DrawItems(items, 0.f);
    painter_.End();
  }
}

void UiRenderer::DrawPlain(const ui::Graphic& graphic, float screenHeight) {
  const auto corners = graphic.rectTransform()->GetWorldCorners();
  const glm::vec4 color = graphic.drawColor();
  // Positions come from the four corners rather than a box, so a turned element stays turned. The
  // two triangles share the diagonal from (0, 0) to (1, 1).
  const auto at = [&](glm::vec2 unit) { return Vertex2D{UnitToPixels(corners, unit, screenHeight), unit, color}; };
  painter_.Triangle(at({0.f, 0.f}), at({1.f, 0.f}), at({1.f, 1.f}), nullptr);
  painter_.Triangle(at({0.f, 0.f}), at({1.f, 1.f}), at({0.f, 1.f}), nullptr);
}

const std::vector<UnitBox>& UiRenderer::Parts(const std::shared_ptr<Texture>& picture) {
  Shown& entry = shown_[picture.get()];
  // The key is a bare address, which a new texture may reuse after the old one is gone; the weak
  // pointer tells them apart. The version catches a picture whose content changed.
  if (entry.source.lock() != picture || entry.version != picture->version()) {
    // At most 32 bands, and never more bands than rows: a picture 8 high asks for 8.
    entry = {picture, picture->version(), ShownParts(*picture, std::min(32, picture->height()))};
  }
  return entry.parts;
}

void UiRenderer::DrawImage(const ui::Image& image, float screenHeight) {
  const auto corners = image.rectTransform()->GetWorldCorners();
  const std::shared_ptr<Texture> picture = image.sprite ? SpriteTexture(*image.sprite) : nullptr;
  // The picture's part of the rectangle: all of it, or its aspect kept in the middle.
  glm::vec2 lo(0.f), size(1.f);
  if (picture && image.preserveAspect) {
    // The sprite's stated size gives the aspect; the texel size stands in when either side is not
    // positive.
    const glm::vec2 natural = image.sprite->size.x > 0.f && image.sprite->size.y > 0.f
                                  ? image.sprite->size
                                  : glm::vec2(picture->width(), picture->height());
    // Edge lengths, unlike a bounding box, stay right when the element is turned.
    const glm::vec2 rectSize(glm::length(corners[3] - corners[0]), glm::length(corners[1] - corners[0]));
    const auto box = PreserveAspect(rectSize, natural.x / natural.y);
    lo = box[0];
    size = box[1];
  }
  const glm::vec4 color = image.drawColor();
  // The position is squeezed into the picture's part while the texture coordinate stays the plain
  // unit point, so the whole picture lands there. With a part at (0, 0.25) of size (1, 0.5), unit
  // (0, 1) is placed at (0, 0.75).
  const auto at = [&](glm::vec2 unit) {
    return Vertex2D{UnitToPixels(corners, lo + unit * size, screenHeight), unit, color};
  };
  // An upright picture drawn at its size or larger leaves out its clear parts: a full-screen
  // vignette, clear in the middle, is otherwise blended over every pixel.
  const glm::vec2 across = corners[3] - corners[0], up = corners[1] - corners[0];
  const bool upright = std::abs(across.y) < 1e-3f && std::abs(up.x) < 1e-3f;
  // Drawn smaller than its texels, a picture could be sampled beyond the one-texel margin the
  // boxes allow, so it takes the full path below.
  if (picture && image.type != ui::Image::Type::Filled && upright &&
      std::abs(across.x) * size.x >= static_cast<float>(picture->width()) &&
      std::abs(up.y) * size.y >= static_cast<float>(picture->height())) {
    for (const UnitBox& box : Parts(picture)) {
      painter_.Triangle(at(box.min), at({box.max.x, box.min.y}), at(box.max), picture);
      painter_.Triangle(at(box.min), at(box.max), at({box.min.x, box.max.y}), picture);
    }
    return;
  }
  // An image that is not filled is treated as a horizontal fill of amount 1, which covers the
  // whole square.
  const std::vector<glm::vec2> shown =
      image.type == ui::Image::Type::Filled
          ? FillTriangles(image.fillMethod, image.fillOrigin, image.fillClockwise, image.fillAmount())
          : FillTriangles(ui::Image::FillMethod::Horizontal, 0, true, 1.f);
  // Adding to the index instead of subtracting from the size keeps an empty list from wrapping
  // around.
  for (size_t i = 0; i + 2 < shown.size(); i += 3) {
    painter_.Triangle(at(shown[i]), at(shown[i + 1]), at(shown[i + 2]), picture);
  }
}

void UiRenderer::DrawText(const ui::Text& text, float screenHeight) {
  const ui::Canvas* canvas = text.canvas();
  const bool world = canvas && canvas->worldSpace();
  // A world canvas gets its scale from the matrix, so only screen text is scaled here: font size
  // 20 at factor 1.5 gives 30 pixels.
  const float scale = canvas && !world ? canvas->scaleFactor() : 1.f;
  const auto box = PixelBox(*text.rectTransform(), screenHeight);
  TextStyle style;
  style.pixelSize = static_cast<float>(text.fontSize) * scale;
  style.color = text.drawColor();
  style.align = HorizontalOf(text.alignment);
  style.vertical = VerticalOf(text.alignment);
  style.wrap = text.wrap;
  style.rightToLeft = text.rightToLeft;
  style.bold = text.bold;
  style.snapToPixels = !world;
  const std::vector<TextLine> lines = painter_.Text(text.text, box[0], box[1], style);

  // The caret of the field being edited, at the end of its last line.
  const ui::UiSystem& ui = ui::UiSystem::Get();
  const ui::InputField* field = ui.focusedField();
  // Unscaled time keeps the caret blinking while the game's time stands still. Without a laid-out
  // line there is no place to put it.
  if (!field || field->textComponent.get() != &text || lines.empty() || !CaretShown(Time::unscaledTimeAsDouble())) {
    return;
  }
  const TextLine& last = lines.back();
  // A caret's width clear of the letters.
  const float width = std::max(1.f, std::round(2.f * scale));
  // One caret width stays free on either side. For a line from 100 to 180 and a width of 2, the
  // caret spans 96 to 98 on the left or 182 to 184 on the right.
  const float x = CaretAtLeft(field->text(), text.rightToLeft) ? last.min.x - 2.f * width : last.max.x + width;
  const float inset = 0.15f * (last.max.y - last.min.y);
  painter_.Rect({x, last.min.y + inset}, {x + width, last.max.y - inset}, style.color);
}

}  // namespace engine::desktop
