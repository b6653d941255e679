#pragma once

namespace content {

// Where the machines come from and go on the coast: the tanks' spawn points and patrol path,
// the ironclad's, the aeroplane's loop over the positions and the landing boats' routes from
// the sea to the beach with the points where their soldiers land. Laid out to be seen from
// the first position, looking down the beach.
void LayMachineRoutes();

}  // namespace content
