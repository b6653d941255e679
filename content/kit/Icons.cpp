/*
 * Draws the icons by formula, without image files. Distance describes each icon as a signed
 * distance built from boxes, circles and thick lines, Coverage turns that distance into a
 * soft-edged opacity for one pixel, and Make fills a texture with it and keeps the result for the
 * next request. Shapes are joined and cut by taking minimum and maximum, which works as long as
 * inside stays negative.
 */
#include "content/kit/Icons.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace content::kit::icons {
namespace {

using glm::vec2;

// Signed distances, negative inside; the icon's square spans -1..1.
float Box(vec2 p, vec2 centre, vec2 half) {
  const vec2 d = glm::abs(p - centre) - half;
  // The first term counts outside the box and the second inside. At the centre of a box with half
  // size (0.25, 0.75), d is (-0.25, -0.75), so the result is 0 - 0.25, the way to the nearest
  // side.
  return glm::length(glm::max(d, vec2(0.f))) + std::min(std::max(d.x, d.y), 0.f);
}
float Circle(vec2 p, vec2 centre, float r) { return glm::length(p - centre) - r; }
float Segment(vec2 p, vec2 a, vec2 b, float r) {
  const vec2 pa = p - a, ba = b - a;
  // Clamping to the two ends gives the line round caps. The ends must differ, or this divides zero
  // by zero.
  const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.f, 1.f);
  return glm::length(pa - ba * h) - r;
}
float Union(float a, float b) { return std::min(a, b); }
// Negating b turns its inside into outside, so the maximum is negative just where p is in a and
// not in b.
float Cut(float a, float b) { return std::max(a, -b); }

