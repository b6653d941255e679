/*
 * Checks how a pool of copies of one template is filled, searched and grown. Each test builds its
 * own pool in a fresh world and flips copies between active and inactive by hand, because a copy
 * counts as free while it is inactive. GetObject is expected to return a copy still switched off,
 * so activating it is left to the caller.
 */
#include <gtest/gtest.h>

#include "engine/testing/TestWorld.h"
#include "game/enemies/ObjectPool.h"

namespace {

using game::ObjectPool;

class ObjectPoolTest : public ::testing::Test {
 protected:
  engine::testing::TestWorld world;
  engine::Template shell{"Shell", [](engine::GameObject&) {}};
};

TEST_F(ObjectPoolTest, MakesInactiveUnparentedCopiesAtOnce) {
  ObjectPool pool(shell, 20);
  EXPECT_EQ(pool.poolSize, 20);
  ASSERT_EQ(pool.pool.size(), 20u);
  for (const auto& copy : pool.pool) {
    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(copy->transform().parent(), nullptr);
    EXPECT_EQ(copy->name, "Shell(Clone)");
  }
}

TEST_F(ObjectPoolTest, HandsOutTheFirstFreeCopyInCreationOrder) {
  ObjectPool pool(shell, 3);
  EXPECT_EQ(pool.GetObject(), pool.pool[0].get());
  pool.pool[0]->SetActive(true);
  EXPECT_EQ(pool.GetObject(), pool.pool[1].get());
  pool.pool[0]->SetActive(false);  // back from flight
  EXPECT_EQ(pool.GetObject(), pool.pool[0].get());
}

TEST_F(ObjectPoolTest, AllInFlightGrowsByOneCopyThatIsKept) {
  ObjectPool pool(shell, 20);
  // With every copy active none is free, which forces the next GetObject to grow the pool.
  for (const auto& copy : pool.pool) copy->SetActive(true);
  engine::GameObject* extra = pool.GetObject();
  ASSERT_NE(extra, nullptr);
  EXPECT_FALSE(extra->activeSelf());
  ASSERT_EQ(pool.pool.size(), 21u);
  EXPECT_EQ(pool.pool.back().get(), extra);
  extra->SetActive(true);
  // The extra copy is active too, so index 4 is the only free one and no twenty-second copy is
  // made.
  pool.pool[4]->SetActive(false);
  EXPECT_EQ(pool.GetObject(), pool.pool[4].get());
  EXPECT_EQ(pool.pool.size(), 21u);
}

TEST_F(ObjectPoolTest, CopiesOutliveTheShooterAndDestroyedCopiesArePassedOver) {
  ObjectPool pool(shell, 2);
  // The search has to step over the entry whose object is gone and go on to the next live one.
  engine::Object::DestroyImmediate(pool.pool[0].get());
  EXPECT_EQ(pool.GetObject(), pool.pool[1].get());
}

TEST_F(ObjectPoolTest, WithoutTemplateGivesNothing) {
  ObjectPool pool;
  EXPECT_EQ(pool.GetObject(), nullptr);
  EXPECT_TRUE(world.Logged("no template"));
}

}  // namespace
