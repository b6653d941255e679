/*
 * Plays the battle scene through simulated keys, gamepad, mouse and touch, and checks aiming,
 * turning, the scope, the settings panel and the movable buttons. A test begins with Open(), which
 * fills gm and eye, and the input helpers then set a state and run a frame so that the scene has
 * reacted before the next expectation. The last two tests load the scene a second time in the same
 * world to see that choices were stored, so objects of the first battle have to be looked up again
 * there.
 */
#include <gtest/gtest.h>

#include "content/AimingSetup.h"
#include "content/BattleScene.h"
#include "content/GameStart.h"
#include "content/Layers.h"
#include "game/arsenal/AimAssist.h"
#include "engine/physics/SphereCollider.h"
#include <cmath>
#include <glm/trigonometric.hpp>
#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/QualitySettings.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include <glm/geometric.hpp>
#include "game/arsenal/GunLerpRotation.h"
#include "game/arsenal/MouseRotator.h"
#include "game/arsenal/Weapon.h"
#include "game/battle/GM.h"
#include "game/battle/ObjectActivator.h"

namespace {

using engine::GameObject;
using engine::KeyCode;

class AimingSceneTest : public ::testing::Test {
 protected:
  // Has to run before gm or eye is used, as both are null until then. A failed ASSERT returns from
  // this function and not from the test that called it, and it needs a void return type.
  void Open() {
    ASSERT_TRUE(content::StartGame(content::kBattleSceneName));
    world.Frame();
    world.Frame();
    gm = engine::Object::FindObjectOfType<game::GM>();
    ASSERT_NE(gm, nullptr);
    eye = GameObject::Find("Main Camera")->GetComponent<engine::Camera>();
  }
  // Press and release get a frame each; set together, the key would be up again before the scene
  // updated.
  void Tap(KeyCode key) {
    engine::Input::system().SetKey(key, true);
    world.Frame();
    engine::Input::system().SetKey(key, false);
    world.Frame();
  }
  void Pad(engine::GamepadButton button) {
    engine::Input::system().SetGamepadButton(button, true);
    world.Frame();
    engine::Input::system().SetGamepadButton(button, false);
    world.Frame();
  }
  // The key stays in the given state afterwards, so a press needs a second call with false to end
  // it.
  void Hold(KeyCode key, bool down) {
    engine::Input::system().SetKey(key, down);
    world.Frame();
  }
  // Asks gm anew at each call, so the result follows a change of weapon; null when no weapon is
  // active.
  game::GunLerpRotation* Rig() { return gm->currentActiveWeapon ? gm->currentActiveWeapon->GunLerp.get() : nullptr; }
  // Searches below the Canvas object, which must exist; a missing child gives null.
  GameObject* Panel(std::string_view name) {
    engine::Transform* found = GameObject::Find("Canvas")->transform().Find(name);
    return found ? &found->gameObject() : nullptr;
  }

