/*
 * Plays one tween on a target element, chosen by animationType, and puts saved opacities back when
 * switched off. Awake records the opacities before any animation can alter them; OnEnable and
 * Start play if playOnStart is set; OnDisable restores and kills the tweens. Most kinds share the
 * delay, easing, loop and completion settings at the end of PlayAnimation, while fades of texts
 * and images set up a tween per element.
 */
#include "game/interface/UIAnimator.h"

#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

using engine::Tween;
using engine::ui::CanvasGroup;
using engine::ui::Graphic;
using engine::ui::Image;
using engine::ui::Text;

// Falls back to the animator's own object and stores that choice, so later calls and the clean-up
// in OnDisable use the same target.
engine::GameObject& UIAnimator::Target() {
  if (!target) target = &gameObject();
  return *target;
}

void UIAnimator::Awake() {
  Target();
  SaveOriginalAlphaValues();
}

void UIAnimator::OnEnable() {
  if (playOnStart) PlayAnimation();
}

void UIAnimator::Start() {
  Target();
  // Enabled and started in the same activation: the element is started twice, the later
  // start replacing the first from the same initial values.
  if (playOnStart) PlayAnimation();
}

void UIAnimator::OnDisable() {
  RestoreOriginalAlphaValues();
  StopAnimation();
}

// Clearing first lets this be called again; the opacities of the latest call are the ones
// restored.
void UIAnimator::SaveOriginalAlphaValues() {
  originalAlphaValues.clear();
  engine::GameObject& t = Target();
  hasCanvasGroup = false;
  if (auto* group = t.GetComponent<CanvasGroup>()) {
    originalCanvasGroupAlpha = group->alpha;
    hasCanvasGroup = true;
  }
  if (auto* image = t.GetComponent<Image>()) originalAlphaValues.emplace_back(image, image->color.a);
  for (Text* text : t.GetComponentsInChildren<Text>()) originalAlphaValues.emplace_back(text, text->color.a);
}

void UIAnimator::RestoreOriginalAlphaValues() {
  if (target && hasCanvasGroup) {
    if (auto* group = target->GetComponent<CanvasGroup>()) group->alpha = originalCanvasGroupAlpha;
  }
  for (auto& [element, alpha] : originalAlphaValues) {
    // An element destroyed since the save has an empty Ref and is skipped.
    if (element) element->color.a = alpha;
  }
}

void UIAnimator::StopAnimation() {
  if (!target) return;
  Tween::Kill(*target);
  // Child texts fade on tweens of their own objects; child images keep theirs. Switching off
  // has already made the subtree inactive, so the texts are looked up among inactive ones:
  // a fade left running would undo the restored opacities.
  for (Text* text : target->GetComponentsInChildren<Text>(true)) {
    // The target's own tweens were killed above, so only texts on other objects are left.
    if (&text->gameObject() != target.get()) Tween::Kill(text->gameObject());
  }
}

void UIAnimator::FadeChildTexts() {
  engine::GameObject& t = Target();
  std::vector<Graphic*> elements;
  for (Text* text : t.GetComponentsInChildren<Text>()) elements.push_back(text);
  for (Image* image : t.GetComponentsInChildren<Image>()) elements.push_back(image);
  for (Graphic* element : elements) {
    // The tween can outlive the graphic, so the callback holds a Ref and tests it on each step.
    engine::Ref<Graphic> ref(element);
    Tween::Value(element->gameObject(), element->color.a, targetVector.x, duration,
                 [ref](float a) {
                   if (ref) ref->color.a = a;
                 })
        .SetDelay(delay)
        .SetEase(easeType);
  }
}

void UIAnimator::PlayAnimation() {
  engine::GameObject& t = Target();
  Tween tween;
  switch (animationType) {
    case AnimationType::MoveLocal:
      // The move starts from the local origin, wherever the element stood before.
      t.transform().SetLocalPosition({0.f, 0.f, 0.f});
      tween = Tween::MoveLocal(t, targetVector, duration);
      if (IsFade) FadeChildTexts();
      break;
    case AnimationType::MoveWorld:
      t.transform().SetLocalPosition(transform().position());
      tween = Tween::Move(t, targetVector, duration);
      break;
    case AnimationType::Scale:
      t.transform().SetLocalScale({0.f, 0.f, 0.f});
      tween = Tween::Scale(t, targetVector, duration);
      break;
    case AnimationType::Rotate:
      // Unlike the moves and the scale, a rotation sets no starting pose and begins from the
      // present one.
      tween = Tween::Rotate(t, targetVector, duration);
      break;
    case AnimationType::Fade: {
      auto* group = t.GetComponent<CanvasGroup>();
      if (!group) {
        // Without a CanvasGroup each text and image fades by itself with the same delay and
        // easing. Returning here means loop, pingPong and onComplete do not apply to this kind of
        // fade.
        FadeChildTexts();
        return;
      }
      engine::Ref<CanvasGroup> ref(group);
      tween = Tween::Value(t, group->alpha, targetVector.x, duration, [ref](float a) {
        if (ref) ref->alpha = a;
      });
      break;
    }
    case AnimationType::Color: {
      auto* graphic = t.GetComponent<Graphic>();
      // With nothing to colour no tween starts, so onComplete is not called either.
      if (!graphic) return;
      tween = Tween::Color(*graphic, targetColor, duration);
      break;
    }
  }
  tween.SetDelay(delay).SetEase(easeType);
  if (loop) tween.SetLoops(-1, engine::LoopType::Restart);
  if (pingPong) tween.SetLoops(-1, engine::LoopType::PingPong);
  if (onComplete) tween.SetOnComplete(onComplete);
}

}  // namespace game
