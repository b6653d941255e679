#pragma once

namespace content {

// The build list: 0 the main menu, 1 the battle.
void RegisterScenes();

// The main menu: for now it creates the lasting managers (profile and missions) that every
// later scene relies on.
void BuildMainMenuScene();

}  // namespace content