  engine::testing::TestWorld world{8};
  game::GM* gm = nullptr;
  engine::Camera* eye = nullptr;
};

TEST_F(AimingSceneTest, RightMouseAimsCKeyCrouchesAndTheViewTurnsWithTheSensitivity) {
  Open();
  auto* view = eye->GetComponent<game::MouseRotator>();
  ASSERT_NE(view, nullptr);
  ASSERT_NE(Rig(), nullptr);
  // The field of view at rest, which has to come back exactly once the button is released.
  const float rest = eye->fieldOfView;
  Hold(KeyCode::Mouse1, true);
  EXPECT_TRUE(Rig()->ISads);
  EXPECT_TRUE(view->isZoomed);
  EXPECT_LT(eye->fieldOfView, rest);
  EXPECT_FLOAT_EQ(gm->currentActiveWeapon->accuracy, 100.f);
  Hold(KeyCode::Mouse1, false);
  EXPECT_FALSE(Rig()->ISads);
  EXPECT_FALSE(view->isZoomed);
  EXPECT_FLOAT_EQ(eye->fieldOfView, rest);

  Tap(KeyCode::C);
  EXPECT_TRUE(Rig()->Sitdowned);
  Tap(KeyCode::LeftControl);
  EXPECT_FALSE(Rig()->Sitdowned);

  // 10 pixels are one unit; the stored yaw sensitivity 1 turns one degree per unit.
  const float before = view->targetAngles.y;
  // 50 pixels make 5 units, hence a turn of 5 degrees.
  engine::Input::system().AddMouseMotion({50.f, 0.f});
  world.Frame();
  EXPECT_NEAR(view->targetAngles.y - before, 5.f, 1e-3f);
  // A finger dragged over the open screen turns it too.
  engine::InputSystem& input = engine::Input::system();
  // The touch gets one frame to begin, one to move and one to end. The mouse already brought the
  // yaw to about before + 5, so passing before + 6 takes more than a degree from the finger.
  input.TouchDown(0, {600.f, 500.f});
  world.Frame();
  input.TouchMove(0, {700.f, 560.f});
  world.Frame();
  input.TouchUp(0);
  world.Frame();
  EXPECT_GT(view->targetAngles.y, before + 6.f);
  EXPECT_GT(view->targetAngles.x, 0.f);
}

TEST_F(AimingSceneTest, WhileAimingTheAssistDrawsTheViewOntoTheEnemyUnderTheCrosshair) {
  Open();
  auto* view = eye->GetComponent<game::MouseRotator>();
  const engine::Transform& e = eye->transform();
  // A body 20 m out under the crosshair, its aim point a metre right of it.
  GameObject& enemy = GameObject::Create("Target");
  enemy.layer = content::kEnemyLayer;
  // The origin is put 0.892 below the intended spot, which brings the aim point above it level
  // with the crosshair.
  enemy.transform().SetPosition(e.position() + e.forward() * 20.f + e.right() * 1.f - glm::vec3(0.f, 0.892f, 0.f));
  // With a level view the line of sight passes the sphere's centre 1 m to the side and 0.892 m
  // above, about 1.34 m in all. A radius of 1.5 therefore keeps the body under the crosshair
  // although its aim point is off to the right; a radius of 1.3 would be missed.
  enemy.AddComponent<engine::SphereCollider>()->radius = 1.5f;
  world.Frame();
  // A full second without aiming is the control run: the enemy is in place, yet the yaw must not
  // drift.
  world.Advance(1.f);
  EXPECT_NEAR(view->targetAngles.y, 0.f, 1e-4f) << "not aiming: the view is the player's";
  Hold(KeyCode::Mouse1, true);
  world.Advance(1.5f);
  EXPECT_TRUE(eye->GetComponent<game::AimAssist>()->isTargetLocked);
  // One metre aside at 20 m is atan(1/20), about 2.86 degrees, and the view has to settle within
  // 0.3 of it.
  EXPECT_NEAR(view->targetAngles.y, glm::degrees(std::atan2(1.f, 20.f)), 0.3f);
}

TEST_F(AimingSceneTest, TheSniperScopeStepsItsZoomAndTheChangeGunButtonStaysHidden) {
  Open();
  gm->ChangePlaceFromButton(3);
  // The change of place gets 1.5 s before position 3 and its sniper rifle are expected.
  world.Advance(1.5f);
  ASSERT_EQ(gm->GetIndexStrongleHold, 3);
  ASSERT_EQ(gm->currentActiveWeapon->Features, game::FeaturesWeapon::Sniper);
  Hold(KeyCode::Mouse1, true);
  world.Advance(0.4f);
  GameObject* overlay = GameObject::Find("CameraADSSniper");
  ASSERT_NE(overlay, nullptr);
  // Read with the scope already up, so the tap on Z has to narrow the view beyond the ordinary
  // aiming zoom.
  const float first = eye->fieldOfView;
  Tap(KeyCode::Z);
  EXPECT_LT(eye->fieldOfView, first);
  Hold(KeyCode::Mouse1, false);
  EXPECT_FALSE(gm->currentActiveWeapon->showCrosshair);  // a sniper rifle shows none after aiming

  auto* layouts = gm->GetComponent<game::ObjectActivator>();
  ASSERT_NE(layouts, nullptr);
  // Switching to the second layout must not bring the hidden button back, while its neighbour in
  // the list stays visible.
  layouts->toggles[1]->SetIsOn(true);
  ASSERT_TRUE(gm->UIButtonsGuns[1]);
  EXPECT_FALSE(gm->UIButtonsGuns[1]->activeSelf());
  EXPECT_TRUE(gm->UIButtonsGuns[0]->activeSelf());
}

TEST_F(AimingSceneTest, SettingsOpenFromThePausePanelWithKeysAndChoicesSurviveAReload) {
  Open();
  Tap(KeyCode::Escape);
  ASSERT_TRUE(gm->PanelPouse->activeSelf());
  // Resume, menu, settings: two steps down and press, on the keyboard and on the pad.
  Tap(KeyCode::DownArrow);
  // The first step came from the keyboard and the second comes from the pad, so the two must move
  // one shared focus to reach the third entry.
  Pad(engine::GamepadButton::DPadDown);
  Pad(engine::GamepadButton::South);
  GameObject* settings = Panel("PanelSetting");
  ASSERT_NE(settings, nullptr);
  ASSERT_TRUE(settings->activeSelf());
  EXPECT_FALSE(gm->PanelPouse->activeSelf());
  // The first row is the quality: right twice to "high", then press.
  Tap(KeyCode::RightArrow);
  Tap(KeyCode::RightArrow);
  Tap(KeyCode::Space);
  // Levels count from 0, which makes "high" level 2. The choice must be both stored and in force
  // at once.
  EXPECT_EQ(world.Prefs().GetInt("GraphicsQuality", -1), 2);
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 2);
  // Down to the horizontal slider; the handle moves left, toward more sensitivity.
  Tap(KeyCode::DownArrow);
  Tap(KeyCode::DownArrow);
  const float sensitivity = world.Prefs().GetFloat("Sensitivity_Y", 0.f);
  Tap(KeyCode::LeftArrow);
  EXPECT_NEAR(world.Prefs().GetFloat("Sensitivity_Y", 0.f), sensitivity + 0.1f, 1e-4f);
  // Down to the layouts: the left one (fire on the left).
  Tap(KeyCode::DownArrow);
  Tap(KeyCode::DownArrow);
  Tap(KeyCode::DownArrow);
  Tap(KeyCode::Space);
  EXPECT_EQ(world.Prefs().GetInt("ActiveObjectIndex", -1), 1);
  // The first Escape goes back from the settings to the pause panel, the second resumes the game,
  // seen in the time scale of 1.
  Tap(KeyCode::Escape);
  EXPECT_FALSE(settings->activeSelf());
  EXPECT_TRUE(gm->PanelPouse->activeSelf());
  Tap(KeyCode::Escape);
  EXPECT_EQ(engine::Time::timeScale(), 1.f);

