#pragma once

#include <unordered_map>

#include "engine/core/Component.h"

namespace engine::ui {

class Graphic;

// Settings for a whole subtree: its opacity multiplies every graphic below, a group that is
// not interactable makes the controls below inert, and one that does not block the pointer
// lets it pass through the subtree to what lies underneath.
class CanvasGroup : public Behaviour {
 public:
  float alpha = 1.f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  // The combined settings of the enabled groups on an object and above it.
  static float AlphaAt(const GameObject& object);
  static bool InteractableAt(const GameObject& object);
  static bool BlocksRaycastsAt(const GameObject& object);

  // InteractableAt for many objects in one pass over an unchanging hierarchy: each transform's
  // answer is kept, so the controls under one panel walk up from it once.
  class InteractableCache {
   public:
    bool At(const GameObject& object);
    void Clear() { open_.clear(); }

   private:
    bool Open(const Transform* t);
    std::unordered_map<const Transform*, bool> open_;
  };
};

}  // namespace engine::ui
