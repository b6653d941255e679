/*
 * Each frame runs in two passes over the registered canvases, layout groups and selectables.
 * SampleInput lays out, drives every pointer through press, move and release, and then hands typed
 * text to the focused field; CameraStep lays out again and refreshes tints while the screen is
 * shown. Drawing and hit testing share one depth-first walk of the object tree, so the graphic
 * drawn last is the first to be offered a pointer. What a press found is kept per pointer id in
 * records_ until that pointer's release. Targets are held as Refs and checked again before each
 * event, because an earlier handler may have disabled or destroyed them.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {
namespace {

// The first enabled behaviour implementing H on the object or above it.
template <typename H>
Behaviour* FindHandler(GameObject* start) {
  for (Transform* t = start ? &start->transform() : nullptr; t; t = t->parent()) {
    for (const auto& c : t->gameObject().components()) {
      auto* b = dynamic_cast<Behaviour*>(c.get());
      if (b && b->alive() && b->isActiveAndEnabled() && dynamic_cast<H*>(b)) return b;
    }
  }
  return nullptr;
}

// Gives null when the target is gone, disabled or does not implement H, so callers need only one
// test before delivering an event.
template <typename H>
H* As(const Ref<Behaviour>& target) {
  Behaviour* b = target.get();
  return b && b->isActiveAndEnabled() ? dynamic_cast<H*>(b) : nullptr;
}

// An inactive object hides its whole subtree, while a disabled mask or graphic drops out alone and
// its children are still visited. The clip is passed by value, so a mask narrows its own object
// and descendants but not its siblings.
void CollectGraphics(GameObject& object, std::optional<Rect> clip, std::vector<UiSystem::DrawItem>& out) {
  if (!object.activeSelf()) return;
  if (const RectMask2D* mask = object.GetComponent<RectMask2D>(); mask && mask->enabled()) {
    const Rect r = mask->clipRect();
    clip = clip ? clip->Intersect(r) : r;
  }
  if (Graphic* g = object.GetComponent<Graphic>(); g && g->enabled()) {
    const RectTransform* rt = g->rectTransform();
    // Under a mask, a graphic needs a rect transform that overlaps a clip of positive size; with
    // no mask it is kept unconditionally.
    const bool shown = !clip || (rt && clip->width() > 0.f && clip->height() > 0.f && rt->screenRect().Overlaps(*clip));
    if (shown) out.push_back({g, clip});
  }
  for (Transform* child : object.transform().children()) CollectGraphics(child->gameObject(), clip, out);
}

std::vector<Canvas*> SortedRoots(const RefList<Canvas>& all, bool worldSpace) {
  std::vector<Canvas*> roots;
  for (const Ref<Canvas>& c : all.refs()) {
    if (c && c->isActiveAndEnabled() && c->isRootCanvas() && c->worldSpace() == worldSpace) roots.push_back(c.get());
  }
  // The instance id settles equal sorting orders, so the drawing order does not depend on the
  // order in which canvases registered.
  std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->gameObject().instanceId() < b->gameObject().instanceId();
  });
  return roots;
}

}  // namespace

UiSystem::UiSystem() {
  // Created first, so that input is sampled before the pointers are delivered.
  Engine::Current().Service<InputSystem>();
}

UiSystem& UiSystem::Get() { return Engine::Current().Service<UiSystem>(); }

void UiSystem::Register(Canvas& canvas) { canvases_.Add(canvas); }
void UiSystem::Unregister(Canvas& canvas) { canvases_.Remove(canvas); }
void UiSystem::Register(Selectable& selectable) { selectables_.Add(selectable); }
void UiSystem::Unregister(Selectable& selectable) { selectables_.Remove(selectable); }
void UiSystem::Register(LayoutGroup& group) { layoutGroups_.Add(group); }
void UiSystem::Unregister(LayoutGroup& group) { layoutGroups_.Remove(group); }

std::vector<Canvas*> UiSystem::canvases() const { return SortedRoots(canvases_, false); }
std::vector<Canvas*> UiSystem::worldCanvases() const { return SortedRoots(canvases_, true); }

std::vector<UiSystem::DrawItem> UiSystem::DrawItems(const Canvas& canvas) const {
  std::vector<DrawItem> items;
  CollectGraphics(canvas.gameObject(), std::nullopt, items);
  return items;
}

std::vector<UiSystem::DrawItem> UiSystem::DrawItems() const {
  std::vector<DrawItem> items;
  for (Canvas* canvas : canvases()) CollectGraphics(canvas->gameObject(), std::nullopt, items);
  return items;
}

std::vector<Graphic*> UiSystem::DrawList() const {
  std::vector<Graphic*> list;
  for (const DrawItem& item : DrawItems()) list.push_back(item.graphic);
  return list;
}

Graphic* UiSystem::Raycast(glm::vec2 screenPoint) const {
  const std::vector<Canvas*> roots = canvases();
  for (auto canvas = roots.rbegin(); canvas != roots.rend(); ++canvas) {
    const std::vector<DrawItem> items = DrawItems(**canvas);
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
      Graphic* g = it->graphic;
      // A graphic that takes no pointer is passed over rather than ending the search, so whatever
      // lies behind it can still be hit.
      if (!g->raycastTarget || !CanvasGroup::BlocksRaycastsAt(g->gameObject())) continue;
      if (it->clip && !it->clip->Contains(screenPoint)) continue;
      const RectTransform* rt = g->rectTransform();
      if (rt && rt->ContainsScreenPoint(screenPoint)) return g;
    }
  }
  return nullptr;
}

void UiSystem::RebuildLayouts() {
  // Iterates over a copy, so groups that register or unregister during a rebuild do not disturb
  // the loop.
  const std::vector<Ref<LayoutGroup>> groups = layoutGroups_.refs();
  for (const Ref<LayoutGroup>& g : groups) {
    if (g && g->isActiveAndEnabled()) g->Rebuild();
  }
}

void UiSystem::SetFocus(InputField* field) {
  InputField* previous = focused_.get();
  // Set before the previous field is deactivated, so code run by that deactivation already sees
  // the new focus. Null just clears it.
  focused_ = field;
  if (previous && previous != field) previous->DeactivateInputField();
}

void UiSystem::RefreshTints() {
  // Tints change nothing the pass reads, so the groups' answers hold for the whole of it.
  tinting_.assign(selectables_.refs().begin(), selectables_.refs().end());
  // Answers cached in the last pass may be out of date by now.
  groups_.Clear();
  for (const Ref<Selectable>& s : tinting_) {
    if (s) s->UpdateTint(groups_);
  }
  tinting_.clear();
}

// ---------------------------------------------------------------------------------------------
// Frame

void UiSystem::SampleInput() {
  overlay_.clear();
  // Must come before the pointers, since Raycast tests against the rectangles that layout
  // produces.
  RebuildLayouts();
  InputSystem& input = Engine::Current().Service<InputSystem>();
  const std::vector<Pointer> pointers = input.pointers();
  for (const Pointer& pointer : pointers) ProcessPointer(pointer);
  input.SnapshotVirtualButtons();
  // ProcessPointer creates a record for every pointer it sees, even one that is not pressing; this
  // drops those along with the released ones.
  std::erase_if(records_, [](const auto& entry) { return !entry.second.pressed; });
  // Runs after the pointers, so a press that moves the focus decides who receives this frame's
  // keys.
  ProcessTyping();
}

void UiSystem::CameraStep(float) {
  // This pass is for the picture; unseen, the layout before the next frame's pointers will do.
  if (!Screen::shown()) return;
  RebuildLayouts();
  RefreshTints();
}

void UiSystem::ProcessPointer(const Pointer& pointer) {
  PointerRecord& record = records_[pointer.id];
  // The checks are separate rather than exclusive, so a tap that begins and ends within one frame
  // still gets both its press and its release.
  if (pointer.pressedThisFrame) Press(record, pointer);
  if (record.pressed && pointer.held) Move(record, pointer);
  if (record.pressed && pointer.releasedThisFrame) Release(record, pointer);
}

namespace {
PointerEventData EventData(const Pointer& pointer, glm::vec2 pressPosition, bool dragging) {
  return {pointer.id, pointer.position, pointer.delta, pressPosition, dragging};
}
}  // namespace

void UiSystem::Press(PointerRecord& record, const Pointer& pointer) {
  Graphic* hit = Raycast(pointer.position);
  GameObject* over = hit ? &hit->gameObject() : nullptr;
  record = {};
  record.pressed = true;
  record.pressPosition = pointer.position;
  record.eligibleForClick = true;
  Behaviour* press = FindHandler<PointerDownHandler>(over);
  Behaviour* drag = FindHandler<DragHandler>(over);
  // Editing ends when a press lands anywhere but on the field being edited.
  if (InputField* field = focused_.get(); field && press != field) field->DeactivateInputField();
  if (press) {
    record.press = press;
    if (auto* handler = As<PointerDownHandler>(record.press)) handler->OnPointerDown(EventData(pointer, pointer.position, false));
  } else {
    // With no down handler, the click handler is remembered without any event, so that Release can
    // match it.
    record.press = FindHandler<PointerClickHandler>(over);
  }
  record.drag = drag;
}

void UiSystem::Move(PointerRecord& record, const Pointer& pointer) {
  auto* handler = As<DragHandler>(record.drag);
  if (!handler) return;
  const bool moved = pointer.delta != glm::vec2(0.f);
  if (!record.dragging) {
    // With the threshold at 10, a press at (100, 100) starts dragging at (106, 108), exactly 10
    // away, but not at (106, 107), about 9.2 away.
    const bool start = handler->useDragThreshold()
                           ? glm::distance(pointer.position, record.pressPosition) >= dragThreshold
                           : moved;
    if (!start) return;
    record.dragging = true;
    handler->OnBeginDrag(EventData(pointer, record.pressPosition, true));
  }
  // A drag taken by another behaviour, such as a list around a button, ends the press early: the
  // button gets its up event now and loses its click. Clearing press keeps Release from sending a
  // second up. When one behaviour handles both, the press and click survive the drag.
  if (record.press && record.press.get() != record.drag.get()) {
    if (auto* up = As<PointerUpHandler>(record.press)) up->OnPointerUp(EventData(pointer, record.pressPosition, true));
    record.eligibleForClick = false;
    record.press.reset();
  }
  // Looked up again because the begin-drag or up handler may have disabled or destroyed the
  // target.
  handler = As<DragHandler>(record.drag);
  if (handler && moved) handler->OnDrag(EventData(pointer, record.pressPosition, true));
}

void UiSystem::Release(PointerRecord& record, const Pointer& pointer) {
  const PointerEventData data = EventData(pointer, record.pressPosition, record.dragging);
  if (auto* up = As<PointerUpHandler>(record.press)) up->OnPointerUp(data);
  Graphic* hit = Raycast(pointer.position);
  Behaviour* clickable = FindHandler<PointerClickHandler>(hit ? &hit->gameObject() : nullptr);
  // The click needs the nearest click handler under the release point to be the very behaviour
  // that was pressed, so sliding off a button before letting go cancels it.
  if (record.eligibleForClick && clickable && record.press.get() == clickable) {
    if (auto* click = As<PointerClickHandler>(record.press)) click->OnPointerClick(data);
  }
  if (record.dragging) {
    if (auto* drag = As<DragHandler>(record.drag)) drag->OnEndDrag(data);
  }
  record = {};
}

void UiSystem::ProcessTyping() {
  InputField* field = focused_.get();
  if (!field) return;
  if (!field->isActiveAndEnabled()) {
    focused_.reset();
    return;
  }
  const InputSystem& input = Engine::Current().Service<InputSystem>();
  const bool backspace = input.GetKeyDown(KeyCode::Backspace);
  const bool submit = input.GetKeyDown(KeyCode::Return) || input.GetKeyDown(KeyCode::KeypadEnter);
  if (!input.inputString().empty() || backspace || submit) field->ProcessTyping(input.inputString(), backspace, submit);
}

}  // namespace engine::ui
