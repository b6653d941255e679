#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine::ui {

// Children side by side (horizontal) or one under the other (vertical), spacing apart. A
// controlled size is set by the group: across the row it fills the content area, along it
// the area is shared equally; otherwise the child keeps its own size. With resizeToContent
// the group's own length along the row becomes its children's total (and the padding), the
// way a scroll view's content grows with its rows; the children then keep their lengths.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0.f;
  bool childControlWidth = false;
  bool childControlHeight = false;
  bool resizeToContent = false;

  void Rebuild() override;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

 private:
  void FitAlong(int along, const std::vector<RectTransform*>& children);
  bool vertical_;
};

}  // namespace engine::ui
