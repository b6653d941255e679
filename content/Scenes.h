#pragma once

namespace content {

// The build list: 0 the main menu, 1 the battle.
void RegisterScenes();

// The main menu: the lasting managers (profile and missions) that every later scene relies
// on, then the menu itself.
void BuildMainMenuScene();

}  // namespace content
