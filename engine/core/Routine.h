#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

namespace engine {

// A timed routine: a C++20 coroutine the engine resumes once per frame, after Update.
//
//   engine::Routine Blink(int times) {
//     for (int i = 0; i < times; ++i) { co_await engine::Wait(0.5f); Toggle(); }
//   }
//   StartRoutine(Blink(3));
//
// Awaiting another Routine runs it as a nested step; the caller goes on when it ends.
class Routine {
 public:
  struct State;
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  // What the innermost running routine waits for; one per started routine chain.
  struct State {
    enum class Kind { None, GameTime, RealTime, NextFrame, Until, While };
    Kind kind = Kind::None;
    double resumeAt = 0.0;
    int64_t suspendedFrame = 0;
    std::function<bool()> predicate;
    std::coroutine_handle<> resume;
    bool done = false;
  };

  struct promise_type {
    State* state = nullptr;
    std::coroutine_handle<> continuation;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(Handle h) noexcept {
        promise_type& p = h.promise();
        if (p.continuation) return p.continuation;
        if (p.state) p.state->done = true;
        return std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  // Nested routine: starts now, and the awaiting routine resumes when it ends.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept {
    handle_.promise().state = parent.promise().state;
    handle_.promise().continuation = parent;
    return handle_;
  }
  void await_resume() const noexcept {}

  Handle Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

 private:
  Handle handle_;
};

// Awaitable waits; each suspends at least until the next frame's routine step.
struct WaitAwaiter {
  Routine::State::Kind kind;
  double seconds = 0.0;
  std::function<bool()> predicate;

  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

// Waits this much game time (stands still while the time scale is 0).
WaitAwaiter Wait(float seconds);
// Waits this much real time, whatever the time scale.
WaitAwaiter WaitRealtime(float seconds);
WaitAwaiter NextFrame();
WaitAwaiter WaitFor(Routine::State::Kind kind, std::function<bool()> predicate);

// GCC 12 destroys a temporary of a co_await expression twice when the routine is stopped while it
// waits there, so a predicate written in place may own nothing (capture `this`, pointers, values
// without destructors); one that holds a Ref, a shared_ptr or a string is named first:
//   auto ready = [held] { return !held; };
//   co_await engine::Until(ready);
template <typename Predicate>
constexpr bool kSafeInPlace =
    std::is_lvalue_reference_v<Predicate> || std::is_trivially_destructible_v<std::remove_cvref_t<Predicate>>;

// Resumes in the first frame the predicate holds.
template <typename Predicate>
WaitAwaiter Until(Predicate&& predicate) {
  static_assert(kSafeInPlace<Predicate>, "name this predicate before co_await: it owns something");
  return WaitFor(Routine::State::Kind::Until, std::forward<Predicate>(predicate));
}
// Resumes in the first frame the predicate no longer holds.
template <typename Predicate>
WaitAwaiter While(Predicate&& predicate) {
  static_assert(kSafeInPlace<Predicate>, "name this predicate before co_await: it owns something");
  return WaitFor(Routine::State::Kind::While, std::forward<Predicate>(predicate));
}

// Identifies a started routine so that it can be stopped; 0 is no routine.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

}  // namespace engine
