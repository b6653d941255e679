#pragma once

#include <cstdint>
#include <functional>

namespace engine {

class Object;

// One-shot delayed callbacks in game time. A callback still runs when its owner was
// deactivated, and is dropped when its owner was destroyed.
class Timer {
 public:
  static uint64_t After(const Object& owner, float seconds, std::function<void()> callback);
  static void Cancel(uint64_t id);
};

}  // namespace engine
