/*
 * Builds a battlefield on a plain slab of ground and checks the defenders' positions, the cover
 * that soldiers can reach, and a soldier made from its template. The fixture's constructor
 * prepares ground, player and canvas and hands them to BuildBattlefield, so each test starts from
 * a finished field. The soldier test also relies on that field, since the copy's covers are
 * compared with those standing in the scene.
 */
#include <gtest/gtest.h>

#include "content/SoldierBattlefield.h"
#include "content/UiFactory.h"
#include "content/templates/SoldierTemplate.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/math/Math.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Slider.h"
#include "game/battle/GM.h"
#include "game/enemies/Enemy.h"

namespace {

using engine::GameObject;

class SoldierBattlefieldTest : public ::testing::Test {
 protected:
  SoldierBattlefieldTest() {
    // Created inactive and switched on only once the tag, place and collider size are set, so
    // nothing sees it half made.
    GameObject& ground = GameObject::Create("Ground", nullptr, false);
    ground.tag = "Ground";
    ground.transform().SetPosition({0.f, -0.5f, 40.f});
    // Centred at y = -0.5 and 1 high, the slab has its top at exactly 0; it reaches from z = -20
    // to 100 and 100 to either side.
    ground.AddComponent<engine::BoxCollider>()->size = {200.f, 1.f, 120.f};
    ground.SetActive(true);
    player = &GameObject::Create("Player");
    player->tag = "Player";
    GameObject& canvas = content::ui::Canvas("Canvas");
    gm = &content::BuildBattlefield(ground, *player, canvas.transform());
  }

  engine::testing::TestWorld world;
  GameObject* player = nullptr;
  game::GM* gm = nullptr;
};

TEST_F(SoldierBattlefieldTest, DefendersStandOnThePlayerLayerAtTheFourPositions) {
  ASSERT_EQ(gm->stronghold.size(), 4u);
  EXPECT_EQ(player->layer, engine::LayerMask::NameToLayer("Player"));
  // The player was created without a position, so standing here shows that building the
  // battlefield moved it to its post.
  EXPECT_EQ(player->transform().position(), glm::vec3(-5.f, 1.6f, 0.f));
  const auto npcs = GameObject::FindGameObjectsWithTag("NPCPlayer");
  EXPECT_EQ(npcs.size(), 3u);  // the player mans the first position
  for (GameObject* npc : npcs) EXPECT_EQ(npc->layer, player->layer);
  for (const auto& position : gm->stronghold) {
    EXPECT_EQ(position.MaxHealth, position.Health);
    EXPECT_TRUE(position.healthImage);
    EXPECT_TRUE(position.button_change);
  }
  EXPECT_NE(GameObject::FindWithTag("StoneWall"), nullptr);
}

TEST_F(SoldierBattlefieldTest, EveryKindHasCoverOnTheWalkableCoast) {
  ASSERT_TRUE(engine::NavMesh::data());
  for (int kind = 0; kind < 5; ++kind) {
    const auto covers = GameObject::FindGameObjectsWithTag(game::Enemy::GetCoverTag(kind));
    EXPECT_GE(covers.size(), 3u) << kind;
    for (GameObject* cover : covers) {
      // Cover counts as walkable when the mesh has a point within 0.5 of it, and the path is then
      // sought to that point, not to the cover's own position.
      engine::NavMeshHit hit;
      ASSERT_TRUE(engine::NavMesh::SamplePosition(cover->transform().position(), hit, 0.5f, engine::NavMesh::AllAreas))
          << cover->transform().position().x << " " << cover->transform().position().z;
      engine::NavMeshPath path;
      EXPECT_TRUE(engine::NavMesh::CalculatePath({0.f, 0.f, 76.f}, hit.position, engine::NavMesh::AllAreas, path));
      // The status is checked besides the return value, so a path that stops short of the cover
      // does not pass.
      EXPECT_EQ(path.status, engine::NavMeshPathStatus::PathComplete);
    }
  }
}

TEST_F(SoldierBattlefieldTest, SoldierTemplateCarriesItsBodyParts) {
  const auto& soldiers = content::templates::Soldiers();
  ASSERT_EQ(soldiers.size(), 5u);
  // Comparing addresses shows that the lookup gives the stored template itself; an unknown name
  // gives null.
  EXPECT_EQ(content::templates::Soldier("Machine Gunner"), &soldiers[3]);
  EXPECT_EQ(content::templates::Soldier("Cook"), nullptr);
  GameObject& copy = engine::Object::Instantiate(soldiers[4], {0.f, 0.f, 60.f}, engine::math::Euler(0, 180, 0));
  EXPECT_EQ(copy.name, "Sniper(Clone)");
  auto* soldier = copy.GetComponent<game::Enemy>();
  ASSERT_NE(soldier, nullptr);
  EXPECT_EQ(soldier->enemyIndex, 4);
  // The soldier must have picked up every sniper cover in the scene, so the covers have to exist
  // before it is instantiated.
  EXPECT_EQ(soldier->enemyCovers.size(), GameObject::FindGameObjectsWithTag("SniperCover").size());
  EXPECT_NE(copy.transform().Find("HeadHit"), nullptr);
  EXPECT_EQ(copy.transform().Find("HeadHit")->gameObject().tag, "HeadHit");
  EXPECT_EQ(copy.transform().Find("BodyHit")->gameObject().tag, "BodyHit");
  EXPECT_EQ(soldier->pointhit.get(), copy.transform().Find("Muzzle"));
  ASSERT_TRUE(soldier->healthBar);
  // The bar's range is taken from the soldier's full health, as nothing has hurt it yet.
  EXPECT_EQ(soldier->healthBar->maxValue(), soldier->health);
  EXPECT_TRUE(soldier->LensSniper);
  EXPECT_FALSE(world.Logged("health-bar slider is not assigned"));

  world.Frame();
  // The bar rides above the head and faces away from the player.
  const glm::vec3 bar = soldier->healthBarRoot->transform().position();
  EXPECT_NEAR(bar.y, copy.transform().position().y + 1.8f, 1e-4f);
  const glm::vec3 away = glm::normalize(bar - player->transform().position());
  // The dot product of two unit vectors above 0.999 means the bar is turned to within about 2.6
  // degrees of straight away from the player.
  EXPECT_GT(glm::dot(soldier->healthBarRoot->transform().forward(), away), 0.999f);
  EXPECT_TRUE(soldier->healthBarCanvas->activeSelf());
  // The option is switched on while the bar is in view, and only then is the player turned round,
  // so the hiding below can come only from the turn.
  soldier->hideWhenBehindPlayer = true;  // the player faces the sea, so the bar is in view
  world.Frame();
  EXPECT_TRUE(soldier->healthBarCanvas->activeSelf());
  player->transform().SetRotation(engine::math::Euler(0, 180, 0));
  world.Frame();
  EXPECT_FALSE(soldier->healthBarCanvas->activeSelf());

  soldier->TakeDamage(30.f);
  // No frame runs between the damage and this check, so TakeDamage itself has to update the bar.
  EXPECT_EQ(soldier->healthBar->value(), soldier->health);
  // Far more than the health left, so this is a killing hit, and the bar must vanish within the
  // same call.
  soldier->TakeDamage(1000.f);
  EXPECT_FALSE(soldier->healthBar->gameObject().activeSelf());
}

}  // namespace
