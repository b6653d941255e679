/*
 * Builds the figures' animation clips by keying whole poses at chosen times. Each public function
 * starts from a base pose of the kit, copies it, changes some joints and keys the results; Make
 * runs that key writing on a new clip and smooths it. A static local holds each clip, so the keys
 * are written on the first call and later callers get the same object, where a change made by one
 * is seen by the rest. The looping clips end on the pose they began with, and named events mark
 * moments such as a shot or a landing.
 */
#include "content/kit/Clips.h"

#include <functional>
#include <memory>

#include "content/kit/Pose.h"

namespace content::kit::clips {
namespace {

using engine::AnimationClip;
using engine::AnimationClipPtr;
using Smooth = engine::AnimationCurve::Interpolation;

// The length is given by hand and not worked out from the keys, so a change of timing has to be
// made in both places: each clip here puts its last key exactly at its length. Interpolate comes
// after the callback because a new clip has no keys to smooth yet.
AnimationClipPtr Make(const char* name, float length, const std::function<void(AnimationClip&)>& keys) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = name;
  clip->length = length;
  keys(*clip);
  clip->Interpolate(Smooth::Smooth);
  return clip;
}

// A shot from the given aiming pose: the flash, the kick, and the settle.
void Shot(AnimationClip& c, Pose aim, float at) {
  // Times count from at. For Fire, with at = 0, the kick peaks at 0.04 s, the recoil holds until
  // 0.08 s and the aim is back at 0.22 s, so a clip that uses this needs at least 0.22 s after at.
  Key(c, at, aim);
  Pose kick = aim;
  kick.flash = 1.f;
  kick.weapon.z -= 0.06f;
  kick.weaponTurn.x -= 7.f;
  kick.torso.x -= 4.f;
  kick.head.x -= 3.f;
  kick.armR.x += 6.f;
  Key(c, at + 0.04f, kick);
  // Only the flash is cleared here. The second key holds the recoil while the flash dies, so the
  // kick outlasts the light.
  kick.flash = 0.f;
  Key(c, at + 0.08f, kick);
  Key(c, at + 0.22f, aim);
}

}  // namespace

AnimationClipPtr Idle() {
  static const auto clip = Make("Idle", 2.f, [](AnimationClip& c) {
    Pose p = Ready();
    Key(c, 0.f, p);
    Pose in = p;
    // The torso, hips and weapon are offset from Ready, but the head is set outright. A change to
    // Ready therefore carries over to the former and not to the head.
    in.torso.x -= 2.f;
    in.hips.y += 0.008f;
    in.head = {-3.f, 6.f, 0.f};
    in.weaponTurn.x -= 2.f;
    Key(c, 1.f, in);
    // The breath was posed on a copy, so p is unchanged and closes the loop without a jump.
    Key(c, 2.f, p);
    c.Event(1.f, "breath");
  });
  return clip;
}

// Breathes like Idle, but on one knee and with no event, so nothing that waits for "breath" hears
// from it.
AnimationClipPtr Crouch() {
  static const auto clip = Make("Crouch", 2.f, [](AnimationClip& c) {
    Pose p = Kneeling();
    Key(c, 0.f, p);
    Pose in = p;
    in.torso.x -= 2.f;
    in.head = {0.f, -8.f, 0.f};
    Key(c, 1.f, in);
    Key(c, 2.f, p);
  });
  return clip;
}

AnimationClipPtr Run() {
  static const auto clip = Make("Run", 0.7f, [](AnimationClip& c) {
    Pose base = Ready();
    base.torso = {14.f, 0.f, 0.f};
    base.head = {-10.f, 0.f, 0.f};
    base.weaponTurn = {-18.f, -14.f, 0.f};
    // The sign of swing says which leg leads. At 1 the left thigh is at -38 degrees and the right
    // at 38, with shins at 20 and 70; at -1 the sides change over. The torso turns against the
    // hips, -6 degrees to their 8, as in a natural stride.
    const auto stride = [&](float t, float swing, float bob) {
      Pose p = base;
      p.legL = {-38.f * swing, 0.f, 0.f};
      p.legR = {38.f * swing, 0.f, 0.f};
      p.shinL = {swing > 0 ? 20.f : 70.f, 0.f, 0.f};
      p.shinR = {swing > 0 ? 70.f : 20.f, 0.f, 0.f};
      p.hips.y = 0.9f + bob;
      p.hipsTurn = {0.f, 8.f * swing, 0.f};
      p.torso.y = -6.f * swing;
      Key(c, t, p);
    };
    // The full strides lie half a clip apart. The bob puts the hips at 0.89 there and at 0.95 in
    // the passing keys between them, and the key at 0.7 repeats the first to close the loop.
    stride(0.f, 1.f, -0.01f);
    stride(0.175f, 0.f, 0.05f);
    stride(0.35f, -1.f, -0.01f);
    stride(0.525f, 0.f, 0.05f);
    stride(0.7f, 1.f, -0.01f);
    // The steps fall on the two full strides. None is set at 0.7, because in a loop that moment is
    // also time 0 and the step would come twice.
    c.Event(0.f, "footstep").Event(0.35f, "footstep");
  });
  return clip;
}

