#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Subsystem.h"
#include "engine/tween/Tween.h"

namespace engine {

// Runs the tweens of the running engine once per frame, after the delayed callbacks.
// Tweens made during the step (in a completion callback, say) begin with the next frame.
class TweenSystem : public Subsystem {
 public:
  // Starting a tween: take the start value from the target and return how to apply an eased
  // fraction (0 start, 1 end, beyond while overshooting).
  using Starter = std::function<std::function<void(float)>()>;

  Tween Add(GameObject& target, const Object& life, float duration, Starter starter);
  int Kill(const GameObject& target);
  bool IsTweening(const GameObject& target) const;
  int activeCount() const;

  void TweenStep(float deltaTime, float unscaledDeltaTime) override;

 private:
  friend class Tween;
  struct Record {
    uint64_t id = 0;
    const GameObject* target = nullptr;
    std::shared_ptr<LifeToken> targetToken;
    std::shared_ptr<LifeToken> lifeToken;  // the object or component that is animated
    float duration = 0.f;
    float delay = 0.f;
    Ease ease = Ease::Linear;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;
    Starter starter;
    std::function<void(float)> apply;
    double elapsed = 0.0;
    bool started = false;
    bool done = false;
    bool alive() const { return !done && targetToken->alive && lifeToken->alive; }
  };
  Record* Find(uint64_t id);
  void Step(Record& record, float step);

  std::vector<std::unique_ptr<Record>> records_;
  uint64_t nextId_ = 1;
};

}  // namespace engine
