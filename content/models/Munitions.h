#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

// What the field cannon fires and the player throws or calls in: the balls and grenades with
// their burst payloads, the blast, the gas cloud and the bombers' run, built from primitives.
namespace content::models {

// The burst effect left where a ball or grenade bursts: flash, fireball, smoke and a crater.
const engine::Template& Blast();
// The cannon's round shot: bursts into a blast zone (tagged "bomb").
const engine::Template& CannonBall();
// The hand grenade's body: bursts into a blast zone (tagged "bomb").
const engine::Template& HandGrenade();
// The mustard-gas grenade's body: bursts into a drifting yellow cloud (tagged "Gas").
const engine::Template& GasGrenade();
// The called air strike: bombers over the beach and a line of bombs walking down it.
const engine::Template& Airstrike();

// A burst's payload that outlives its ball: it leaves the ball when it comes on, drifts with
// the wind and goes after its time.
class DriftingCloud : public engine::Behaviour {
 public:
  glm::vec3 wind{0.6f, 0.f, -0.4f};
  float lifetime = 9.f;

  void Start() override;
  void Update() override;
};

// Flies its object straight on at a steady speed (the bombers' pass).
class FlyOver : public engine::Behaviour {
 public:
  glm::vec3 velocity{0.f, 0.f, 45.f};
  void Update() override;
};

// A model in hand of the grenades and the air strike's signal flare.
void BuildThrowable(engine::Transform& model, int kind);  // 0 grenade, 1 gas, 2 flare

}  // namespace content::models
