/*
 * Declares a panel that mirrors stored preferences in its widgets and pushes the player's changes
 * out to quality, audio and sensitivity. Awake loads the values, Start sets the slider limits and
 * begins listening, and OnDestroy removes the listeners. The widget references are optional: the
 * code tests each one before using it.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
namespace ui {
class Slider;
class Text;
class Toggle;
}  // namespace ui
}  // namespace engine

namespace game {

class SoundManager;

// The battle's settings panel: graphics quality, music and effect switches and the two look
// sensitivities, each stored as soon as it changes.
class SettingLevel : public engine::Behaviour {
 public:
  static constexpr const char* GRAPHICS_KEY = "GraphicsQuality";
  static constexpr const char* MUSIC_KEY = "Music";
  static constexpr const char* EFFECT_KEY = "Effect";
  // Horizontal look is a turn about the Y axis, hence the crossed names; these strings must equal
  // the keys in MouseRotator or the sliders stop affecting the view.
  static constexpr const char* HORIZONTAL_KEY = "Sensitivity_Y";
  static constexpr const char* VERTICAL_KEY = "Sensitivity_X";
  // Slider limits set in Start; the lower one is above 0, so the sliders cannot freeze the view.
  static constexpr float SLIDER_MIN = 0.1f;
  static constexpr float SLIDER_MAX = 20.f;

  // Flipped by the toggle handlers and reloaded from the preferences by PanelSetting.
  bool ToggleMusic = true;
  bool ToggleEffect = true;
  engine::Ref<engine::ui::Toggle> toggle_Music_ui;
  engine::Ref<engine::ui::Toggle> toggle_effect_ui;
  engine::Ref<engine::ui::Toggle> toggle_Low;
  engine::Ref<engine::ui::Toggle> toggle_Medium;
  engine::Ref<engine::ui::Toggle> toggle_High;
  engine::Ref<engine::ui::Toggle> toggle_FPS;
  engine::Ref<engine::AudioSource> source1;  // music
  engine::Ref<engine::AudioSource> source2;  // ambient water
  engine::Ref<engine::AudioSource> source3;  // effects
  engine::Ref<SoundManager> soundManager;
  std::vector<engine::Ref<engine::GameObject>> postprocessing;  // one per quality level
  engine::Ref<engine::ui::Slider> horizontalSensitivitySlider;
  engine::Ref<engine::ui::Slider> verticalSensitivitySlider;
  engine::Ref<engine::ui::Text> horizontalSensitivityText;
  engine::Ref<engine::ui::Text> verticalSensitivityText;
  float minSensitivity = 1.f;
  float maxSensitivity = 20.f;
  float defaultHorizontalSensitivity = 3.f;
  float defaultVerticalSensitivity = 1.f;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void LoadGraphicsSettings();
  void LoadSensitivitySettings();
  void PanelSetting();
  void OnMusicToggleChanged();
  void SetMusicState(bool isPlaying);
  void OnEffectToggleChanged();
  void SetEffectState(bool isPlaying);
  void UpdateQualitySettings(int qualityLevel);
  void OnQualityChanged(int qualityLevel, bool isOn);
  // Changes only how the toggles look; the level itself is set by the callers.
  void UpdateToggleStates(int activeQuality);
  void UpdateSensitivityTexts();
  void OnHorizontalSensitivityChanged(float value);
  void OnVerticalSensitivityChanged(float value);
  void ResetSensitivity();

  // A slider's value as its label shows it: one decimal place.
  static std::string FormatSensitivity(float value);

 private:
  void Listen();
  // Each pair holds a widget and the id its AddListener returned, filled by Listen and read by
  // OnDestroy.
  std::vector<std::pair<engine::Ref<engine::ui::Slider>, uint64_t>> sliderListeners_;
  std::vector<std::pair<engine::Ref<engine::ui::Toggle>, uint64_t>> toggleListeners_;
};

}  // namespace game
