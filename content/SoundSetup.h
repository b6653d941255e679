#pragma once

#include "engine/core/GameObject.h"
#include "game/audio/SoundManager.h"

namespace content {

// The scene's sound manager with the game's clips: child 0 plays the battle music, child 1 the
// sea. Built inactive; the caller activates it.
game::SoundManager& BuildSoundManager();

}  // namespace content
