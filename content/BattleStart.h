#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {
class GameFlowManager;
class GM;
class SceneLoader;
}  // namespace game

namespace content {

// How battles begin in this run. A person in the window (or the bot) picks the guns and watches
// the opening; tests and headless smoke runs go straight to play with the guns the profile owns.
// Loads in the background keep a window drawing; elsewhere a load happens on a known frame.
struct BattleStartOptions {
  bool showLoadout = false;
  bool loadInBackground = false;
};
BattleStartOptions& BattleStart();

// A lasting-for-its-scene loading panel on a canvas of its own, with the loader on the canvas.
game::SceneLoader& BuildSceneLoader();

// The loadout screen, the opening scene with its skip button, and the flow between them. The
// play objects are off until play begins.
game::GameFlowManager& BuildBattleStart(game::GM& gm, const std::vector<engine::GameObject*>& playObjects);

// The camera's flight of the opening scene: keys of position and aim point in time, passed
// through smoothly (Catmull-Rom), eased out into the last key.
class OpeningFlight : public engine::Behaviour {
 public:
  struct Key {
    float time;
    glm::vec3 position;
    glm::vec3 lookAt;
  };
  std::vector<Key> keys;
  float elapsed = 0.f;

  void OnEnable() override;
  void Update() override;
  void Sample(float time);
};

// Space or Escape skips the opening scene on the desktop.
class OpeningSkipKeys : public engine::Behaviour {
 public:
  engine::Ref<game::GameFlowManager> flow;
  void Update() override;
};

}  // namespace content
