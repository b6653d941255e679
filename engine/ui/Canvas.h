#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace engine::ui {

// The root of an interface drawn over the screen. It is laid out at a 1920 x 1080 reference
// and scaled with the screen: the scale blends the width ratio and the height ratio
// (geometrically) by matchWidthOrHeight. Canvases draw in sortingOrder, higher on top. A
// canvas below another element counts as a plain element of the outer canvas.
class Canvas : public Behaviour {
 public:
  glm::vec2 referenceResolution{1920.f, 1080.f};
  float matchWidthOrHeight = 0.5f;
  int sortingOrder = 0;

  float scaleFactor() const;
  float ScaleFor(glm::vec2 screen) const;
  glm::vec2 size() const;  // the screen in canvas units
  bool isRootCanvas() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine::ui
