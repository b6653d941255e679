#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Ref.h"
#include "engine/core/RefList.h"
#include "engine/core/Subsystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Rect.h"

namespace engine {
class Behaviour;
struct Pointer;
}  // namespace engine

namespace engine::ui {

class Canvas;
class Graphic;
class InputField;
class LayoutGroup;
class Selectable;

// Text drawn over everything for one frame (the immediate-mode overlay). Its rectangle is in
// pixels from the top-left corner of the screen, y down.
struct OverlayLabel {
  Rect rect;
  std::string text;
  glm::vec4 color{1.f};
  int fontSize = 14;
};

// The interface service: canvases, layout, pointer events, text entry and the overlay. At the
// start of each frame (after input sampling) it lays out, delivers the pointers' events to
// the topmost targets and feeds typing to the focused field; after LateUpdate it lays out
// again and puts the controls' state tints on, for drawing. The renderer walks DrawItems()
// and overlay() over the screen, and DrawItems(canvas) of the worldCanvases() in the scene.
class UiSystem : public Subsystem {
 public:
  UiSystem();
  static UiSystem& Get();

  // Pixels a pointer moves from its press before a drag begins.
  float dragThreshold = 10.f;

  // One graphic to draw and the mask rectangle it is cut to, if any (screen points, or
  // canvas-plane points on a world-space canvas).
  struct DrawItem {
    Graphic* graphic = nullptr;
    std::optional<Rect> clip;
  };

  // Root canvases over the screen, lowest sortingOrder first (ties in creation order).
  std::vector<Canvas*> canvases() const;
  // Root canvases in the scene (world space), in the same order.
  std::vector<Canvas*> worldCanvases() const;
  // Enabled graphics of active objects of the screen canvases in drawing order: canvases by
  // sorting order, each canvas depth first, parents before children, siblings in order.
  // Graphics wholly outside their masks are left out.
  std::vector<DrawItem> DrawItems() const;
  // The same for one canvas (a world-space one, say).
  std::vector<DrawItem> DrawItems(const Canvas& canvas) const;
  std::vector<Graphic*> DrawList() const;
  // The topmost raycast target under a screen point, if any; world-space canvases and the
  // parts of graphics outside their masks take no pointer.
  Graphic* Raycast(glm::vec2 screenPoint) const;
  void RebuildLayouts();

  InputField* focusedField() const { return focused_.get(); }
  void SetFocus(InputField* field);

  void AddOverlayLabel(OverlayLabel label) { overlay_.push_back(std::move(label)); }
  const std::vector<OverlayLabel>& overlay() const { return overlay_; }

  void Register(Canvas& canvas);
  void Unregister(Canvas& canvas);
  void Register(Selectable& selectable);
  void Unregister(Selectable& selectable);
  void Register(LayoutGroup& group);
  void Unregister(LayoutGroup& group);

  void SampleInput() override;
  void CameraStep(float deltaTime) override;

 private:
  struct PointerRecord {
    Ref<Behaviour> press;
    Ref<Behaviour> drag;
    glm::vec2 pressPosition{0.f};
    bool pressed = false;
    bool dragging = false;
    bool eligibleForClick = false;
  };

  void ProcessPointer(const Pointer& pointer);
  void Press(PointerRecord& record, const Pointer& pointer);
  void Move(PointerRecord& record, const Pointer& pointer);
  void Release(PointerRecord& record, const Pointer& pointer);
  void ProcessTyping();
  void RefreshTints();

  RefList<Canvas> canvases_;
  RefList<Selectable> selectables_;
  std::vector<Ref<Selectable>> tinting_;
  CanvasGroup::InteractableCache groups_;
  RefList<LayoutGroup> layoutGroups_;
  std::map<int, PointerRecord> records_;
  Ref<InputField> focused_;
  std::vector<OverlayLabel> overlay_;
};

}  // namespace engine::ui