  // The next battle opens with them.
  engine::QualitySettings::SetQualityLevel(0);
  engine::SceneManager::LoadScene(content::kBattleSceneName);
  world.Frame();
  world.Frame();
  // The earlier pointer belongs to the scene that was just replaced.
  gm = engine::Object::FindObjectOfType<game::GM>();
  ASSERT_NE(gm, nullptr);
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 2);
  GameObject* left = GameObject::Find("Layout-FireLeft");
  ASSERT_NE(left, nullptr);
  // The button hangs two levels below its layout, hence the parent of the parent.
  EXPECT_EQ(gm->UIButtonsGuns[4]->transform().parent()->parent(), &left->transform());
}

TEST_F(AimingSceneTest, ButtonsMovedFromTheSettingsKeepTheirPlaceInTheNextBattle) {
  Open();
  gm->Show_StopGame();
  gm->PanelPouse->SetActive(false);
  GameObject* settings = Panel("PanelSetting");
  settings->SetActive(true);
  world.Frame();
  // Fires the button's event directly, with no pointer involved, then runs a frame. The named
  // child and its Button must exist, as neither is checked for null.
  auto click = [&](GameObject& panel, std::string_view name) {
    panel.transform().Find(name)->gameObject().GetComponent<engine::ui::Button>()->onClick.Invoke();
    world.Frame();
  };
  click(*settings, "EditButtons");
  EXPECT_FALSE(settings->activeSelf());
  GameObject* right = GameObject::Find("Layout-FireRight");
  ASSERT_NE(right, nullptr);
  auto* fire = right->transform().Find("Buttons/Button-Fire")->gameObject().GetComponent<engine::ui::RectTransform>();
  const glm::vec2 start = fire->position();
  const glm::vec2 target = start + glm::vec2(-300.f, 150.f);
  engine::InputSystem& input = engine::Input::system();
  // The press lands on the button's own position, so there is no offset between pointer and
  // button, and the button must end exactly where the pointer lets go.
  input.SetMousePosition(start);
  input.SetKey(KeyCode::Mouse0, true);
  world.Frame();
  EXPECT_EQ(gm->currentActiveWeapon->currentAmmo, 5) << "editing, the fire button does not fire";
  input.SetMousePosition(target);
  world.Frame();
  input.SetKey(KeyCode::Mouse0, false);
  world.Frame();
  EXPECT_NEAR(glm::distance(fire->position(), target), 0.f, 0.01f);
  click(*Panel("EditButtonsBar"), "Done");
  EXPECT_TRUE(settings->activeSelf());

  engine::SceneManager::LoadScene(content::kBattleSceneName);
  world.Frame();
  world.Frame();
  GameObject* again = GameObject::Find("Layout-FireRight");
  ASSERT_NE(again, nullptr);
  // This is the new scene's button, compared with the absolute target because the old one's
  // transform belongs to the replaced scene.
  const auto* moved = again->transform().Find("Buttons/Button-Fire")->gameObject().GetComponent<engine::ui::RectTransform>();
  EXPECT_NEAR(glm::distance(moved->position(), target), 0.f, 0.01f);
}

}  // namespace