AnimationClipPtr Fire() {
  static const auto clip = Make("Fire", 0.3f, [](AnimationClip& c) {
    Shot(c, Aiming(), 0.f);
    // Shot is done at 0.22 s; this key holds the aim up to the clip's end.
    Key(c, 0.3f, Aiming());
    c.Event(0.f, "shot");
  });
  return clip;
}

AnimationClipPtr FireCrouch() {
  static const auto clip = Make("FireCrouch", 0.3f, [](AnimationClip& c) {
    Shot(c, KneelingAim(), 0.f);
    Key(c, 0.3f, KneelingAim());
    c.Event(0.f, "shot");
  });
  return clip;
}

AnimationClipPtr JumpObstacle() {
  static const auto clip = Make("JumpObstacle", 0.9f, [](AnimationClip& c) {
    Pose p = Ready();
    p.torso = {14.f, 0.f, 0.f};
    Pose crouch = p;
    // The leap is made by the hip height alone: 0.78 in the crouch, 1.35 in the air and 0.78 again
    // on landing. No key here sets a forward offset, so the travel over the obstacle has to come
    // from whatever moves the figure.
    crouch.hips.y = 0.78f;
    crouch.legL = crouch.legR = {-40.f, 0.f, 0.f};
    crouch.shinL = crouch.shinR = {70.f, 0.f, 0.f};
    Pose air = p;
    air.hips.y = 1.35f;
    air.legL = {-95.f, 0.f, 0.f};
    air.shinL = {100.f, 0.f, 0.f};
    air.legR = {-30.f, 0.f, 0.f};
    air.shinR = {110.f, 0.f, 0.f};
    air.armL = {-100.f, 0.f, 30.f};
    air.torso = {22.f, 0.f, 0.f};
    Key(c, 0.f, p);
    Key(c, 0.18f, crouch);
    Key(c, 0.45f, air);
    Key(c, 0.72f, crouch);
    Key(c, 0.9f, p);
    c.Event(0.72f, "land");
  });
  return clip;
}

AnimationClipPtr Die1() {
  static const auto clip = Make("Die1", 1.6f, [](AnimationClip& c) {
    Pose p = Ready();
    Key(c, 0.f, p);
    Pose hit = p;
    hit.torso = {-18.f, 0.f, 0.f};
    hit.head = {-25.f, 0.f, 0.f};
    hit.armL = {-150.f, 0.f, 40.f};
    hit.armR = {-120.f, 0.f, -30.f};
    hit.forearmL = hit.forearmR = {-10.f, 0.f, 0.f};
    hit.weapon = {0.2f, 0.45f, 0.1f};
    hit.weaponTurn = {-60.f, 30.f, 0.f};
    hit.legL = {-20.f, 0.f, 0.f};
    Key(c, 0.2f, hit);
    // Each pose is a copy of the one before, so joints not named carry on. Here the flung arms and
    // the loose rifle of hit last through the fall, and a change to hit also shows in the later
    // poses.
    Pose falling = hit;
    falling.hips = {0.f, 0.6f, -0.3f};
    falling.hipsTurn = {-50.f, 0.f, 0.f};
    falling.shinL = falling.shinR = {40.f, 0.f, 0.f};
    Key(c, 0.7f, falling);
    Pose lying = falling;
    // The body ends 0.9 behind the figure's origin, because the hips move within the clip while
    // the object itself stays where it is.
    lying.hips = {0.f, 0.16f, -0.9f};
    lying.hipsTurn = {-88.f, 0.f, 0.f};
    lying.torso = {-4.f, 0.f, 0.f};
    lying.head = {-10.f, 25.f, 0.f};
    lying.armL = {-170.f, 0.f, 60.f};
    lying.armR = {-100.f, 0.f, -70.f};
    lying.legL = {-15.f, 0.f, 8.f};
    lying.legR = {0.f, 0.f, -6.f};
    lying.shinL = {15.f, 0.f, 0.f};
    lying.shinR = {0.f, 0.f, 0.f};
    lying.weapon = {0.5f, 0.2f, 0.2f};
    lying.weaponTurn = {-20.f, 70.f, 80.f};
    Key(c, 1.15f, lying);
    Pose settle = lying;
    settle.hips.y = 0.13f;
    settle.head = {-5.f, 35.f, 0.f};
    Key(c, 1.6f, settle);
    // The event comes 0.05 s before the key where the body lies down. The other death clips keep
    // the same lead, so move both together.
    c.Event(1.1f, "fall");
  });
  return clip;
}

