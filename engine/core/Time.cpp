/*
 * Serves the time queries from the current engine's TimeState, looked up anew on each call; only
 * the time scale can be written here.
 */
#include "engine/core/Time.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {
namespace {
TimeState& T() { return Engine::Current().time(); }
}  // namespace

float Time::deltaTime() { return T().inFixedStep ? T().fixedDeltaTime : T().deltaTime; }
float Time::unscaledDeltaTime() { return T().unscaledDeltaTime; }
float Time::time() { return static_cast<float>(T().time); }
float Time::unscaledTime() { return static_cast<float>(T().unscaledTime); }
// Past 131072 seconds a float moves in steps of 1/64 s; the doubles keep finer differences.
double Time::timeAsDouble() { return T().time; }
double Time::unscaledTimeAsDouble() { return T().unscaledTime; }
float Time::timeScale() { return T().timeScale; }
// Negative scales are stored as 0, the paused value.
void Time::SetTimeScale(float scale) { T().timeScale = std::max(0.f, scale); }
int64_t Time::frameCount() { return T().frameCount; }
float Time::fixedDeltaTime() { return T().fixedDeltaTime; }

}  // namespace engine
