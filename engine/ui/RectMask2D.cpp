/*
 * Takes the clip from screenRect(); an element without a RectTransform gives an empty rectangle.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

Rect RectMask2D::clipRect() const {
  const RectTransform* rt = GetComponent<RectTransform>();
  return rt ? rt->screenRect() : Rect{};
}

}  // namespace engine::ui
