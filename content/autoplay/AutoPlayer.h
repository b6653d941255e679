#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/KeyCode.h"

namespace game {
class Enemy;
class GM;
class WaveManager;
class Weapon;
}  // namespace game

namespace content {

class PlayerControls;

// A small bot that plays the battle through the player's own inputs (mouse motion, the fire
// button, R, Q, the number keys, the result panel's buttons), for smoke runs, soaks and
// balance runs: it turns to the nearest enemy it can see (soldier, tank or aeroplane), fires, reloads when empty, moves
// when its position falls or it runs dry, and takes out a medical kit when a position is down.
// It lives across scene loads and finds each new battle by itself.
class AutoPlayer : public engine::Behaviour {
 public:
  float retargetInterval = 0.25f;  // seconds between searches for the nearest visible enemy
  float maxTurnPerSecond = 240.f;  // degrees, like a quick hand on a mouse
  float fireCone = 0.8f;           // degrees of aim error within which it fires
  float tapInterval = 0.3f;        // seconds between its taps on the loadout
  bool skipOpening = true;         // skips the opening scene, or watches it to its end
  float resultReadSeconds = 2.f;   // how long it looks at a wave's result before going on
  float searchAfter = 8.f;         // seconds without a target in sight, enemies still up, before it moves

  // Makes a bot on its own lasting object.
  static AutoPlayer& Create();

  void Update() override;

 private:
  bool FindBattle();
  bool BeforePlay();
  engine::GameObject* NearestVisible() const;
  bool Visible(engine::GameObject& target, glm::vec3 point) const;
  static bool Standing(engine::GameObject& target);
  static glm::vec3 AimPoint(engine::GameObject& target);
  void Aim(glm::vec3 point, float& error);
  void Press(engine::KeyCode key);
  void Hold(engine::KeyCode key, bool down);
  void PressResultButton();
  void ChooseWeapon(const game::Weapon& weapon);
  bool Search();

  engine::Ref<game::GM> gm_;
  engine::Ref<PlayerControls> controls_;
  engine::Ref<engine::Transform> eye_;
  engine::Ref<engine::GameObject> target_;
  engine::Ref<game::WaveManager> answered_;
  float retarget_ = 0.f;
  float resultShownFor_ = 0.f;
  float decide_ = 0.f;
  float unseen_ = 0.f;   // seconds without a visible target while enemies still stand
  int searchFrom_ = -1;  // the position it left to look for them; -1: not searching
  bool fireHeld_ = false;
  engine::KeyCode tapped_ = engine::KeyCode::None;  // let go on the next frame
};

}  // namespace content
