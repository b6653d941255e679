/*
 * Keeps one health value and derives the screen tint and breathing sound from it. Each frame
 * regenerates first, so both effects read the updated health. Damage restarts the regeneration
 * delay and refreshes both effects at once, while healing leaves them to the next frame.
 */
#include "game/arsenal/player.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "engine/ui/Image.h"

namespace game {

void player::Start() {
  currentHealth = maxHealth;
  if (!heavyBreathingSound) heavyBreathingSound = GetComponent<engine::AudioSource>();
}

void player::Update() {
  if (engine::Time::time() - lastDamageTime >= regenDelay && currentHealth < maxHealth) RegenerateHealth();
  UpdateBloodOverlay();
  UpdateBreathing();
}

void player::RegenerateHealth() {
  isRegenerating = true;
  currentHealth = std::clamp(currentHealth + healthRegenRate * engine::Time::deltaTime(), 0.f, maxHealth);
}

void player::UpdateBloodOverlay() {
  if (!bloodOverlay) return;
  // With the defaults, health 75 gives 0.8 * (1 - 0.75) = 0.2, but anything below 30 jumps to the
  // full 0.8.
  const float target = currentHealth < criticalHealthThreshold
                           ? maxBloodAlpha
                           : maxBloodAlpha * (1.f - (maxHealth > 0.f ? currentHealth / maxHealth : 0.f));
  float& alpha = bloodOverlay->color.a;
  // Capping the step at 1 keeps a long frame from overshooting the target.
  alpha += (target - alpha) * engine::math::Clamp01(fadeSpeed * engine::Time::deltaTime());
}

void player::UpdateBreathing() {
  const bool critical = currentHealth <= criticalHealthThreshold;
  // The flag limits Play and Stop to threshold crossings.
  if (critical && !isBreathingSoundPlaying) {
    isBreathingSoundPlaying = true;
    if (heavyBreathingSound) heavyBreathingSound->Play();
  } else if (!critical && isBreathingSoundPlaying) {
    isBreathingSoundPlaying = false;
    if (heavyBreathingSound) heavyBreathingSound->Stop();
  }
}

void player::TackDamage(float damage) {
  // Once death is marked, further hits no longer restart the regeneration delay.
  if (IsAlive) return;
  currentHealth = std::clamp(currentHealth - damage, 0.f, maxHealth);
  lastDamageTime = engine::Time::time();
  isRegenerating = false;
  if (currentHealth <= 0.f) IsAlive = true;
  UpdateBloodOverlay();
  UpdateBreathing();
}

void player::Heal(float amount) { currentHealth = std::clamp(currentHealth + amount, 0.f, maxHealth); }

void player::Die() { IsAlive = true; }

}  // namespace game
