/*
 * Supplies the measuring and placing steps for a derived group's Rebuild, and registers the group
 * with UiSystem while it is enabled. Layout counts y down from the top-left corner while anchored
 * positions count it up; Place converts between the two.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

void LayoutGroup::OnEnable() { UiSystem::Get().Register(*this); }
void LayoutGroup::OnDisable() { UiSystem::Get().Unregister(*this); }

std::vector<RectTransform*> LayoutGroup::Children() const {
  std::vector<RectTransform*> children;
  for (Transform* child : transform().children()) {
    GameObject& go = child->gameObject();
    // Inactive children and those without a RectTransform are left out, so they take up no slot.
    if (!go.activeSelf()) continue;
    if (RectTransform* rt = go.GetComponent<RectTransform>()) children.push_back(rt);
  }
  return children;
}

glm::vec2 LayoutGroup::OwnSize() const {
  const RectTransform* own = GetComponent<RectTransform>();
  return own ? own->rect().size : glm::vec2(0.f);
}

glm::vec2 LayoutGroup::InnerSize(glm::vec2 ownSize) const {
  return {ownSize.x - padding.left - padding.right, ownSize.y - padding.top - padding.bottom};
}

glm::vec2 LayoutGroup::AlignmentFractions() const {
  // Relies on the enum running row by row, three to a row: index 5 gives (1, 0.5), right edge and
  // middle height.
  const int index = static_cast<int>(childAlignment);
  return {static_cast<float>(index % 3) * 0.5f, static_cast<float>(index / 3) * 0.5f};
}

void LayoutGroup::FitOwnLength(int axis, float total) {
  RectTransform* own = GetComponent<RectTransform>();
  // The part of the length the anchors give stays; the rest makes up the total.
  if (own) own->sizeDelta[axis] += total - own->rect().size[axis];
}

void LayoutGroup::Place(RectTransform& child, glm::vec2 topLeft, glm::vec2 size) {
  child.anchorMin = {0.f, 1.f};
  child.anchorMax = {0.f, 1.f};
  child.sizeDelta = size;
  // A 100 x 40 child with a centred pivot, placed at (10, 20), gets the anchored position (60,
  // -40).
  child.SetAnchoredPosition({topLeft.x + child.pivot.x * size.x, -topLeft.y - (1.f - child.pivot.y) * size.y});
}

}  // namespace engine::ui
