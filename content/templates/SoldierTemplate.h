#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "game/enemies/EnemyScriptable.h"

namespace content::templates {

// The flash at a muzzle; the shooter removes each copy after 2 s.
const engine::Template& MuzzleFlash();

// Death cries shared by every soldier kind; the first entry is never played, so it is a
// quiet gasp and the other three are the cries heard.
const std::vector<engine::AudioClipPtr>& SoldierCries();

// The soldier kinds of the game, read from the catalogue once and shared by every soldier.
std::shared_ptr<const game::EnemyScriptable> SoldierKinds();

}  // namespace content::templates
