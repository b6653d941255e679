#pragma once

#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace engine::ui {

class Canvas;
class RectTransform;

// Something drawn in its element's rectangle: the base of images and texts. A graphic that
// is a raycast target catches the pointer over its rectangle.
class Graphic : public Behaviour {
 public:
  glm::vec4 color{1.f, 1.f, 1.f, 1.f};
  bool raycastTarget = true;
  // Multiplied into the colour by the control that uses this graphic (pressed, disabled).
  glm::vec4 tint{1.f, 1.f, 1.f, 1.f};

  RectTransform* rectTransform() const;
  Canvas* canvas() const;  // the root canvas above, if any
  // Colour times tint, with the opacity of the canvas groups above.
  glm::vec4 drawColor() const;
  void SetAlpha(float alpha) { color.a = alpha; }

  void Awake() override;
};

}  // namespace engine::ui
