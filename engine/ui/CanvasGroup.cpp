/*
 * Combines the canvas groups above an object: opacities multiply, and each flag holds only if no
 * counted group turns it off. The static queries walk the parents afresh on every call through one
 * helper. The cache reaches InteractableAt's answer by recursion and keeps it per transform, so it
 * must be cleared once the hierarchy or a group changes.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine::ui {
namespace {

// Calls visit for each enabled group from the object upwards until one ignores its parents.
template <typename Visit>
void ForEachGroup(const GameObject& object, Visit visit) {
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    const CanvasGroup* group = t->gameObject().GetComponent<CanvasGroup>();
    if (!group || !group->enabled()) continue;
    visit(*group);
    // The ignoring group itself still counts, as it was visited first; a disabled one is skipped
    // above and cuts nothing off.
    if (group->ignoreParentGroups) return;
  }
}

}  // namespace

float CanvasGroup::AlphaAt(const GameObject& object) {
  float alpha = 1.f;
  // Clamping each factor first keeps a parent's 2 from turning a child's 0.5 into 1.
  ForEachGroup(object, [&](const CanvasGroup& g) { alpha *= std::clamp(g.alpha, 0.f, 1.f); });
  return alpha;
}

bool CanvasGroup::InteractableAt(const GameObject& object) {
  bool interactable = true;
  ForEachGroup(object, [&](const CanvasGroup& g) { interactable = interactable && g.interactable; });
  return interactable;
}

bool CanvasGroup::InteractableCache::At(const GameObject& object) { return Open(&object.transform()); }

bool CanvasGroup::InteractableCache::Open(const Transform* t) {
  if (!t) return true;
  if (auto it = open_.find(t); it != open_.end()) return it->second;
  const CanvasGroup* group = t->gameObject().GetComponent<CanvasGroup>();
  bool open = true;
  if (group && group->enabled()) {
    open = group->interactable && (group->ignoreParentGroups || Open(t->parent()));
  } else {
    open = Open(t->parent());
  }
  open_[t] = open;
  return open;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject& object) {
  bool blocks = true;
  ForEachGroup(object, [&](const CanvasGroup& g) { blocks = blocks && g.blocksRaycasts; });
  return blocks;
}

}  // namespace engine::ui
