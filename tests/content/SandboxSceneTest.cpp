#include <gtest/gtest.h>

#include "content/SandboxScene.h"
#include "engine/core/GameObject.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Overlay.h"
#include "engine/render/ParticleSystem.h"
#include "engine/testing/TestWorld.h"
#include "engine/text/Shape.h"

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

  const auto& commands = world.engine().Service<engine::Overlay>().commands();
  bool label = false;
  for (const auto& c : commands) label = label || c.text == engine::text::Shape("موج") + " 1";
  EXPECT_TRUE(label);
}

TEST(SandboxSceneTest, ShellsLandOnTheBeachWithFireAndSmoke) {
  engine::testing::TestWorld world;
  content::BuildSandboxScene();
  auto* fire = GameObject::Find("Explosion/Fire")->GetComponent<engine::ParticleSystem>();
  ASSERT_NE(fire, nullptr);
  world.Advance(1.5f);
  EXPECT_EQ(fire->particleCount(), 0);
  world.Advance(0.5f);  // the first shell lands at 1.85 s
  ASSERT_EQ(fire->bursts.size(), 1u);
  EXPECT_EQ(fire->particleCount(), fire->bursts.front().count);
}

TEST(SandboxSceneTest, GroundMeetsTheSeaAtTheShoreAndRisesInland) {
  EXPECT_NEAR(content::SandboxGroundHeight(0.f, 14.f), 0.f, 1e-4f);
  EXPECT_LT(content::SandboxGroundHeight(0.f, 40.f), -2.f);
  EXPECT_GT(content::SandboxGroundHeight(0.f, 4.f), 1.f);
}

}  // namespace
