/*
 * Connects the settings widgets to the stored preferences in both directions. Loading reads the
 * keys and sets the widgets without notifying; a user's change arrives through the listeners added
 * in Start, is saved at once, and is then applied to the quality level, the audio sources or the
 * labels. The ToggleMusic and ToggleEffect fields are flipped rather than read from the widgets,
 * so PanelSetting has to bring fields and widgets into line before the player clicks.
 */
#include "game/arsenal/SettingLevel.h"

#include <fmt/format.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/platform/QualitySettings.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/audio/SoundManager.h"
#include "game/enemies/Enemy.h"

namespace game {

std::string SettingLevel::FormatSensitivity(float value) { return fmt::format("{:.1f}", value); }

void SettingLevel::Awake() {
  ToggleMusic = true;
  ToggleEffect = true;
  LoadGraphicsSettings();
  LoadSensitivitySettings();
}

void SettingLevel::Start() {
  if (!soundManager) soundManager = FindObjectOfType<SoundManager>();
  for (auto* slider : {horizontalSensitivitySlider.get(), verticalSensitivitySlider.get()}) {
    if (!slider) continue;
    slider->SetMinValue(SLIDER_MIN);
    slider->SetMaxValue(SLIDER_MAX);
  }
  // The range may have moved a value: show the stored ones before listening.
  LoadSensitivitySettings();
  // Last in Start, so that setting the slider limits above cannot call the handlers and overwrite
  // the stored sensitivities.
  Listen();
}

// Keeps each listener's id beside its widget, because OnDestroy needs both to remove it. Widgets
// that are not assigned are skipped, so a panel may have only some of them.
void SettingLevel::Listen() {
  if (horizontalSensitivitySlider) {
    sliderListeners_.emplace_back(horizontalSensitivitySlider, horizontalSensitivitySlider->onValueChanged.AddListener(
                                                                   [this](float v) { OnHorizontalSensitivityChanged(v); }));
  }
  if (verticalSensitivitySlider) {
    sliderListeners_.emplace_back(verticalSensitivitySlider, verticalSensitivitySlider->onValueChanged.AddListener(
                                                                 [this](float v) { OnVerticalSensitivityChanged(v); }));
  }
  // The position in this array is the quality level handed to OnQualityChanged: 0 low, 1 medium, 2
  // high.
  const engine::Ref<engine::ui::Toggle> quality[] = {toggle_Low, toggle_Medium, toggle_High};
  for (int level = 0; level < 3; ++level) {
    if (!quality[level]) continue;
    toggleListeners_.emplace_back(quality[level], quality[level]->onValueChanged.AddListener(
                                                      [this, level](bool on) { OnQualityChanged(level, on); }));
  }
  if (toggle_Music_ui) {
    toggleListeners_.emplace_back(toggle_Music_ui,
                                  toggle_Music_ui->onValueChanged.AddListener([this](bool) { OnMusicToggleChanged(); }));
  }
  if (toggle_effect_ui) {
    toggleListeners_.emplace_back(toggle_effect_ui, toggle_effect_ui->onValueChanged.AddListener(
                                                        [this](bool) { OnEffectToggleChanged(); }));
  }
}

// The listeners capture this, so a widget that outlives the panel would otherwise call into a
// destroyed object.
void SettingLevel::OnDestroy() {
  for (auto& [slider, id] : sliderListeners_) {
    if (slider) slider->onValueChanged.RemoveListener(id);
  }
  for (auto& [toggle, id] : toggleListeners_) {
    if (toggle) toggle->onValueChanged.RemoveListener(id);
  }
}

// ---------------------------------------------------------------------------------------------
// Quality

void SettingLevel::LoadGraphicsSettings() {
  // With nothing stored yet the level is 1, which lights the medium toggle.
  const int level = engine::Prefs::Current().GetInt(GRAPHICS_KEY, 1);
  engine::QualitySettings::SetQualityLevel(level);
  UpdateQualitySettings(level);
  UpdateToggleStates(level);
}

void SettingLevel::UpdateQualitySettings(int qualityLevel) {
  // Everything is switched off first, so at most one level's object stays active. A level with no
  // entry, such as 2 in a list of two, leaves them all off.
  for (auto& object : postprocessing) {
    if (object) object->SetActive(false);
  }
  if (qualityLevel >= 0 && qualityLevel < 3 && qualityLevel < static_cast<int>(postprocessing.size()) &&
      postprocessing[static_cast<size_t>(qualityLevel)]) {
    postprocessing[static_cast<size_t>(qualityLevel)]->SetActive(true);
  }
}

void SettingLevel::OnQualityChanged(int qualityLevel, bool isOn) {
  // Switching from one level to another may also report the old toggle going off; only the one
  // going on chooses a level.
  if (!isOn) return;
  engine::Prefs& prefs = engine::Prefs::Current();
  prefs.SetInt(GRAPHICS_KEY, qualityLevel);
  prefs.Save();
  engine::QualitySettings::SetQualityLevel(qualityLevel);
  UpdateQualitySettings(qualityLevel);
  UpdateToggleStates(qualityLevel);
}

void SettingLevel::UpdateToggleStates(int activeQuality) {
  // Without notifying: the toggles only show the level, they do not choose it again.
  if (toggle_Low) toggle_Low->SetIsOnWithoutNotify(activeQuality == 0);
  if (toggle_Medium) toggle_Medium->SetIsOnWithoutNotify(activeQuality == 1);
  if (toggle_High) toggle_High->SetIsOnWithoutNotify(activeQuality == 2);
}

// ---------------------------------------------------------------------------------------------
// Sound

void SettingLevel::PanelSetting() {
  engine::Prefs& prefs = engine::Prefs::Current();
  ToggleMusic = prefs.GetInt(MUSIC_KEY, 0) != 0;
  ToggleEffect = prefs.GetInt(EFFECT_KEY, 0) != 0;
  // A notifying call would run OnMusicToggleChanged, which flips the field just loaded and saves
  // the opposite value.
  if (toggle_Music_ui) toggle_Music_ui->SetIsOnWithoutNotify(ToggleMusic);
  if (toggle_effect_ui) toggle_effect_ui->SetIsOnWithoutNotify(ToggleEffect);
  LoadSensitivitySettings();
}

// Saves the flipped field but lets the sound follow the widget. The two agree only if the field
// matched the widget before the click.
void SettingLevel::OnMusicToggleChanged() {
  ToggleMusic = !ToggleMusic;
  engine::Prefs& prefs = engine::Prefs::Current();
  prefs.SetInt(MUSIC_KEY, ToggleMusic ? 1 : 0);
  prefs.Save();
  SetMusicState(toggle_Music_ui ? toggle_Music_ui->isOn() : ToggleMusic);
}

void SettingLevel::SetMusicState(bool isPlaying) {
  engine::AudioSource* sources[] = {source1.get(), source2.get()};
  if (!isPlaying) {
    for (engine::AudioSource* source : sources) {
      // Only the playing sources are stopped; their objects stay active and their clips stay
      // assigned.
      if (source && source->isPlaying()) source->Stop();
    }
    return;
  }
  const SoundManager* sounds = soundManager.get();
  // Paired with sources by index: source1 draws from MusicBackGroundClip and source2 from
  // MusicWaterClip. Without a SoundManager, or with an empty list, a source keeps the clip it
  // already has.
  const SoundManager::Clips* lists[] = {sounds ? &sounds->MusicBackGroundClip : nullptr,
                                        sounds ? &sounds->MusicWaterClip : nullptr};
  for (int i = 0; i < 2; ++i) {
    engine::AudioSource* source = sources[i];
    if (!source) continue;
    if (lists[i] && !lists[i]->empty()) {
      source->clip = (*lists[i])[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(lists[i]->size())))];
    }
    source->loop = true;
    // A loop kept switched off until its moment still starts when the player asks for music.
    if (!source->gameObject().activeSelf()) source->gameObject().SetActive(true);
    // A source that is already playing is not told to play again, although its clip may just have
    // been replaced.
    if (!source->isPlaying()) source->Play();
  }
}

