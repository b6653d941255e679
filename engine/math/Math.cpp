/*
 * Scalar, vector and quaternion helpers for interpolation, angles and gradual movement. Angles are
 * in degrees at the interface and turned into radians only around the trigonometric calls.
 * Degenerate input such as zero-length vectors or empty ranges mostly gets a fixed fallback before
 * any division. The angle functions build on Repeat and DeltaAngle, and the rotation functions
 * return unit quaternions where they interpolate.
 */
#include "engine/math/Math.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_access.hpp>
#include <glm/mat3x3.hpp>

namespace engine::math {

float Clamp(float value, float min, float max) { return value < min ? min : (value > max ? max : value); }
int Clamp(int value, int min, int max) { return value < min ? min : (value > max ? max : value); }
float Clamp01(float value) { return Clamp(value, 0.f, 1.f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Also works with a above b: for 10, 0 and 2.5 it gives -7.5 / -10 = 0.75.
float InverseLerp(float a, float b, float value) { return a != b ? Clamp01((value - a) / (b - a)) : 0.f; }

float Repeat(float t, float length) {
  if (length <= 0.f) return 0.f;
  // Rounding down makes negative values wrap upwards: -30 with length 360 gives 330. The clamp
  // catches rounding errors at either end.
  return Clamp(t - std::floor(t / length) * length, 0.f, length);
}

// For 5 with length 3, Repeat over 6 leaves 5, and 3 - |5 - 3| gives 1, on the way back down.
float PingPong(float t, float length) {
  t = Repeat(t, length * 2.f);
  return length - std::fabs(t - length);
}

// The result lies above -180 and up to 180, the short way round: from 350 to 10, Repeat turns -340
// into 20.
float DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.f);
  if (delta > 180.f) delta -= 360.f;
  return delta;
}

float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

// A negative maxDelta moves away from the target, without limit.
float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
  const float delta = DeltaAngle(current, target);
  // Returns target as given, not current + delta: from 350 to 10 a step of 30 returns 10, while a
  // step of 5 returns 355.
  if (-maxDelta < delta && delta < maxDelta) return target;
  return MoveTowards(current, current + delta, maxDelta);
}

// Critically damped spring (Game Programming Gems 4, 1.10).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.f / smoothTime;
  const float x = omega * deltaTime;
  // A polynomial approximation of e to the power -x, close for the small x of a normal frame.
  const float exp = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  const float originalTo = target;
  const float maxChange = maxSpeed * smoothTime;
  // Limits the speed by limiting the distance; the next line moves the working target to match,
  // and originalTo keeps the real one.
  change = Clamp(change, -maxChange, maxChange);
  target = current - change;
  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  // True once the output has passed the real target, from whichever side. It then stops there with
  // zero velocity, and the deltaTime test avoids dividing 0 by 0.
  if ((originalTo - current > 0.f) == (output > originalTo)) {
    output = originalTo;
    velocity = deltaTime > 0.f ? (output - originalTo) / deltaTime : 0.f;
  }
  return output;
}

bool Approximately(float a, float b) {
  // The tolerance grows with the larger value: around 1000000 it is about 1. The tiny second term
  // lets two zeros compare equal under the strict less-than.
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1.1754944e-38f * 8.f);
}

// Zero counts as positive.
float Sign(float value) { return value >= 0.f ? 1.f : -1.f; }

glm::vec3 MoveTowards(glm::vec3 current, glm::vec3 target, float maxDistanceDelta) {
  const glm::vec3 d = target - current;
  const float dist = glm::length(d);
  if (dist <= maxDistanceDelta || dist == 0.f) return target;
  return current + d / dist * maxDistanceDelta;
}

glm::vec3 SmoothDamp(glm::vec3 current, glm::vec3 target, glm::vec3& velocity, float smoothTime,
                     float deltaTime, float maxSpeed) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.f / smoothTime;
  const float x = omega * deltaTime;
  const float exp = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
  // Limits the length of the whole vector, so the direction of travel is kept.
  glm::vec3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
  const glm::vec3 originalTo = target;
  target = current - change;
  const glm::vec3 temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * exp;
  glm::vec3 output = target + (change + temp) * exp;
  // A positive dot product means the output lies beyond the target as seen from the start.
  if (glm::dot(originalTo - current, output - originalTo) > 0.f) {
    output = originalTo;
    velocity = deltaTime > 0.f ? (output - originalTo) / deltaTime : glm::vec3(0.f);
  }
  return output;
}

glm::vec3 Lerp(glm::vec3 a, glm::vec3 b, float t) { return a + (b - a) * Clamp01(t); }

// Turns the direction and blends the length separately: halfway from (1, 0, 0) to (0, 3, 0) is 45
// degrees round with length 2.
glm::vec3 Slerp(glm::vec3 a, glm::vec3 b, float t) {
  t = Clamp01(t);
  const float la = glm::length(a), lb = glm::length(b);
  if (la < 1e-6f || lb < 1e-6f) return Lerp(a, b, t);
  const glm::vec3 na = a / la, nb = b / lb;
  const float dot = Clamp(glm::dot(na, nb), -1.f, 1.f);
  const float theta = std::acos(dot) * t;
  // What remains of nb once its part along na is removed; together with na it spans the plane of
  // the turn.
  glm::vec3 rel = nb - na * dot;
  if (glm::length(rel) < 1e-6f) {
    // Opposite or equal directions: turn about any perpendicular axis.
    rel = std::fabs(na.x) < 0.9f ? glm::cross(na, glm::vec3(1, 0, 0)) : glm::cross(na, glm::vec3(0, 1, 0));
  }
  rel = glm::normalize(rel);
  return (na * std::cos(theta) + rel * std::sin(theta)) * LerpUnclamped(la, lb, t);
}

