#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

// Helpers with the engine's conventions: Y up, +Z forward, +X right (left-handed); Euler
// angles in degrees applied Z, then X, then Y; a positive X angle pitches forward down.
namespace engine::math {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.f;
inline constexpr float kRad2Deg = 180.f / kPi;

float Clamp(float value, float min, float max);
int Clamp(int value, int min, int max);
float Clamp01(float value);
float Lerp(float a, float b, float t);  // t clamped to [0, 1]
float LerpUnclamped(float a, float b, float t);
float InverseLerp(float a, float b, float value);
// Wraps t into [0, length).
float Repeat(float t, float length);
float PingPong(float t, float length);
// Shortest difference between two angles in degrees, in (-180, 180].
float DeltaAngle(float current, float target);
float LerpAngle(float a, float b, float t);
float MoveTowards(float current, float target, float maxDelta);
float MoveTowardsAngle(float current, float target, float maxDelta);
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = 1e30f);
bool Approximately(float a, float b);
float Sign(float value);  // 1 for zero and above, like the engine's editor tools

glm::vec3 MoveTowards(glm::vec3 current, glm::vec3 target, float maxDistanceDelta);
glm::vec3 SmoothDamp(glm::vec3 current, glm::vec3 target, glm::vec3& velocity, float smoothTime,
                     float deltaTime, float maxSpeed = 1e30f);
glm::vec3 Lerp(glm::vec3 a, glm::vec3 b, float t);
// Spherical blend of directions: the angle and the length are interpolated.
glm::vec3 Slerp(glm::vec3 a, glm::vec3 b, float t);
// Unsigned angle between two vectors in degrees.
float Angle(glm::vec3 from, glm::vec3 to);
float SignedAngle(glm::vec3 from, glm::vec3 to, glm::vec3 axis);
glm::vec3 ClampMagnitude(glm::vec3 v, float maxLength);
glm::vec3 ProjectOnPlane(glm::vec3 v, glm::vec3 planeNormal);
float Distance(glm::vec3 a, glm::vec3 b);

glm::quat Identity();
// Degrees, applied Z, then X, then Y.
glm::quat Euler(glm::vec3 degrees);
glm::quat Euler(float x, float y, float z);
// Degrees in [0, 360) that give back the rotation through Euler.
glm::vec3 ToEuler(glm::quat rotation);
glm::quat AngleAxis(float degrees, glm::vec3 axis);
// Rotation whose forward (+Z) is the direction and whose up is as close to up as possible.
glm::quat LookRotation(glm::vec3 forward, glm::vec3 up = {0.f, 1.f, 0.f});
glm::quat Slerp(glm::quat a, glm::quat b, float t);
glm::quat Lerp(glm::quat a, glm::quat b, float t);
glm::quat RotateTowards(glm::quat from, glm::quat to, float maxDegreesDelta);
float Angle(glm::quat a, glm::quat b);
glm::quat FromToRotation(glm::vec3 from, glm::vec3 to);

}  // namespace engine::math
