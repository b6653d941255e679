#pragma once

#include "engine/animation/AnimationClip.h"

// The figures' motions, built from kit poses; each made once and shared. Lengths are the
// clips' own; give a state the same length to play a clip at its pace.
namespace content::kit::clips {

// Soldiers
engine::AnimationClipPtr Idle();          // breathing, rifle held ready (loops)
engine::AnimationClipPtr Crouch();        // kneeling, ready (loops)
engine::AnimationClipPtr Run();           // a stride with the rifle at the port (loops)
engine::AnimationClipPtr Fire();          // aim, shot with recoil and flash, back to ready
engine::AnimationClipPtr FireCrouch();    // the same on one knee
engine::AnimationClipPtr JumpObstacle();  // a leap with the legs tucked
engine::AnimationClipPtr Die1();          // thrown onto the back
engine::AnimationClipPtr Die2();          // knees give way, falls forward
engine::AnimationClipPtr Die3();          // spun round, falls on the side
engine::AnimationClipPtr SitBoat();       // seated, rocking with the boat (loops)
engine::AnimationClipPtr JumpDownBoat1(); // stands, hops off the bow, lands crouched
engine::AnimationClipPtr JumpDownBoat2(); // climbs and vaults over the side

// Defenders at the positions
engine::AnimationClipPtr DefenderAim();     // aiming over the parapet (loops)
engine::AnimationClipPtr DefenderFire();    // a shot and working the bolt
engine::AnimationClipPtr DefenderReload();  // rifle down, a new clip pressed in
engine::AnimationClipPtr DefenderDuck();    // down behind the parapet and up again
engine::AnimationClipPtr DefenderDie();     // hit, falls back from the parapet

}  // namespace content::kit::clips