float Angle(glm::vec3 from, glm::vec3 to) {
  const float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
  if (denom < 1e-15f) return 0.f;
  return std::acos(Clamp(glm::dot(from, to) / denom, -1.f, 1.f)) * kRad2Deg;
}

float SignedAngle(glm::vec3 from, glm::vec3 to, glm::vec3 axis) {
  const float angle = Angle(from, to);
  // The axis decides the sign: from x to y is 90 about z and -90 about -z.
  return glm::dot(axis, glm::cross(from, to)) < 0.f ? -angle : angle;
}

glm::vec3 ClampMagnitude(glm::vec3 v, float maxLength) {
  const float len = glm::length(v);
  return len > maxLength && len > 0.f ? v / len * maxLength : v;
}

glm::vec3 ProjectOnPlane(glm::vec3 v, glm::vec3 n) {
  const float sq = glm::dot(n, n);
  if (sq < 1e-12f) return v;
  // Dividing by the squared length means n need not be a unit vector.
  return v - n * (glm::dot(v, n) / sq);
}

float Distance(glm::vec3 a, glm::vec3 b) { return glm::length(a - b); }

glm::quat Identity() { return {1.f, 0.f, 0.f, 0.f}; }

glm::quat Euler(glm::vec3 d) {
  const glm::quat qx = glm::angleAxis(d.x * kDeg2Rad, glm::vec3(1, 0, 0));
  const glm::quat qy = glm::angleAxis(d.y * kDeg2Rad, glm::vec3(0, 1, 0));
  const glm::quat qz = glm::angleAxis(d.z * kDeg2Rad, glm::vec3(0, 0, 1));
  // The right factor acts first, so the turns are applied in the order z, x, y. ToEuler depends on
  // this order.
  return qy * qx * qz;
}

glm::quat Euler(float x, float y, float z) { return Euler(glm::vec3(x, y, z)); }

glm::vec3 ToEuler(glm::quat q) {
  // R = Ry * Rx * Rz; glm matrices are column-major, m[col][row].
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  const float sx = Clamp(-m[2][1], -1.f, 1.f);
  float x = std::asin(sx), y, z;
  // Near 90 degrees of pitch, y and z turn about the same line and cannot be told apart, so the
  // other branch puts the whole turn into y.
  if (std::fabs(sx) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.f;
  }
  auto wrap = [](float radians) {
    float deg = Repeat(radians * kRad2Deg, 360.f);
    // A hair below 360 is reported as 0, so rounding noise around zero does not show up as a full
    // turn.
    return deg >= 360.f - 1e-4f ? 0.f : deg;
  };
  return {wrap(x), wrap(y), wrap(z)};
}

glm::quat AngleAxis(float degrees, glm::vec3 axis) {
  if (glm::length(axis) < 1e-9f) return Identity();
  return glm::angleAxis(degrees * kDeg2Rad, glm::normalize(axis));
}

glm::quat LookRotation(glm::vec3 forward, glm::vec3 up) {
  if (glm::length(forward) < 1e-9f) return Identity();
  const glm::vec3 z = glm::normalize(forward);
  glm::vec3 x = glm::cross(up, z);
  if (glm::length(x) < 1e-6f) {
    // Looking straight along up: pick any right-hand side.
    x = glm::cross(std::fabs(z.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0), z);
  }
  x = glm::normalize(x);
  // Built from the two finished axes, so up is only a hint: forward is kept exactly and up is
  // tilted to be perpendicular.
  const glm::vec3 y = glm::cross(z, x);
  return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

glm::quat Slerp(glm::quat a, glm::quat b, float t) { return glm::normalize(glm::slerp(a, b, Clamp01(t))); }

glm::quat Lerp(glm::quat a, glm::quat b, float t) {
  t = Clamp01(t);
  // q and -q are the same rotation; flipping one makes the blend take the shorter way.
  if (glm::dot(a, b) < 0.f) b = -b;
  return glm::normalize(glm::quat(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t,
                                  a.z + (b.z - a.z) * t));
}

float Angle(glm::quat a, glm::quat b) {
  const float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.f);
  // The dot product gives half the angle, hence the doubling. Differences below about 0.16 degrees
  // count as 0, which makes RotateTowards return its target.
  return d > 1.f - 1e-6f ? 0.f : std::acos(d) * 2.f * kRad2Deg;
}

glm::quat RotateTowards(glm::quat from, glm::quat to, float maxDegreesDelta) {
  const float angle = Angle(from, to);
  if (angle == 0.f) return to;
  // With 90 degrees to go and a limit of 30, this slerps by a third.
  return glm::normalize(glm::slerp(from, to, std::min(1.f, maxDegreesDelta / angle)));
}

glm::quat FromToRotation(glm::vec3 from, glm::vec3 to) {
  if (glm::length(from) < 1e-9f || glm::length(to) < 1e-9f) return Identity();
  const glm::vec3 f = glm::normalize(from), t = glm::normalize(to);
  const float d = glm::dot(f, t);
  // For opposite directions the formula below would give a zero quaternion, so this makes a half
  // turn about a perpendicular axis, with a second choice when f lies along x.
  if (d < -0.999999f) {
    glm::vec3 axis = glm::cross(glm::vec3(1, 0, 0), f);
    if (glm::length(axis) < 1e-6f) axis = glm::cross(glm::vec3(0, 1, 0), f);
    return glm::angleAxis(kPi, glm::normalize(axis));
  }
  const glm::vec3 axis = glm::cross(f, t);
  // The parts 1 + cos and sin times the axis are in the ratio of the half angle's cosine and sine,
  // so normalizing yields the rotation without any trigonometry.
  return glm::normalize(glm::quat(1.f + d, axis.x, axis.y, axis.z));
}

}  // namespace engine::math
