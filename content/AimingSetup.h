#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/input/TouchZone.h"
#include "engine/core/Ref.h"

#include <glm/vec2.hpp>

namespace engine {
class Camera;
class Transform;
namespace ui {
class RectTransform;
class Selectable;
}  // namespace ui
}  // namespace engine

namespace game {
class AimAssist;
class GM;
class MouseRotator;
}  // namespace game

namespace content {

// A view object of the aiming rig: while it is shown, the eye's field of view narrows to the
// current zoom level; Step goes to the next level (the sniper scope has three).
class AimZoom : public engine::Behaviour {
 public:
  engine::Ref<engine::Camera> eye;
  std::vector<float> fieldsOfView{40.f};
  int level = 0;

  void OnEnable() override;
  void OnDisable() override;
  void Step();

 private:
  float restFieldOfView_ = 0.f;
  bool narrowed_ = false;
};

// Lets the aim assist hold an enemy under the crosshair: while the player aims down the
// sights and the assist holds a target close to the crosshair, the view's wanted angles are
// drawn toward the target's aim point at the assist's strength (a share of the error per
// second). Outside aiming, or far from the crosshair, the view is the player's alone.
class AimSteer : public engine::Behaviour {
 public:
  engine::Ref<game::AimAssist> assist;
  engine::Ref<game::MouseRotator> view;
  engine::Ref<game::GM> gm;
  float maxErrorDegrees = 6.f;

  void LateUpdate() override;
};

// Touch drags on the open screen turn the view like the mouse; the mouse itself turns it by its
// motion already, so its drags are left out.
class LookZone : public engine::TouchZone {
 public:
  void OnPointerDown(const engine::ui::PointerEventData& data) override;
  void OnPointerUp(const engine::ui::PointerEventData& data) override;
  void OnDrag(const engine::ui::PointerEventData& data) override;
};

// Keyboard and gamepad for a panel: rows of controls walked with the arrows, WASD, the pad's
// cross or its left stick; left and right move within a row or move a slider; Space, Enter or
// the pad's A presses the control; a frame marks the chosen one. Works while the game is paused.
class PanelNavigator : public engine::Behaviour {
 public:
  std::vector<std::vector<engine::Ref<engine::ui::Selectable>>> rows;  // each row left to right
  engine::Ref<engine::ui::RectTransform> marker;
  float sliderStep = 0.1f;
  float repeatSeconds = 0.25f;
  int row = 0;
  int column = 0;

  void OnEnable() override;
  void Update() override;
  // One step: dy up (+1) or down (-1), dx right (+1) or left (-1); press activates.
  void Move(int dx, int dy);
  void Press();
  engine::ui::Selectable* Current() const;

 private:
  void Mark();
  glm::ivec2 held_{0, 0};
  float repeat_ = 0.f;
};

// The player's aiming in the battle: the view turned by the pointer at the stored
// sensitivities, an aiming rig on every weapon with its aiming and crouching poses, the scope
// overlay of the sniper rifle, each position's turning limits and the aim assist.
void BuildAiming(game::GM& gm, engine::Camera& eye, engine::Transform& hud);
// Makes the scope's picture, once; pure work that a background load does off the main thread.
void PrepareAimingPictures();

// The settings panel opened from the pause panel, and the control layouts with their toggles,
// wired into the battle manager's slots.
void BuildSettingsAndLayouts(game::GM& gm, engine::Transform& canvas, engine::Transform& controls);

}  // namespace content

namespace content {

// The battle with the sniper's scope up ("battle-scope") or the settings panel open
// ("battle-settings"), for looking at them.
void BuildBattleScopeDemoScene();
void BuildBattleSettingsDemoScene();

}  // namespace content
