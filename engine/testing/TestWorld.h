#pragma once

#include <chrono>
#include <cstdint>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"

namespace engine::testing {

// A fresh engine for one test: headless services, in-memory preferences, seeded random and a
// fixed UTC clock (2026-01-01T00:00:00Z). Log lines are captured for Logged().
class TestWorld {
 public:
  explicit TestWorld(uint32_t seed = 1);
  ~TestWorld();  // tears everything down, static instances included
  TestWorld(const TestWorld&) = delete;
  TestWorld& operator=(const TestWorld&) = delete;

  engine::GameObject& Create(std::string_view name);     // active, in the current scene
  void Frame(float dt = 1.0f / 60.0f);                   // one full frame
  void Advance(float seconds, float dt = 1.0f / 60.0f);  // frames until that much real time
  engine::Prefs& Prefs();
  bool Logged(std::string_view text) const;  // some log line contains text
  void SetUtcNow(std::chrono::system_clock::time_point t);

  engine::Engine& engine() { return engine_; }

 private:
  engine::Engine engine_;
};

}  // namespace engine::testing
