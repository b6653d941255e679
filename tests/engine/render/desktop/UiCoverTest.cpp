/*
 * Checks when the UI renderer may skip what lies under a panel. CoverOf builds a small menu with a
 * panel over it, lets the test reshape the panel, runs a frame and asks UiRenderer::Cover for the
 * index of the item that hides those before it. One test expects the plain panel to cover, the
 * other that each change to it prevents that.
 */
#if QORVEX_HAS_DESKTOP
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/render/desktop/UiRenderer.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::desktop::UiRenderer;
using engine::ui::Image;

// A menu with a list under a panel of some kind, and a label on the panel.
class UiCoverTest : public uitest::UiTest {
 protected:
  const glm::ivec2 screen{1920, 1080};

  // Items are drawn in the order made here, so the panel comes third and its label after it. The
  // shape runs last and can override any of the panel's settings.
  std::optional<size_t> CoverOf(const std::function<void(Image&)>& shape) {
    Element("Menu", {0.f, 0.f}, {800.f, 600.f}).AddComponent<Image>();
    Element("Entry", {0.f, 100.f}, {400.f, 80.f}).AddComponent<Image>();
    Image* panel = Element("Panel", {0.f, 0.f}, {1920.f, 1080.f}).AddComponent<Image>();
    panel->color = {0.05f, 0.04f, 0.03f, 1.f};
    Element("Percent", panel->gameObject(), {0.f, 0.f}, {300.f, 70.f}).AddComponent<engine::ui::Text>()->text = "45%";
    shape(*panel);
    world.Frame();
    items = UiRenderer::ScreenItems();
    return UiRenderer::Cover(items, screen);
  }
  // Kept after CoverOf returns, so that tests can look up the covering item or switch off what was
  // built.
  std::vector<engine::ui::UiSystem::DrawItem> items;
};

TEST_F(UiCoverTest, AnOpaquePanelOverTheScreenHidesWhatIsUnderIt) {
  const std::optional<size_t> cover = CoverOf([](Image&) {});
  ASSERT_TRUE(cover.has_value());
  // The panel is the third item: the menu and its entry lie hidden, its label is drawn.
  EXPECT_EQ(*cover, 2u);
  EXPECT_EQ(items[*cover].graphic->name(), "Panel");
  EXPECT_EQ(items.size(), 4u);
}

TEST_F(UiCoverTest, PanelsThatLetSomethingShowHideNothing) {
  struct Case {
    std::string what;
    std::function<void(Image&)> shape;
  };
  // The cases start from the panel that covers in the test above, so a refusal comes from the
  // change alone.
  const std::vector<Case> cases{
      {"see-through", [](Image& p) { p.color.a = 0.95f; }},
      {"smaller than the screen",
       [](Image& p) { p.GetComponent<engine::ui::RectTransform>()->sizeDelta = {1900.f, 1080.f}; }},
      {"moved aside", [](Image& p) { p.GetComponent<engine::ui::RectTransform>()->SetAnchoredPosition({30.f, 0.f}); }},
      {"turned",
       [](Image& p) {
         // At 4000 a side the panel still reaches past every screen corner when turned by 10
         // degrees, so it is refused for the turn, not for a gap.
         p.GetComponent<engine::ui::RectTransform>()->sizeDelta = {4000.f, 4000.f};
         p.transform().SetLocalRotation(glm::angleAxis(glm::radians(10.f), glm::vec3(0.f, 0.f, 1.f)));
       }},
      {"partly filled",
       [](Image& p) {
         p.type = Image::Type::Filled;
         p.SetFillAmount(0.5f);
       }},
      {"a picture that may have holes", [](Image& p) { p.sprite = std::make_shared<engine::ui::Sprite>(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(CoverOf(c.shape).has_value());
    // The next case builds its own menu and panel.
    for (engine::ui::UiSystem::DrawItem& item : items) item.graphic->gameObject().SetActive(false);
    world.Frame();
  }
}

}  // namespace
#endif
