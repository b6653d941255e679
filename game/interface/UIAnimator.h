#pragma once

#include <functional>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Graphic.h"

namespace game {

// Animates one interface element (its own object or `target`): a move, a scale, a rotation, a
// fade or a recolouring. The opacities the element had when the animator was created come
// back when the animator is switched off, so a panel faded out can be shown again as built.
class UIAnimator : public engine::Behaviour {
 public:
  enum class AnimationType { MoveLocal = 0, MoveWorld = 1, Scale = 2, Rotate = 3, Fade = 4, Color = 5 };

  engine::Ref<engine::GameObject> target;
  AnimationType animationType = AnimationType::MoveLocal;
  engine::Ease easeType = engine::Ease::OutBack;
  float duration = 0.5f;
  float delay = 0.f;
  bool playOnStart = false;
  glm::vec3 targetVector{1.f, 1.f, 1.f};  // for a fade, x is the end opacity
  glm::vec4 targetColor{1.f, 1.f, 1.f, 1.f};
  bool loop = false;
  bool pingPong = false;
  std::function<void()> onComplete;
  bool IsFade = false;  // with MoveLocal, also fade the element's texts and images

  std::vector<std::pair<engine::Ref<engine::ui::Graphic>, float>> originalAlphaValues;
  float originalCanvasGroupAlpha = 1.f;
  bool hasCanvasGroup = false;

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

  void PlayAnimation();
  void StopAnimation();
  void SaveOriginalAlphaValues();
  void RestoreOriginalAlphaValues();
  void FadeChildTexts();

 private:
  engine::GameObject& Target();
};

}  // namespace game
