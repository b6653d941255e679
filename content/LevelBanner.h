#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Text;
}

namespace game {
class LevelManager;
}

namespace content {

// The level runner's number and the seconds left of its level time, at the top of the display.
class LevelBanner : public engine::Behaviour {
 public:
  engine::Ref<game::LevelManager> levels;
  engine::Ref<engine::ui::Text> label;

  void Update() override;

 private:
  int shownLevel_ = -1;
  int shownSeconds_ = -1;
};

}  // namespace content
