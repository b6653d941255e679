#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/physics/Physics.h"

namespace engine {
class SphereCollider;
}

namespace game {

// Watches a sphere trigger on its object: a newcomer inside the field of view with a clear ray
// raises `OnGainSight`, tested again every half second until it does; one that leaves raises
// `OnLoseSight`.
class EnemyLineOfSightChecker : public engine::Behaviour {
 public:
  engine::Ref<engine::SphereCollider> Collider;  // the own sphere; its radius is the sight range
  float FieldOfView = 90.f;                        // taken as radians by the view test
  int LineOfSightLayers = engine::Physics::DefaultRaycastLayers;
  engine::Event<engine::GameObject*> OnGainSight;
  engine::Event<engine::GameObject*> OnLoseSight;
  engine::RoutineHandle checkRoutine;

  static constexpr float RETEST_INTERVAL = 0.5f;

  bool CheckLineOfSight(engine::GameObject& Target);
  float SightRadius() const;

  void Awake() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  // The routine reads its target from here: a frame holds no handles past the world's end.
  engine::Routine CheckForLineOfSight();
  engine::Ref<engine::GameObject> checkTarget_;
};

}  // namespace game
