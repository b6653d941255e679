#pragma once

#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "engine/render/Texture.h"

namespace engine::ui {

// A picture for an image. The renderer draws its texture when it has one (a picture made in
// code), else loads it by name from the assets folder ("sprites/<name>.png"); the size is its
// natural size in pixels.
struct Sprite {
  std::string name;
  glm::vec2 size{0.f};
  std::shared_ptr<Texture> texture;

  static std::shared_ptr<const Sprite> Named(std::string name, glm::vec2 size = {0.f, 0.f}) {
    return std::make_shared<const Sprite>(Sprite{std::move(name), size, nullptr});
  }
  static std::shared_ptr<const Sprite> Drawn(std::string name, std::shared_ptr<Texture> texture) {
    const glm::vec2 natural = texture ? glm::vec2(texture->width(), texture->height()) : glm::vec2(0.f);
    return std::make_shared<const Sprite>(Sprite{std::move(name), natural, std::move(texture)});
  }
};

}  // namespace engine::ui
