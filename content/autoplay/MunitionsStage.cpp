#include "content/autoplay/MunitionsStage.h"

#include <algorithm>
#include <cmath>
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
#include "game/enemies/BoatMover.h"
#include "game/enemies/PlaneEnemy.h"
#include "game/enemies/TankEnemy.h"
#include "game/battle/GM.h"
#include "game/battle/WaveManager.h"
#include "game/enemies/Enemy.h"
#include "game/profile/PlayerDataManager.h"

namespace content {
namespace {

// The first machine of the stage's kind still in the battle, and the point to look at on it.
engine::GameObject* Machine(const std::string& stage, glm::vec3& lookAt) {
  if (stage == "boat") {
    for (game::BoatMover* boat : engine::Object::FindObjectsOfType<game::BoatMover>()) {
      lookAt = boat->transform().position() + glm::vec3(0.f, 1.f, 0.f);
      return &boat->gameObject();
    }
  } else if (stage == "tank") {
    for (game::TankEnemy* tank : engine::Object::FindObjectsOfType<game::TankEnemy>()) {
      if (tank->isDead) continue;
      lookAt = tank->transform().position() + glm::vec3(0.f, 1.5f, 0.f);
      return &tank->gameObject();
    }
  } else {
    for (game::PlaneEnemy* plane : engine::Object::FindObjectsOfType<game::PlaneEnemy>()) {
      if (plane->isDead) continue;
      lookAt = plane->transform().position();
      return &plane->gameObject();
    }
  }
  return nullptr;
}

// Puts a machine of the kind at the head of the wave's queue and lets the wave send it.
void SendMachine(game::WaveManager& waves, const std::string& stage) {
  const game::WaveEnemyType kind = stage == "boat"   ? game::WaveEnemyType::Boat
                                   : stage == "tank" ? game::WaveEnemyType::Tank
                                                     : game::WaveEnemyType::Plane;
  for (game::EnemySpawnInfo& row : waves.enemyTypes) {
    if (row.category != kind || row.startWave > waves.currentWave) continue;
    if (kind == game::WaveEnemyType::Boat) {
      waves.boatQueue.push_front(&row);
      waves.SpawnNextBoat();
    } else if (kind == game::WaveEnemyType::Tank) {
      waves.tankQueue.push_front(&row);
      waves.SpawnNextTank();
    } else {
      waves.planeQueue.push_front(&row);
      waves.SpawnNextPlane();
    }
    engine::Log::Info("Stage: {} sent into wave {}", row.enemyName, waves.currentWave);
    return;
  }
  engine::Log::Warning("Stage: wave {} has no {} to send", waves.currentWave, stage);
}

// Turns the player's view straight at a point, within the view's own limits.
void LookAt(PlayerControls& keys, glm::vec3 point) {
  game::MouseRotator* view = keys.view.get();
  if (!view || !keys.eye) return;
  const engine::Transform* parent = view->transform().parent();
  const glm::quat rest = (parent ? parent->rotation() : glm::quat(1.f, 0.f, 0.f, 0.f)) * view->originalRotation;
  const glm::vec3 to = glm::inverse(rest) * glm::normalize(point - keys.eye->position());
  constexpr float kDegrees = 180.f / engine::math::kPi;
  const float yaw = std::clamp(std::atan2(to.x, to.z) * kDegrees, view->minYRotation, view->maxYRotation);
  const float pitch = std::clamp(std::asin(std::clamp(to.y, -1.f, 1.f)) * kDegrees, view->minXRotation, view->maxXRotation);
  view->targetAngles = {pitch, yaw, 0.f};
}

}  // namespace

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
  co_await engine::Until([] { return FindObjectOfType<game::GM>() && FindObjectOfType<PlayerControls>(); });
  game::GM* gm = FindObjectOfType<game::GM>();
  PlayerControls* keys = FindObjectOfType<PlayerControls>();
  if (stage == "cannon") {
    co_await engine::Wait(0.5f);
    gm->ChangePlaceFromButton(2);
    if (keys->view) keys->view->targetAngles = keys->view->followAngles = {4.f, 12.f, 0.f};  // a little up and right
    co_await engine::Wait(2.f);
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
  if (stage == "boat" || stage == "tank" || stage == "plane") {
    // The wave's own machine when it has one; otherwise the stage sends one of the kind in by
    // the wave's usual way (its spawn points and routes), once the wave has been composed.
    // Found afresh each frame: nothing of the scene is held across a wait.
    game::WaveManager* waves = nullptr;
    while ((waves = FindObjectOfType<game::WaveManager>()) && waves->debugWaveEnemyNames.empty()) {
      co_await engine::NextFrame();
    }
    glm::vec3 point{0.f};
    if (waves && !Machine(stage, point)) SendMachine(*waves, stage);
    // A boat stops at the waterline, far out: the sniper's scope brings it near.
    if (stage == "boat") {
      gm->ChangePlaceFromButton(3);
      co_await engine::Wait(0.5f);
      keys = FindObjectOfType<PlayerControls>();
      if (!keys) co_return;
    }
    // The view follows the first machine of the kind from the moment it is in the battle.
    bool seen = false;
    for (int frame = 0;; ++frame) {
      // The scope's second step, once it is up.
      if (stage == "boat" && frame == 60) keys->StepScope();
      if (Machine(stage, point)) {
        if (!seen) {
          engine::Log::Info("Stage: the {} in view from frame {}", stage, engine::Time::frameCount());
          engine::Input::system().SetKey(engine::KeyCode::Mouse1, true);  // down the sights
        }
        seen = true;
        LookAt(*keys, point);
      }
      co_await engine::NextFrame();
      keys = FindObjectOfType<PlayerControls>();
      if (!keys) co_return;
    }
  }
  if (stage == "hits") {
    // The machine gun fires into the sandbags and the sand before the wall: what the bullets
    // throw up, close to the eye. The allies hold their fire: a wave's first soldier shot at
    // once would end it before the picture.
    for (game::AllyGunner* ally : FindObjectsOfType<game::AllyGunner>()) ally->SetEnabled(false);
    co_await engine::Wait(0.5f);
    gm->ChangePlaceFromButton(1);
    co_await engine::Wait(1.5f);
    keys = FindObjectOfType<PlayerControls>();
    if (!keys) co_return;
    for (;;) {
      LookAt(*keys, {-14.f, 0.3f, 13.6f});
      engine::Input::system().SetKey(engine::KeyCode::Mouse0, true);
      co_await engine::NextFrame();
      keys = FindObjectOfType<PlayerControls>();
      if (!keys) co_return;
    }
  }
  if (stage == "airstrike") {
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
  std::vector<engine::Ref<game::Enemy>> group;
  for (int wait = 0; wait < 3000 && group.size() < 5; ++wait) {
    group.clear();
    for (game::Enemy* soldier : FindObjectsOfType<game::Enemy>()) {
      if (!soldier->isDead && group.size() < 5) group.emplace_back(soldier);
    }
    co_await engine::NextFrame();
  }
  // The last stands off, so that the wave goes on and the view stays on the beach.
  const glm::vec3 places[] = {{0, 0, 0}, {2.f, 0, 1.f}, {-2.f, 0, 0.5f}, {1.f, 0, -2.f}, {14.f, 0, 6.f}};
  for (int frame = 0; frame < 130; ++frame) {
    for (size_t i = 0; i < group.size(); ++i) {
      if (!group[i]) continue;
      if (auto* agent = group[i]->GetComponent<engine::NavMeshAgent>()) agent->Warp(where + places[i]);
      group[i]->transform().SetRotation(engine::math::Euler(0.f, 180.f, 0.f));
    }
    co_await engine::NextFrame();
  }
  const engine::Template& munition = stage == "gas" ? models::GasGrenade() : models::HandGrenade();
  Instantiate(munition, where + glm::vec3(0.5f, 1.5f, 0.f), engine::math::Identity());
  engine::Log::Info("Stage: the {} is down among {} soldiers at frame {}", stage, group.size(), engine::Time::frameCount());
}

}  // namespace content
