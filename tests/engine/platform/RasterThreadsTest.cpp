/*
 * Checks how llvmpipe threads, picked out by name, are paired with cores. Each case hands
 * PlanRasterThreads a thread list and a core list, and compares the returned (thread id, core)
 * pairs or expects none.
 */
#if QORVEX_HAS_DESKTOP
#include <gtest/gtest.h>

#include "engine/platform/desktop/RasterThreads.h"

namespace {

using engine::desktop::NamedThread;
using engine::desktop::PlanRasterThreads;
using Plan = std::vector<std::pair<int, int>>;

const std::vector<NamedThread> kTwo = {{10, "qorvex"}, {11, "llvmpipe-0"}, {12, "llvmpipe-1"}, {13, "qorvex:disk$0"}};

TEST(RasterThreadsTest, EachRendererThreadGetsItsOwnAllowedCore) {
  // Ids 10 and 13 get no pair, as their names are not "llvmpipe-" and a number.
  EXPECT_EQ(PlanRasterThreads(kTwo, {2, 3}), (Plan{{11, 2}, {12, 3}}));
  // More threads than cores: round the set.
  const std::vector<NamedThread> three = {{5, "llvmpipe-2"}, {6, "llvmpipe-0"}, {7, "llvmpipe-1"}};
  // The core follows the number in the name, not the place in the list: 0 takes core 4, 1 takes 5,
  // and 2 wraps round to 4.
  EXPECT_EQ(PlanRasterThreads(three, {4, 5}), (Plan{{5, 4}, {6, 4}, {7, 5}}));
}

TEST(RasterThreadsTest, LeavesTheSchedulerAloneWhenItHasRoomOrNothingToSpread) {
  const struct {
    std::vector<NamedThread> threads;
    std::vector<int> cpus;
  } cases[] = {
      {kTwo, {0, 1, 2}},                                             // more cores than threads
      {kTwo, {3}},                                                   // one core: nothing to spread
      {kTwo, {}},                                                    // no set read
      {{{1, "llvmpipe-"}, {2, "llvmpipe-x"}, {3, "llvmpipe--1"}, {4, "xllvmpipe-0"}}, {0, 1}},  // not its names
  };
  for (const auto& c : cases) EXPECT_TRUE(PlanRasterThreads(c.threads, c.cpus).empty()) << c.cpus.size();
}

}  // namespace
#endif
