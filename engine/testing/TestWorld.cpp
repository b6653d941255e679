/*
 * Runs an engine for tests with a given seed, a fixed UTC clock, captured logs and frames stepped
 * by hand.
 */
#include "engine/testing/TestWorld.h"

#include <cmath>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"

namespace engine::testing {
namespace {
EngineConfig TestConfig(uint32_t seed) {
  // Called while engine_ is being initialized, so capture is already on when the engine is
  // constructed.
  Log::StartCapture();
  Log::SetConsoleLevel(LogLevel::Error);
  EngineConfig config;
  config.seed = seed;
  config.logToFile = false;
  return config;
}
}  // namespace

TestWorld::TestWorld(uint32_t seed) : engine_(TestConfig(seed)) {
  using namespace std::chrono;
  engine_.fixedUtcNow = sys_days{year{2026} / January / 1};
}

TestWorld::~TestWorld() {
  // Objects go while the engine and the log capture are both still alive.
  engine_.DestroyAllObjects();
  Log::StopCapture();
}

engine::GameObject& TestWorld::Create(std::string_view name) { return GameObject::Create(name); }

void TestWorld::Frame(float dt) { engine_.Frame(dt); }

void TestWorld::Advance(float seconds, float dt) {
  if (dt <= 0.f) return;
  // Part frames round up: 1.05 s at 0.1 gives 11. The small subtraction stops float error from
  // adding a frame to a whole count.
  const long frames = std::lround(std::ceil(seconds / dt - 1e-4f));
  for (long i = 0; i < frames; ++i) engine_.Frame(dt);
}

engine::Prefs& TestWorld::Prefs() { return engine_.prefs(); }

bool TestWorld::Logged(std::string_view text) const { return Log::Contains(text); }

void TestWorld::SetUtcNow(std::chrono::system_clock::time_point t) { engine_.fixedUtcNow = t; }

}  // namespace engine::testing
