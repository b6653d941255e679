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
// The soldiers' sight spheres meet only the defenders; on the engine's "Ignore Raycast" layer
// the shots pass through them. The tall blocks on the beach are what a soldier who sees a
// defender hides behind.
inline constexpr int kSightLayer = 2;
inline constexpr int kHidingLayer = 12;

// Names the game's layers; safe to call again.
void NameLayers();

}  // namespace content
