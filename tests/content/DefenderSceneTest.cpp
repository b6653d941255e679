#include <gtest/gtest.h>

#include <vector>

#include <glm/geometric.hpp>

#include "content/BattleScene.h"
#include "content/GameStart.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Image.h"
#include "game/arsenal/PlayerTrackingScript.h"
#include "game/arsenal/Screenshake.h"
#include "game/arsenal/player.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/battle/GM.h"
#include "game/enemies/AllyGunner.h"
#include "game/enemies/Enemy.h"

namespace {

using engine::GameObject;

class DefenderSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(content::StartGame(content::kBattleSceneName));
    world.Frame();
    world.Frame();
    gm = engine::Object::FindObjectOfType<game::GM>();
    ASSERT_NE(gm, nullptr);
    defender = GameObject::Find("Player")->GetComponent<game::player>();
    ASSERT_NE(defender, nullptr);
    ASSERT_TRUE(defender->bloodOverlay && defender->heavyBreathingSound);
    eye = &GameObject::Find("Main Camera")->transform();
    // The defenders' own turning, without the allies' aim at their targets.
    for (auto* ally : engine::Object::FindObjectsOfType<game::AllyGunner>()) ally->SetEnabled(false);
  }
  // The shake amount is static and outlives the world, so a test that ends in mid-shake would pass
  // it on to the next one.
  void TearDown() override { game::Screenshake::ShakeAmount = 0.f; }
  engine::testing::TestWorld world{21};
  game::GM* gm = nullptr;
  game::player* defender = nullptr;
  engine::Transform* eye = nullptr;
};

TEST_F(DefenderSceneTest, HitsOnTheHeldPositionHurtTheDefenderWhoReddensBreathesAndRecovers) {
  GameObject::Find("WaveManager")->SetActive(false);  // no soldiers: only these hits
  EXPECT_FLOAT_EQ(defender->currentHealth, 100.f);
  // Adding one modulo 4 gives a valid index that differs from the held one: 0 becomes 1, and 3
  // wraps round to 0.
  gm->TackDamageStrongHold(40, (gm->GetIndexStrongleHold + 1) % 4);  // another position: not him
  EXPECT_FLOAT_EQ(defender->currentHealth, 100.f);

  gm->TackDamageStrongHold(75, gm->GetIndexStrongleHold);
  EXPECT_FLOAT_EQ(defender->currentHealth, 25.f);
  // This stays short of the three-second wait before recovery, so health is still 25 when the
  // overlay and the breathing are checked.
  world.Advance(2.5f);
  // Below the threshold: the whole blood alpha (eased toward), and the hard breathing.
  EXPECT_NEAR(defender->bloodOverlay->color.a, defender->maxBloodAlpha, 0.01f);
  EXPECT_TRUE(defender->isBreathingSoundPlaying);

  // Three seconds after the hit he regains five a second; above the threshold the breath calms.
  world.Advance(2.5f);
  // Five seconds have passed since the hit, two of them after the wait, so health is about 25 + 10
  // = 35. The tolerance allows for frame steps that do not land exactly on the three-second mark.
  EXPECT_NEAR(defender->currentHealth, 25.f + 5.f * 2.f, 0.2f);
  EXPECT_FALSE(defender->isBreathingSoundPlaying);
  world.Advance(20.f);
  // Twenty seconds at five a second would add 100 to the 35, so this also shows that recovery
  // stops at 100.
  EXPECT_FLOAT_EQ(defender->currentHealth, 100.f);
  EXPECT_LT(defender->bloodOverlay->color.a, 0.01f);
}

