#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <glm/geometric.hpp>

#include "content/BattleScene.h"
#include "content/GameStart.h"
#include "content/templates/MachineTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiSystem.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/PlaneEnemy.h"
#include "game/enemies/TankEnemy.h"

namespace {

using engine::ui::Canvas;
using engine::ui::UiSystem;
using game::Enemy;

// The centre of a drawn graphic in the scene, through its canvas plane.
glm::vec3 SceneCentre(const engine::ui::Graphic& graphic, const Canvas& canvas) {
  glm::vec3 sum(0.f);
  for (glm::vec2 corner : graphic.rectTransform()->GetWorldCorners()) sum += canvas.PlanePointToWorld(corner);
  return sum / 4.f;
}

TEST(HealthBarTest, EachSoldiersBarIsDrawnInTheSceneOverItsHeadFacingThePlayer) {
  engine::testing::TestWorld world{11};
  content::StartGame(content::kBattleSceneName);
  world.Advance(3.f);
  const std::vector<Enemy*> soldiers = engine::Object::FindObjectsOfType<Enemy>();
  ASSERT_FALSE(soldiers.empty());
  UiSystem& ui = UiSystem::Get();
  const std::vector<Canvas*> inScene = ui.worldCanvases();

  for (Enemy* soldier : soldiers) {
    ASSERT_TRUE(soldier->healthBarCanvas && soldier->healthBar && soldier->Player);
    auto* canvas = soldier->healthBarCanvas->GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_NE(std::find(inScene.begin(), inScene.end(), canvas), inScene.end());

    // The red fill, drawn on the soldier's canvas, centred over the head.
    const auto items = ui.DrawItems(*canvas);
    const auto fill = std::find_if(items.begin(), items.end(), [&](const UiSystem::DrawItem& item) {
      return item.graphic->rectTransform() == soldier->healthBar->fillRect.get();
    });
    ASSERT_NE(fill, items.end());
    const glm::vec3 feet = soldier->transform().position();
    const glm::vec3 bar = SceneCentre(*canvas->GetComponent<engine::ui::Image>(), *canvas);
    // The bar is placed before the body's last settling of the frame: a few millimetres at most.
    EXPECT_NEAR(bar.x, feet.x, 1e-2f);
    EXPECT_NEAR(bar.z, feet.z, 1e-2f);
    EXPECT_NEAR(bar.y, feet.y + soldier->capsuleTopOffset + 0.3f, 1e-3f);
    // Full health: the fill covers the whole bar.
    const glm::vec3 fillCentre = SceneCentre(*fill->graphic, *canvas);
    EXPECT_LT(glm::distance(fillCentre, bar), 1e-3f);
    // Its face turned to the player: the plane's forward points away from the player.
    const glm::vec3 away = bar - soldier->Player->transform().position();
    EXPECT_GT(glm::dot(canvas->transform().forward(), glm::normalize(away)), 0.99f);
  }

  // Hurt, the fill shortens from the right and stays at the bar's left end.
  Enemy& hurt = *soldiers.front();
  auto* canvas = hurt.healthBarCanvas->GetComponent<Canvas>();
  hurt.TakeDamage(hurt.healthBar->maxValue() * 0.5f);
  world.Frame();
  const auto back = canvas->GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
  const auto fill = hurt.healthBar->fillRect->GetWorldCorners();
  EXPECT_NEAR(fill[0].x, back[0].x, 1e-4f);
  EXPECT_NEAR(fill[2].x - fill[0].x, 0.5f * (back[2].x - back[0].x), 1e-3f);
}

// A soldier holding still keeps its bar turned to the player as the player moves.
TEST(HealthBarTest, AStillSoldiersBarTurnsToAPlayerWhoMoves) {
  engine::testing::TestWorld world{11};
  content::StartGame(content::kBattleSceneName);
  world.Advance(3.f);
  const std::vector<Enemy*> soldiers = engine::Object::FindObjectsOfType<Enemy>();
  ASSERT_FALSE(soldiers.empty());
  Enemy& still = *soldiers.front();
  // Waiting at a post it has not reached, with no one to turn to: nothing moves it.
  still.state = game::EnemyState::Idle;
  still.isStartedFire = true;
  still.isPositioned = false;
  still.currentTarget = nullptr;
  still.GetComponent<engine::NavMeshAgent>()->Stop();
  world.Advance(0.5f);
  auto* canvas = still.healthBarCanvas->GetComponent<Canvas>();
  engine::Transform& player = still.Player->transform();
  for (glm::vec3 step : {glm::vec3(30.f, 0.f, 0.f), glm::vec3(-60.f, 0.f, 0.f)}) {
    player.SetPosition(player.position() + step);
    world.Frame();
    const glm::vec3 away = canvas->transform().position() - player.position();
    EXPECT_GT(glm::dot(canvas->transform().forward(), glm::normalize(away)), 0.999f);
  }
}

// The machines' bars: drawn in the scene over the machine, square to the camera however the
// machine turns, shortened by damage and gone with the machine's death.
TEST(HealthBarTest, EachMachinesBarIsDrawnOverItFacingTheCameraAndGoesWithItsDeath) {
  struct Case {
    const char* name;
    float height;  // of the bar over the machine's root
  };
  for (const Case& c : {Case{"Light Tank", 2.8f}, Case{"Airplane", 2.f}, Case{"Giant", 7.f}}) {
    SCOPED_TRACE(c.name);
    engine::testing::TestWorld world{11};
    content::StartGame(content::kBattleSceneName);
    world.Frame();
    const engine::Template* source = content::templates::Machine(c.name);
    ASSERT_NE(source, nullptr);
    engine::GameObject& machine = engine::Object::Instantiate(*source, {0.f, 0.f, 40.f}, {});
    machine.transform().SetRotation(glm::angleAxis(0.7f, glm::vec3(0.f, 1.f, 0.f)));  // turned away
    world.Frame();
    auto* tank = machine.GetComponent<game::TankEnemy>();
    auto* plane = machine.GetComponent<game::PlaneEnemy>();
    engine::ui::Slider* bar = tank ? tank->healthBar.get() : plane ? plane->healthBar.get() : nullptr;
    ASSERT_NE(bar, nullptr);
    auto* canvas = bar->GetComponentInParent<Canvas>();
    ASSERT_TRUE(canvas && canvas->worldSpace());
    UiSystem& ui = UiSystem::Get();
    const std::vector<Canvas*> inScene = ui.worldCanvases();
    ASSERT_NE(std::find(inScene.begin(), inScene.end(), canvas), inScene.end());

    const auto* eye = engine::Object::FindObjectOfType<engine::Camera>();
    ASSERT_NE(eye, nullptr);
    const glm::quat view = eye->transform().rotation();
    auto centre = [&](const engine::ui::RectTransform& rect) {
      glm::vec3 sum(0.f);
      for (glm::vec2 corner : rect.GetWorldCorners()) sum += canvas->PlanePointToWorld(corner, &view);
      return sum / 4.f;
    };
    const auto items = ui.DrawItems(*canvas);
    const auto fill = std::find_if(items.begin(), items.end(), [&](const UiSystem::DrawItem& item) {
      return item.graphic->rectTransform() == bar->fillRect.get();
    });
    ASSERT_NE(fill, items.end());
    const glm::vec3 root = machine.transform().position();
    const glm::vec3 middle = centre(*bar->rectTransform());
    EXPECT_NEAR(middle.y - root.y, c.height, 1e-3f);
    EXPECT_NEAR(glm::distance(glm::vec2(middle.x, middle.z), glm::vec2(root.x, root.z)), 0.f, 1e-2f);
    // Square to the camera: the plane's across runs along the camera's right.
    const auto corners = bar->rectTransform()->GetWorldCorners();
    const glm::vec3 across = canvas->PlanePointToWorld(corners[2], &view) - canvas->PlanePointToWorld(corners[1], &view);
    EXPECT_GT(glm::dot(glm::normalize(across), eye->transform().right()), 0.99f);

    // Half its health gone: half the fill.
    if (tank) tank->TakeDamage(static_cast<float>(tank->maxHealth) * 0.5f);
    if (plane) plane->TakeDamage(static_cast<float>(plane->maxHealth) * 0.5f);
    world.Frame();
    const auto whole = bar->rectTransform()->GetWorldCorners();
    const auto part = bar->fillRect->GetWorldCorners();
    EXPECT_NEAR(part[2].x - part[0].x, 0.5f * (whole[2].x - whole[0].x), 1e-3f);

    if (tank) tank->TakeDamage(1e6f);
    if (plane) plane->TakeDamage(1e6f);
    world.Frame();
    EXPECT_TRUE(ui.DrawItems(*canvas).empty());
  }
}

}  // namespace
