/*
 * Slides the hand between a raised and a lowered local position. The two commands only set the
 * target and the isMoving flag; Update does the moving until the hand arrives. Enabling the object
 * starts the raise and switches on the throw swing beside it, and disabling switches the swing
 * off.
 */
#include "game/arsenal/GrenadeBringUp.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "game/arsenal/HandThrowRotation.h"

namespace game {

void GrenadeBringUp::BringUpGrenade() {
  targetLocalPos = localUpOffset;
  isMoving = true;
}

void GrenadeBringUp::PutDownGrenade() {
  targetLocalPos = localDownOffset;
  isMoving = true;
}

void GrenadeBringUp::OnEnable() {
  BringUpGrenade();
  if (auto* swing = GetComponent<HandThrowRotation>()) swing->SetEnabled(true);
}

void GrenadeBringUp::OnDisable() {
  if (auto* swing = GetComponent<HandThrowRotation>()) swing->SetEnabled(false);
}

void GrenadeBringUp::Update() {
  if (!isMoving) return;
  engine::Transform& hand = transform();
  const glm::vec3 next = engine::math::MoveTowards(hand.localPosition(), targetLocalPos, moveSpeed * engine::Time::deltaTime());
  hand.SetLocalPosition(next);
  if (engine::math::Distance(next, targetLocalPos) < 0.001f) {
    // Snaps the last fraction so that the hand rests exactly on the target and later frames return
    // early.
    hand.SetLocalPosition(targetLocalPos);
    isMoving = false;
  }
}

}  // namespace game
