/*
 * Start gives the renderer its own copy of the material and Update writes a growing offset into
 * it. Without a renderer or material no copy is made, and Update returns at once.
 */
#include "game/interface/TextureMover.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"

namespace game {

void TextureMover::Start() {
  auto* renderer = GetComponent<engine::MeshRenderer>();
  if (!renderer || !renderer->material) {
    engine::Log::Error("TextureMover on \"{}\" has no renderer with a material to scroll", name());
    return;
  }
  material = std::make_shared<engine::Material>(*renderer->material);
  // Both hold the same copy, so later offset writes reach the renderer.
  renderer->material = material;
}

void TextureMover::Update() {
  if (!material) return;
  currentOffset += speed * engine::Time::deltaTime();
  material->mainTextureOffset = currentOffset;
}

}  // namespace game
