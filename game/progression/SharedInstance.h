#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

// The rule of a component with one shared instance that lives through scene changes: the
// first copy becomes `instance` and survives loads; a later copy (from a reloaded menu) is
// destroyed at once and disabled so that nothing else of it runs. True for the instance.
template <typename T>
bool ClaimSharedInstance(T& self, engine::Ref<T>& instance) {
  if (instance) {
    self.SetEnabled(false);
    engine::Object::Destroy(self.gameObject());
    return false;
  }
  instance = &self;
  engine::Object::DontDestroyOnLoad(self.gameObject());
  return true;
}

}  // namespace game
