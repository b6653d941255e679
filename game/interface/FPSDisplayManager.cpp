#include "game/interface/FPSDisplayManager.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Time.h"
#include "engine/ui/Overlay.h"

namespace game {

engine::Ref<FPSDisplayManager> FPSDisplayManager::Instance;

void FPSDisplayManager::Awake() {
  if (Instance && Instance.get() != this) {
    SetEnabled(false);
    Destroy(gameObject());
    return;
  }
  Instance = this;
  DontDestroyOnLoad(gameObject());
  showFPS = engine::Prefs::Current().GetInt(SHOW_FPS_KEY, 0) == 1;
}

void FPSDisplayManager::Start() { TryFindToggle(); }

void FPSDisplayManager::TryFindToggle() {
  searchedVersion_ = engine::Engine::Current().hierarchyVersion();
  // Among the toggles rather than every object: a battle changes its objects nearly every
  // frame, and a scene has only a handful of toggles.
  engine::ui::Toggle* toggle = nullptr;
  for (engine::ui::Toggle* candidate : FindObjectsOfType<engine::ui::Toggle>()) {
    if (candidate->gameObject().name == TOGGLE_NAME) {
      toggle = candidate;
      break;
    }
  }
  if (!toggle) return;
  fpsToggle = toggle;
  toggle->SetIsOnWithoutNotify(showFPS);
  engine::Ref<FPSDisplayManager> self(this);
  toggle->onValueChanged.AddListener([self](bool on) {
    if (self) self->SetShowFPS(on);
  });
  engine::Log::Info("FPS Toggle found and initialized.");
}

void FPSDisplayManager::Update() {
  // The search walks the whole scene; it can only find something new once objects came,
  // went or were switched on.
  if (!fpsToggle && searchedVersion_ != engine::Engine::Current().hierarchyVersion()) TryFindToggle();
  // Moves a tenth of the way to the newest frame time. From 0, a first frame of 0.016 s gives
  // 0.0016, which reads as about 625.
  deltaTime += (engine::Time::unscaledDeltaTime() - deltaTime) * 0.1f;
  if (showFPS && deltaTime > 0.f) {
    engine::ui::Overlay::Label({{10.f, 10.f}, {100.f, 25.f}}, Label(), {0.f, 1.f, 0.f, 1.f}, 60);
  }
}

std::string FPSDisplayManager::Label() const {
  // Held to a readable figure: the smoothed time starts near 0.
  const double fps = deltaTime > 0.f ? std::min(std::ceil(1.0 / deltaTime), 1e6) : 0.0;
  return fmt::format("FPS: {}", static_cast<long long>(fps));
}

void FPSDisplayManager::SetShowFPS(bool value) {
  showFPS = value;
  // Set without notifying, so the toggle's listener does not call back into here.
  if (fpsToggle) fpsToggle->SetIsOnWithoutNotify(value);
  engine::Prefs::Current().SetInt(SHOW_FPS_KEY, value ? 1 : 0);
  engine::Prefs::Current().Save();
}

}  // namespace game
