#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

// What a curve drives on its node.
enum class AnimationChannel { Position, Rotation, Scale, Float };

// A curve's value at a time. Position and scale use xyz; rotation is a quaternion stored
// (x, y, z, w); a float property uses x.
struct AnimationKey {
  float time = 0.f;
  glm::vec4 value{0.f};
};

// The arc between two rotation keys, kept so that a sample between them skips the arc cosine
// and one sine. Known by its cosine: keys edited since it was made just miss it.
struct AnimationArc {
  float cosTheta = 2.f;  // none matches
  float angle = 0.f;
  float sinAngle = 0.f;
};

// Keys in time order, one channel of one node. The path names the node below the animator's
// object ("Hips/Torso"; empty: the animator's own object). A float curve drives the animator's
// property of that name instead of a transform.
struct AnimationCurve {
  enum class Interpolation { Linear, Smooth, Step };
  std::string path;
  AnimationChannel channel = AnimationChannel::Position;
  std::string property;  // float curves only
  Interpolation interpolation = Interpolation::Linear;
  std::vector<AnimationKey> keys;
  std::vector<AnimationArc> arcs;  // rotation curves: one per pair of neighbouring keys

  // Before the first key the first value holds, after the last the last one; rotations are
  // interpolated along the shorter arc.
  glm::vec4 Sample(float time) const;
  // The same, trying first the keys from `key` on (a time moves on by little from one call to
  // the next); leaves there the key the time lies after.
  glm::vec4 Sample(float time, size_t& key) const;
  // Works the arcs out again (the clip's builders do it after each key).
  void MakeArcs();
};

// A call a clip makes when its time passes a point: listeners on the animator hear it.
struct AnimationEvent {
  float time = 0.f;
  std::string function;
  float floatParameter = 0.f;
  int intParameter = 0;
  std::string stringParameter;
};

// Curves and events over a length in seconds; shared by every animator that plays it.
struct AnimationClip {
  std::string name;
  float length = 1.f;
  std::vector<AnimationCurve> curves;
  std::vector<AnimationEvent> events;

  // Builders that keep the keys in order; rotations are given as Euler angles in degrees.
  AnimationCurve& Curve(std::string path, AnimationChannel channel);
  AnimationClip& Position(const std::string& path, float time, glm::vec3 value);
  AnimationClip& Rotation(const std::string& path, float time, glm::vec3 eulerDegrees);
  AnimationClip& Rotation(const std::string& path, float time, glm::quat value);
  AnimationClip& Scale(const std::string& path, float time, glm::vec3 value);
  AnimationClip& Float(const std::string& property, float time, float value);
  AnimationClip& Event(float time, std::string function, float parameter = 0.f);
  // Every curve of the clip uses that interpolation.
  AnimationClip& Interpolate(AnimationCurve::Interpolation interpolation);
};

using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

inline glm::vec4 PackRotation(glm::quat q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat UnpackRotation(glm::vec4 v) { return glm::quat(v.w, v.x, v.y, v.z); }

// glm::slerp to the last bit, taking the arc's angle and sine from the arc when it matches.
glm::quat Slerp(glm::quat x, glm::quat y, float f, const AnimationArc* arc = nullptr);

}  // namespace engine
