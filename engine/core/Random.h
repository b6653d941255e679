#pragma once

#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

// The one seedable random source. The mapping from bits to values is our own so that a seed
// gives the same run with any standard library.
class Random {
 public:
  static void InitState(uint64_t seed);
  // Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // Float in [minInclusive, maxInclusive].
  static float Range(float minInclusive, float maxInclusive);
  // Float in [0, 1].
  static float Value();
  static glm::vec3 InsideUnitSphere();
  static glm::vec2 InsideUnitCircle();
  static glm::vec3 OnUnitSphere();
  static uint32_t NextBits();
};

}  // namespace engine
