/*
 * Looks up what a graphic needs for drawing on its own object and its ancestors, afresh on each
 * call.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Canvas* Graphic::canvas() const {
  Canvas* found = nullptr;
  for (const Transform* t = &transform(); t; t = t->parent()) {
    // There is no early exit: a later match is higher up, so the outermost canvas wins.
    if (Canvas* c = t->gameObject().GetComponent<Canvas>()) found = c;
  }
  return found;
}

glm::vec4 Graphic::drawColor() const {
  glm::vec4 c = color * tint;
  c.a *= CanvasGroup::AlphaAt(gameObject());
  return c;
}

void Graphic::Awake() {
  if (!rectTransform()) gameObject().AddComponent<RectTransform>();
}

}  // namespace engine::ui
