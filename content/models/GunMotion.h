#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {
class SoundManager;
class Weapon;
}  // namespace game

namespace content::models {

// What the player sees and hears of a gun in hand: the reload's dip, lift and roll of the held
// model, the shot's sound and a tracer from the muzzle to where the shot went.
class GunMotion : public engine::Behaviour {
 public:
  engine::Ref<game::Weapon> weapon;
  engine::Ref<engine::Transform> hold;  // between the weapon object and the recoiling model
  engine::Ref<game::SoundManager> sounds;
  float reloadDip = 0.05f;     // metres down at the middle of a reload
  float reloadTilt = -18.f;    // degrees the muzzle lifts, to bring the breech to the eye
  float reloadRoll = -30.f;    // degrees it rolls over onto its side
  float tracerSpeed = 260.f;   // metres per second: slow enough to be seen

  void Awake() override;
  void OnDestroy() override;
  void LateUpdate() override;

 private:
  uint64_t shotListener_ = 0;
  uint64_t reloadListener_ = 0;
};

// A glowing streak that runs from one point to another, then hides until it is sent again.
class TracerRound : public engine::Behaviour {
 public:
  glm::vec3 from{0.f};
  glm::vec3 to{0.f};
  float speed = 260.f;
  float length = 5.f;
  float maxDistance = 150.f;  // a streak fades from sight long before the end of the range

  // Sends it from the start to the end and shows it.
  void Launch(glm::vec3 start, glm::vec3 end, float metresPerSecond);
  void Update() override;

 private:
  float total_ = 0.f;
  glm::vec3 direction_{0.f, 0.f, 1.f};
  float travelled_ = 0.f;
};

}  // namespace content::models
