/*
 * Turns a flying ball into a stationary blast at its first touch of a bursting surface. Start
 * settles the sound beforehand, muting the ball and its first child when the "Effect" preference
 * is zero or unset.
 */
#include "game/arsenal/BulletCannon.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Prefs.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"

namespace game {

void BulletCannon::Start() {
  if (engine::Prefs::Current().GetInt("Effect", 0) != 0) return;
  if (auto* audio = GetComponent<engine::AudioSource>()) audio->mute = true;
  if (transform().childCount() > 0) {
    if (auto* audio = transform().GetChild(0)->gameObject().GetComponent<engine::AudioSource>()) audio->mute = true;
  }
}

void BulletCannon::OnTriggerEnter(engine::Collider& other) {
  // The ball stays for two seconds after bursting and may touch more colliders; the flag keeps it
  // to one blast.
  if (hasExploded) return;
  const int tankLayer = engine::LayerMask::NameToLayer("Tank");
  const bool bursts = other.CompareTag("Ground") || other.CompareTag("water") ||
                      (tankLayer >= 0 && other.gameObject().layer == tankLayer);
  if (!bursts) return;
  hasExploded = true;
  Destroy(gameObject(), 2.f);
  // The blast stays where the ball burst rather than falling on through the ground with it.
  if (auto* body = GetComponent<engine::Rigidbody>()) {
    body->velocity = glm::vec3(0.f);
    body->isKinematic = true;
  }
  if (ExplotionCannon) Instantiate(*ExplotionCannon, transform().position(), transform().rotation());
  if (transform().childCount() > 0) transform().GetChild(0)->gameObject().SetActive(true);
}

}  // namespace game