AnimationClipPtr Die2() {
  static const auto clip = Make("Die2", 2.f, [](AnimationClip& c) {
    Pose p = Ready();
    Key(c, 0.f, p);
    Pose sag = p;
    sag.torso = {30.f, 0.f, 0.f};
    sag.head = {25.f, 0.f, 0.f};
    sag.armL = {-10.f, 0.f, 10.f};
    sag.forearmL = {-20.f, 0.f, 0.f};
    sag.weaponTurn = {40.f, -10.f, 0.f};
    sag.weapon = {0.1f, 0.15f, 0.3f};
    Key(c, 0.3f, sag);
    Pose knees = sag;
    // The hips drop to 0.55 with the shins bent to 88 degrees, so the figure kneels before it tips
    // over.
    knees.hips = {0.f, 0.55f, 0.f};
    knees.legL = knees.legR = {5.f, 0.f, 0.f};
    knees.shinL = knees.shinR = {88.f, 0.f, 0.f};
    Key(c, 0.8f, knees);
    Pose down = knees;
    down.hips = {0.f, 0.18f, 0.55f};
    // The positive pitch tips the body forwards and the hips go to +0.55, the reverse of Die1 with
    // its -88 degrees and -0.9.
    down.hipsTurn = {84.f, 0.f, 0.f};
    down.torso = {4.f, 0.f, 0.f};
    down.head = {-10.f, -30.f, 0.f};
    down.legL = {-5.f, 0.f, 4.f};
    down.legR = {-8.f, 0.f, -4.f};
    down.shinL = {30.f, 0.f, 0.f};
    down.shinR = {10.f, 0.f, 0.f};
    down.armL = {-160.f, 0.f, 30.f};
    down.armR = {-20.f, 0.f, -20.f};
    down.weapon = {0.35f, 0.1f, 0.45f};
    down.weaponTurn = {80.f, 40.f, 0.f};
    Key(c, 1.4f, down);
    Pose settle = down;
    settle.hips.y = 0.15f;
    Key(c, 2.f, settle);
    c.Event(1.35f, "fall");
  });
  return clip;
}

AnimationClipPtr Die3() {
  static const auto clip = Make("Die3", 1.3f, [](AnimationClip& c) {
    Pose p = Ready();
    Key(c, 0.f, p);
    Pose spun = p;
    spun.hipsTurn = {0.f, 70.f, 10.f};
    spun.torso = {10.f, 25.f, 15.f};
    spun.armR = {-60.f, 0.f, -80.f};
    spun.forearmR = {-10.f, 0.f, 0.f};
    spun.weaponTurn = {30.f, 60.f, 40.f};
    spun.weapon = {0.35f, 0.1f, 0.1f};
    spun.legL = {-25.f, 0.f, 0.f};
    spun.shinL = {50.f, 0.f, 0.f};
    Key(c, 0.35f, spun);
    Pose side = spun;
    side.hips = {0.4f, 0.2f, 0.f};
    // The yaw carries on from 70 to 100 degrees so that the spin does not stop at the hit, while
    // the roll of -86 lays the body on its side.
    side.hipsTurn = {0.f, 100.f, -86.f};
    side.torso = {12.f, 0.f, -5.f};
    side.head = {10.f, 0.f, -20.f};
    side.legL = {-40.f, 0.f, 0.f};
    side.shinL = {70.f, 0.f, 0.f};
    side.legR = {-10.f, 0.f, 0.f};
    side.shinR = {25.f, 0.f, 0.f};
    side.armL = {-90.f, 0.f, 30.f};
    side.weapon = {0.5f, 0.f, 0.3f};
    Key(c, 0.95f, side);
    Pose settle = side;
    settle.hips.y = 0.17f;
    Key(c, 1.3f, settle);
    c.Event(0.9f, "fall");
  });
  return clip;
}

