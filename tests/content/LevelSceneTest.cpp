/*
 * Checks the way into the level scene and the start of its fighting. One test goes through the
 * menu's chapter and level buttons and looks at what the opened scene contains; the other chooses
 * level 10 directly and follows its first two batches. The chosen level is set before the scene
 * starts, and both tests put it back to 1 once the scene has read it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/BattleScene.h"
#include "content/GameStart.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/testing/TestWorld.h"
#include "engine/text/Shape.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/battle/WaveManager.h"
#include "game/enemies/AllyGunner.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/LevelManager.h"
#include "game/enemies/TankEnemy.h"
#include "game/progression/MenuManager.h"

namespace {

using engine::Object;

TEST(LevelSceneTest, TheSecondChaptersLevelOpensTheLevelRunnerAtThatLevel) {
  engine::testing::TestWorld world;
  // The progress must be stored before the menu starts; with it the second chapter and level 6 can
  // be opened.
  world.Prefs().SetInt("Level", 6);
  world.Prefs().SetInt("Chapters", 1);
  world.Prefs().SetString("PlayerName", "Arash");
  ASSERT_TRUE(content::StartGame("MainMenu"));
  world.Advance(1.f);
  auto* menu = Object::FindObjectOfType<game::MenuManager>();
  ASSERT_NE(menu, nullptr);
  menu->StartBtn();
  menu->Chapters[1]->GetComponent<engine::ui::Button>()->onClick.Invoke();
  ASSERT_TRUE(menu->PanelLevels->activeSelf());
  // The list counts from zero, so index 5 is level 6.
  menu->levels[5].levelBlocks->GetComponent<engine::ui::Button>()->onClick.Invoke();
  // The scene change takes some frames; the limit of ten turns a change that never comes into a
  // failed check instead of an endless loop.
  for (int i = 0; i < 10 && engine::SceneManager::activeSceneName() != content::kLevelSceneName; ++i) world.Frame();
  ASSERT_EQ(engine::SceneManager::activeSceneName(), content::kLevelSceneName);
  world.Frame();  // the banner's first count

  auto* levels = Object::FindObjectOfType<game::LevelManager>();
  ASSERT_NE(levels, nullptr);
  EXPECT_EQ(levels->currentLevel, 6);
  const auto* banner = engine::GameObject::Find("LevelBanner")->GetComponent<engine::ui::Text>();
  // The timer is rounded up to whole seconds, so 4.2 seconds left would read as 5. The word is
  // compared in its shaped form, as the banner holds it.
  EXPECT_EQ(banner->text, std::to_string(static_cast<int>(std::ceil(levels->waveTimer))) + "   6 " +
                              engine::text::Shape("مرحله"));
  EXPECT_EQ(Object::FindObjectOfType<game::WaveManager>(), nullptr);
  EXPECT_EQ(Object::FindObjectsOfType<game::AllyGunner>().size(), 3u);
  content::ChooseLevel(1);
}

TEST(LevelSceneTest, LevelTenSendsItsFirstBatchOntoTheBeach) {
  engine::testing::TestWorld world{2};
  content::ChooseLevel(10);
  content::StartGame(content::kLevelSceneName);
  world.Frame();
  content::ChooseLevel(1);
  auto* levels = Object::FindObjectOfType<game::LevelManager>();
  ASSERT_NE(levels, nullptr);
  // Level 10 has six entries, two a batch: the first batch is two groups of one rifleman.
  ASSERT_EQ(levels->levelEnemies.size(), 6u);
  EXPECT_EQ(levels->currentWaveBatch, 1);
  const auto soldiers = Object::FindObjectsOfType<game::Enemy>();
  EXPECT_EQ(soldiers.size(), 2u);
  for (const game::Enemy* soldier : soldiers) {
    const glm::vec3 at = soldier->transform().position();
    // Both must stand within 10.5 units of x 0 and z 45, so z runs from 34.5 to 55.5.
    EXPECT_LE(std::abs(at.x), 10.5f);
    EXPECT_LE(std::abs(at.z - 45.f), 10.5f);
  }
  // Once they are gone the light tank and the next entry follow.
  for (game::Enemy* soldier : soldiers) soldier->TakeDamage(1e6f);
  // Eight seconds leave time for the deaths to be noticed and the second batch to be sent.
  world.Advance(8.f);
  EXPECT_EQ(levels->currentWaveBatch, 2);
  EXPECT_EQ(Object::FindObjectsOfType<game::TankEnemy>().size(), 1u);
}

}  // namespace
