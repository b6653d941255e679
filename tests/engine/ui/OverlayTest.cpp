/*
 * Checks that an overlay label is queued as given and is gone once a frame has run, so a caller
 * has to add it again for each frame.
 */
#include <gtest/gtest.h>

#include "engine/testing/TestWorld.h"
#include "engine/ui/Overlay.h"
#include "engine/ui/UiSystem.h"

namespace {

TEST(OverlayTest, LabelsLastOneFrame) {
  engine::testing::TestWorld world;
  engine::ui::Overlay::Label({{10.f, 10.f}, {100.f, 25.f}}, "FPS: 60", {0.f, 1.f, 0.f, 1.f}, 60);
  const auto& labels = engine::ui::UiSystem::Get().overlay();
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0].text, "FPS: 60");
  EXPECT_EQ(labels[0].fontSize, 60);
  world.Frame();
  EXPECT_TRUE(engine::ui::UiSystem::Get().overlay().empty());
}

}  // namespace
