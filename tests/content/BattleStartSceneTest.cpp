/*
 * Drives the battle scene from the loadout through the opening flight into play, checking at each
 * phase which objects are active, which camera is main and which gun counts as purchased. The
 * fixture starts the scene with the loadout switched on and keeps pointers to its managers; its
 * tests act through key taps, a click event or direct calls and step time with the test world. A
 * last test, outside the fixture, loads the same scene in the background and follows its loading
 * panel frame by frame. Both routes change the shared start options, which have to be put back
 * afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/BattleScene.h"
#include "content/BattleStart.h"
#include "content/GameStart.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Button.h"
#include "game/battle/GM.h"
#include "engine/core/SceneManager.h"
#include "engine/navigation/NavMesh.h"
#include "game/battle/GameFlowManager.h"
#include "game/battle/SceneLoader.h"
#include "game/battle/WaveManager.h"
#include "game/battle/WeaponSelectionManager.h"

namespace {

using engine::GameObject;
using engine::KeyCode;

// The battle as a person in the window gets it: the loadout first, then the opening.
class BattleStartSceneTest : public ::testing::Test {
 protected:
  // The option goes in before StartGame, which starts the scene, and a frame runs before the
  // lookups, since they search that scene. If an assertion fails here, GoogleTest skips the test
  // body but still calls TearDown.
  void SetUp() override {
    content::BattleStart().showLoadout = true;
    ASSERT_TRUE(content::StartGame(content::kBattleSceneName));
    world.Frame();
    flow = engine::Object::FindObjectOfType<game::GameFlowManager>();
    loadout = engine::Object::FindObjectOfType<game::WeaponSelectionManager>();
    // The wave manager's object is still inactive at this point, so the search must include
    // inactive objects.
    waves = engine::Object::FindObjectOfType<game::WaveManager>(true);
    gm = engine::Object::FindObjectOfType<game::GM>();
    ASSERT_TRUE(flow && loadout && waves && gm);
  }
  // BattleStart() hands out one shared object; assigning a fresh value keeps showLoadout from
  // reaching later tests in the same process.
  void TearDown() override { content::BattleStart() = {}; }

  // Runs two frames, one with the key down and one with it up, so that a second tap of the same
  // key counts as a new press. Game time moves on by both frames.
  void Tap(KeyCode key) {
    engine::Input::system().SetKey(key, true);
    world.Frame();
    engine::Input::system().SetKey(key, false);
    world.Frame();
  }

  engine::testing::TestWorld world;
  game::GameFlowManager* flow = nullptr;
  game::WeaponSelectionManager* loadout = nullptr;
  game::WaveManager* waves = nullptr;
  game::GM* gm = nullptr;
};

TEST_F(BattleStartSceneTest, TheKeysPickAGunStartTheOpeningAndSpaceSkipsIntoTheWave) {
  EXPECT_FALSE(waves->gameObject().activeSelf());  // the director waits for play
  EXPECT_FALSE(GameObject::Find("Hud"));
  ASSERT_FALSE(loadout->purchasedWeapons.empty());
  // Enter on the first entry in focus chooses it.
  Tap(KeyCode::DownArrow);
  Tap(KeyCode::Return);
  ASSERT_EQ(loadout->selectedWeapons.size(), 1u);
  // A copy, not a reference: the name is compared again at the end, after the loadout has given
  // way to play.
  const std::string chosen = loadout->selectedWeapons.front();

  // Invoking the click event directly needs no pointer position, and the phase must have changed
  // by the time it returns, as no frame runs before the check.
  GameObject::Find("StartButton")->GetComponent<engine::ui::Button>()->onClick.Invoke();
  EXPECT_EQ(flow->phase(), game::GameFlowManager::Phase::Opening);
  EXPECT_FALSE(gm->stronghold[0].ClassGuns->activeSelf());  // no gun over the opening
  world.Frame();
  ASSERT_NE(engine::Camera::main(), nullptr);
  EXPECT_EQ(engine::Camera::main()->gameObject().name, "CinematicCamera");
  const glm::vec3 from = engine::Camera::main()->transform().position();
  world.Advance(2.f);
  EXPECT_GT(glm::length(engine::Camera::main()->transform().position() - from), 5.f);  // the flight moves

  Tap(KeyCode::Space);
  EXPECT_EQ(flow->phase(), game::GameFlowManager::Phase::Playing);
  EXPECT_TRUE(waves->gameObject().activeSelf());
  EXPECT_NE(GameObject::Find("Hud"), nullptr);
  EXPECT_EQ(engine::Camera::main()->gameObject().name, "Main Camera");
  EXPECT_TRUE(gm->stronghold[0].ClassGuns->activeSelf());
  // Holds in both directions: the chosen gun is marked, and every other gun in the list is not.
  for (const game::Guns& gun : gm->Gun) EXPECT_EQ(gun.Purchased, gun.name == chosen) << gun.name;
}

TEST_F(BattleStartSceneTest, TheOpeningEndsAtTheFirstPositionsEye) {
  loadout->SelectWeapon(loadout->purchasedWeapons.front());
  flow->StartGame();
  // The two advances bracket the end of the flight: at 15.9 seconds the cinematic camera still
  // exists and must be within half a unit of the main camera, and at 16.1 seconds play has begun
  // and it is gone. A change to the flight's length has to move both numbers.
  world.Advance(15.9f);
  const glm::vec3 eye = GameObject::Find("Main Camera") ? GameObject::Find("Main Camera")->transform().position()
                                                        : glm::vec3(0.f);
  const glm::vec3 end = GameObject::Find("CinematicCamera")->transform().position();
  EXPECT_LT(glm::length(end - eye), 0.5f);
  world.Advance(0.2f);
  EXPECT_EQ(flow->phase(), game::GameFlowManager::Phase::Playing);
  EXPECT_EQ(GameObject::Find("CinematicCamera"), nullptr);
}

}  // namespace

namespace {

// One Escape press must do one thing only. The tap spans two frames, so a pause set off by the
// same press in either of them would show up in the time scale or the panel.
TEST_F(BattleStartSceneTest, EscapeSkipsTheOpeningWithoutPausingTheBattle) {
  loadout->SelectWeapon(loadout->purchasedWeapons.front());
  flow->StartGame();
  world.Advance(1.f);
  Tap(KeyCode::Escape);
  EXPECT_EQ(flow->phase(), game::GameFlowManager::Phase::Playing);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.f);
  EXPECT_FALSE(gm->PanelPouse->activeSelf());
}

// As a window loads it: behind the menu's panel, the preparation off the main thread, then the
// battle under its own panel for a frame. Everything the preparation made ahead is in place.
TEST(BattleBackgroundLoadTest, TheBattleComesCompleteAndShowsAfterOneFrameUnderItsPanel) {
  engine::testing::TestWorld world;
  content::BattleStart().showLoadout = true;
  ASSERT_TRUE(content::StartGame(content::kBattleSceneName, /*inBackground=*/true));
  auto* menuLoader = engine::Object::FindObjectOfType<game::SceneLoader>();
  ASSERT_NE(menuLoader, nullptr);
  world.Frame();  // the load begins
  ASSERT_TRUE(menuLoader->operation);
  // Blocks until the background preparation is done, so the next frame activates the scene however
  // fast the worker was.
  menuLoader->operation->WaitUntilPrepared();
  world.Frame();  // activated and built at the end of this frame
  ASSERT_EQ(engine::SceneManager::activeSceneName(), content::kBattleSceneName);

  world.Frame();
  GameObject* panel = GameObject::Find("LoadingCanvas/LoadingPanel");
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->activeSelf());  // the first frame lies under it
  world.Frame();
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_NE(engine::Object::FindObjectOfType<game::WeaponSelectionManager>(), nullptr);  // the loadout shows

  auto* waves = engine::Object::FindObjectOfType<game::WaveManager>(true);
  ASSERT_NE(waves, nullptr);
  // Without this check an empty list would let the loop below pass without testing anything.
  ASSERT_FALSE(waves->enemyTypes.empty());
  for (const game::EnemySpawnInfo& kind : waves->enemyTypes) EXPECT_NE(kind.enemyTemplate, nullptr) << kind.enemyName;
  EXPECT_NE(engine::NavMesh::data(), nullptr);  // baked on a worker, or read ahead
  // There is no fixture here to restore the shared start options, so the test does it itself.
  content::BattleStart() = {};
}

}  // namespace
