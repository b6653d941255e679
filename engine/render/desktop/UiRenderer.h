#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/Texture.h"
#include "engine/render/desktop/CanvasPainter.h"
#include "engine/render/desktop/UiGeometry.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {
class Graphic;
class Image;
class Text;
struct Sprite;
}  // namespace engine::ui

namespace engine::desktop {

// The interface pass: every graphic of the interface's draw list in its rectangle (canvases
// by sorting order), cut to its masks, the focused field's caret, then the interface's
// overlay labels. The world-space canvases are drawn in the scene pass, farthest first.
class UiRenderer {
 public:
  explicit UiRenderer(CanvasPainter& painter) : painter_(painter) {}

  void Draw(glm::ivec2 screenSize);
  // The screen canvases' items, drawn from `first` on (those before lie hidden).
  void Draw(glm::ivec2 screenSize, const std::vector<ui::UiSystem::DrawItem>& items, size_t first);
  // The screen canvases' items in drawing order (none without an interface).
  static std::vector<ui::UiSystem::DrawItem> ScreenItems();
  // The last item that hides the whole screen under it (an opaque plain image over all of it,
  // a loading panel say): what lies before it, the world included, need not be drawn.
  static std::optional<size_t> Cover(const std::vector<ui::UiSystem::DrawItem>& items, glm::ivec2 screenSize);
  // The world-space canvases seen from a camera at eye with that rotation.
  void DrawWorld(const glm::mat4& viewProjection, const glm::quat& cameraRotation, glm::vec3 eye);

  // The sprite's picture, loaded once from the assets folder; null (said once) when missing.
  std::shared_ptr<Texture> SpriteTexture(const ui::Sprite& sprite);

 private:
  // screenHeight flips y from canvas points to the painter's pixels.
  void DrawItems(const std::vector<ui::UiSystem::DrawItem>& items, float screenHeight);
  void DrawImage(const ui::Image& image, float screenHeight);
  void DrawPlain(const ui::Graphic& graphic, float screenHeight);
  void DrawText(const ui::Text& text, float screenHeight);
  // The picture's parts that show (ShownParts), worked out once for each of its versions.
  const std::vector<UnitBox>& Parts(const std::shared_ptr<Texture>& picture);

  CanvasPainter& painter_;
  std::map<std::string, std::shared_ptr<Texture>, std::less<>> sprites_;
  struct Shown {
    std::weak_ptr<Texture> source;
    uint64_t version = 0;
    std::vector<UnitBox> parts;
  };
  std::unordered_map<const Texture*, Shown> shown_;
};

}  // namespace engine::desktop
