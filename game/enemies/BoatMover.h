#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/battle/WaveTypes.h"

namespace engine::ui {
class LineRenderer;
}

namespace game {

class WaveManager;

// A landing boat: takes one of the landing routes drawn in the scene, has the wave director
// seat a load of soldiers in it, carries them along the route and lets them jump ashore, where
// they fight as ordinary soldiers. The boat cannot be hurt, is not counted and stays where it
// landed.
class BoatMover : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::LineRenderer> routeLine;
  float speed = 5.f;
  bool invisibilityLine = false;
  std::vector<glm::vec3> pathPoints;
  int currentPointIndex = 0;
  float rotationSpeed = 0.f;
  int CountEnemy = 5;
  std::vector<engine::Ref<engine::Transform>> BoatSoldiresPlace;
  // Landing points by soldier order. When none are set, the children of the chosen route's
  // object are taken, so that each route brings its own beach.
  std::vector<engine::Ref<engine::Transform>> PointEnemy;
  bool IsStoped = false;
  engine::Ref<WaveManager> waveManager;
  std::vector<engine::Ref<engine::GameObject>> spawnedSoldiers;

  static constexpr float ARRIVAL_DISTANCE = 0.1f;
  static constexpr float JUMP_SECONDS = 2.5f;

  void Start() override;
  void Update() override;

  void LoadSoldiers();
  EnemySpawnInfo* GetRandomWeightedEnemy(const std::vector<EnemySpawnInfo*>& candidates) const;

 private:
  engine::Routine Landing();
};

}  // namespace game
