#pragma once

#include <memory>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace game {

// Scrolls the main texture of its object's material at a constant speed. The material is
// copied first: materials are shared, and only this object's surface should move.
class TextureMover : public engine::Behaviour {
 public:
  glm::vec2 speed{0.1f, 0.f};  // texture units per second
  glm::vec2 currentOffset{0.f, 0.f};
  std::shared_ptr<engine::Material> material;

  void Start() override;
  void Update() override;
};

}  // namespace game
