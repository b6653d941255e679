#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"

// The model coast: scenery pieces in the kit's style, each one merged mesh (one draw) with no
// colliders, so they change neither the physics nor the navigation. Everything faces +Z (the
// sea) unless turned by its parent.
namespace content::kit::coast {

// Bags stacked in a running bond along X, centred at the parent's origin, base on it.
void SandbagWall(engine::Transform& parent, float width, int rows = 3);
// A concrete firing position, floor at the parent's origin and the open front towards +Z, with
// its number (1 to 4) painted on the lintel and the back wall in Persian figures.
void Bunker(engine::Transform& parent, int number);
// Pickets and sagging strands between two points on the ground.
void BarbedWire(glm::vec3 from, glm::vec3 to);
// A zig-zag trench across the beach at that depth from the positions: dark floor, revetted
// walls and a sandbag lip on both sides.
void Trench(float z, float halfWidth);
// A chalk headland rising from the sea at the point, grass on top; seeded, so it is the same
// every time.
void Headland(glm::vec3 at, float size, uint32_t seed);
// Clouds over the sea, seeded.
void Clouds(uint32_t seed);
// A band of foam on the water along the waterline (X), drifting towards the beach.
void Foam(float z, float y, float width);

}  // namespace content::kit::coast
