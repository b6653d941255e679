#pragma once

#include <string_view>

#include "engine/core/GameObject.h"

// An articulated low-poly soldier: a tree of jointed parts, each one mesh in shared vertex
// colours, posed by animation clips. Every joint node sits at its joint; parts hang along -Y and
// face +Z. The tree, with the paths the clips use (from the object that holds the animator):
//
//   Figure                        feet at the parent's origin
//     Hips                        pelvis and belt, 0.93 m up
//       LegL, LegR                thighs, at the hip joints
//         ShinL, ShinR            shins and boots, at the knees
//       Torso                     tunic and webbing, at the waist
//         Head                    head and helmet or cap, at the neck
//         ArmL, ArmR              upper arms, at the shoulders
//           ForearmL, ForearmR    forearms and hands, at the elbows
//             Pistol              (officers) a pistol in the right hand
//         Weapon                  the long arm in both hands, its grip at the node
//           Flash                 the muzzle flash (scale 0 until a clip fires it)
namespace content::kit {

enum class Uniform { Attacker, Defender };
enum class Arms { Rifle, Pistol, Shotgun, MachineGun, SniperRifle };

struct FigureStyle {
  Uniform uniform = Uniform::Attacker;
  Arms arms = Arms::Rifle;
  bool officer = false;  // a peaked cap instead of the helmet, a leather belt
};

// The look of a soldier kind by its place in the soldier catalogue (rifleman, pistol officer,
// shotgun, machine gunner, sniper).
FigureStyle AttackerOfKind(int kind);

// Builds the tree under parent, its feet at the parent's origin; returns "Figure".
engine::GameObject& BuildFigure(engine::Transform& parent, const FigureStyle& style);

// Node paths from the figure's parent (the object with the animator).
namespace node {
inline constexpr std::string_view kHips = "Figure/Hips";
inline constexpr std::string_view kTorso = "Figure/Hips/Torso";
inline constexpr std::string_view kHead = "Figure/Hips/Torso/Head";
inline constexpr std::string_view kArmL = "Figure/Hips/Torso/ArmL";
inline constexpr std::string_view kArmR = "Figure/Hips/Torso/ArmR";
inline constexpr std::string_view kForearmL = "Figure/Hips/Torso/ArmL/ForearmL";
inline constexpr std::string_view kForearmR = "Figure/Hips/Torso/ArmR/ForearmR";
inline constexpr std::string_view kLegL = "Figure/Hips/LegL";
inline constexpr std::string_view kLegR = "Figure/Hips/LegR";
inline constexpr std::string_view kShinL = "Figure/Hips/LegL/ShinL";
inline constexpr std::string_view kShinR = "Figure/Hips/LegR/ShinR";
inline constexpr std::string_view kWeapon = "Figure/Hips/Torso/Weapon";
inline constexpr std::string_view kFlash = "Figure/Hips/Torso/Weapon/Flash";
}  // namespace node

}  // namespace content::kit
