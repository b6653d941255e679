/*
 * Checks how a line turns its stored points into world positions and that a point index past the
 * count is logged and refused.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/LineRenderer.h"

namespace {

TEST(LineRendererTest, PointsInTheObjectsSpaceAndOutOfRangeRefused) {
  engine::testing::TestWorld world;
  engine::GameObject& go = world.Create("Path");
  go.transform().SetPosition({10.f, 0.f, 0.f});
  auto* line = go.AddComponent<engine::ui::LineRenderer>();
  line->SetPositionCount(2);
  line->SetPosition(1, {0.f, 0.f, 5.f});
  line->SetPosition(2, {1.f, 1.f, 1.f});
  EXPECT_TRUE(world.Logged("point 2 out of range (2 points)"));
  EXPECT_EQ(line->WorldPositions()[1], glm::vec3(0.f, 0.f, 5.f));
  line->useWorldSpace = false;
  // Point 0 was never set, so it sits at the object's origin, shifted by the position's 10 on x.
  EXPECT_EQ(line->WorldPositions()[0], glm::vec3(10.f, 0.f, 0.f));
  EXPECT_EQ(line->WorldPositions()[1], glm::vec3(10.f, 0.f, 5.f));
}

}  // namespace
