/*
 * Plays the battle scene for 3600 frames and watches where the soldiers stand, to show that some
 * of those with a hiding part settle close to a child of HidingBlocks once they have a defender.
 * The sets gather soldiers over the whole run, so one frame that meets a condition is enough to
 * count a soldier.
 */
#include <gtest/gtest.h>

#include <set>

#include <glm/geometric.hpp>

#include "content/BattleScene.h"
#include "content/GameStart.h"
#include "engine/core/GameObject.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/testing/TestWorld.h"
#include "game/enemies/AllyGunner.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyMovement.h"

namespace {

using engine::GameObject;
using engine::Object;

// Wave 3 brings the pistol soldiers, the kind that hides from the defenders it sees.
TEST(HidingSoldierTest, PistolSoldiersThatSeeADefenderRunBehindTheBeachBlocks) {
  engine::testing::TestWorld world{9};
  world.Prefs().SetInt("LastWave", 3);
  content::StartGame(content::kBattleSceneName);
  world.Frame();
  // Switched off before the run, so the allied gunners do not shoot the soldiers before they can
  // settle.
  for (auto* ally : Object::FindObjectsOfType<game::AllyGunner>()) ally->SetEnabled(false);
  const GameObject* blocks = GameObject::Find("HidingBlocks");
  ASSERT_NE(blocks, nullptr);

  // A soldier may be gone before the run ends, so these pointers are counted and not followed
  // afterwards.
  std::set<const game::Enemy*> sighted, hidden, riflemen;
  for (int frame = 0; frame < 60 * 60; ++frame) {
    world.Frame();
    for (game::Enemy* soldier : Object::FindObjectsOfType<game::Enemy>()) {
      if (!soldier->hiding) {
        riflemen.insert(soldier);
        continue;
      }
      if (!soldier->hiding->Player) continue;
      sighted.insert(soldier);
      const glm::vec3 at = soldier->transform().position();
      for (const engine::Transform* block : blocks->transform().children()) {
        // The distance to a block is taken on the ground, from x and z, so a difference in height
        // does not matter.
        const glm::vec3 b = block->position();
        // Settled there to fire, not just passing by.
        if (soldier->isPositioned && glm::length(glm::vec2(at.x - b.x, at.z - b.z)) < 2.5f) hidden.insert(soldier);
      }
    }
  }
  EXPECT_FALSE(riflemen.empty()) << "the other kinds keep to their cover points";
  EXPECT_FALSE(sighted.empty());
  EXPECT_FALSE(hidden.empty()) << sighted.size() << " saw a defender";
}

}  // namespace
