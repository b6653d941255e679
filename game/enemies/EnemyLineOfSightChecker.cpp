/*
 * Turns contacts with a sphere trigger into sight events. An object that enters is tested at once;
 * if the test fails, it is stored in checkTarget_ and a routine repeats the test until it passes
 * or a trigger exit stops it. CheckLineOfSight raises OnGainSight itself, so its callers must not
 * raise it again.
 */
#include "game/enemies/EnemyLineOfSightChecker.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"

namespace game {

void EnemyLineOfSightChecker::Awake() {
  if (!Collider) Collider = GetComponent<engine::SphereCollider>();
}

float EnemyLineOfSightChecker::SightRadius() const { return Collider ? Collider->worldRadius() : 0.f; }

bool EnemyLineOfSightChecker::CheckLineOfSight(engine::GameObject& Target) {
  const glm::vec3 from = transform().position();
  const glm::vec3 offset = Target.transform().position() - from;
  const float length = glm::length(offset);
  // Coinciding positions give a zero direction instead of a division by zero.
  const glm::vec3 direction = length > 0.00001f ? offset / length : glm::vec3(0.f);
  if (glm::dot(direction, transform().forward()) < std::cos(FieldOfView)) return false;
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(from, direction, hit, SightRadius(), LineOfSightLayers)) return false;
  OnGainSight.Invoke(&Target);
  return true;
}

void EnemyLineOfSightChecker::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject& newcomer = other.gameObject();
  if (CheckLineOfSight(newcomer)) return;
  // Stored before the routine starts, since its loop ends at once on an empty target.
  checkTarget_ = &newcomer;
  checkRoutine = StartRoutine(CheckForLineOfSight());
}

void EnemyLineOfSightChecker::OnTriggerExit(engine::Collider& other) {
  OnLoseSight.Invoke(&other.gameObject());
  if (checkRoutine) StopRoutine(checkRoutine);
  checkRoutine = {};
}

engine::Routine EnemyLineOfSightChecker::CheckForLineOfSight() {
  while (checkTarget_ && !CheckLineOfSight(*checkTarget_)) co_await engine::Wait(RETEST_INTERVAL);
}

}  // namespace game
