#pragma once

#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Texture.h"

namespace engine {

// How a surface looks. Shared between renderers: changing one changes every user, like a
// shared material asset.
class Material {
 public:
  std::string name;
  glm::vec4 color{1.f};                  // multiplies the texture and the vertex colours
  std::shared_ptr<Texture> mainTexture;  // none: plain colour
  glm::vec2 mainTextureScale{1.f};
  glm::vec2 mainTextureOffset{0.f};
  // Added to the offset every second of game time (a flowing sea, a conveyor).
  glm::vec2 scrollSpeed{0.f};
  // Blended by its alpha, drawn after the opaque surfaces and farthest first.
  bool transparent = false;
  // Ignores the light (full colour everywhere): flashes, markers, glowing things.
  bool unlit = false;
  float specular = 0.f;  // highlight strength of the sun, 0..1
  float shininess = 32.f;
  // Vertical wave displacement in metres (sea surfaces); 0 keeps the mesh as it is.
  float waveHeight = 0.f;
  float waveLength = 6.f;
  float waveSpeed = 1.f;

  // Offset after scrolling for the given game time.
  glm::vec2 OffsetAt(float time) const { return mainTextureOffset + scrollSpeed * time; }

  static std::shared_ptr<Material> Colored(glm::vec4 color, std::string name = {}) {
    auto m = std::make_shared<Material>();
    m->color = color;
    m->name = std::move(name);
    return m;
  }
};

}  // namespace engine
