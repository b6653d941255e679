#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {
class MenuManager;
class SoundManager;
}  // namespace game

namespace content {

// The menu's three shops: the armory (the hub's gun store, a gun turning on a bench beside its
// bars), the equipment shop and the ally shop (the chosen ally standing beside its bars). Each
// is a panel above the menu; the panels go into `closable` so the back key closes them. The
// commands column's gun store button opens the armory; the other two open from the header.
void BuildMenuShops(game::MenuManager& menu, engine::Ref<game::SoundManager> sounds, engine::Transform& canvas,
                    std::vector<engine::Ref<engine::GameObject>>& closable);

}  // namespace content
