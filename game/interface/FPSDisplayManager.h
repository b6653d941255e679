#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Toggle.h"

namespace game {

// A frames-per-second counter in the screen's corner, switched by the stored "ShowFPS" and by
// the toggle named "Toggle_Fps" of whatever scene is loaded. One instance lives through
// every scene; a later copy destroys itself.
class FPSDisplayManager : public engine::Behaviour {
 public:
  static constexpr std::string_view SHOW_FPS_KEY = "ShowFPS";
  static constexpr std::string_view TOGGLE_NAME = "Toggle_Fps";

  static engine::Ref<FPSDisplayManager> Instance;

  bool showFPS = false;
  engine::Ref<engine::ui::Toggle> fpsToggle;
  float deltaTime = 0.f;  // smoothed frame time

  void Awake() override;
  void Start() override;
  void Update() override;

  void SetShowFPS(bool value);
  void TryFindToggle();
  // The counter's text for the present smoothed frame time.
  std::string Label() const;

 private:
  uint64_t searchedVersion_ = 0;  // the hierarchy the last search looked at
};

}  // namespace game
