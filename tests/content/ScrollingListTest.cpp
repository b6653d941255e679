/*
 * Fills one scrolling list with twelve equal rows, once vertical and once horizontal, and checks
 * its size, start position and masking through the same code, with only the axis index swapped.
 */
#include <gtest/gtest.h>

#include "content/UiFactory.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiSystem.h"

namespace {

using content::ui::Box;

// Twelve rows of 80 in a 400 x 300 list, one way or the other.
TEST(ScrollingListTest, RowsStretchAcrossTheListGrowsAlongAndOpensAtItsStart) {
  for (const bool horizontal : {false, true}) {
    SCOPED_TRACE(horizontal ? "horizontal" : "vertical");
    engine::testing::TestWorld world;
    engine::GameObject& canvas = content::ui::Canvas("Menu");
    const content::ui::ScrollList list = content::ui::ScrollingList(
        canvas.transform(), "List", Box{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {400.f, 300.f}}, {0.f, 0.f, 0.f, 1.f},
        10.f, {5.f, 5.f, 5.f, 5.f}, horizontal);
    for (int i = 0; i < 12; ++i) {
      content::ui::Panel(list.content, "Row", Box{{0.f, 1.f}, {0.f, 1.f}, {0.f, 0.f}, {80.f, 80.f}}, {1.f, 1.f, 1.f, 1.f});
    }
    world.Frame();

    EXPECT_NE(list.scroll.GetComponent<engine::ui::RectMask2D>(), nullptr);
    EXPECT_EQ(list.scroll.horizontal, horizontal);
    EXPECT_EQ(list.scroll.vertical, !horizontal);
    // Picks the component of the size vectors: 0 is x and 1 is y, so 1 - along is the direction
    // across the list.
    const int along = horizontal ? 0 : 1;
    const auto* content = list.content.gameObject().GetComponent<engine::ui::RectTransform>();
    // Twelve rows of 80, eleven gaps of 10 and padding of 5 at both ends make 960 + 110 + 10 =
    // 1080.
    EXPECT_FLOAT_EQ(content->rect().size[along], 12.f * 80.f + 11.f * 10.f + 10.f);
    const auto* row = list.content.children().front()->gameObject().GetComponent<engine::ui::RectTransform>();
    // Rows give up their own 80 and fill the list less its padding: 390 wide when vertical, 290
    // high when horizontal.
    EXPECT_FLOAT_EQ(row->rect().size[1 - along], (horizontal ? 300.f : 400.f) - 10.f);
    // Opens at the top (or the left end), the rest hidden by the mask.
    EXPECT_FLOAT_EQ(list.scroll.normalizedPosition()[along], horizontal ? 0.f : 1.f);
    EXPECT_LT(engine::ui::UiSystem::Get().DrawList().size(), 13u);
  }
}

}  // namespace