void SettingLevel::OnEffectToggleChanged() {
  ToggleEffect = !ToggleEffect;
  engine::Prefs& prefs = engine::Prefs::Current();
  prefs.SetInt(EFFECT_KEY, ToggleEffect ? 1 : 0);
  prefs.Save();
  SetEffectState(toggle_effect_ui ? toggle_effect_ui->isOn() : ToggleEffect);
}

// OnEffectToggleChanged saves the key before calling this, so a soldier that reads it in
// SoundManagerEnemy finds the new value.
void SettingLevel::SetEffectState(bool isPlaying) {
  if (source3) source3->mute = !isPlaying;
  for (Enemy* soldier : FindObjectsOfType<Enemy>()) soldier->SoundManagerEnemy();
}

// ---------------------------------------------------------------------------------------------
// Sensitivity

void SettingLevel::LoadSensitivitySettings() {
  engine::Prefs& prefs = engine::Prefs::Current();
  if (horizontalSensitivitySlider) {
    // Without notifying, since a load is no change by the player and must not be written back to
    // the preferences.
    horizontalSensitivitySlider->SetValueWithoutNotify(prefs.GetFloat(HORIZONTAL_KEY, defaultHorizontalSensitivity));
  }
  if (verticalSensitivitySlider) {
    verticalSensitivitySlider->SetValueWithoutNotify(prefs.GetFloat(VERTICAL_KEY, defaultVerticalSensitivity));
  }
  UpdateSensitivityTexts();
}

void SettingLevel::UpdateSensitivityTexts() {
  if (horizontalSensitivitySlider && horizontalSensitivityText) {
    // Reads the slider rather than the preference, so the label shows what the slider really holds
    // after its limits; 3.14 appears as 3.1.
    horizontalSensitivityText->text = FormatSensitivity(horizontalSensitivitySlider->value());
  }
  if (verticalSensitivitySlider && verticalSensitivityText) {
    verticalSensitivityText->text = FormatSensitivity(verticalSensitivitySlider->value());
  }
}

// Called for each step of a drag. MouseRotator reads the same key every frame while not zoomed, so
// the view responds during the drag.
void SettingLevel::OnHorizontalSensitivityChanged(float value) {
  engine::Prefs& prefs = engine::Prefs::Current();
  prefs.SetFloat(HORIZONTAL_KEY, value);
  prefs.Save();
  UpdateSensitivityTexts();
}

void SettingLevel::OnVerticalSensitivityChanged(float value) {
  engine::Prefs& prefs = engine::Prefs::Current();
  prefs.SetFloat(VERTICAL_KEY, value);
  prefs.Save();
  UpdateSensitivityTexts();
}

// The sliders are set silently, so their handlers do not run; the keys and labels must therefore
// be written here, with one Save for both.
void SettingLevel::ResetSensitivity() {
  if (horizontalSensitivitySlider) horizontalSensitivitySlider->SetValueWithoutNotify(defaultHorizontalSensitivity);
  if (verticalSensitivitySlider) verticalSensitivitySlider->SetValueWithoutNotify(defaultVerticalSensitivity);
  engine::Prefs& prefs = engine::Prefs::Current();
  prefs.SetFloat(HORIZONTAL_KEY, defaultHorizontalSensitivity);
  prefs.SetFloat(VERTICAL_KEY, defaultVerticalSensitivity);
  prefs.Save();
  UpdateSensitivityTexts();
}

}  // namespace game
