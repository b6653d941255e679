#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace engine {

// The UTC clock for everything that counts days. Tests and tools fix it.
class Clock {
 public:
  using TimePoint = std::chrono::system_clock::time_point;
  static TimePoint UtcNow();
  static void SetUtcNow(TimePoint now);  // fixes the clock
  static void UseSystemClock();

  // ISO 8601 in UTC, whole seconds: "2026-12-23T06:43:03Z".
  static std::string ToIso8601(TimePoint t);
  static std::optional<TimePoint> ParseIso8601(const std::string& text);
};

}  // namespace engine
