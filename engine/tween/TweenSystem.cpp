/*
 * Owns the tween records and moves them forward once per frame. Add appends a record, TweenStep
 * steps the live ones and then erases the dead. Killing or finishing only sets done, so records
 * leave the list at one place, after the loop.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

Tween TweenSystem::Add(GameObject& target, const Object& life, float duration, Starter starter) {
  auto record = std::make_unique<Record>();
  record->id = nextId_++;
  record->target = &target;
  record->targetToken = target.lifeToken();
  record->lifeToken = life.lifeToken();
  // A duration that is not finite counts as 0, which finishes on the first step after the delay.
  record->duration = std::isfinite(duration) ? std::max(0.f, duration) : 0.f;
  record->starter = std::move(starter);
  const uint64_t id = record->id;
  records_.push_back(std::move(record));
  return Tween(id);
}

TweenSystem::Record* TweenSystem::Find(uint64_t id) {
  for (auto& r : records_) {
    if (r->id == id && r->alive()) return r.get();
  }
  return nullptr;
}

int TweenSystem::Kill(const GameObject& target) {
  int killed = 0;
  for (auto& r : records_) {
    if (r->target == &target && r->alive()) {
      r->done = true;
      ++killed;
    }
  }
  return killed;
}

bool TweenSystem::IsTweening(const GameObject& target) const {
  return std::any_of(records_.begin(), records_.end(), [&](const auto& r) { return r->target == &target && r->alive(); });
}

int TweenSystem::activeCount() const {
  return static_cast<int>(std::count_if(records_.begin(), records_.end(), [](const auto& r) { return r->alive(); }));
}

void TweenSystem::TweenStep(float deltaTime, float unscaledDeltaTime) {
  // Callbacks may add tweens while this runs. The fixed count leaves those for the next frame, and
  // r stays valid when the vector grows because the records are allocated separately.
  const size_t count = records_.size();
  for (size_t i = 0; i < count; ++i) {
    Record& r = *records_[i];
    if (r.alive()) Step(r, r.unscaled ? unscaledDeltaTime : deltaTime);
  }
  std::erase_if(records_, [](const auto& r) { return !r->alive(); });
}

void TweenSystem::Step(Record& r, float step) {
  // A tween not yet started passes even with a zero step, so without a delay it takes its start
  // value while paused.
  if (r.started && step <= 0.f) return;  // paused: leave the value to whoever else sets it
  r.elapsed += step;
  if (r.elapsed + 1e-9 < r.delay) return;
  if (!r.started) {
    r.started = true;
    r.apply = r.starter();
  }
  const double active = std::max(0.0, r.elapsed - r.delay);
  bool finished = r.duration <= 0.f;
  double pass = 0.0;
  double fraction = 1.0;
  if (!finished) {
    const double passes = active / r.duration;
    // The small tolerance counts a pass as complete when rounding leaves it just short; max then
    // keeps the fraction from going negative.
    pass = std::floor(passes + 1e-9);
    fraction = std::max(0.0, passes - pass);
    // Overshoot is cut back to the end of the last pass: 3 loops of 2 s at 6.5 s give pass 3, set
    // to pass 2 with fraction 1.
    if (r.loops >= 0 && pass >= std::max(1, r.loops)) {
      finished = true;
      pass = std::max(1, r.loops) - 1;
      fraction = 1.0;
    }
  }
  // Odd ping-pong passes run backwards, so two loops end at the start value.
  const bool forward = r.loopType == LoopType::Restart || std::fmod(pass, 2.0) < 0.5;
  const float t = static_cast<float>(forward ? fraction : 1.0 - fraction);
  r.apply(Evaluate(r.ease, t));
  // The setter may have killed the tween or destroyed its target.
  if (!r.alive()) return;
  if (r.onUpdate) r.onUpdate();
  if (!finished || !r.alive()) return;
  // Set before the callback, so the tween already reads as inactive inside onComplete.
  r.done = true;
  if (r.onComplete) r.onComplete();
}

}  // namespace engine
