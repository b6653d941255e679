/*
 * Checks that one second of world time takes sixty frames.
 */
#include <gtest/gtest.h>

#include "engine/testing/TestWorld.h"

TEST(Smoke, WorldRunsFrames) {
  engine::testing::TestWorld world;
  world.Create("a");
  world.Advance(1.f);
  EXPECT_EQ(engine::Time::frameCount(), 60);
}
