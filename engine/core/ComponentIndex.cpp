/*
 * Files components by dynamic type; removal only blanks a slot, so the other slots stay valid
 * until Compact closes the gaps.
 */
#include "engine/core/ComponentIndex.h"

#include <algorithm>

#include "engine/core/Component.h"

namespace engine {

Component* ComponentKind::Sample() const {
  for (Component* c : members) {
    if (c) return c;
  }
  return nullptr;
}

void ComponentIndex::Add(Component& component) {
  if (component.kind_) return;
  ComponentKind*& kind = byType_[std::type_index(typeid(component))];
  if (!kind) {
    kinds_.push_back(std::make_unique<ComponentKind>());
    kind = kinds_.back().get();
  }
  component.kind_ = kind;
  component.kindSlot_ = kind->members.size();
  kind->members.push_back(&component);
  // A kind going from empty to one member makes KindsOf judge its undecided kinds again.
  if (kind->live++ == 0) ++refilled_;
}

void ComponentIndex::Remove(Component& component) {
  ComponentKind* kind = component.kind_;
  if (!kind) return;
  kind->members[component.kindSlot_] = nullptr;
  kind->live -= 1;
  // Queued once, however many holes the kind gets before Compact.
  if (!kind->hasHoles) holed_.push_back(kind);
  kind->hasHoles = true;
  component.kind_ = nullptr;
}

void ComponentIndex::Compact() {
  for (ComponentKind* kind : holed_) {
    kind->hasHoles = false;
    std::erase(kind->members, nullptr);
    // In {A, null, C}, C moves from slot 2 to 1, where Remove must find it.
    for (size_t i = 0; i < kind->members.size(); ++i) kind->members[i]->kindSlot_ = i;
  }
  holed_.clear();
}

}  // namespace engine
