#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

// A list of listeners called in the order they were added. Adding or removing listeners
// during Invoke is safe: removed ones are not called, added ones wait for the next Invoke.
template <typename... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  uint64_t AddListener(Listener listener) {
    const uint64_t id = ++lastId_;
    listeners_.push_back({id, std::move(listener)});
    return id;
  }

  void RemoveListener(uint64_t id) {
    for (auto& entry : listeners_) {
      if (entry.id == id) entry.id = 0;
    }
    Compact();
  }

  void RemoveAllListeners() {
    for (auto& entry : listeners_) entry.id = 0;
    Compact();
  }

  void Invoke(Args... args) {
    ++invoking_;
    const size_t count = listeners_.size();
    for (size_t i = 0; i < count; ++i) {
      if (listeners_[i].id == 0) continue;
      Listener copy = listeners_[i].fn;  // the listener may remove itself
      copy(args...);
    }
    --invoking_;
    Compact();
  }

  size_t listenerCount() const {
    size_t n = 0;
    for (const auto& entry : listeners_) n += entry.id != 0;
    return n;
  }

 private:
  struct Entry {
    uint64_t id;
    Listener fn;
  };
  void Compact() {
    if (invoking_ > 0) return;
    std::erase_if(listeners_, [](const Entry& e) { return e.id == 0; });
  }
  std::vector<Entry> listeners_;
  uint64_t lastId_ = 0;
  int invoking_ = 0;
};

}  // namespace engine
