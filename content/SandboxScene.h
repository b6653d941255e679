#pragma once

namespace content {

// The coast as a battle will look: sand and grass terrain, a moving sea, four bunker
// positions, soldiers walking the beach, an explosion going off now and then, and the wave
// label. Registered as the scene "sandbox".
void BuildSandboxScene();

// Height of the sandbox's ground at a point (metres; the sea's surface is at 0).
float SandboxGroundHeight(float x, float z);

}  // namespace content
