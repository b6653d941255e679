#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/math/Math.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/testing/TestWorld.h"

namespace {

using engine::GameObject;
using engine::ui::Canvas;
using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::UiSystem;

void ExpectNear(glm::vec3 actual, glm::vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// A 200 x 20 canvas a hundredth of a unit per canvas unit (2 m x 0.2 m), standing at
// (10, 2, 5) and turned a quarter about y, with a bar filling its left half.
class WorldCanvasTest : public ::testing::Test {
 protected:
  WorldCanvasTest() {
    canvasObject.transform().SetPosition({10.f, 2.f, 5.f});
    canvasObject.transform().SetRotation(engine::math::Euler({0.f, 90.f, 0.f}));
    canvasObject.transform().SetLocalScale(glm::vec3(0.01f));
    canvasObject.AddComponent<RectTransform>()->sizeDelta = {200.f, 20.f};
    canvas = canvasObject.AddComponent<Canvas>();
    canvas->renderMode = Canvas::RenderMode::WorldSpace;
    GameObject& bar = GameObject::Create("Bar", &canvasObject.transform());
    auto* rect = bar.AddComponent<RectTransform>();
    rect->Stretch();
    rect->anchorMax = {0.5f, 1.f};
    image = bar.AddComponent<Image>();
    world.Frame();
  }

  // The centre of a graphic's rectangle in the scene.
  glm::vec3 Centre(const Image& graphic, const glm::quat* cameraRotation = nullptr) const {
    glm::vec3 sum(0.f);
    for (glm::vec2 corner : graphic.rectTransform()->GetWorldCorners()) {
      sum += canvas->PlanePointToWorld(corner, cameraRotation);
    }
    return sum / 4.f;
  }

  engine::testing::TestWorld world;
  GameObject& canvasObject = world.Create("Bar Canvas");
  Canvas* canvas = nullptr;
  Image* image = nullptr;
};

TEST_F(WorldCanvasTest, ElementsLieOnTheCanvasPlaneWhereTheTransformPutsIt) {
  // The plane's x runs along the canvas's right (here -z), its y up.
  ExpectNear(canvas->PlanePointToWorld({0.f, 0.f}), {10.f, 2.f, 5.f});
  ExpectNear(canvas->PlanePointToWorld({100.f, 10.f}), {10.f, 2.1f, 4.f});
  ExpectNear(Centre(*image), {10.f, 2.f, 5.5f});
  const auto corners = image->rectTransform()->GetWorldCorners();
  EXPECT_EQ(corners[0], glm::vec2(-100.f, -10.f));
  EXPECT_EQ(corners[2], glm::vec2(0.f, 10.f));
}

TEST_F(WorldCanvasTest, FacingTheCameraTakesTheCamerasRotation) {
  const glm::quat camera = engine::math::Euler({0.f, 180.f, 0.f});
  ExpectNear(Centre(*image, &camera), {10.f, 2.f, 5.5f});  // follows the transform when not asked
  canvas->faceCamera = true;
  ExpectNear(Centre(*image, &camera), {10.5f, 2.f, 5.f});
  ExpectNear(Centre(*image), {10.f, 2.f, 5.5f});  // no camera: the transform
}

TEST_F(WorldCanvasTest, DrawnApartFromTheScreenAndDeafToThePointer) {
  UiSystem& ui = UiSystem::Get();
  const std::vector<Canvas*> inScene = ui.worldCanvases();
  EXPECT_EQ(inScene, std::vector<Canvas*>{canvas});
  EXPECT_TRUE(ui.canvases().empty());
  EXPECT_TRUE(ui.DrawList().empty());
  const auto items = ui.DrawItems(*canvas);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].graphic, image);
  // Its plane points are no screen points: nothing there takes a press.
  EXPECT_EQ(ui.Raycast({-50.f, 0.f}), nullptr);

  canvas->renderMode = Canvas::RenderMode::ScreenSpaceOverlay;
  EXPECT_TRUE(ui.worldCanvases().empty());
  EXPECT_EQ(ui.DrawList(), std::vector<engine::ui::Graphic*>{image});
}

}  // namespace