AnimationClipPtr SitBoat() {
  static const auto clip = Make("SitBoat", 2.f, [](AnimationClip& c) {
    Pose p = Seated();
    // The loop starts at one end of the roll and not upright, so that the boat rocks evenly from
    // -3 to 3 degrees and back, one second each way.
    p.hipsTurn = {0.f, 0.f, -3.f};
    Key(c, 0.f, p);
    Pose other = p;
    other.hipsTurn = {2.f, 0.f, 3.f};
    other.head = {-6.f, 10.f, 0.f};
    Key(c, 1.f, other);
    Key(c, 2.f, p);
  });
  return clip;
}

AnimationClipPtr JumpDownBoat1() {
  static const auto clip = Make("JumpDownBoat1", 1.2f, [](AnimationClip& c) {
    Key(c, 0.f, Seated());
    Pose up = Ready();
    up.torso = {20.f, 0.f, 0.f};
    up.hips.y = 0.85f;
    up.legL = up.legR = {-30.f, 0.f, 0.f};
    up.shinL = up.shinR = {50.f, 0.f, 0.f};
    Key(c, 0.3f, up);
    // Starts again from Ready and not from up, so the bent legs and the lean of the stand do not
    // carry into the jump.
    Pose air = Ready();
    air.hips = {0.f, 1.3f, 0.4f};
    air.legL = {-60.f, 0.f, 0.f};
    air.shinL = {80.f, 0.f, 0.f};
    air.legR = {-20.f, 0.f, 0.f};
    air.shinR = {90.f, 0.f, 0.f};
    air.armL = {-110.f, 0.f, 30.f};
    Key(c, 0.6f, air);
    Pose land = Kneeling();
    land.hips = {0.f, 0.7f, 0.6f};
    land.legR = {-40.f, 0.f, 0.f};
    land.shinR = {80.f, 0.f, 0.f};
    Key(c, 0.9f, land);
    // Ends on plain Ready, the pose that Idle starts from, so the two can follow each other
    // without a jump.
    Key(c, 1.2f, Ready());
    c.Event(0.9f, "land");
  });
  return clip;
}

AnimationClipPtr JumpDownBoat2() {
  static const auto clip = Make("JumpDownBoat2", 1.5f, [](AnimationClip& c) {
    Key(c, 0.f, Seated());
    Pose climb = Ready();
    climb.hips = {0.f, 1.1f, 0.f};
    climb.hipsTurn = {0.f, 0.f, 20.f};
    climb.legL = {-90.f, 0.f, -20.f};
    climb.shinL = {90.f, 0.f, 0.f};
    climb.armL = {-40.f, 0.f, 60.f};
    Key(c, 0.45f, climb);
    Pose over = climb;
    // Goes over sideways, with the hips at 0.5 and then 0.7 along x, where the other jump goes
    // forwards. The left arm stays as climb left it.
    over.hips = {0.5f, 1.2f, 0.2f};
    over.hipsTurn = {0.f, -20.f, -15.f};
    over.legR = {-80.f, 0.f, 30.f};
    over.shinR = {70.f, 0.f, 0.f};
    over.legL = {-20.f, 0.f, 0.f};
    Key(c, 0.85f, over);
    Pose land = Kneeling();
    land.hips = {0.7f, 0.75f, 0.3f};
    Key(c, 1.15f, land);
    Key(c, 1.5f, Ready());
    c.Event(1.15f, "land");
  });
  return clip;
}

namespace {

// Leaning on the parapet, aiming down at the beach.
Pose OverParapet() {
  // The defender clips all start from this pose, and all but the death end on it, so they can
  // follow one another in any order without a jump. Changing it changes the lot.
  Pose p = Aiming();
  p.torso = {12.f, 0.f, 0.f};
  p.head = {8.f, 8.f, 0.f};
  p.weaponTurn = {8.f, 0.f, 0.f};
  return p;
}

}  // namespace

