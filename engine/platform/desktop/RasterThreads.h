#pragma once

#include <string>
#include <utility>
#include <vector>

namespace engine::desktop {

// Mesa's software renderer (llvmpipe) shares each frame's pixels among threads of its own, and
// the frame waits for the last of them. When the game is held to no more cores than there are
// such threads, the scheduler now and then wakes two of them on one core while another idles,
// and that frame takes half as long again; one core each keeps them apart.
struct NamedThread {
  int id = 0;
  std::string name;
};

// (thread id, CPU) for every thread named "llvmpipe-N": the N-th allowed CPU, round the set;
// nothing when the set has more CPUs than there are such threads (the scheduler has room then)
// or only one.
std::vector<std::pair<int, int>> PlanRasterThreads(const std::vector<NamedThread>& threads, const std::vector<int>& cpus);

// Pins this process's llvmpipe threads by that plan, with a log line; a no-op elsewhere.
void SpreadRasterThreads();

}  // namespace engine::desktop
