/*
 * Plays throw gestures as routines that move the hand out to a target and back to a rest pose
 * recorded in Awake. One component both tilts and shifts the hand, the other only shifts it. In
 * both, PlayThrowMotion replaces a running gesture with a new one, and throwRoutine holds the
 * current one until it ends.
 */
#include "game/arsenal/HandThrowRotation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Math.h"
#include "game/arsenal/GrenadeBringUp.h"

namespace game {

void HandThrowRotation::Awake() {
  originalRot = transform().localRotation();
  if (!GrenadeBringUp) GrenadeBringUp = GetComponent<game::GrenadeBringUp>();
  // The raised offset is preferred because the hand may not be raised yet when Awake runs, and the
  // swing has to return to the raised place.
  originalPos = GrenadeBringUp ? GrenadeBringUp->localUpOffset : transform().localPosition();
}

void HandThrowRotation::PlayThrowMotion() {
  // Two routines writing the same transform would fight each other. The new swing starts from the
  // rest pose, not from where the old one stopped.
  if (throwRoutine) StopRoutine(throwRoutine);
  throwRoutine = {};
  if (!gameObject().activeInHierarchy()) return;  // a hidden hand does not swing
  throwRoutine = StartRoutine(ThrowSwing());
}

engine::Routine HandThrowRotation::ThrowSwing() {
  glm::vec3 rest = engine::math::ToEuler(originalRot);
  // Brings each angle into 0 to 360 before the throw angle is added, so -30 becomes 330.
  for (int i = 0; i < 3; ++i) rest[i] = engine::math::Repeat(rest[i], 360.f);
  const glm::quat targetRot = engine::math::Euler(rest.x + throwAngleX, rest.y, rest.z);
  const glm::vec3 targetPos = originalPos + glm::vec3(0.f, 0.f, throwBackOffsetZ);
  engine::Transform& hand = transform();
  float t = 0.f;
  do {
    // Progress, not seconds: at rotateSpeed 4 and 0.1 second frames t goes 0.4, 0.8, 1.2, and the
    // clamp makes the last step land exactly on the target.
    t += engine::Time::deltaTime() * rotateSpeed;
    const float k = engine::math::Clamp01(t);
    hand.SetLocalRotation(engine::math::Slerp(originalRot, targetRot, k));
    hand.SetLocalPosition(engine::math::Lerp(originalPos, targetPos, k));
    co_await engine::NextFrame();
  } while (t < 1.f);
  // The frame that finds the swing out done already makes the first step back.
  t = 0.f;
  do {
    t += engine::Time::deltaTime() * returnSpeed;
    const float k = engine::math::Clamp01(t);
    hand.SetLocalRotation(engine::math::Slerp(targetRot, originalRot, k));
    hand.SetLocalPosition(engine::math::Lerp(targetPos, originalPos, k));
    co_await engine::NextFrame();
  } while (t < 1.f);
  // Writes the exact rest pose so that rounding cannot build up over repeated throws.
  hand.SetLocalRotation(originalRot);
  hand.SetLocalPosition(originalPos);
  // Clears the handle so the next throw does not try to stop a finished routine.
  throwRoutine = {};
}

void HandThrowMotion::Awake() { originalPos = transform().localPosition(); }

void HandThrowMotion::Update() {
  if (engine::Input::GetKey(engine::KeyCode::Space)) PlayThrowMotion();
}

void HandThrowMotion::PlayThrowMotion() {
  if (throwRoutine) StopRoutine(throwRoutine);
  throwRoutine = {};
  // A hidden hand keeps its pose; any earlier motion has already been stopped above.
  if (!gameObject().activeInHierarchy()) return;
  throwRoutine = StartRoutine(ThrowMotion());
}

engine::Routine HandThrowMotion::ThrowMotion() {
  engine::Transform& hand = transform();
  // Fixed once before the loops, so turning the hand during the throw does not bend its path.
  const glm::vec3 target = originalPos + hand.forward() * forwardDistance + hand.up() * upDistance;
  float t = 0.f;
  do {
    t += engine::Time::deltaTime() * speed;
    hand.SetLocalPosition(engine::math::Lerp(originalPos, target, engine::math::Clamp01(t)));
    co_await engine::NextFrame();
  } while (t < 1.f);
  t = 0.f;
  do {
    t += engine::Time::deltaTime() * returnSpeed;
    hand.SetLocalPosition(engine::math::Lerp(target, originalPos, engine::math::Clamp01(t)));
    co_await engine::NextFrame();
  } while (t < 1.f);
  // Ends exactly at the recorded rest position, from which the next throw is measured.
  hand.SetLocalPosition(originalPos);
  throwRoutine = {};
}

}  // namespace game
