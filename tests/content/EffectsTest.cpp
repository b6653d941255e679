/*
 * Builds each effect in its own test world, steps the clock by hand, and looks for the outcome by
 * object name and live particle count. One-shot effects must show particles soon after they are
 * made and be gone once their life is over. A scorch must outlast its explosion and then vanish
 * too, while a fire keeps burning under its parent.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content/kit/Effects.h"
#include "content/kit/Palette.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/testing/TestWorld.h"

namespace {

namespace fx = content::kit::effects;
using engine::GameObject;

int Particles(GameObject& root) {
  int n = 0;
  for (auto* ps : root.GetComponentsInChildren<engine::ParticleSystem>()) n += ps->particleCount();
  return n;
}

TEST(EffectsTest, OneShotsPlayAtOnceAndRemoveThemselves) {
  struct Case {
    const char* name;
    std::function<GameObject&()> make;
    float life;
  };
  const Case cases[] = {
      {"MuzzleFlashEffect", []() -> GameObject& { return fx::MuzzleFlash({0, 1, 0}, {0, 0, 1}); }, 1.f},
      {"SandSpurt", []() -> GameObject& { return fx::SandSpurt({0, 0, 5}); }, 1.5f},
      {"HitEffect", []() -> GameObject& { return fx::Hit({0, 1, 5}, {0, 0, -1}); }, 0.8f},
      {"ExplosionEffect", []() -> GameObject& { return fx::Explosion({0, 0, 9}, 2.f); }, fx::ExplosionLife(2.f)},
      {"SplashEffect", []() -> GameObject& { return fx::Splash({0, 0, 90}); }, 1.6f},
      {"DustEffect", []() -> GameObject& { return fx::Dust({3, 0, 9}); }, 2.2f},
      {"ChipsEffect", []() -> GameObject& { return fx::Chips({0, 1, 3}, {0, 0, -1}, content::kit::palette::kStone); }, 0.9f},
      {"SparksEffect", []() -> GameObject& { return fx::Sparks({0, 1, 30}, {0, 0, -1}); }, 0.4f},
  };
  for (const Case& c : cases) {
    // A fresh world for each case keeps one effect's leftovers from answering the next case's
    // search by name.
    engine::testing::TestWorld world;
    GameObject& root = c.make();
    world.Frame();
    world.Frame(0.1f);
    EXPECT_GT(Particles(root), 0) << c.name;
    // The two frames above have already used up part of the life, so this ends past it. From here
    // the root may be destroyed, so it is looked up by name and the reference is not touched.
    world.Advance(c.life + 0.1f);
    EXPECT_EQ(GameObject::Find(c.name), nullptr) << c.name;
  }
}

TEST(EffectsTest, AnExplosionLeavesAScorchThatFadesLater) {
  engine::testing::TestWorld world;
  fx::Explosion({2.f, 0.f, 10.f}, 3.f);
  // ExplosionLife gets the same 3 as the explosion, because the life depends on that argument.
  world.Advance(fx::ExplosionLife(3.f) + 0.1f);
  GameObject* scorch = GameObject::Find("Scorch");
  ASSERT_NE(scorch, nullptr);
  EXPECT_NEAR(scorch->transform().position().y, 0.02f, 1e-4f);
  world.Advance(20.f, 0.1f);
  EXPECT_EQ(GameObject::Find("Scorch"), nullptr);
}

TEST(EffectsTest, FireBurnsOnWithItsParent) {
  engine::testing::TestWorld world;
  GameObject& wreck = world.Create("Wreck");
  GameObject& fire = fx::Fire(wreck.transform(), 1.5f);
  world.Advance(3.f, 0.05f);
  EXPECT_GT(Particles(fire), 10);
  EXPECT_EQ(fire.transform().parent(), &wreck.transform());
}

}  // namespace
