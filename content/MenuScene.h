#pragma once

namespace content {

// The main menu's own objects: the coast behind a drifting camera, the menu hub with its
// header, mission and achievement lists, buttons and panels, the guide, the menu's sounds,
// the frame counter and keyboard and pad navigation. The lasting managers come first
// (BuildMainMenuScene).
void BuildMenuScene();

}  // namespace content
