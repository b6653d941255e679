/*
 * Places children with the vertical, horizontal and grid layout groups and checks their corners in
 * screen coordinates. Rows are instantiated from a template under one container, a group is added
 * to it, and the layout then runs either in a world frame or through a direct Rebuild call.
 * Expected positions are offsets from the container's top-left corner with y pointing up, so going
 * down the list means subtracting.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::GameObject;
using engine::Object;
using engine::ui::RectTransform;

class LayoutGroupTest : public uitest::UiTest {
 protected:
  // A 400 x 600 container; its top-left corner is at (760, 840) on the screen.
  GameObject& container = Element("Content", {0.f, 0.f}, {400.f, 600.f});
  const glm::vec2 topLeft{760.f, 840.f};
  engine::Template row{"Row", [](GameObject& root) {
                         auto* rt = root.AddComponent<RectTransform>();
                         rt->sizeDelta = {300.f, 50.f};
                         root.AddComponent<engine::ui::Image>();
                       }};

  std::vector<RectTransform*> AddRows(int count) {
    std::vector<RectTransform*> rows;
    for (int i = 0; i < count; ++i) {
      rows.push_back(Object::Instantiate(row, &container.transform()).GetComponent<RectTransform>());
    }
    return rows;
  }
  // y grows upward, so the top edge is the rectangle's max y, not its min.
  glm::vec2 TopLeftOf(const RectTransform* rt) const {
    const engine::ui::Rect r = rt->screenRect();
    return {r.min.x, r.max().y};
  }
};

TEST_F(LayoutGroupTest, VerticalGroupStacksTemplateRowsFromTheTop) {
  auto* group = container.AddComponent<engine::ui::VerticalLayoutGroup>();
  // Left, right, top, bottom: the rows start 20 in and 10 down.
  group->padding = {20.f, 0.f, 10.f, 0.f};
  group->spacing = 5.f;
  std::vector<RectTransform*> rows = AddRows(3);
  world.Frame();
  for (int i = 0; i < 3; ++i) {
    // A row takes 50 plus 5 of spacing, so the third starts at 10 + 2 * 55 = 120 below the top.
    EXPECT_EQ(TopLeftOf(rows[i]), topLeft + glm::vec2(20.f, -10.f - 55.f * i)) << i;
    EXPECT_EQ(rows[i]->rect().size, glm::vec2(300.f, 50.f));
  }

  // Hidden and removed rows leave no gap; a row added late is placed before the frame ends.
  rows[0]->gameObject().SetActive(false);
  Object::Destroy(rows[1]->gameObject());
  world.Frame();
  RectTransform* late = AddRows(1)[0];
  // Steps the UI alone, without a world frame, so the late row must be placed by this step.
  engine::ui::UiSystem::Get().CameraStep(0.f);
  EXPECT_EQ(TopLeftOf(rows[2]), topLeft + glm::vec2(20.f, -10.f));
  EXPECT_EQ(TopLeftOf(late), topLeft + glm::vec2(20.f, -65.f));

  group->childControlWidth = true;  // rows stretched across the content area
  group->Rebuild();
  // The full 400 less the left padding of 20 leaves 380.
  EXPECT_FLOAT_EQ(late->rect().width(), 380.f);
}

TEST_F(LayoutGroupTest, HorizontalGroupCentresItsRow) {
  auto* group = container.AddComponent<engine::ui::HorizontalLayoutGroup>();
  group->spacing = 10.f;
  group->childAlignment = engine::ui::TextAnchor::MiddleCenter;
  std::vector<RectTransform*> rows = AddRows(2);
  for (RectTransform* r : rows) r->sizeDelta = {100.f, 50.f};
  group->Rebuild();
  // 210 wide in 400: 95 free on each side; 50 high in 600: 275 above.
  EXPECT_EQ(TopLeftOf(rows[0]), topLeft + glm::vec2(95.f, -275.f));
  EXPECT_EQ(TopLeftOf(rows[1]), topLeft + glm::vec2(205.f, -275.f));
}

TEST_F(LayoutGroupTest, GridFillsRowsOfCells) {
  auto* grid = container.AddComponent<engine::ui::GridLayoutGroup>();
  grid->cellSize = {120.f, 80.f};
  grid->spacing = {10.f, 20.f};
  std::vector<RectTransform*> cells = AddRows(5);

  grid->Rebuild();  // flexible: three 120-wide cells fit in 400
  // Three cells and two gaps take 380 and a fourth would need 510; the third starts at 2 * 130 =
  // 260.
  EXPECT_EQ(TopLeftOf(cells[2]), topLeft + glm::vec2(260.f, 0.f));
  EXPECT_EQ(TopLeftOf(cells[3]), topLeft + glm::vec2(0.f, -100.f));
  EXPECT_EQ(cells[4]->rect().size, glm::vec2(120.f, 80.f));

  grid->constraint = engine::ui::GridLayoutGroup::Constraint::FixedColumnCount;
  grid->constraintCount = 2;
  grid->Rebuild();
  EXPECT_EQ(TopLeftOf(cells[4]), topLeft + glm::vec2(0.f, -200.f));
  grid->startAxis = engine::ui::GridLayoutGroup::StartAxis::Vertical;  // columns first, three rows
  grid->Rebuild();
  // Five cells in two columns fill downward as 0, 1, 2 and then 3, 4, so cell 2 ends the first
  // column and cell 3 heads the second.
  EXPECT_EQ(TopLeftOf(cells[2]), topLeft + glm::vec2(0.f, -200.f));
  EXPECT_EQ(TopLeftOf(cells[3]), topLeft + glm::vec2(130.f, 0.f));
}

TEST_F(LayoutGroupTest, GridResizedToContentGrowsWithItsCells) {
  auto* grid = container.AddComponent<engine::ui::GridLayoutGroup>();
  grid->cellSize = {120.f, 80.f};
  grid->spacing = {10.f, 20.f};
  grid->padding = {0.f, 0.f, 5.f, 5.f};
  grid->resizeToContent = true;
  const auto* own = container.GetComponent<RectTransform>();
  AddRows(5);
  grid->Rebuild();  // three a row, two rows
  EXPECT_EQ(own->rect().size, glm::vec2(400.f, 2.f * 80.f + 20.f + 10.f));
  std::vector<RectTransform*> more = AddRows(2);
  grid->Rebuild();
  EXPECT_EQ(own->rect().size, glm::vec2(400.f, 3.f * 80.f + 2.f * 20.f + 10.f));
  // The seventh cell opens the third row. The container's corner is read again because the
  // container has grown since it was created.
  EXPECT_EQ(TopLeftOf(more[1]), TopLeftOf(container.GetComponent<RectTransform>()) + glm::vec2(0.f, -5.f - 2.f * 100.f));

  // Two fixed rows grow sideways: four columns.
  grid->constraint = engine::ui::GridLayoutGroup::Constraint::FixedRowCount;
  grid->Rebuild();
  // Seven cells over two rows round up to four columns, 510 wide. The height expected is still the
  // 290 that the previous rebuild set.
  EXPECT_EQ(own->rect().size, glm::vec2(4.f * 120.f + 3.f * 10.f, 3.f * 80.f + 2.f * 20.f + 10.f));
}

}  // namespace
