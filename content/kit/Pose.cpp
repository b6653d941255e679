/*
 * Describes how a figure stands as plain joint values and writes them out in two ways. The pose
 * functions fill in a Pose, some by starting from another and overriding parts of it. Key and
 * Apply both walk that Pose through EachNode, one recording it into an animation clip and the
 * other setting it on live transforms, so a joint added to EachNode reaches both.
 */
#include "content/kit/Pose.h"

#include <string>

#include "content/kit/Figure.h"
#include "engine/math/Math.h"

namespace content::kit {

Pose Ready() {
  Pose p;
  p.armR = {-12.f, 0.f, -6.f};
  p.forearmR = {-55.f, 0.f, 0.f};
  p.armL = {-48.f, 0.f, 14.f};
  p.forearmL = {-42.f, 0.f, 0.f};
  p.weapon = {0.16f, 0.1f, 0.28f};
  p.weaponTurn = {-28.f, -50.f, 0.f};
  return p;
}

Pose Aiming() {
  Pose p;
  p.head = {6.f, 8.f, 0.f};
  p.torso = {2.f, 0.f, 0.f};
  p.armR = {-62.f, 0.f, -28.f};
  p.forearmR = {-52.f, 0.f, 0.f};
  p.armL = {-82.f, 0.f, 22.f};
  p.forearmL = {-18.f, 0.f, 0.f};
  p.weapon = {0.09f, 0.45f, 0.16f};
  p.weaponTurn = {0.f, 0.f, 0.f};
  return p;
}

Pose Kneeling() {
  Pose p = Ready();
  p.hips = {0.f, 0.56f, 0.f};
  // The left shin's 85 undoes the thigh's -85 and leaves the shin upright, while the right leg's 5
  // and 88 add up to 93, laying that shin back along the ground.
  p.legL = {-85.f, 0.f, 0.f};
  p.shinL = {85.f, 0.f, 0.f};
  p.legR = {5.f, 0.f, 0.f};
  p.shinR = {88.f, 0.f, 0.f};
  p.torso = {8.f, 0.f, 0.f};
  return p;
}

Pose KneelingAim() {
  Pose p = Aiming();
  const Pose k = Kneeling();
  // Only the hips and legs come from the kneel; the torso keeps the aiming lean of 2 degrees, not
  // 8, so the arms and rifle still line up.
  p.hips = k.hips;
  p.legL = k.legL;
  p.shinL = k.shinL;
  p.legR = k.legR;
  p.shinR = k.shinR;
  return p;
}

Pose Seated() {
  Pose p = Ready();
  p.hips = {0.f, 0.5f, 0.f};
  p.legL = {-85.f, 0.f, 4.f};
  p.legR = {-85.f, 0.f, -4.f};
  p.shinL = {80.f, 0.f, 0.f};
  p.shinR = {80.f, 0.f, 0.f};
  p.torso = {6.f, 0.f, 0.f};
  p.weapon = {0.f, 0.12f, 0.3f};
  p.weaponTurn = {-82.f, 0.f, 0.f};
  p.armR = {-30.f, 0.f, -8.f};
  p.forearmR = {-50.f, 0.f, 0.f};
  p.armL = {-30.f, 0.f, 8.f};
  p.forearmL = {-50.f, 0.f, 0.f};
  return p;
}

namespace {

template <typename Visit>
void EachNode(const Pose& p, Visit visit) {
  // Only the hips and the weapon pass a position; the null pointer tells the visitor to leave the
  // other joints' offsets alone.
  visit(node::kHips, &p.hips, p.hipsTurn);
  visit(node::kTorso, nullptr, p.torso);
  visit(node::kHead, nullptr, p.head);
  visit(node::kArmL, nullptr, p.armL);
  visit(node::kArmR, nullptr, p.armR);
  visit(node::kForearmL, nullptr, p.forearmL);
  visit(node::kForearmR, nullptr, p.forearmR);
  visit(node::kLegL, nullptr, p.legL);
  visit(node::kLegR, nullptr, p.legR);
  visit(node::kShinL, nullptr, p.shinL);
  visit(node::kShinR, nullptr, p.shinR);
  visit(node::kWeapon, &p.weapon, p.weaponTurn);
}

}  // namespace

void Key(engine::AnimationClip& clip, float time, const Pose& pose) {
  EachNode(pose, [&](std::string_view path, const glm::vec3* position, glm::vec3 turn) {
    const std::string name(path);
    clip.Rotation(name, time, turn);
    if (position) clip.Position(name, time, *position);
  });
  // The flash is keyed as a uniform scale, so the default of 0 shrinks it to nothing.
  clip.Scale(std::string(node::kFlash), time, glm::vec3(pose.flash));
}

void Apply(engine::Transform& parent, const Pose& pose) {
  EachNode(pose, [&](std::string_view path, const glm::vec3* position, glm::vec3 turn) {
    engine::Transform* t = parent.Find(path);
    // A node that isn't found is skipped, so a figure lacking some parts still takes the rest of
    // the pose.
    if (!t) return;
    t->SetLocalRotation(engine::math::Euler(turn));
    if (position) t->SetLocalPosition(*position);
  });
  if (engine::Transform* flash = parent.Find(node::kFlash)) flash->SetLocalScale(glm::vec3(pose.flash));
}

}  // namespace content::kit
