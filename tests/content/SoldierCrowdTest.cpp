#include <gtest/gtest.h>

#include <map>

#include "content/BattleScene.h"
#include "content/GameStart.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/testing/TestWorld.h"
#include "game/enemies/AllyGunner.h"
#include "game/enemies/Enemy.h"

namespace {

using game::Enemy;

// Wave 1's riflemen: the crowd steers exactly the soldiers that are on the move; one that
// reaches cover leaves it, and when it sets off again it rejoins and reaches its next cover.
TEST(SoldierCrowdTest, SoldiersInCoverLeaveTheCrowdAndRejoinItForTheirNextCover) {
  engine::testing::TestWorld world{11};
  content::StartGame(content::kBattleSceneName);
  world.Frame();
  for (auto* ally : engine::Object::FindObjectsOfType<game::AllyGunner>()) ally->SetEnabled(false);
  auto& navigation = engine::Engine::Current().Service<engine::NavigationWorld>();

  struct Course {
    bool wasPositioned = false;
    int departures = 0;  // left a cover
    int arrivals = 0;    // reached a cover after leaving one
  };
  std::map<const Enemy*, Course> courses;
  std::map<const Enemy*, bool> movingBefore;  // agent not stopped at the end of the last frame
  int framesAllInCover = 0;
  for (int frame = 0; frame < 40 * 60; ++frame) {
    world.Frame();
    const std::vector<Enemy*> soldiers = engine::Object::FindObjectsOfType<Enemy>();
    // Soldiers still aboard or just landed have no course yet.
    bool sameField = !movingBefore.empty();
    for (Enemy* soldier : soldiers) {
      const auto* agent = soldier->GetComponent<engine::NavMeshAgent>();
      sameField = sameField && agent && agent->isOnNavMesh() && movingBefore.contains(soldier);
    }
    if (sameField) {
      int expected = 0;
      for (const auto& [soldier, moving] : movingBefore) expected += moving ? 1 : 0;
      ASSERT_EQ(navigation.steeredAgentCount(), expected) << "frame " << frame;
      if (expected == 0) ++framesAllInCover;
    }

    movingBefore.clear();
    for (Enemy* soldier : soldiers) {
      const auto* agent = soldier->GetComponent<engine::NavMeshAgent>();
      if (!agent || !agent->isOnNavMesh()) continue;
      movingBefore[soldier] = !agent->isStopped;
      Course& course = courses[soldier];
      if (course.wasPositioned && !soldier->isPositioned) ++course.departures;
      if (!course.wasPositioned && soldier->isPositioned && course.departures > 0) {
        ++course.arrivals;
        const auto& cover = soldier->enemyCovers[static_cast<size_t>(soldier->indexCover)];
        ASSERT_TRUE(cover);
        const glm::vec3 at = soldier->transform().position(), goal = cover->transform().position();
        EXPECT_LT(engine::math::Distance(glm::vec3(at.x, 0.f, at.z), glm::vec3(goal.x, 0.f, goal.z)), 1.5f)
            << soldier->name() << " stopped short of its cover";
      }
      course.wasPositioned = soldier->isPositioned;
    }
  }
  ASSERT_EQ(courses.size(), 5u);
  for (const auto& [soldier, course] : courses) {
    EXPECT_GE(course.departures, 1) << soldier->name();
    EXPECT_GE(course.arrivals, 1) << soldier->name() << " never reached its next cover";
  }
  EXPECT_GT(framesAllInCover, 0) << "the crowd never emptied while all were in cover";
}

// A soldier shot while running falls where it was hit; its body is not carried on to its cover
// during the seconds before it is removed.
TEST(SoldierCrowdTest, ASoldierKilledOnTheRunStaysWhereItFell) {
  engine::testing::TestWorld world{11};
  content::StartGame(content::kBattleSceneName);
  world.Frame();
  for (auto* ally : engine::Object::FindObjectsOfType<game::AllyGunner>()) ally->SetEnabled(false);
  Enemy* runner = nullptr;
  for (int frame = 0; frame < 30 * 60 && !runner; ++frame) {
    world.Frame();
    for (Enemy* soldier : engine::Object::FindObjectsOfType<Enemy>()) {
      const auto* agent = soldier->GetComponent<engine::NavMeshAgent>();
      if (agent && agent->isOnNavMesh() && !agent->isStopped && glm::length(agent->velocity()) > 1.f &&
          engine::math::Distance(soldier->transform().position(), agent->destination()) > 5.f) {
        runner = soldier;
        break;
      }
    }
  }
  ASSERT_NE(runner, nullptr) << "no soldier ran in the first half minute";
  const engine::Ref<Enemy> fallen(*runner);
  runner->TakeDamage(1000.f);
  const glm::vec3 fell = runner->transform().position();
  for (int frame = 0; frame < 3 * 60; ++frame) world.Frame();
  ASSERT_TRUE(fallen);
  EXPECT_LT(engine::math::Distance(fallen->transform().position(), fell), 0.3f);
}

}  // namespace
