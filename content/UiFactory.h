#pragma once

#include <functional>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAnchor.h"

namespace engine::ui {
class ScrollRect;
class Slider;
}  // namespace engine::ui

// Small builders for the interface of the scenes: each makes one element with its rectangle.
namespace content::ui {

struct Box {
  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 position{0.f, 0.f};  // anchored position of the pivot
  glm::vec2 size{100.f, 100.f};  // beyond the anchors
};

// A box that fills its parent.
inline constexpr Box kFill{{0.f, 0.f}, {1.f, 1.f}, {0.f, 0.f}, {0.f, 0.f}};

engine::GameObject& Canvas(std::string_view name, int sortingOrder = 0);
engine::GameObject& Element(engine::Transform& parent, std::string_view name, const Box& box, bool active = true);
engine::ui::Image& Panel(engine::Transform& parent, std::string_view name, const Box& box, glm::vec4 color,
                         bool active = true);
// Persian texts are shaped here; pass ASCII text and numbers as they are.
engine::ui::Text& Label(engine::Transform& parent, std::string_view name, const Box& box, std::string_view text,
                        int fontSize, engine::ui::TextAnchor alignment = engine::ui::TextAnchor::MiddleCenter,
                        glm::vec4 color = {1.f, 1.f, 1.f, 1.f});
engine::GameObject& Button(engine::Transform& parent, std::string_view name, const Box& box, std::string_view label,
                           glm::vec4 color, std::function<void()> onClick);
// A bar that shows a share: a track and its fill (the fill rectangle's image), filling from the
// right as Persian reads; it takes no pointer.
engine::ui::Slider& Bar(engine::Transform& parent, std::string_view name, const Box& box, glm::vec4 fillColour);

// A scrolling list (shop items, missions): a view in the panel's colour that hides what lies
// outside it, and a content that grows with its rows, one under the other from the top (or
// side by side from the left), spacing apart. Put the rows under `content`; each keeps its
// length along the list and is stretched across it.
struct ScrollList {
  engine::ui::ScrollRect& scroll;
  engine::Transform& content;
};
ScrollList ScrollingList(engine::Transform& parent, std::string_view name, const Box& box, glm::vec4 color,
                         float spacing = 0.f, engine::ui::Padding padding = {}, bool horizontal = false);

}  // namespace content::ui
