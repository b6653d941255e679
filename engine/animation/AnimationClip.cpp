/*
 * Builds keyframe clips and samples their curves. The builder methods find or add a curve, insert
 * the key in time order and rework the rotation arcs; Sample then finds the two keys around a time
 * and blends them, using those arcs to save trigonometry. Sampling relies on the keys being
 * sorted. No builder changes the clip's length, so it must be set apart from the keys.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/math/Math.h"

namespace engine {
namespace {

// A key at exactly the same time is replaced, so no two keys added here share a time. All the
// curve's arcs are remade after each key, which suits building but not per-frame use.
void AddKey(AnimationCurve& curve, float time, glm::vec4 value) {
  auto at = std::lower_bound(curve.keys.begin(), curve.keys.end(), time,
                             [](const AnimationKey& k, float t) { return k.time < t; });
  if (at != curve.keys.end() && at->time == time) {
    at->value = value;
  } else {
    curve.keys.insert(at, {time, value});
  }
  curve.MakeArcs();
}

// The cosine glm::slerp works from: the shorter arc's.
float ArcCosine(glm::quat x, glm::quat y) {
  // q and -q are the same rotation, so the sign can be dropped. Slerp must reach this very value,
  // or its exact comparison misses the stored arc.
  const float c = glm::dot(x, y);
  return c < 0.f ? -c : c;
}

}  // namespace

glm::quat Slerp(glm::quat x, glm::quat y, float f, const AnimationArc* arc) {
  glm::quat z = y;
  float cosTheta = glm::dot(x, y);
  if (cosTheta < 0.f) {
    z = -y;
    cosTheta = -cosTheta;
  }
  // Nearly equal rotations have a sine close to zero, which the division below could not bear, so
  // they are blended linearly.
  if (cosTheta > 1.f - glm::epsilon<float>()) {
    return glm::quat(glm::mix(x.w, z.w, f), glm::mix(x.x, z.x, f), glm::mix(x.y, z.y, f), glm::mix(x.z, z.z, f));
  }
  // Compared exactly on purpose: an arc left over from edited keys falls back to fresh
  // trigonometry.
  const bool known = arc && arc->cosTheta == cosTheta;
  const float angle = known ? arc->angle : std::acos(cosTheta);
  const float sinAngle = known ? arc->sinAngle : std::sin(angle);
  return (std::sin((1.f - f) * angle) * x + std::sin(f * angle) * z) / sinAngle;
}

void AnimationCurve::MakeArcs() {
  arcs.clear();
  if (channel != AnimationChannel::Rotation) return;
  // arcs[i - 1] belongs to the keys i - 1 and i; fewer than two keys leave no arcs.
  for (size_t i = 1; i < keys.size(); ++i) {
    AnimationArc& arc = arcs.emplace_back();
    arc.cosTheta = ArcCosine(UnpackRotation(keys[i - 1].value), UnpackRotation(keys[i].value));
    arc.angle = std::acos(arc.cosTheta);
    arc.sinAngle = std::sin(arc.angle);
  }
}

glm::vec4 AnimationCurve::Sample(float time) const {
  size_t key = 0;
  return Sample(time, key);
}

glm::vec4 AnimationCurve::Sample(float time, size_t& key) const {
  // With no keys a rotation gives the identity, not a zero quaternion.
  if (keys.empty()) return channel == AnimationChannel::Rotation ? glm::vec4(0.f, 0.f, 0.f, 1.f) : glm::vec4(0.f);
  // These two returns leave `key` as it was, and past them the time lies strictly inside the keys,
  // so a segment always has a key after it.
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // The key upper_bound would find, from the last one or the one after it when they fit.
  size_t segment = key;
  const auto fits = [&](size_t i) { return i + 1 < keys.size() && keys[i].time <= time && time < keys[i + 1].time; };
  // The second test moves on to the next segment; the binary search runs only if both miss, as
  // after a jump or a loop.
  if (!fits(segment) && !fits(++segment)) {
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const AnimationKey& k) { return t < k.time; });
    segment = static_cast<size_t>(next - keys.begin()) - 1;
  }
  key = segment;
  const AnimationKey& a = keys[segment];
  const AnimationKey& b = keys[segment + 1];
  // A joint held still between two keys, as most joints of a motion are, needs no blend.
  if (a.value == b.value) return a.value;
  // The segment's start is at or before the time and its end after it, so the divisor is above
  // zero. Keys at 1 and 3 give 0.25 at 1.5, which Smooth turns into 0.156.
  float f = (time - a.time) / (b.time - a.time);
  switch (interpolation) {
    case Interpolation::Step: return a.value;
    case Interpolation::Smooth: f = f * f * (3.f - 2.f * f); break;
    case Interpolation::Linear: break;
  }
  if (channel == AnimationChannel::Rotation) {
    // Keys edited directly may outnumber the arcs; Slerp then works without one.
    const AnimationArc* arc = segment < arcs.size() ? &arcs[segment] : nullptr;
    return PackRotation(Slerp(UnpackRotation(a.value), UnpackRotation(b.value), f, arc));
  }
  return a.value + (b.value - a.value) * f;
}

// The reference points into the clip's vector, and adding another curve may invalidate it.
AnimationCurve& AnimationClip::Curve(std::string path, AnimationChannel channel) {
  for (AnimationCurve& c : curves) {
    if (c.channel == channel && (channel == AnimationChannel::Float ? c.property == path : c.path == path)) return c;
  }
  AnimationCurve& c = curves.emplace_back();
  c.channel = channel;
  if (channel == AnimationChannel::Float) {
    c.property = std::move(path);
  } else {
    c.path = std::move(path);
  }
  return c;
}

AnimationClip& AnimationClip::Position(const std::string& path, float time, glm::vec3 value) {
  AddKey(Curve(path, AnimationChannel::Position), time, glm::vec4(value, 0.f));
  return *this;
}

AnimationClip& AnimationClip::Rotation(const std::string& path, float time, glm::vec3 eulerDegrees) {
  return Rotation(path, time, math::Euler(eulerDegrees));
}

AnimationClip& AnimationClip::Rotation(const std::string& path, float time, glm::quat value) {
  // Normalised because Slerp takes the dot product for the cosine of an angle, which holds for
  // unit quaternions only.
  AddKey(Curve(path, AnimationChannel::Rotation), time, PackRotation(glm::normalize(value)));
  return *this;
}

AnimationClip& AnimationClip::Scale(const std::string& path, float time, glm::vec3 value) {
  AddKey(Curve(path, AnimationChannel::Scale), time, glm::vec4(value, 0.f));
  return *this;
}

AnimationClip& AnimationClip::Float(const std::string& property, float time, float value) {
  AddKey(Curve(property, AnimationChannel::Float), time, glm::vec4(value, 0.f, 0.f, 0.f));
  return *this;
}

AnimationClip& AnimationClip::Event(float time, std::string function, float parameter) {
  AnimationEvent e{time, std::move(function), parameter};
  // An event goes behind those of equal time, so they keep the order they were added in.
  auto at = std::upper_bound(events.begin(), events.end(), time,
                             [](float t, const AnimationEvent& k) { return t < k.time; });
  events.insert(at, std::move(e));
  return *this;
}

AnimationClip& AnimationClip::Interpolate(AnimationCurve::Interpolation interpolation) {
  // Reaches only the curves made so far; one added later starts out Linear.
  for (AnimationCurve& c : curves) c.interpolation = interpolation;
  return *this;
}

}  // namespace engine