AnimationClipPtr DefenderAim() {
  static const auto clip = Make("DefenderAim", 2.f, [](AnimationClip& c) {
    Pose p = OverParapet();
    Key(c, 0.f, p);
    Pose sweep = p;
    sweep.hipsTurn = {0.f, 10.f, 0.f};
    sweep.torso.x += 2.f;
    Key(c, 1.f, sweep);
    Key(c, 2.f, p);
  });
  return clip;
}

AnimationClipPtr DefenderFire() {
  static const auto clip = Make("DefenderFire", 0.9f, [](AnimationClip& c) {
    const Pose aim = OverParapet();
    Shot(c, aim, 0.f);
    // Works the bolt: the right hand back and forth.
    Pose bolt = aim;
    // The bolt is keyed at 0.45 s, after the recoil has settled at 0.22 s. An earlier key would
    // mix the hand's movement with the kick.
    bolt.armR = {-45.f, 0.f, -20.f};
    bolt.forearmR = {-80.f, 0.f, 0.f};
    bolt.weaponTurn.z = 12.f;
    Key(c, 0.45f, bolt);
    Key(c, 0.9f, aim);
    c.Event(0.f, "shot");
  });
  return clip;
}

AnimationClipPtr DefenderReload() {
  static const auto clip = Make("DefenderReload", 1.6f, [](AnimationClip& c) {
    const Pose aim = OverParapet();
    Key(c, 0.f, aim);
    Pose down = Ready();
    down.torso = {10.f, 0.f, 0.f};
    down.head = {20.f, 0.f, 0.f};
    down.weapon = {0.04f, 0.22f, 0.3f};
    down.weaponTurn = {-10.f, -30.f, 30.f};
    down.armR = {-50.f, 0.f, -25.f};
    down.forearmR = {-85.f, 0.f, 0.f};
    Key(c, 0.35f, down);
    // Only the right arm differs from down, by 15 degrees in the forearm. Keyed between two equal
    // down poses, it reads as one push, with the "clip" event at its deepest point.
    Pose press = down;
    press.armR = {-55.f, 0.f, -30.f};
    press.forearmR = {-100.f, 0.f, 0.f};
    Key(c, 0.8f, press);
    Key(c, 1.1f, down);
    Key(c, 1.6f, aim);
    c.Event(0.8f, "clip");
  });
  return clip;
}

AnimationClipPtr DefenderDuck() {
  static const auto clip = Make("DefenderDuck", 1.4f, [](AnimationClip& c) {
    const Pose aim = OverParapet();
    Key(c, 0.f, aim);
    Pose low = Kneeling();
    low.torso = {30.f, 0.f, 0.f};
    low.head = {25.f, 0.f, 0.f};
    Key(c, 0.35f, low);
    // The same pose is keyed twice to hold the figure down from 0.35 to 0.95 s; with one key it
    // would begin to rise at once.
    Key(c, 0.95f, low);
    Key(c, 1.4f, aim);
  });
  return clip;
}

AnimationClipPtr DefenderDie() {
  static const auto clip = Make("DefenderDie", 1.8f, [](AnimationClip& c) {
    const Pose aim = OverParapet();
    Key(c, 0.f, aim);
    Pose hit = aim;
    hit.torso = {-25.f, 0.f, 10.f};
    hit.head = {-30.f, 0.f, 0.f};
    hit.armL = {-140.f, 0.f, 50.f};
    hit.weapon = {0.2f, 0.5f, 0.1f};
    hit.weaponTurn = {-70.f, 0.f, 30.f};
    Key(c, 0.25f, hit);
    Pose fallen = hit;
    fallen.hips = {0.f, 0.2f, -0.8f};
    fallen.hipsTurn = {-85.f, 20.f, 0.f};
    fallen.legL = {-30.f, 0.f, 0.f};
    fallen.shinL = {40.f, 0.f, 0.f};
    Key(c, 1.2f, fallen);
    // The body sinks a last 0.04 after the fall, so that it does not freeze on impact.
    fallen.hips.y = 0.16f;
    Key(c, 1.8f, fallen);
    c.Event(1.15f, "fall");
  });
  return clip;
}

}  // namespace content::kit::clips
