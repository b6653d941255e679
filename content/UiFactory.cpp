/*
 * Builds interface objects in code from small layers. Element creates an object with a placed
 * rect, Panel adds an image to it and Label adds text; Bar, Button and ScrollingList start from a
 * Panel and add behaviour and children. Most helpers return the component or object they made, so
 * the caller can adjust it further.
 */
#include "content/UiFactory.h"

#include "engine/text/Shape.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace content::ui {

engine::GameObject& Canvas(std::string_view name, int sortingOrder) {
  engine::GameObject& go = engine::GameObject::Create(name);
  go.AddComponent<engine::ui::Canvas>()->sortingOrder = sortingOrder;
  return go;
}

// The box size is measured against the anchors: where they coincide it is the size itself, and
// where they are apart it is added to the span between them, so zero fills that span exactly.
engine::GameObject& Element(engine::Transform& parent, std::string_view name, const Box& box, bool active) {
  engine::GameObject& go = engine::GameObject::Create(name, &parent, active);
  auto* rect = go.AddComponent<engine::ui::RectTransform>();
  rect->anchorMin = box.anchorMin;
  rect->anchorMax = box.anchorMax;
  rect->sizeDelta = box.size;
  rect->SetAnchoredPosition(box.position);
  return go;
}

engine::ui::Image& Panel(engine::Transform& parent, std::string_view name, const Box& box, glm::vec4 color,
                         bool active) {
  engine::GameObject& go = Element(parent, name, box, active);
  auto* image = go.AddComponent<engine::ui::Image>();
  image->color = color;
  return *image;
}

engine::ui::Text& Label(engine::Transform& parent, std::string_view name, const Box& box, std::string_view text,
                        int fontSize, engine::ui::TextAnchor alignment, glm::vec4 color) {
  engine::GameObject& go = Element(parent, name, box);
  auto* label = go.AddComponent<engine::ui::Text>();
  // Only this first text goes through Shape; a later assignment to the label's text has to shape
  // its own string.
  label->text = engine::text::Shape(text);
  label->fontSize = fontSize;
  label->alignment = alignment;
  label->color = color;
  return *label;
}

// A display-only bar: code sets its value, and neither the track nor the fill takes pointer hits,
// so clicks reach what lies beneath.
engine::ui::Slider& Bar(engine::Transform& parent, std::string_view name, const Box& box, glm::vec4 fillColour) {
  engine::ui::Image& track = Panel(parent, name, box, {0.f, 0.f, 0.f, 0.5f});
  track.raycastTarget = false;
  auto* slider = track.gameObject().AddComponent<engine::ui::Slider>();
  slider->interactable = false;
  // A slider that is not interactable takes its disabled tint; white multiplies by one and leaves
  // the colours as given.
  slider->colors.disabledColor = {1.f, 1.f, 1.f, 1.f};
  // The fill is anchored at the right edge and grows leftwards, so at half value it covers the
  // right half.
  slider->direction = engine::ui::Slider::Direction::RightToLeft;
  engine::ui::Image& fill = Panel(track.transform(), "Fill", kFill, fillColour);
  fill.raycastTarget = false;
  slider->fillRect = fill.gameObject().GetComponent<engine::ui::RectTransform>();
  // The fill came after the slider was enabled: a change of value lays it out.
  slider->SetValueWithoutNotify(1.f);
  // The bar ends up empty. Going through 1 first makes this a real change even if the slider
  // already stood at 0, where setting 0 alone would lay nothing out.
  slider->SetValueWithoutNotify(0.f);
  return *slider;
}

engine::GameObject& Button(engine::Transform& parent, std::string_view name, const Box& box, std::string_view label,
                           glm::vec4 color, std::function<void()> onClick) {
  engine::ui::Image& background = Panel(parent, name, box, color);
  engine::GameObject& go = background.gameObject();
  // The button keeps the callback, so whatever it captures by reference must outlive the button.
  go.AddComponent<engine::ui::Button>()->onClick.AddListener(std::move(onClick));
  Label(go.transform(), "Label", kFill, label, 40);
  return go;
}

ScrollList ScrollingList(engine::Transform& parent, std::string_view name, const Box& box, glm::vec4 color,
                         float spacing, engine::ui::Padding padding, bool horizontal) {
  engine::GameObject& view = Panel(parent, name, box, color).gameObject();
  // Clips the entries that have scrolled outside the view's rectangle.
  view.AddComponent<engine::ui::RectMask2D>();
  auto* scroll = view.AddComponent<engine::ui::ScrollRect>();
  scroll->horizontal = horizontal;
  scroll->vertical = !horizontal;
  // The content hangs from the view's top (or left) edge across its whole width (or height).
  engine::GameObject& content = engine::GameObject::Create("Content", &view.transform());
  auto* rect = content.AddComponent<engine::ui::RectTransform>();
  rect->anchorMin = horizontal ? glm::vec2(0.f, 0.f) : glm::vec2(0.f, 1.f);
  rect->anchorMax = horizontal ? glm::vec2(0.f, 1.f) : glm::vec2(1.f, 1.f);
  // The pivot sits on the edge the content hangs from, so as it gets longer it extends down (or
  // right) and its first entry stays put.
  rect->pivot = horizontal ? glm::vec2(0.f, 0.5f) : glm::vec2(0.5f, 1.f);
  rect->sizeDelta = {0.f, 0.f};
  rect->SetAnchoredPosition({0.f, 0.f});
  engine::ui::HorizontalOrVerticalLayoutGroup* layout = nullptr;
  if (horizontal) {
    layout = content.AddComponent<engine::ui::HorizontalLayoutGroup>();
    layout->childControlHeight = true;
  } else {
    layout = content.AddComponent<engine::ui::VerticalLayoutGroup>();
    layout->childControlWidth = true;
  }
  layout->spacing = spacing;
  layout->padding = padding;
  // The zero size set above is only a start: the layout sets the length along the scrolling axis.
  // Three rows 100 high with spacing 10 and padding of 5 above and below need 330.
  layout->resizeToContent = true;
  scroll->content = rect;
  // Entries belong under the returned content transform; parented to the view itself they would be
  // neither laid out nor scrolled.
  return {*scroll, content.transform()};
}

}  // namespace content::ui
