/*
 * Reads the process's threads and allowed CPUs from Linux, lets PlanRasterThreads pair them up,
 * then pins thread by thread. The planning half touches no system state, so it can be run on
 * made-up lists. Threads must already exist when SpreadRasterThreads runs, since it looks once.
 */
#include "engine/platform/desktop/RasterThreads.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <string_view>

#ifdef __linux__
#include <sched.h>
#endif

#include "engine/core/Log.h"

namespace engine::desktop {

namespace {

constexpr std::string_view kPrefix = "llvmpipe-";

// N of "llvmpipe-N", or -1.
int RasterIndex(std::string_view name) {
  if (!name.starts_with(kPrefix)) return -1;
  const std::string_view digits = name.substr(kPrefix.size());
  int index = -1;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
  // The whole suffix has to be a number: "llvmpipe-3" gives 3, while "llvmpipe-" and "llvmpipe-3x"
  // give -1.
  return error == std::errc() && end == digits.data() + digits.size() && index >= 0 ? index : -1;
}

}  // namespace

std::vector<std::pair<int, int>> PlanRasterThreads(const std::vector<NamedThread>& threads, const std::vector<int>& cpus) {
  std::vector<std::pair<int, int>> plan;
  for (const NamedThread& t : threads) {
    const int index = RasterIndex(t.name);
    // With CPUs {2, 5}, thread 3 gets cpus[3 % 2], which is 5. The empty check avoids a modulo by
    // zero; the size test below then drops those entries.
    if (index >= 0) plan.emplace_back(t.id, cpus.empty() ? 0 : cpus[static_cast<size_t>(index) % cpus.size()]);
  }
  if (cpus.size() < 2 || cpus.size() > plan.size()) plan.clear();
  return plan;
}

void SpreadRasterThreads() {
#ifdef __linux__
  cpu_set_t allowed;
  if (sched_getaffinity(0, sizeof(allowed), &allowed) != 0) return;
  std::vector<int> cpus;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (CPU_ISSET(cpu, &allowed)) cpus.push_back(cpu);
  }
  std::vector<NamedThread> threads;
  std::error_code error;
  // With the error code, a directory that cannot be opened gives an empty range instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task", error)) {
    NamedThread t;
    std::ifstream comm(entry.path() / "comm");
    if (!(comm >> t.name)) continue;
    const std::string id = entry.path().filename().string();
    std::from_chars(id.data(), id.data() + id.size(), t.id);
    threads.push_back(std::move(t));
  }
  std::string placed;
  for (const auto& [id, cpu] : PlanRasterThreads(threads, cpus)) {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    if (sched_setaffinity(id, sizeof(one), &one) == 0) placed += fmt::format(" {}", cpu);
  }
  if (!placed.empty()) Log::Info("Renderer: the software renderer's threads each on their own core:{}", placed);
#endif
}

}  // namespace engine::desktop
