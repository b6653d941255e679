/*
 * Start measures the row and launches a routine that picks a new target position at each interval,
 * while Update eases the row towards it every frame. The slide width comes from the first child
 * alone.
 */
#include "game/interface/SlideController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"

namespace game {

void SlideController::Start() {
  if (!content) {
    engine::Log::Error("SlideController on \"{}\" has no content row", name());
    return;
  }
  totalButtons = content->transform().childCount();
  if (totalButtons > 0) {
    if (auto* first = content->transform().GetChild(0)->gameObject().GetComponent<engine::ui::RectTransform>()) {
      buttonWidth = first->rect().width();
    }
  }
  targetPosition = content->anchoredPosition();
  // Set only once a content row was found, so OnEnable starts no pager before Start has run or
  // without a row.
  started_ = true;
  StartRoutine(Pager());
}

// Switching the object off stops its routines: a panel shown again pages on from where it was.
void SlideController::OnEnable() {
  if (started_) StartRoutine(Pager());
}

engine::Routine SlideController::Pager() {
  for (;;) {
    co_await engine::Wait(interval);
    SwipeToNext();
  }
}

void SlideController::Update() {
  if (!content) return;
  // The clamp stops overshoot: at speed 5, frames longer than 0.2 s land exactly on the target.
  const float share = std::clamp(engine::Time::deltaTime() * swipeSpeed, 0.f, 1.f);
  const glm::vec2 position = content->anchoredPosition();
  content->SetAnchoredPosition(position + (targetPosition - position) * share);
}

void SlideController::SwipeToNext() {
  if (!content) return;
  ++currentIndex;
  if (currentIndex >= totalButtons) currentIndex = 0;
  // Slide 2 of width 300 puts the row at x -600.
  targetPosition = {-buttonWidth * static_cast<float>(currentIndex), content->anchoredPosition().y};
}

void SlideController::OpenLink(std::string_view url) { engine::Application::OpenURL(url); }

}  // namespace game
