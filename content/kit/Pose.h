#pragma once

#include <glm/vec3.hpp>

#include "engine/animation/AnimationClip.h"
#include "engine/core/Transform.h"

namespace content::kit {

// A whole figure's pose: joint turns in Euler degrees (forward swing is negative X, a forward
// lean of the hips or torso positive X), plus where the hips and the long arm sit.
struct Pose {
  glm::vec3 hips{0.f, 0.93f, 0.f};
  glm::vec3 hipsTurn{0.f};
  glm::vec3 torso{0.f};
  glm::vec3 head{0.f};
  glm::vec3 armL{0.f}, armR{0.f};
  glm::vec3 forearmL{0.f}, forearmR{0.f};
  glm::vec3 legL{0.f}, legR{0.f};
  glm::vec3 shinL{0.f}, shinR{0.f};
  glm::vec3 weapon{0.16f, 0.1f, 0.28f};
  glm::vec3 weaponTurn{0.f};
  float flash = 0.f;  // muzzle flash scale
};

// Standing with the rifle held across the chest, muzzle up and left.
Pose Ready();
// The rifle at the shoulder, looking along it.
Pose Aiming();
// On the right knee, the rifle held ready.
Pose Kneeling();
// On the right knee, aiming.
Pose KneelingAim();
// On a bench, the rifle upright between the knees.
Pose Seated();

// Keys every node of the pose into the clip at that time.
void Key(engine::AnimationClip& clip, float time, const Pose& pose);
// Sets the figure under parent (the object that holds "Figure") into the pose at once.
void Apply(engine::Transform& parent, const Pose& pose);

}  // namespace content::kit
