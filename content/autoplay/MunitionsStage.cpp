/*
 * Plays a scripted scene in a running battle so that one munition can be looked at without a
 * player's hand. Create makes a root object that outlives scene loads and gives it the stage's
 * name; Start then launches the Run coroutine, which waits for the battle and branches on that
 * name. The cannon and airstrike branches press keys through the input system and return early.
 * Any other name falls through to the grenade scene, which gathers soldiers, pins them in place
 * and drops a grenade among them.
 */
#include "content/autoplay/MunitionsStage.h"

#include <vector>

#include "content/PlayerControls.h"
#include "content/models/Munitions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Math.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/ui/LineRenderer.h"
#include "game/arsenal/MouseRotator.h"
#include "game/enemies/AllyGunner.h"
#include "game/battle/GM.h"
#include "game/enemies/Enemy.h"
#include "game/profile/PlayerDataManager.h"

namespace content {

MunitionsStage& MunitionsStage::Create(const std::string& stage) {
  engine::GameObject& root = engine::GameObject::Create("MunitionsStage");
  engine::Object::DontDestroyOnLoad(root);
  auto* director = root.AddComponent<MunitionsStage>();
  // Run picks its branch by this name, so it has to be set before the first wait there ends.
  director->stage = stage;
  return *director;
}

void MunitionsStage::Start() { StartRoutine(Run()); }

engine::Routine MunitionsStage::Run() {
  // There is no time limit: without both objects the routine stays here for good.
  co_await engine::Until([] { return FindObjectOfType<game::GM>() && FindObjectOfType<PlayerControls>(); });
  game::GM* gm = FindObjectOfType<game::GM>();
  PlayerControls* keys = FindObjectOfType<PlayerControls>();
  if (stage == "cannon") {
    co_await engine::Wait(0.5f);
    gm->ChangePlaceFromButton(2);
    if (keys->view) keys->view->targetAngles = keys->view->followAngles = {4.f, 12.f, 0.f};  // a little up and right
    co_await engine::Wait(2.f);
    // The press must last over a frame boundary, or code that polls the button could miss it.
    engine::Input::system().SetKey(engine::KeyCode::Mouse0, true);
    co_await engine::NextFrame();
    engine::Input::system().SetKey(engine::KeyCode::Mouse0, false);
    for (engine::ui::LineRenderer* line : FindObjectsOfType<engine::ui::LineRenderer>()) {
      if (line->positionCount() > 0) {
        engine::Log::Info("Stage: the cannon fired, its arc {} points from {} {} {} to {} {} {}", line->positionCount(),
                          line->positions.front().x, line->positions.front().y, line->positions.front().z,
                          line->positions.back().x, line->positions.back().y, line->positions.back().z);
      }
    }
    co_return;
  }
  if (stage == "airstrike") {
    // Tops up only an empty stock, so that the key presses below have a strike to spend.
    if (auto* profile = game::PlayerDataManager::instance.get(); profile && profile->GetAirstrikeCount() < 1) {
      profile->AddAirstrikes(1);
    }
    co_await engine::Wait(0.5f);
    for (engine::KeyCode key : {engine::KeyCode::Alpha9, engine::KeyCode::Mouse0}) {
      engine::Input::system().SetKey(key, true);
      co_await engine::NextFrame();
      engine::Input::system().SetKey(key, false);
      co_await engine::Wait(1.2f);
    }
    engine::Log::Info("Stage: the air strike called at frame {}", engine::Time::frameCount());
    co_return;
  }
  // The first soldiers ashore, held together on the beach.
  const glm::vec3 where{-4.f, 0.f, 24.f};
  // The allies would end the wave before the picture: they hold their fire here.
  for (game::AllyGunner* ally : FindObjectsOfType<game::AllyGunner>()) ally->SetEnabled(false);
  // Refs are kept because a soldier may be destroyed during the frames that follow; the placing
  // loop tests each one.
  std::vector<engine::Ref<game::Enemy>> group;
  // The list is rebuilt on every frame, so the dead drop out. After 3000 frames the scene goes on
  // with however many were found, perhaps none.
  for (int wait = 0; wait < 3000 && group.size() < 5; ++wait) {
    group.clear();
    for (game::Enemy* soldier : FindObjectsOfType<game::Enemy>()) {
      if (!soldier->isDead && group.size() < 5) group.emplace_back(soldier);
    }
    co_await engine::NextFrame();
  }
  // The last stands off, so that the wave goes on and the view stays on the beach.
  const glm::vec3 places[] = {{0, 0, 0}, {2.f, 0, 1.f}, {-2.f, 0, 0.5f}, {1.f, 0, -2.f}, {14.f, 0, 6.f}};
  // Repeated on each frame, since the agents could otherwise walk off. The index also picks the
  // place, so the cap of five above must not exceed the entries in places.
  for (int frame = 0; frame < 130; ++frame) {
    for (size_t i = 0; i < group.size(); ++i) {
      if (!group[i]) continue;
      if (auto* agent = group[i]->GetComponent<engine::NavMeshAgent>()) agent->Warp(where + places[i]);
      group[i]->transform().SetRotation(engine::math::Euler(0.f, 180.f, 0.f));
    }
    co_await engine::NextFrame();
  }
  // Any name but "gas" gets the hand grenade.
  const engine::Template& munition = stage == "gas" ? models::GasGrenade() : models::HandGrenade();
  Instantiate(munition, where + glm::vec3(0.5f, 1.5f, 0.f), engine::math::Identity());
  engine::Log::Info("Stage: the {} is down among {} soldiers at frame {}", stage, group.size(), engine::Time::frameCount());
}

}  // namespace content
