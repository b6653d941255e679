#pragma once

#include <cstdint>
#include <functional>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/tween/Ease.h"

namespace engine {

class GameObject;
namespace ui {
class CanvasGroup;
class Graphic;
}  // namespace ui

enum class LoopType {
  Restart,   // each pass from the start again
  PingPong,  // back and forth, each way a pass
};

// A handle to one running tween; the setters chain. Unless set, a tween is linear and runs
// once, in game time (it stands still at time scale 0) unless told to use real time. It starts
// after its delay from the value its target has then, ends on its end value exactly, and stops
// quietly when its target is destroyed. Positions, scales and Euler angles (degrees,
// interpolated number by number, so 360 turns a full circle) apply to the object's transform.
class Tween {
 public:
  Tween() = default;

  static Tween MoveLocal(GameObject& target, glm::vec3 to, float duration);
  static Tween Move(GameObject& target, glm::vec3 to, float duration);  // world position
  static Tween Scale(GameObject& target, glm::vec3 to, float duration);
  static Tween Rotate(GameObject& target, glm::vec3 eulerDegrees, float duration);  // world
  static Tween RotateLocal(GameObject& target, glm::vec3 eulerDegrees, float duration);
  static Tween Color(ui::Graphic& target, glm::vec4 to, float duration);
  static Tween Fade(ui::Graphic& target, float alpha, float duration);
  static Tween Fade(ui::CanvasGroup& target, float alpha, float duration);
  // A plain number from `from` to `to`, handed to the setter; it belongs to `owner`.
  static Tween Value(GameObject& owner, float from, float to, float duration, std::function<void(float)> setter);

  // Stops every tween of the object (its own components' included) without completing them.
  static int Kill(GameObject& target);
  static bool IsTweening(const GameObject& target);

  Tween& SetDelay(float seconds);
  Tween& SetEase(Ease ease);
  // Number of passes, -1 for ever.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  Tween& SetOnUpdate(std::function<void()> callback);
  Tween& SetOnComplete(std::function<void()> callback);
  Tween& SetUnscaledTime(bool unscaled = true);
  void Kill();
  bool isActive() const;
  uint64_t id() const { return id_; }

 private:
  friend class TweenSystem;
  explicit Tween(uint64_t id) : id_(id) {}
  uint64_t id_ = 0;
};

}  // namespace engine
