#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

// A shooter's bullets: inactive copies of a template, handed out while free and grown on
// demand. The copies have no parent, so they outlive the shooter in the scene.
class ObjectPool {
 public:
  ObjectPool() = default;
  ObjectPool(const engine::Template& bulletTemplate, int size);

  const engine::Template* bulletTemplate = nullptr;  // templates outlive every battle
  int poolSize = 20;
  std::vector<engine::Ref<engine::GameObject>> pool;

  // An inactive copy for the caller to place and activate; null without a template.
  engine::GameObject* GetObject();

 private:
  engine::GameObject* MakeCopy();
};

}  // namespace game
