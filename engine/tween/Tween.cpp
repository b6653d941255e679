/*
 * Builds tweens and adjusts them through a handle that holds only an id. Each factory gives
 * TweenSystem a starter, which reads the start value when the delay is over and returns the
 * function that applies an eased fraction from then on. The setters look the record up by id in
 * the current engine's system, so on a finished, killed or default handle they do nothing. Ease
 * fractions may leave 0 to 1, so the blends here do not clamp.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {

TweenSystem& System() { return Engine::Current().Service<TweenSystem>(); }

// With a = 0 and b = 10, a fraction of 1.1 gives 11, which lets back and elastic curves overshoot.
glm::vec3 Mix(glm::vec3 a, glm::vec3 b, float t) { return a + (b - a) * t; }

// A tween of a 3-vector property of the transform, read and written through get and set.
template <typename Get, typename Set>
Tween VectorTween(GameObject& target, glm::vec3 to, float duration, Get get, Set set) {
  // The closures outlive this call, so they copy a plain pointer to the transform. TweenSystem
  // runs them only while the target's life token is alive.
  Transform* transform = &target.transform();
  return System().Add(target, target, duration, [=]() -> std::function<void(float)> {
    // Read when the tween starts, not when it is made, so a delayed tween picks up any movement
    // made in the meantime.
    const glm::vec3 from = get(*transform);
    return [=](float t) { set(*transform, Mix(from, to, t)); };
  });
}

}  // namespace

Tween Tween::MoveLocal(GameObject& target, glm::vec3 to, float duration) {
  return VectorTween(target, to, duration, [](Transform& t) { return t.localPosition(); },
                     [](Transform& t, glm::vec3 v) { t.SetLocalPosition(v); });
}

// Position is written in world space at each step, so a parent that moves meanwhile does not shift
// the end point.
Tween Tween::Move(GameObject& target, glm::vec3 to, float duration) {
  return VectorTween(target, to, duration, [](Transform& t) { return t.position(); },
                     [](Transform& t, glm::vec3 v) { t.SetPosition(v); });
}

Tween Tween::Scale(GameObject& target, glm::vec3 to, float duration) {
  return VectorTween(target, to, duration, [](Transform& t) { return t.localScale(); },
                     [](Transform& t, glm::vec3 v) { t.SetLocalScale(v); });
}

Tween Tween::Rotate(GameObject& target, glm::vec3 eulerDegrees, float duration) {
  return VectorTween(target, eulerDegrees, duration, [](Transform& t) { return t.eulerAngles(); },
                     [](Transform& t, glm::vec3 v) { t.SetEulerAngles(v); });
}

Tween Tween::RotateLocal(GameObject& target, glm::vec3 eulerDegrees, float duration) {
  return VectorTween(target, eulerDegrees, duration, [](Transform& t) { return t.localEulerAngles(); },
                     [](Transform& t, glm::vec3 v) { t.SetLocalEulerAngles(v); });
}

Tween Tween::Color(ui::Graphic& target, glm::vec4 to, float duration) {
  ui::Graphic* graphic = &target;
  // The object is what Kill and IsTweening match; the graphic is the second lifetime, so
  // destroying just that component also ends the tween.
  return System().Add(target.gameObject(), target, duration, [=]() -> std::function<void(float)> {
    const glm::vec4 from = graphic->color;
    return [=](float t) { graphic->color = from + (to - from) * t; };
  });
}

Tween Tween::Fade(ui::Graphic& target, float alpha, float duration) {
  ui::Graphic* graphic = &target;
  return System().Add(target.gameObject(), target, duration, [=]() -> std::function<void(float)> {
    const float from = graphic->color.a;
    // Only alpha is written, so other code can change the red, green and blue while the fade runs.
    return [=](float t) { graphic->color.a = math::LerpUnclamped(from, alpha, t); };
  });
}

Tween Tween::Fade(ui::CanvasGroup& target, float alpha, float duration) {
  ui::CanvasGroup* group = &target;
  return System().Add(target.gameObject(), target, duration, [=]() -> std::function<void(float)> {
    const float from = group->alpha;
    return [=](float t) { group->alpha = math::LerpUnclamped(from, alpha, t); };
  });
}

// Here the start value is fixed by the caller, and the owner serves as both target and lifetime.
// An empty setter is skipped, but the tween still runs and completes.
Tween Tween::Value(GameObject& owner, float from, float to, float duration, std::function<void(float)> setter) {
  return System().Add(owner, owner, duration, [=]() -> std::function<void(float)> {
    return [=](float t) {
      if (setter) setter(math::LerpUnclamped(from, to, t));
    };
  });
}

int Tween::Kill(GameObject& target) { return System().Kill(target); }
bool Tween::IsTweening(const GameObject& target) { return System().IsTweening(target); }

Tween& Tween::SetDelay(float seconds) {
  // A delay that is not finite is ignored; a negative one becomes 0.
  if (auto* r = System().Find(id_); r && std::isfinite(seconds)) r->delay = std::max(0.f, seconds);
  return *this;
}

Tween& Tween::SetEase(Ease ease) {
  if (auto* r = System().Find(id_)) r->ease = ease;
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  if (auto* r = System().Find(id_)) {
    // Any negative count means endless. Zero is stored as it is, and Step plays it as one pass.
    r->loops = loops < 0 ? -1 : loops;
    r->loopType = type;
  }
  return *this;
}

Tween& Tween::SetOnUpdate(std::function<void()> callback) {
  if (auto* r = System().Find(id_)) r->onUpdate = std::move(callback);
  return *this;
}

Tween& Tween::SetOnComplete(std::function<void()> callback) {
  if (auto* r = System().Find(id_)) r->onComplete = std::move(callback);
  return *this;
}

Tween& Tween::SetUnscaledTime(bool unscaled) {
  if (auto* r = System().Find(id_)) r->unscaled = unscaled;
  return *this;
}

// Only marks the record; TweenStep erases it later, so a callback may kill its own tween while
// Step still holds the record. The target keeps its current value and onComplete does not run.
void Tween::Kill() {
  if (auto* r = System().Find(id_)) r->done = true;
}

bool Tween::isActive() const { return id_ != 0 && System().Find(id_) != nullptr; }

}  // namespace engine
