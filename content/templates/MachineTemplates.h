#pragma once

#include <deque>
#include <string_view>

#include "engine/core/GameObject.h"

namespace content::templates {

// The machines of the enemy catalogue: "Light Tank", "Tank", "Airplane", "Landing Boat" and the
// boss "Giant", a land ironclad that is a tank with more armour and guns.
const std::deque<engine::Template>& Machines();
const engine::Template* Machine(std::string_view name);

// A tank's shell: a heavier tracer carrying the Bullet behaviour.
const engine::Template& TankShell();
// The machines' effects, each removing itself or removed by its user.
const engine::Template& GunBlast();
const engine::Template& MachineExplosion();
const engine::Template& BigExplosion();
// A wreck's fire where a shot-down aeroplane hit the ground; it burns out by itself.
const engine::Template& CrashFire();

// The names of the scene objects the machines look for.
inline constexpr std::string_view kTankPath = "TankPath1";
inline constexpr std::string_view kTankSpawnPoints = "TankSpawnPoints1";
inline constexpr std::string_view kGiantPath = "GiantPath1";
inline constexpr std::string_view kGiantSpawnPoints = "BossSpawnPoints";
inline constexpr std::string_view kPlanePath = "PlanePath1";

}  // namespace content::templates
