/*
 * Gives the UTC time, from the system or fixed at a set moment, and converts it to and from ISO
 * 8601 text. The fixed time is kept in the current engine, so setting or clearing it needs one,
 * while reading the time does not.
 */
#include "engine/core/Clock.h"

#include <cstdio>
#include <ctime>

#include "engine/core/Engine.h"

namespace engine {

Clock::TimePoint Clock::UtcNow() {
  if (Engine::HasCurrent() && Engine::Current().fixedUtcNow) return *Engine::Current().fixedUtcNow;
  return std::chrono::system_clock::now();
}

void Clock::SetUtcNow(TimePoint now) { Engine::Current().fixedUtcNow = now; }

void Clock::UseSystemClock() { Engine::Current().fixedUtcNow.reset(); }

std::string Clock::ToIso8601(TimePoint t) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(t);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return buffer;
}

std::optional<Clock::TimePoint> Clock::ParseIso8601(const std::string& text) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  char z = 0;
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &z) != 7 || z != 'Z') {
    return std::nullopt;
  }
  // Second 60 is let in for leap seconds; the sum below carries it into the next minute.
  if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 60) return std::nullopt;
  using namespace std::chrono;
  const year_month_day date{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
  // Catches days that the month lacks, such as 30 February.
  if (!date.ok()) return std::nullopt;
  return sys_days{date} + hours{h} + minutes{mi} + seconds{s};
}

}  // namespace engine
