#pragma once

namespace content {

// The machines' models side by side on the sand, in daylight, with their fire, smoke and an
// explosion: a place to look at them closely ("--scene machines").
void BuildMachineShowcase();

}  // namespace content
