/*
 * Reuses the first inactive copy and makes another when none is free. A copy counts as taken once
 * it is active, so a caller must activate it before asking for the next.
 */
#include "game/enemies/ObjectPool.h"

#include "engine/core/Log.h"

namespace game {

ObjectPool::ObjectPool(const engine::Template& source, int size) : bulletTemplate(&source), poolSize(size) {
  pool.reserve(size > 0 ? static_cast<size_t>(size) : 0);
  for (int i = 0; i < size; ++i) MakeCopy();
}

engine::GameObject* ObjectPool::GetObject() {
  for (const auto& copy : pool) {
    // A copy destroyed with its scene reads as absent and is passed over.
    if (copy && !copy->activeInHierarchy()) return copy.get();
  }
  return MakeCopy();
}

engine::GameObject* ObjectPool::MakeCopy() {
  if (!bulletTemplate) {
    engine::Log::Error("ObjectPool: no template to copy");
    return nullptr;
  }
  // The flag is cleared on a local copy, which leaves the shared template's own setting alone.
  engine::Template inactive = *bulletTemplate;
  inactive.startsActive = false;
  engine::GameObject& copy = engine::Object::Instantiate(inactive);
  pool.emplace_back(copy);
  return &copy;
}

}  // namespace game
