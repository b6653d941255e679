/*
 * Turns each co_await of a wait into a record in the chain's shared State (kind, due time or
 * predicate, handle to resume), and destroys the coroutine frames that a Routine still owns.
 */
#include "engine/core/Routine.h"

#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
  try {
    // Rethrows the exception that escaped the coroutine, so that its type can be told apart. After
    // the log line the coroutine reaches its final suspend, and a routine awaiting it goes on.
    throw;
  } catch (const std::exception& e) {
    Log::Error("A routine ended with an exception: {}", e.what());
  } catch (...) {
    Log::Error("A routine ended with an unknown exception");
  }
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

void WaitAwaiter::await_suspend(Routine::Handle h) {
  Routine::State* state = h.promise().state;
  if (!state) return;
  const TimeState& t = Engine::Current().time();
  state->kind = kind;
  state->suspendedFrame = t.frameCount;
  state->predicate = std::move(predicate);
  state->resume = h;
  // At game time 10, Wait(0.5f) gives 10.5.
  if (kind == Routine::State::Kind::GameTime) state->resumeAt = t.time + seconds;
  if (kind == Routine::State::Kind::RealTime) state->resumeAt = t.unscaledTime + seconds;
}

WaitAwaiter Wait(float seconds) { return {Routine::State::Kind::GameTime, seconds, nullptr}; }
WaitAwaiter WaitRealtime(float seconds) { return {Routine::State::Kind::RealTime, seconds, nullptr}; }
WaitAwaiter NextFrame() { return {Routine::State::Kind::NextFrame, 0.0, nullptr}; }
WaitAwaiter WaitFor(Routine::State::Kind kind, std::function<bool()> predicate) {
  return {kind, 0.0, std::move(predicate)};
}

}  // namespace engine
