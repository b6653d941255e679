#pragma once

#include <deque>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "game/enemies/EnemyScriptable.h"

namespace engine {
struct AnimatorController;
}

namespace content::templates {

// The flash at a muzzle; the shooter removes each copy after 2 s.
const engine::Template& MuzzleFlash();

// Death cries shared by every soldier kind; the first entry is never played, so it is a
// quiet gasp and the other three are the cries heard.
const std::vector<engine::AudioClipPtr>& SoldierCries();

// The soldier kinds of the game, read from the catalogue once and shared by every soldier.
std::shared_ptr<const game::EnemyScriptable> SoldierKinds();

// The soldier's animations: bools "run" and "idlecrouch"; triggers "fire", "jumpobstacle",
// "die1".."die3", "Idle_Sit_Boat", "jumpdownboat1", "jumpdownboat2".
std::shared_ptr<const engine::AnimatorController> SoldierAnimator();

// One template per soldier kind, named after the kind, its enemyIndex the kind's place.
const std::deque<engine::Template>& Soldiers();
// The soldier template of that name, or none.
const engine::Template* Soldier(std::string_view name);

}  // namespace content::templates
