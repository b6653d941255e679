#pragma once

#include <memory>
#include <string>

#include <glm/vec2.hpp>

namespace engine {
class Texture;
}

namespace engine::ui {

// A picture for an image. The renderer loads it by name from the assets folder
// ("sprites/<name>.png"); the size is its natural size in pixels.
struct Sprite {
  std::string name;
  glm::vec2 size{0.f};
  // A picture made in code; when set, no file is looked up.
  std::shared_ptr<Texture> picture;

  static std::shared_ptr<const Sprite> Named(std::string name, glm::vec2 size = {0.f, 0.f}) {
    return std::make_shared<const Sprite>(Sprite{std::move(name), size, nullptr});
  }
  static std::shared_ptr<const Sprite> Made(std::string name, std::shared_ptr<Texture> picture) {
    return std::make_shared<const Sprite>(Sprite{std::move(name), {0.f, 0.f}, std::move(picture)});
  }
};

}  // namespace engine::ui
