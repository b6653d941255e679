#include "content/UiFactory.h"

#include "engine/text/Shape.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"

namespace content::ui {

engine::GameObject& Canvas(std::string_view name, int sortingOrder) {
  engine::GameObject& go = engine::GameObject::Create(name);
  go.AddComponent<engine::ui::Canvas>()->sortingOrder = sortingOrder;
  return go;
}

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
  label->text = engine::text::Shape(text);
  label->fontSize = fontSize;
  label->alignment = alignment;
  label->color = color;
  return *label;
}

engine::GameObject& Button(engine::Transform& parent, std::string_view name, const Box& box, std::string_view label,
                           glm::vec4 color, std::function<void()> onClick) {
  engine::ui::Image& background = Panel(parent, name, box, color);
  engine::GameObject& go = background.gameObject();
  go.AddComponent<engine::ui::Button>()->onClick.AddListener(std::move(onClick));
  Label(go.transform(), "Label", kFill, label, 40);
  return go;
}

}  // namespace content::ui
