/*
 * Maps a time fraction to an eased fraction, one formula per curve. Evaluate clamps the input and
 * settles both ends before choosing a formula, so the formulas only have to be right strictly
 * between 0 and 1. In-out curves squeeze one form into each half of the time and of the value.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979323846f;
// Sets how far the back curves overshoot: OutBack peaks near 1.1 at t of about 0.58.
constexpr float kBack = 1.70158f;
// Each half of the in-out curve is scaled by one half, so it needs a larger constant to overshoot
// by about the same 0.1.
constexpr float kBackInOut = kBack * 1.525f;

// Four arcs of one parabola. Each meets 1 where the next begins; since n is d squared, the first
// gives exactly 1 at t = 1/d. The later arcs dip to 0.75, 0.9375 and 0.984375.
float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.f / d) return n * t * t;
  if (t < 2.f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// In, out and in-out forms of a power curve.
float PowerIn(float t, float p) { return std::pow(t, p); }
float PowerOut(float t, float p) { return 1.f - std::pow(1.f - t, p); }
// The halves meet at 0.5. With p = 2, t = 0.25 gives 2 * 0.0625 = 0.125 and t = 0.75 gives 1 -
// 0.25 / 2 = 0.875.
float PowerInOut(float t, float p) {
  return t < 0.5f ? std::pow(2.f, p - 1.f) * std::pow(t, p) : 1.f - std::pow(-2.f * t + 2.f, p) / 2.f;
}

}  // namespace

float Evaluate(Ease ease, float t) {
  t = std::clamp(t, 0.f, 1.f);
  // Exact ends matter because some formulas miss them: InExpo would give 2^-10 at 0, and OutExpo 1
  // - 2^-10 at 1.
  if (t <= 0.f) return 0.f;
  if (t >= 1.f) return 1.f;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.f - std::cos(t * kPi / 2.f);
    case Ease::OutSine: return std::sin(t * kPi / 2.f);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1.f) / 2.f;
    case Ease::InQuad: return PowerIn(t, 2.f);
    case Ease::OutQuad: return PowerOut(t, 2.f);
    case Ease::InOutQuad: return PowerInOut(t, 2.f);
    case Ease::InCubic: return PowerIn(t, 3.f);
    case Ease::OutCubic: return PowerOut(t, 3.f);
    case Ease::InOutCubic: return PowerInOut(t, 3.f);
    case Ease::InQuart: return PowerIn(t, 4.f);
    case Ease::OutQuart: return PowerOut(t, 4.f);
    case Ease::InOutQuart: return PowerInOut(t, 4.f);
    case Ease::InQuint: return PowerIn(t, 5.f);
    case Ease::OutQuint: return PowerOut(t, 5.f);
    case Ease::InOutQuint: return PowerInOut(t, 5.f);
    case Ease::InExpo: return std::exp2(10.f * t - 10.f);
    case Ease::OutExpo: return 1.f - std::exp2(-10.f * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::exp2(20.f * t - 10.f) / 2.f : (2.f - std::exp2(-20.f * t + 10.f)) / 2.f;
    case Ease::InCirc: return 1.f - std::sqrt(1.f - t * t);
    case Ease::OutCirc: return std::sqrt(1.f - (t - 1.f) * (t - 1.f));
    case Ease::InOutCirc:
      return t < 0.5f ? (1.f - std::sqrt(1.f - 4.f * t * t)) / 2.f
                      : (std::sqrt(1.f - std::pow(-2.f * t + 2.f, 2.f)) + 1.f) / 2.f;
    case Ease::InBack: return (kBack + 1.f) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
      const float u = t - 1.f;
      return 1.f + (kBack + 1.f) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack: {
      const float u = 2.f * t;
      return t < 0.5f ? (u * u * ((kBackInOut + 1.f) * u - kBackInOut)) / 2.f
                      : ((u - 2.f) * (u - 2.f) * ((kBackInOut + 1.f) * (u - 2.f) + kBackInOut) + 2.f) / 2.f;
    }
    case Ease::InElastic:
      // The exponential swells towards 1 while the sine completes a cycle every 0.3 of t.
      return -std::exp2(10.f * t - 10.f) * std::sin((t * 10.f - 10.75f) * (2.f * kPi / 3.f));
    case Ease::OutElastic:
      return std::exp2(-10.f * t) * std::sin((t * 10.f - 0.75f) * (2.f * kPi / 3.f)) + 1.f;
    case Ease::InOutElastic: {
      const float s = std::sin((20.f * t - 11.125f) * (2.f * kPi / 4.5f));
      return t < 0.5f ? -(std::exp2(20.f * t - 10.f) * s) / 2.f : (std::exp2(-20.f * t + 10.f) * s) / 2.f + 1.f;
    }
    // An in curve is its out curve turned around: time and value both run backwards.
    case Ease::InBounce: return 1.f - OutBounce(1.f - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1.f - OutBounce(1.f - 2.f * t)) / 2.f : (1.f + OutBounce(2.f * t - 1.f)) / 2.f;
  }
  return t;
}

}  // namespace engine
