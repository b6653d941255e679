#pragma once

#include <cstdint>

namespace engine {

struct TimeState {
  double time = 0.0;
  double unscaledTime = 0.0;
  float deltaTime = 0.f;
  float unscaledDeltaTime = 0.f;
  float timeScale = 1.f;
  float fixedDeltaTime = 0.02f;
  int64_t frameCount = 0;
  bool inFixedStep = false;
};

// Frame time of the running engine. Game time is real time times the time scale; a time
// scale of 0 pauses everything that counts game time.
class Time {
 public:
  // The fixed step inside FixedUpdate, the scaled frame time elsewhere.
  static float deltaTime();
  static float unscaledDeltaTime();
  static float time();
  static float unscaledTime();
  static double timeAsDouble();
  static double unscaledTimeAsDouble();
  static float timeScale();
  static void SetTimeScale(float scale);
  static int64_t frameCount();
  static float fixedDeltaTime();
};

}  // namespace engine
