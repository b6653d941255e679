#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
namespace ui {
class Image;
}
}  // namespace engine

namespace game {

// The player's own health: it regenerates a while after the last damage, reddens the screen
// as it falls and breathes hard when it is low.
class player : public engine::Behaviour {
 public:
  float maxHealth = 100.f;
  float currentHealth = 100.f;
  engine::Ref<engine::ui::Image> bloodOverlay;
  float fadeSpeed = 2.f;
  float maxBloodAlpha = 0.8f;
  float criticalHealthThreshold = 30.f;
  float healthRegenRate = 5.f;  // per second
  float regenDelay = 3.f;       // seconds after the last damage
  float lastDamageTime = -1e9f;
  bool isRegenerating = false;
  engine::Ref<engine::Transform> pointplayer;
  bool IsAlive = false;  // set once the health reaches 0: it marks death
  engine::Ref<engine::AudioSource> heavyBreathingSound;
  bool isBreathingSoundPlaying = false;

  void Start() override;
  void Update() override;

  void TackDamage(float damage);
  void Heal(float amount);
  void Die();
  void RegenerateHealth();

 private:
  void UpdateBloodOverlay();
  void UpdateBreathing();
};

}  // namespace game