TEST_F(DefenderSceneTest, TheWoundsAndTheFlashOfAHitShowAsOnePictureAtTheRim) {
  GameObject::Find("WaveManager")->SetActive(false);
  auto* rim = GameObject::Find("BloodRim")->GetComponent<engine::ui::Image>();
  ASSERT_NE(rim, nullptr);
  ASSERT_TRUE(gm->bloodSplatterImage);
  // Only the one picture is drawn; the game's two keep their colours.
  EXPECT_TRUE(rim->enabled());
  EXPECT_FALSE(defender->bloodOverlay->enabled());
  EXPECT_FALSE(gm->bloodSplatterImage->enabled());
  // Blended over most of the screen: its nearest texel, the picture shaped like the screen.
  const auto& picture = rim->sprite->texture;
  ASSERT_TRUE(picture);
  EXPECT_FALSE(picture->smooth);
  EXPECT_EQ(picture->width() * 9, picture->height() * 16);
  world.Frame();
  EXPECT_FLOAT_EQ(rim->color.a, 0.f);

  gm->TackDamageStrongHold(60, gm->GetIndexStrongleHold);
  for (int i = 0; i < 6; ++i) world.Frame();
  const float wounds = defender->bloodOverlay->color.a, flash = gm->bloodSplatterImage->color.a;
  ASSERT_GT(wounds, 0.f);
  ASSERT_GT(flash, 0.f);
  EXPECT_NEAR(rim->color.a, 1.f - (1.f - wounds) * (1.f - flash), 1e-5f);
  EXPECT_GT(rim->color.r, 0.4f);

  // The flash hidden (a view without the player's eye) leaves the wounds alone.
  gm->bloodSplatterImage->gameObject().SetActive(false);
  world.Frame();
  EXPECT_NEAR(rim->color.a, defender->bloodOverlay->color.a, 1e-5f);
}

TEST_F(DefenderSceneTest, AHitOnTheHeldPositionShakesTheViewWhichSettlesWhereItWas) {
  const glm::vec3 rest = eye->localPosition();
  gm->TackDamageStrongHold(20, gm->GetIndexStrongleHold);
  EXPECT_GT(game::Screenshake::ShakeAmount, 0.f);
  // The hit sets the shake amount at once, but the camera's offset is looked for only after a
  // frame has run.
  world.Frame();
  EXPECT_GT(glm::distance(eye->localPosition(), rest), 0.01f);
  world.Advance(10.f);
  EXPECT_LT(glm::distance(eye->localPosition(), rest), 1e-3f);
  // The shaken view still goes with the player to another position.
  const glm::vec3 before = eye->position();
  gm->ChangePlacePlayer(2, true);
  world.Frame();
  // World position shows the move and local position the shake: the camera must travel with its
  // parent while its own offset stays at rest.
  EXPECT_GT(glm::distance(eye->position(), before), 5.f);
  EXPECT_LT(glm::distance(eye->localPosition(), rest), 1e-3f);
}

TEST_F(DefenderSceneTest, TheFiguresAtTheOtherPositionsTurnToASoldierWhoComesClose) {
  world.Advance(3.f);
  const std::vector<game::Enemy*> soldiers = engine::Object::FindObjectsOfType<game::Enemy>();
  ASSERT_FALSE(soldiers.empty());
  game::stronghold& position = gm->stronghold[3];
  ASSERT_TRUE(position.Character && position.Character->activeInHierarchy());
  auto* tracker = position.Character->GetComponentInChildren<game::PlayerTrackingScript>();
  ASSERT_NE(tracker, nullptr);
  engine::Transform& turned = tracker->transform();
  const glm::vec3 facing = turned.forward();
  world.Frame();
  EXPECT_NEAR(glm::dot(facing, turned.forward()), 1.f, 1e-5f);  // all far off

  game::Enemy& close = *soldiers.front();
  const glm::vec3 at = turned.position();
  // Held there on the mesh, as a soldier who has run up to the position.
  auto hold = [&] { close.GetComponent<engine::NavMeshAgent>()->Warp({at.x + 6.f, 0.f, at.z + 4.f}); };
  hold();
  world.Frame();
  ASSERT_EQ(tracker->targetEnemy.get(), &close);
  for (int i = 0; i < 90; ++i) {
    hold();
    world.Frame();
  }
  glm::vec3 bearing = close.transform().position() - turned.position();
  // Height is dropped so that only the turn about the vertical is judged. A dot product above 0.95
  // means within about 18 degrees.
  bearing.y = 0.f;
  EXPECT_GT(glm::dot(glm::normalize(bearing), turned.forward()), 0.95f);
}

}  // namespace
