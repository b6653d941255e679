/*
 * Builds the sandbox coast and checks its objects, its control panel, the shell explosions and the
 * ground profile. The scene tests each make their own world and build into it; the ground test
 * calls the height function alone and needs none. Clicks go to screen points taken from the
 * laid-out rectangles, so a frame must run between building the scene and reading those points.
 */
#include <gtest/gtest.h>

#include "content/SandboxScene.h"
#include "engine/core/GameObject.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Screen.h"
#include "engine/render/ParticleSystem.h"
#include "engine/testing/TestWorld.h"
#include "engine/text/Shape.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace {

using engine::GameObject;

TEST(SandboxSceneTest, BuildsTheCoastAndShowsTheWaveLabel) {
  engine::testing::TestWorld world;
  content::BuildSandboxScene();
  world.Frame();

  ASSERT_NE(GameObject::FindWithTag("MainCamera"), nullptr);
  ASSERT_NE(GameObject::FindWithTag("water"), nullptr);
  ASSERT_NE(GameObject::FindWithTag("Ground"), nullptr);
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("StoneWall").size(), 4u);
  EXPECT_NE(engine::Object::FindObjectOfType<engine::Light>(), nullptr);
  for (auto* r : engine::Object::FindObjectsOfType<engine::MeshRenderer>()) EXPECT_TRUE(r->visible()) << r->name();

  GameObject* wave = GameObject::Find("Battle Display/Wave");
  ASSERT_NE(wave, nullptr);
  auto* label = wave->GetComponent<engine::ui::Text>();
  ASSERT_NE(label, nullptr);
  // Only the word is shaped; the space and the number are added afterwards, so the expected text
  // is put together the same way.
  EXPECT_EQ(label->text, engine::text::Shape("موج") + " 1");
  EXPECT_EQ(label->alignment, engine::ui::TextAnchor::MiddleRight);
}

// A press and release on a screen point, one frame each.
void Click(engine::testing::TestWorld& world, glm::vec2 at) {
  auto& input = world.engine().Service<engine::InputSystem>();
  // The pointer is moved before the button goes down, so the frame that sees the press already has
  // it over the control. The release needs its own frame to complete the click.
  input.SetMousePosition(at);
  input.SetKey(engine::KeyCode::Mouse0, true);
  world.Frame();
  input.SetKey(engine::KeyCode::Mouse0, false);
  world.Frame();
}

glm::vec2 CentreOf(std::string_view path) {
  // The path must lead to an existing object with a RectTransform, as both are used directly.
  return GameObject::Find(path)->GetComponent<engine::ui::RectTransform>()->screenRect().center();
}

TEST(SandboxSceneTest, PanelControlsWork) {
  engine::testing::TestWorld world;
  // The resolution is fixed before building so that the layout, and with it each click point, is
  // the same on every run.
  engine::Screen::SetResolution(1280, 720);
  content::BuildSandboxScene();
  world.Frame();
  auto* dial = GameObject::Find("Battle Display/Controls/Dial")->GetComponent<engine::ui::Image>();
  auto* slider = GameObject::Find("Battle Display/Controls/Volume")->GetComponent<engine::ui::Slider>();
  EXPECT_FLOAT_EQ(dial->fillAmount(), slider->value());

  Click(world, CentreOf("Battle Display/Controls/Next Wave"));
  EXPECT_EQ(GameObject::Find("Battle Display/Wave")->GetComponent<engine::ui::Text>()->text,
            engine::text::Shape("موج") + " 2");

  const engine::ui::Rect track = slider->rectTransform()->screenRect();
  // A quarter of the way along the track should give 0.25: on a track from x = 100 to 300 the
  // click falls at 150. The small tolerance is for the slider, while the dial must then match the
  // slider itself.
  Click(world, {track.min.x + 0.25f * track.width(), track.center().y});
  EXPECT_NEAR(slider->value(), 0.25f, 0.01f);
  EXPECT_FLOAT_EQ(dial->fillAmount(), slider->value());

  auto* toggle = GameObject::Find("Battle Display/Controls/Shadows")->GetComponent<engine::ui::Toggle>();
  EXPECT_TRUE(toggle->isOn());
  Click(world, CentreOf("Battle Display/Controls/Shadows"));
  EXPECT_FALSE(toggle->isOn());
  EXPECT_FALSE(GameObject::Find("Battle Display/Controls/Shadows/Check")->GetComponent<engine::ui::Image>()->enabled());
}

TEST(SandboxSceneTest, ShellsLandOnTheBeachWithFireAndSmoke) {
  engine::testing::TestWorld world;
  content::BuildSandboxScene();
  auto* fire = GameObject::Find("Explosion/Fire")->GetComponent<engine::ParticleSystem>();
  ASSERT_NE(fire, nullptr);
  // At 1.5 seconds nothing has landed yet; half a second more brings the clock to 2.0, just past
  // the first impact.
  world.Advance(1.5f);
  EXPECT_EQ(fire->particleCount(), 0);
  world.Advance(0.5f);  // the first shell lands at 1.85 s
  ASSERT_EQ(fire->bursts.size(), 1u);
  // The count equals the full burst only because 0.15 seconds after the impact none of its
  // particles has died and no second burst has been added.
  EXPECT_EQ(fire->particleCount(), fire->bursts.front().count);
}

TEST(SandboxSceneTest, GroundMeetsTheSeaAtTheShoreAndRisesInland) {
  // The second argument runs out to sea: the ground is at sea level at 14, more than 2 below it at
  // 40 and more than 1 above it at 4.
  EXPECT_NEAR(content::SandboxGroundHeight(0.f, 14.f), 0.f, 1e-4f);
  EXPECT_LT(content::SandboxGroundHeight(0.f, 40.f), -2.f);
  EXPECT_GT(content::SandboxGroundHeight(0.f, 4.f), 1.f);
}

}  // namespace
