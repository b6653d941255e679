#pragma once

#include <string_view>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/RectTransform.h"

namespace game {

// Pages through a horizontal row of equally wide slides: every `interval` seconds the next
// slide is chosen (after the last, the first again) and the row eases towards it.
class SlideController : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::RectTransform> content;
  float interval = 5.f;
  float swipeSpeed = 5.f;
  int totalButtons = 0;
  float buttonWidth = 0.f;
  int currentIndex = 0;
  glm::vec2 targetPosition{0.f, 0.f};

  void Start() override;
  void OnEnable() override;
  void Update() override;

  void SwipeToNext();
  void OpenLink(std::string_view url);

 private:
  engine::Routine Pager();
  bool started_ = false;
};

}  // namespace game
