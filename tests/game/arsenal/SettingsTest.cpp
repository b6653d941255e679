/*
 * Checks the settings panel, the view limits of a battle position, the player's health effects and
 * the touch button editor, each in a small scene of its own. The link between them is the
 * preference store: a test seeds keys before building the object, or changes a control and reads
 * the keys back. Objects are built inactive and activated when wired, because start-up reads their
 * fields and the stored values. Timed effects are then checked by advancing the simulated clock.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Prefs.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/platform/QualitySettings.h"
#include "engine/platform/Screen.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/arsenal/CustomTouchButtonControls.h"
#include "game/arsenal/MouseRotator.h"
#include "game/arsenal/SetAngleRotaion.h"
#include "game/arsenal/SettingLevel.h"
#include "game/arsenal/player.h"

namespace {

using engine::GameObject;
using engine::ui::Slider;
using engine::ui::Toggle;

// A clip of 1000 equal samples at 1000 a second, so one second long.
engine::AudioClipPtr Loop(const char* name) {
  return std::make_shared<engine::AudioClip>(name, std::vector<float>(1000, 0.5f), 1000);
}

// Makes an object named as given, adds a rectangle and then the widget, and returns the widget.
template <typename T>
T* Widget(std::string_view name) {
  GameObject& object = GameObject::Create(name);
  object.AddComponent<engine::ui::RectTransform>();
  return object.AddComponent<T>();
}

class SettingLevelTest : public ::testing::Test {
 protected:
  // Called by each test and not by a SetUp, so that a test can first store preferences for the
  // panel to read at start-up. The panel's index in the effect list is the quality level, which is
  // why the three objects are added in order.
  game::SettingLevel& Make() {
    GameObject& object = GameObject::Create("Settings", nullptr, false);
    settings = object.AddComponent<game::SettingLevel>();
    settings->toggle_Low = low = Widget<Toggle>("Low");
    settings->toggle_Medium = medium = Widget<Toggle>("Medium");
    settings->toggle_High = high = Widget<Toggle>("High");
    settings->toggle_Music_ui = music = Widget<Toggle>("Music");
    settings->horizontalSensitivitySlider = horizontal = Widget<Slider>("Horizontal");
    settings->verticalSensitivitySlider = vertical = Widget<Slider>("Vertical");
    settings->horizontalSensitivityText = horizontalText = Widget<engine::ui::Text>("HorizontalText");
    settings->verticalSensitivityText = Widget<engine::ui::Text>("VerticalText");
    for (int i = 0; i < 3; ++i) {
      effects[i] = &GameObject::Create("Post" + std::to_string(i));
      settings->postprocessing.push_back(effects[i]);
    }
    object.SetActive(true);
    world.Frame();
    return *settings;
  }
  // Takes a quality level from 0 to 2 as the index; other values would read outside the array.
  bool Shown(int level) const { return effects[level]->activeSelf(); }

  engine::testing::TestWorld world{2};
  game::SettingLevel* settings = nullptr;
  Toggle *low = nullptr, *medium = nullptr, *high = nullptr, *music = nullptr;
  Slider *horizontal = nullptr, *vertical = nullptr;
  engine::ui::Text* horizontalText = nullptr;
  GameObject* effects[3] = {};
};

TEST_F(SettingLevelTest, FirstStartIsMediumQualityWithTheSoundTogglesOff) {
  // Starts from a level other than the expected 1, so the check proves that the panel set the
  // quality itself.
  engine::QualitySettings::SetQualityLevel(2);
  Make();
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 1);
  EXPECT_FALSE(low->isOn());
  EXPECT_TRUE(medium->isOn());
  EXPECT_FALSE(high->isOn());
  EXPECT_TRUE(Shown(1));
  EXPECT_FALSE(Shown(0) || Shown(2));
  // Opening the panel brings the sound toggles in line with the stored values, so the music toggle
  // is read after it.
  settings->PanelSetting();
  EXPECT_FALSE(music->isOn());
}

// One toggle has to stay on, but the widgets do not enforce this themselves. The panel reacts to a
// toggle turned on by clearing the others, and those changes to off must not be taken as choices,
// or the stored level would be overwritten.
TEST_F(SettingLevelTest, AQualityToggleTurnedOnSwitchesTheOtherTwoOffAndIsStored) {
  Make();
  high->SetIsOn(true);
  EXPECT_EQ(world.Prefs().GetInt("GraphicsQuality", -1), 2);
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 2);
  EXPECT_TRUE(high->isOn());
  EXPECT_FALSE(low->isOn() || medium->isOn());
  EXPECT_TRUE(Shown(2));
  EXPECT_FALSE(Shown(1));
  high->SetIsOn(false);  // turning one off chooses nothing
  // The same rule, tried on the handler directly with a level other than the current one.
  settings->OnQualityChanged(0, false);
  EXPECT_EQ(world.Prefs().GetInt("GraphicsQuality", -1), 2);
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 2);
  settings->UpdateQualitySettings(7);  // no such level: no effect object
  EXPECT_FALSE(Shown(0) || Shown(1) || Shown(2));
}

TEST_F(SettingLevelTest, StoredQualityIsAppliedAtCreation) {
  world.Prefs().SetInt("GraphicsQuality", 0);
  Make();
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 0);
  EXPECT_TRUE(low->isOn());
  EXPECT_FALSE(medium->isOn());
}

// The names cross over: the horizontal slider stores Sensitivity_Y and the vertical one
// Sensitivity_X. Only the first is seeded here, so the second shows its default of 1.
TEST_F(SettingLevelTest, SlidersStoreTheSensitivitiesShownToOneDecimal) {
  world.Prefs().SetFloat("Sensitivity_Y", 4.f);
  Make();
  EXPECT_FLOAT_EQ(horizontal->value(), 4.f);
  EXPECT_FLOAT_EQ(vertical->value(), 1.f);  // the panel's own default
  EXPECT_FLOAT_EQ(horizontal->minValue(), 0.1f);
  EXPECT_FLOAT_EQ(horizontal->maxValue(), 20.f);
  horizontal->SetValue(7.26f);
  EXPECT_EQ(horizontalText->text, "7.3");
  // The text is rounded to 7.3, but the stored value keeps its full 7.26.
  EXPECT_FLOAT_EQ(world.Prefs().GetFloat("Sensitivity_Y", 0.f), 7.26f);
  vertical->SetValue(2.5f);
  EXPECT_FLOAT_EQ(world.Prefs().GetFloat("Sensitivity_X", 0.f), 2.5f);
  // Resetting also writes the stored values and the text, here 3 for horizontal and 1 for
  // vertical.
  settings->ResetSensitivity();
  EXPECT_FLOAT_EQ(world.Prefs().GetFloat("Sensitivity_Y", 0.f), 3.f);
  EXPECT_FLOAT_EQ(world.Prefs().GetFloat("Sensitivity_X", 0.f), 1.f);
  EXPECT_EQ(horizontalText->text, "3.0");
  EXPECT_EQ(game::SettingLevel::FormatSensitivity(0.04f), "0.0");
}

TEST_F(SettingLevelTest, MusicToggleStoresWhatItShowsAndPlaysBothLoops) {
  world.Prefs().SetInt("Music", 0);
  Make();
  auto* musicSource = GameObject::Create("Music").AddComponent<engine::AudioSource>();
  auto* water = GameObject::Create("Water").AddComponent<engine::AudioSource>();
  settings->source1 = musicSource;
  settings->source2 = water;
  musicSource->clip = Loop("music");
  water->clip = Loop("water");
  // Opening the panel with 0 stored shows the toggle off, so turning it on below is a real change
  // and raises the event.
  settings->PanelSetting();
  music->SetIsOn(true);
  EXPECT_EQ(world.Prefs().GetInt("Music", -1), 1);
  EXPECT_TRUE(musicSource->isPlaying() && musicSource->loop);
  EXPECT_TRUE(water->isPlaying());
  music->SetIsOn(false);
  EXPECT_EQ(world.Prefs().GetInt("Music", -1), 0);
  EXPECT_FALSE(musicSource->isPlaying() || water->isPlaying());
}

// ---------------------------------------------------------------------------------------------

TEST(SetAngleRotaionTest, EachPositionGivesTheViewItsYawLimits) {
  engine::testing::TestWorld world;
  // The view exists before the position is activated, so the position can find it.
  auto* view = world.Create("View").AddComponent<game::MouseRotator>();
  GameObject& position = GameObject::Create("Position", nullptr, false);
  auto* limits = position.AddComponent<game::SetAngleRotaion>();
  limits->MinY = -20.f;
  limits->MaxY = 60.f;
  // Activation alone hands the limits over: the checks follow without a frame in between.
  position.SetActive(true);
  EXPECT_FLOAT_EQ(view->minYRotation, -20.f);
  EXPECT_FLOAT_EQ(view->maxYRotation, 60.f);
}

// ---------------------------------------------------------------------------------------------

class PlayerHealthTest : public ::testing::Test {
 protected:
  // Members are initialised before this body runs, so the world already exists although it is
  // declared further down. The overlay starts fully clear, and the player is activated after its
  // overlay and breathing sound are in place.
  PlayerHealthTest() {
    GameObject& object = GameObject::Create("Player", nullptr, false);
    breathing = object.AddComponent<engine::AudioSource>();
    breathing->clip = Loop("breath");
    breathing->loop = true;
    hero = object.AddComponent<game::player>();
    blood = Widget<engine::ui::Image>("Blood");
    blood->color.a = 0.f;
    hero->bloodOverlay = blood;
    object.SetActive(true);
    world.Frame();
  }
  engine::testing::TestWorld world{4};
  game::player* hero = nullptr;
  engine::AudioSource* breathing = nullptr;
  engine::ui::Image* blood = nullptr;
};

// Damage of 75 leaves 25 of 100, low enough for breathing and for the overlay's full strength of
// 0.8. Healing starts after 3 s at about 5 a second, so at 4 s health is near 30. The missing 70
// then takes about 14 s, within the 20 s waited.
TEST_F(PlayerHealthTest, LowHealthShowsFullBloodAndBreathesThenRegeneratesAfterTheDelay) {
  hero->TackDamage(75.f);
  EXPECT_FLOAT_EQ(hero->currentHealth, 25.f);
  EXPECT_TRUE(hero->isBreathingSoundPlaying);
  EXPECT_TRUE(breathing->isPlaying());
  world.Advance(2.9f);
  EXPECT_FLOAT_EQ(hero->currentHealth, 25.f);  // still within the delay
  EXPECT_NEAR(blood->color.a, 0.8f, 0.01f);
  world.Advance(1.1f);  // about one second of regeneration
  EXPECT_NEAR(hero->currentHealth, 30.f, 0.6f);
  EXPECT_TRUE(hero->isRegenerating);
  world.Advance(20.f);
  EXPECT_FLOAT_EQ(hero->currentHealth, 100.f);
  EXPECT_FALSE(breathing->isPlaying());
  EXPECT_NEAR(blood->color.a, 0.f, 0.01f);
}

TEST_F(PlayerHealthTest, BloodFollowsTheMissingHealthAndDeathIsFinal) {
  // A delay far beyond the test's length keeps regeneration from changing the health under test.
  hero->regenDelay = 1000.f;
  hero->TackDamage(50.f);
  world.Advance(4.f);
  // Half the health is missing, so the overlay settles at half of its 0.8 strength. At 50 the
  // player does not breathe heavily yet.
  EXPECT_NEAR(blood->color.a, 0.4f, 0.01f);
  EXPECT_FALSE(hero->isBreathingSoundPlaying);
  hero->TackDamage(80.f);
  EXPECT_FLOAT_EQ(hero->currentHealth, 0.f);
  EXPECT_TRUE(hero->IsAlive);  // the flag marks death
  // Healing still adds to the number after death, from 0 to 30, but the player stays dead: the
  // next 10 damage is ignored and the value remains 30.
  hero->Heal(30.f);
  hero->TackDamage(10.f);  // ignored once dead
  EXPECT_FLOAT_EQ(hero->currentHealth, 30.f);
}

// ---------------------------------------------------------------------------------------------

// Four buttons on a screen canvas, as the battle scene builds them; a scene of its own so that
// it can be loaded again.
void ButtonScene() {
  GameObject& canvas = GameObject::Create("Canvas");
  canvas.AddComponent<engine::ui::Canvas>();
  canvas.AddComponent<engine::ui::RectTransform>();
  GameObject& editor = GameObject::Create("Editor", nullptr, false);
  auto* controls = editor.AddComponent<game::CustomTouchButtonControls>();
  // The addresses of the editor's four slots, in the same order as the names below, so that one
  // loop can build and assign the buttons.
  engine::Ref<GameObject>* slots[] = {&controls->shootButton, &controls->reloadButton, &controls->zoomButton,
                                       &controls->changeWeaponButton};
  const char* names[] = {"Fire", "Reload", "Zoom", "Change"};
  for (int i = 0; i < 4; ++i) {
    GameObject& button = GameObject::Create(names[i], &canvas.transform());
    auto* rect = button.AddComponent<engine::ui::RectTransform>();
    rect->sizeDelta = {100.f, 100.f};
    // Centres at -600, -300, 0 and 300: 300 apart for buttons 100 wide, so a press on one cannot
    // hit its neighbour.
    rect->SetAnchoredPosition({-600.f + 300.f * static_cast<float>(i), -300.f});
    button.AddComponent<engine::ui::Image>();
    *slots[i] = &button;
  }
  editor.SetActive(true);
}

// The button's position on the screen, in the same units as the mouse. The object must exist,
// because the result of the search is not checked.
glm::vec2 ScreenOf(std::string_view name) {
  return GameObject::Find(name)->GetComponent<engine::ui::RectTransform>()->position();
}

// Drags one button, loads the scene again and expects it where it was dropped. The reload builds
// new objects at their original places, so the position can only have come from the preferences.
TEST(CustomTouchButtonControlsTest, ADraggedButtonKeepsItsPlaceAcrossASceneReload) {
  engine::testing::TestWorld world;
  // A fixed screen size makes the pixel positions repeatable.
  engine::Screen::SetResolution(1920, 1080);
  engine::SceneManager::AddScene("Buttons", &ButtonScene);
  engine::SceneManager::LoadScene("Buttons");
  world.Frame();
  world.Frame();
  const glm::vec2 start = ScreenOf("Fire");
  const glm::vec2 reloadStart = ScreenOf("Reload");

  engine::InputSystem& input = engine::Input::system();
  // Pressing exactly at the button's own position leaves no grab offset, so after the drag its
  // position equals the pointer's. Press, move and release each get a frame, so the editor sees
  // them as separate steps.
  input.SetMousePosition(start);
  input.SetKey(engine::KeyCode::Mouse0, true);
  world.Frame();
  input.SetMousePosition({1500.f, 800.f});
  world.Frame();
  input.SetKey(engine::KeyCode::Mouse0, false);
  world.Frame();
  EXPECT_FLOAT_EQ(world.Prefs().GetFloat("ShootButtonPosX", 0.f), 1500.f);
  EXPECT_FLOAT_EQ(world.Prefs().GetFloat("ShootButtonPosY", 0.f), 800.f);
  // The buttons that were not dragged have their positions stored too.
  EXPECT_FLOAT_EQ(world.Prefs().GetFloat("ReloadButtonPosX", 0.f), reloadStart.x);

  engine::SceneManager::LoadScene("Buttons");
  world.Frame();
  world.Frame();
  EXPECT_EQ(ScreenOf("Fire"), glm::vec2(1500.f, 800.f));
  EXPECT_EQ(ScreenOf("Reload"), reloadStart);

  // Looked up after the reload, because the editor from the first load belongs to the old scene.
  auto* controls = engine::Object::FindObjectOfType<game::CustomTouchButtonControls>();
  // Resetting returns to the place the scene was built with, not to the stored one, and stores it
  // in turn.
  controls->ResetButtonPositions();
  EXPECT_EQ(ScreenOf("Fire"), start);
  EXPECT_FLOAT_EQ(world.Prefs().GetFloat("ShootButtonPosX", 0.f), start.x);
}

}  // namespace
