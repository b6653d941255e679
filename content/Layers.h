#pragma once

namespace content {

// The game's own physics layers. The defenders stand on "Player", the layer the soldiers'
// sight ray sees; enemies' bodies are on "Enemy".
inline constexpr int kPlayerLayer = 8;
inline constexpr int kEnemyLayer = 9;
// Tanks, which the field cannon's balls burst on.
inline constexpr int kTankLayer = 10;
// A floor under the beach that only the cannon's previewed arc looks for; it meets nothing.
inline constexpr int kArcFloorLayer = 11;

// Names the game's layers; safe to call again.
void NameLayers();

}  // namespace content
