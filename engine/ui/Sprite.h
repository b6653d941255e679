#pragma once

#include <memory>
#include <string>

#include <glm/vec2.hpp>

namespace engine::ui {

// A picture for an image. The renderer loads it by name from the assets folder
// ("sprites/<name>.png"); the size is its natural size in pixels.
struct Sprite {
  std::string name;
  glm::vec2 size{0.f};

  static std::shared_ptr<const Sprite> Named(std::string name, glm::vec2 size = {0.f, 0.f}) {
    return std::make_shared<const Sprite>(Sprite{std::move(name), size});
  }
};

}  // namespace engine::ui
