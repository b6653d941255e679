/*
 * Tests a component that creates copies of a template on a timer while it moves and turns. Make
 * assembles the spawner inactive and then switches it on, and the tests step time and count the
 * copies by name in the world's object list. Spawning follows elapsed time, whereas movement
 * follows the number of frames.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/testing/TestWorld.h"
#include "game/enemies/Spawner.h"

namespace {

using game::Spawner;

class SpawnerTest : public ::testing::Test {
 protected:
  engine::testing::TestWorld world;
  engine::Template crate{"Crate", [](engine::GameObject&) {}};

  size_t Crates() {
    size_t n = 0;
    // The comparison adds one for each object bearing the name that copies of the template
    // receive.
    for (engine::GameObject* go : world.engine().objects()) n += go->name == "Crate(Clone)";
    return n;
  }

  Spawner& Make(bool onStart) {
    engine::GameObject& go = engine::GameObject::Create("Spawner", nullptr, false);
    auto* spawner = go.AddComponent<Spawner>();
    spawner->templateToSpawn = &crate;
    // Set before activation, because the spawn on start happens during it.
    spawner->spawnOnStart = onStart;
    spawner->spawnFrequency = 1.f;
    go.SetActive(true);
    return *spawner;
  }
};

TEST_F(SpawnerTest, SpawnsOnceWhenFirstEnabledOnlyIfAsked) {
  Make(false);
  EXPECT_EQ(Crates(), 0u);
  Spawner& eager = Make(true);
  EXPECT_EQ(Crates(), 1u);
  eager.gameObject().SetActive(false);
  eager.gameObject().SetActive(true);
  EXPECT_EQ(Crates(), 1u);
}

TEST_F(SpawnerTest, SpawnsEveryPeriodAtItsPlaceWithNoRotation) {
  Spawner& spawner = Make(false);
  // Without movement the spawner stays where it is put, so the position of a copy can be compared
  // exactly.
  spawner.moveAmount = 0.f;
  spawner.turnAmount = 0.f;
  spawner.transform().SetPosition({3.f, 0.f, 4.f});
  // The checks fall at 0.9, 1.1 and 2.1 s, just around the one-second periods, giving 0, 1 and 2
  // copies.
  world.Advance(0.9f, 0.1f);
  EXPECT_EQ(Crates(), 0u);
  world.Advance(0.2f, 0.1f);
  EXPECT_EQ(Crates(), 1u);
  world.Advance(1.f, 0.1f);
  EXPECT_EQ(Crates(), 2u);
  engine::GameObject* crateCopy = engine::GameObject::Find("Crate(Clone)");
  ASSERT_NE(crateCopy, nullptr);
  EXPECT_EQ(crateCopy->transform().position(), glm::vec3(3.f, 0.f, 4.f));
  // Another full period passes, but without a template nothing is created.
  spawner.templateToSpawn = nullptr;
  world.Advance(1.f, 0.1f);
  EXPECT_EQ(Crates(), 2u);
}

TEST_F(SpawnerTest, MovesAndTurnsAFixedStepEachFrame) {
  Spawner& spawner = Make(false);
  spawner.turnAmount = 90.f;
  spawner.moveAmount = 2.f;
  world.Frame(0.5f);  // the frame's length does not matter
  world.Frame(0.01f);
  // First frame: 2 forward along +Z, then turn to face +X; second: 2 along +X.
  EXPECT_TRUE(glm::all(glm::epsilonEqual(spawner.transform().position(), glm::vec3(2.f, 0.f, 2.f), 1e-4f)));
}

}  // namespace
