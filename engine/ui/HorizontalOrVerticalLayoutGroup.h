#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine::ui {

// Children side by side (horizontal) or one under the other (vertical), spacing apart. A
// controlled size is set by the group: across the row it fills the content area, along it
// the area is shared equally; otherwise the child keeps its own size. With resizeToContent
// the children keep their lengths along the row and the group's length follows them.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0.f;
  bool childControlWidth = false;
  bool childControlHeight = false;

  void Rebuild() override;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

 private:
  bool vertical_;
};

}  // namespace engine::ui
