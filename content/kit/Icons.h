#pragma once

#include <memory>

#include <glm/vec4.hpp>

#include "engine/render/Texture.h"

// Icons for the battle display and the menu, drawn in code from distance fields: white (or the
// given colour) on transparent, with smooth edges, so an Image or Overlay::DrawTexture can tint
// them with the palette. Each is made once per size and colour.
namespace content::kit::icons {

enum class Icon {
  Crosshair,   // four ticks around a centre dot
  HitMarker,   // a diagonal cross with a gap in the middle
  Bullet,      // a cartridge standing up (ammunition)
  Shell,       // a cannon shell
  Heat,        // a thermometer (the machine gun's heat)
  Health,      // a red-cross style plus
  Soldier,     // a helmeted head and shoulders
  Tank,        // a tank's side
  Plane,       // a biplane from above
  Boat,        // a landing boat's side
  Coin,        // a ring with a bar
  Pause,       // two bars
  Star,        // five points (ranks, achievements)
};

std::shared_ptr<engine::Texture> Make(Icon icon, int size = 64, glm::vec4 colour = glm::vec4(1.f));
// Coverage of the icon at a point of its square, u right and v up in 0..1: 1 inside, 0 outside,
// in between over about a pixel at the edge (size is the picture's side in pixels).
float Coverage(Icon icon, float u, float v, int size);

}  // namespace content::kit::icons