float Distance(Icon icon, vec2 p) {
  switch (icon) {
    case Icon::Crosshair: {
      float d = Circle(p, {0.f, 0.f}, 0.09f);
      for (vec2 dir : {vec2(1, 0), vec2(-1, 0), vec2(0, 1), vec2(0, -1)}) d = Union(d, Segment(p, dir * 0.3f, dir * 0.85f, 0.07f));
      return d;
    }
    case Icon::HitMarker: {
      // Starts far outside, so the first Union takes the first stroke as it is.
      float d = 1e9f;
      for (vec2 dir : {vec2(1, 1), vec2(-1, 1), vec2(1, -1), vec2(-1, -1)}) {
        d = Union(d, Segment(p, glm::normalize(dir) * 0.3f, glm::normalize(dir) * 0.9f, 0.08f));
      }
      return d;
    }
    case Icon::Bullet: {
      const float casing = Box(p, {0.f, -0.35f}, {0.22f, 0.5f});
      const float rim = Box(p, {0.f, -0.88f}, {0.27f, 0.06f});
      const float tip = Union(Circle(p, {0.f, 0.3f}, 0.22f), Box(p, {0.f, 0.25f}, {0.22f, 0.08f}));
      const float point = Segment(p, {0.f, 0.3f}, {0.f, 0.62f}, 0.1f);
      return Union(Union(casing, rim), Union(tip, point));
    }
    case Icon::Shell: {
      const float body = Box(p, {0.f, -0.3f}, {0.3f, 0.55f});
      const float nose = Union(Circle(p, {0.f, 0.25f}, 0.3f), Segment(p, {0.f, 0.3f}, {0.f, 0.78f}, 0.1f));
      const float band = Box(p, {0.f, -0.55f}, {0.36f, 0.06f});
      return Union(Union(body, nose), band);
    }
    case Icon::Heat: {
      const float tube = Segment(p, {0.f, -0.4f}, {0.f, 0.75f}, 0.16f);
      const float bulb = Circle(p, {0.f, -0.6f}, 0.3f);
      const float hollow = Segment(p, {0.f, 0.05f}, {0.f, 0.7f}, 0.07f);  // the empty part of the tube
      // The hollow is cut after tube and bulb are joined. With radius 0.07 in a tube of 0.16 it
      // leaves a wall of 0.09.
      return Cut(Union(tube, bulb), hollow);
    }
    case Icon::Health: return Union(Box(p, {0.f, 0.f}, {0.25f, 0.75f}), Box(p, {0.f, 0.f}, {0.75f, 0.25f}));
    case Icon::Soldier: {
      const float head = Circle(p, {0.f, 0.15f}, 0.3f);
      // The box covers y from -0.38 to 0.38 and cuts away the lower half of the circle, leaving a
      // dome on the brim.
      const float helmet = Union(Box(p, {0.f, 0.38f}, {0.6f, 0.06f}), Cut(Circle(p, {0.f, 0.38f}, 0.4f), Box(p, {0.f, 0.f}, {1.f, 0.38f})));
      const float shoulders = Cut(Circle(p, {0.f, -1.1f}, 0.85f), Box(p, {0.f, -2.f}, {2.f, 1.f}));
      return Union(Union(head, helmet), shoulders);
    }
    case Icon::Tank: {
      // Subtracting 0.1 grows the box by that much and rounds its corners, so the tracks reach
      // 0.95 to each side, still within the square.
      const float tracks = Box(p, {0.f, -0.35f}, {0.85f, 0.22f}) - 0.1f;
      const float hull = Box(p, {0.f, -0.02f}, {0.7f, 0.14f});
      const float turret = Box(p, {-0.1f, 0.25f}, {0.32f, 0.14f});
      const float gun = Segment(p, {0.2f, 0.28f}, {0.9f, 0.28f}, 0.05f);
      float d = Union(Union(tracks, hull), Union(turret, gun));
      // The wheels are cut from the joined shape; cut from the tracks alone, a part added over
      // them could fill the holes again.
      for (float x : {-0.6f, -0.2f, 0.2f, 0.6f}) d = Cut(d, Circle(p, {x, -0.35f}, 0.09f));
      return d;
    }
    case Icon::Plane: {
      const float body = Segment(p, {0.f, -0.75f}, {0.f, 0.7f}, 0.12f);
      const float wings = Box(p, {0.f, 0.25f}, {0.9f, 0.12f});
      const float tail = Box(p, {0.f, -0.65f}, {0.35f, 0.08f});
      const float prop = Box(p, {0.f, 0.82f}, {0.3f, 0.04f});
      return Union(Union(body, wings), Union(tail, prop));
    }
    case Icon::Boat: {
      // The thick line along y -0.7 reaches up to -0.4 and takes a rounded bite out of the hull's
      // lower corner on the +x side.
      const float hull = Cut(Box(p, {0.f, -0.2f}, {0.85f, 0.28f}), Segment(p, {1.2f, -0.7f}, {0.5f, -0.7f}, 0.3f));
      const float ramp = Segment(p, {-0.85f, -0.45f}, {-0.95f, 0.2f}, 0.07f);
      float d = Union(hull, ramp);
      for (float x : {-0.45f, -0.1f, 0.25f}) d = Union(d, Circle(p, {x, 0.2f}, 0.13f));  // heads
      return d;
    }
    case Icon::Coin: {
      // The absolute value measures from the circle's line, so taking off 0.12 leaves a ring from
      // radius 0.6 to 0.84.
      const float ring = std::abs(Circle(p, {0.f, 0.f}, 0.72f)) - 0.12f;
      return Union(ring, Box(p, {0.f, 0.f}, {0.1f, 0.38f}));
    }
    case Icon::Pause: return Union(Box(p, {-0.3f, 0.f}, {0.15f, 0.65f}), Box(p, {0.3f, 0.f}, {0.15f, 0.65f}));
    case Icon::Star: {
      // Five points: the distance to the nearest of the ten edges of the outline, signed.
      const float angle = std::atan2(p.x, p.y);
      const float sector = 2.f * 3.14159265f / 5.f;
      // fmod keeps the sign of its input, hence the added sector and second fmod. An angle of -10
      // degrees becomes 62, and less half a sector, 26.
      const float a = std::fmod(std::fmod(angle, sector) + sector, sector) - 0.5f * sector;
      // The absolute value mirrors the two halves of a sector onto each other, so a single edge
      // stands for all ten.
      const vec2 q = glm::length(p) * vec2(std::abs(std::sin(a)), std::cos(a));
      const vec2 outer{0.f, 0.85f}, inner = 0.38f * vec2(std::sin(0.5f * sector), std::cos(0.5f * sector));
      const vec2 edge = inner - outer;
      const float h = std::clamp(glm::dot(q - outer, edge) / glm::dot(edge, edge), 0.f, 1.f);
      const float d = glm::length(q - outer - edge * h);
      // The cross product tells the side of the edge. The centre gives 0.85 * edge.x, which is
      // positive, so positive means inside.
      const float side = (q.x - outer.x) * edge.y - (q.y - outer.y) * edge.x;
      return side > 0.f ? -d : d;
    }
  }
  // A value that matches no case counts as far outside and gives a fully transparent icon.
  return 1e9f;
}

}  // namespace

float Coverage(Icon icon, float u, float v, int size) {
  const vec2 p{2.f * u - 1.f, 2.f * v - 1.f};
  // The square is 2 units wide, so a pixel at size 64 is 0.03125. Opacity is 0.5 on the outline
  // and reaches 1 half a pixel inside and 0 half a pixel outside. The max keeps a size of 0 from
  // dividing by zero.
  const float pixel = 2.f / static_cast<float>(std::max(size, 1));
  return std::clamp(0.5f - Distance(icon, p) / pixel, 0.f, 1.f);
}

std::shared_ptr<engine::Texture> Make(Icon icon, int size, glm::vec4 colour) {
  static std::map<std::tuple<int, int, float, float, float, float>, std::shared_ptr<engine::Texture>> made;
  auto& slot = made[{static_cast<int>(icon), size, colour.r, colour.g, colour.b, colour.a}];
  if (!slot) {
    slot = engine::Texture::Generate(size, size, [&](glm::vec2 uv) {
      // The colour is the same in transparent pixels too, so filtering at the edge does not mix in
      // a dark fringe.
      return glm::vec4(colour.r, colour.g, colour.b, colour.a * Coverage(icon, uv.x, uv.y, size));
    });
    slot->repeat = false;
  }
  return slot;
}

}  // namespace content::kit::icons
