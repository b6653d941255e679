#if QORVEX_HAS_DESKTOP
#include <gtest/gtest.h>

#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "content/SandboxScene.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/testing/TestWorld.h"
#include "engine/render/desktop/GlRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/app/SandboxShot.h"

namespace {

using engine::GameObject;

// Where a point of an element lands in a 1280 x 720 picture, laid out the way the game lays
// it out (unit point of the element's rectangle, y up).
glm::ivec2 PixelOf(const std::string& path, glm::vec2 unit) {
  const GameObject* object = GameObject::Find(path);
  EXPECT_NE(object, nullptr) << path;
  if (!object) return {0, 0};
  const engine::ui::Rect r = object->GetComponent<engine::ui::RectTransform>()->screenRect();
  const glm::vec2 p = r.min + unit * r.size;
  return {static_cast<int>(p.x), 720 - 1 - static_cast<int>(p.y)};
}

// One picture of the sandbox after three frames, shared by the tests, beside the same scene
// built here after as many frames, to know where things are.
class InterfaceShotTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { shared_ = new qorvex::testing::SandboxShot(qorvex::testing::TakeSandboxShot(3)); }
  static void TearDownTestSuite() {
    delete shared_;
    shared_ = nullptr;
  }
  void SetUp() override {
    if (!shot.picture) GTEST_SKIP() << shot.skipped;
    engine::Screen::SetResolution(1280, 720);
    content::BuildSandboxScene();
    for (int i = 0; i < 3; ++i) world.Frame();
  }

  static inline qorvex::testing::SandboxShot* shared_ = nullptr;
  const qorvex::testing::SandboxShot& shot = *shared_;
  engine::testing::TestWorld world;
};

TEST_F(InterfaceShotTest, SandboxWidgetsAreDrawnInTheirColoursAtTheirRectangles) {
  ASSERT_EQ(shot.picture->width(), 1280);
  ASSERT_EQ(shot.picture->height(), 720);

  struct Probe {
    const char* what;
    std::string path;
    glm::vec2 unit;
    glm::vec3 color;
  };
  const std::string panel = "Battle Display/Controls/";
  const Probe probes[] = {
      {"button, beside its label", panel + "Next Wave", {0.06f, 0.5f}, {0.20f, 0.55f, 0.30f}},
      {"slider fill", panel + "Volume", {0.1f, 0.5f}, {0.95f, 0.55f, 0.15f}},
      {"slider track past the value", panel + "Volume", {0.9f, 0.5f}, {0.25f, 0.27f, 0.30f}},
      {"slider handle", panel + "Volume/Handle", {0.5f, 0.5f}, {0.95f, 0.95f, 0.92f}},
      {"toggle's check mark", panel + "Shadows/Check", {0.5f, 0.5f}, {0.15f, 0.60f, 0.25f}},
      {"toggle's box", panel + "Shadows", {0.08f, 0.5f}, {0.90f, 0.90f, 0.88f}},
      {"input field", panel + "Name", {0.1f, 0.5f}, {0.92f, 0.92f, 0.90f}},
      // The dial is filled two thirds, clockwise from the top: the top right, not the top left.
      {"filled part of the dial", panel + "Dial", {0.8f, 0.8f}, {0.20f, 0.75f, 0.90f}},
  };
  for (const Probe& p : probes) {
    const glm::ivec2 at = PixelOf(p.path, p.unit);
    const glm::vec4 seen = shot.picture->GetPixel(at.x, at.y);
    for (int c = 0; c < 3; ++c) {
      EXPECT_NEAR(seen[c], p.color[c], 0.03f) << p.what << " at " << at.x << "," << at.y << " channel " << c;
    }
  }
  const glm::ivec2 empty = PixelOf(panel + "Dial", {0.2f, 0.8f});
  EXPECT_LT(shot.picture->GetPixel(empty.x, empty.y).b, 0.4f) << "the dial's empty part is filled";
}

TEST_F(InterfaceShotTest, TheMissionListIsCutAtTheEdgeOfItsView) {
  // The second row hangs over the view's top edge: its upper part is not drawn.
  const GameObject* content = GameObject::Find("Battle Display/Missions/Content");
  ASSERT_NE(content, nullptr);
  ASSERT_GE(content->transform().children().size(), 2u);
  const auto* row = content->transform().children()[1]->gameObject().GetComponent<engine::ui::RectTransform>();
  const auto* view = GameObject::Find("Battle Display/Missions")->GetComponent<engine::ui::RectTransform>();
  const engine::ui::Rect r = row->screenRect();
  const float edge = view->screenRect().max().y;
  ASSERT_GT(r.max().y, edge + 4.f);
  ASSERT_LT(r.min.y, edge - 4.f);
  const int x = static_cast<int>(r.min.x + 0.1f * r.size.x);
  const glm::vec3 rowColour(0.24f, 0.32f, 0.38f);
  const glm::vec4 inside = shot.picture->GetPixel(x, 720 - 1 - static_cast<int>(edge - 3.f));
  const glm::vec4 outside = shot.picture->GetPixel(x, 720 - 1 - static_cast<int>(edge + 3.f));
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(inside[c], rowColour[c], 0.03f) << "channel " << c;
  EXPECT_GT(glm::length(glm::vec3(outside) - rowColour), 0.1f) << "the row is drawn past the view's edge";
}

TEST_F(InterfaceShotTest, AFiguresBarIsDrawnInTheSceneOverItsHead) {
  // Where the red fill of the first figure's bar lands, through the camera of the picture.
  const GameObject* bar = GameObject::Find("Health Bar");
  ASSERT_NE(bar, nullptr);
  const engine::Transform* fillTransform = bar->transform().Find("Back/Fill");
  ASSERT_NE(fillTransform, nullptr);
  const GameObject* fill = &fillTransform->gameObject();
  const auto* canvas = bar->GetComponent<engine::ui::Canvas>();
  const auto view = engine::desktop::GlRenderer::FindView(1280.f / 720.f);
  const glm::quat facing = glm::quat_cast(glm::mat3(view.right, view.up, view.forward));
  const glm::vec2 centre = fill->GetComponent<engine::ui::RectTransform>()->screenRect().center();
  const glm::vec4 clip = view.viewProjection * glm::vec4(canvas->PlanePointToWorld(centre, &facing), 1.f);
  ASSERT_GT(clip.w, 0.f);
  const glm::vec2 ndc = glm::vec2(clip) / clip.w;
  const glm::ivec2 at((ndc.x * 0.5f + 0.5f) * 1280.f, (0.5f - ndc.y * 0.5f) * 720.f);
  ASSERT_TRUE(at.x > 2 && at.x < 1277 && at.y > 2 && at.y < 717) << at.x << "," << at.y;
  // The figure bobs a little between the runs: any red within two pixels.
  bool red = false;
  for (int dy = -2; dy <= 2; ++dy) {
    for (int dx = -2; dx <= 2; ++dx) {
      const glm::vec4 p = shot.picture->GetPixel(at.x + dx, at.y + dy);
      red = red || (p.r > 0.6f && p.g < 0.3f && p.b < 0.3f);
    }
  }
  EXPECT_TRUE(red) << "no bar at " << at.x << "," << at.y;
}

}  // namespace
#endif
