#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace game {
class GM;
}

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

// The player's aiming in the battle: the view turned by the pointer at the stored
// sensitivities, an aiming rig on every weapon with its aiming and crouching poses, the scope
// overlay of the sniper rifle, each position's turning limits and the aim assist.
void BuildAiming(game::GM& gm, engine::Camera& eye, engine::Transform& hud);

// The settings panel opened from the pause panel, and the control layouts with their toggles,
// wired into the battle manager's slots.
void BuildSettingsAndLayouts(game::GM& gm, engine::Transform& canvas, engine::Transform& controls);

}  // namespace content
