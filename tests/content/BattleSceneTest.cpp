/*
 * Covers the battle from its opening to the defeat screen, along with the enemy icons, the enemy
 * catalogue and the wave composer. The scene tests start the game in a fresh TestWorld, advance
 * time and read the result from the WaveManager and its panels. The catalogue tests feed in
 * shipped or faulty data and look at the rows and the faults. The composer tests need no scene:
 * they compare the text written to two streams.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "content/BattleScene.h"
#include "content/EnemyCatalog.h"
#include "content/GameStart.h"
#include "content/WaveComposer.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestWorld.h"
#include "engine/text/Shape.h"
#include "engine/ui/Text.h"
#include "content/EnemyCatalog.h"
#include "content/EnemyIcons.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "game/battle/VictoryPanelController.h"
#include "game/enemies/Enemy.h"
#include "game/battle/WaveManager.h"
#include "game/profile/PlayerDataManager.h"

namespace {

TEST(BattleSceneTest, OpensFromTheMenuShowsTheBannerAndComposesTheFirstWave) {
  engine::testing::TestWorld world;
  ASSERT_TRUE(content::StartGame(content::kBattleSceneName));
  world.Frame();
  ASSERT_TRUE(game::PlayerDataManager::instance);  // made by the menu, kept for the battle
  auto* waves = engine::Object::FindObjectOfType<game::WaveManager>();
  ASSERT_NE(waves, nullptr);
  EXPECT_EQ(waves->enemyTypes.size(), 10u);
  for (const auto& row : waves->enemyTypes) {
    EXPECT_NE(row.enemyTemplate, nullptr) << row.enemyName;
    EXPECT_FALSE(row.spawnPoints.empty()) << row.enemyName;
  }
  // The label holds the word in its shaped form, so the expected text has to go through Shape as
  // well.
  EXPECT_EQ(waves->waveText->text, "1" + engine::text::Shape("موج"));
  EXPECT_TRUE(waves->victoryPanelController);
  // The view is the player's own, from the first position.
  ASSERT_NE(engine::Camera::main(), nullptr);
  EXPECT_TRUE(engine::Camera::main()->transform().IsChildOf(waves->Player->transform()));
  // On an empty beach every point is free, so the free-point rule has something to choose.
  world.Frame();
  for (const auto& point : waves->enemyTypes.front().spawnPoints) {
    EXPECT_FALSE(engine::Physics::CheckSphere(point->position(), 2.f)) << point->gameObject().name;
  }

  world.Advance(2.1f);
  // The whole wave of five is composed up front, while the soldiers enter one after another, so a
  // single one is alive by now.
  EXPECT_EQ(waves->debugWaveEnemyNames.size(), 5u);
  EXPECT_EQ(waves->enemiesAlive, 1);  // the first soldier is on the beach
  EXPECT_FALSE(world.Logged("No safe spawn point"));
}

TEST(BattleSceneTest, TheResultCameraTakesOverWhenTheWaveIsLost) {
  engine::testing::TestWorld world;
  ASSERT_TRUE(content::StartGame(content::kBattleSceneName));
  world.Advance(2.5f);
  auto* waves = engine::Object::FindObjectOfType<game::WaveManager>();
  waves->OnWaveDefeat();
  // The camera is checked 0.6 s after the defeat, ahead of the panels; another 1.1 s makes 1.7 s
  // in all, past their delay of one second.
  world.Advance(0.6f);
  ASSERT_NE(engine::Camera::main(), nullptr);
  EXPECT_EQ(&engine::Camera::main()->gameObject(), waves->LoseCam.get());
  world.Advance(1.1f);  // the panels come a second after the end
  EXPECT_TRUE(waves->defeatPanel->activeInHierarchy());
  EXPECT_FALSE(waves->victoryPanel->activeInHierarchy());
}

TEST(BattleSceneTest, TheDefeatScreenShowsItsOwnResultsWithIconsAndPersianNames) {
  engine::testing::TestWorld world;
  ASSERT_TRUE(content::StartGame(content::kBattleSceneName));
  world.Advance(2.5f);
  auto* waves = engine::Object::FindObjectOfType<game::WaveManager>();
  auto soldiers = engine::Object::FindObjectsOfType<game::Enemy>();
  ASSERT_FALSE(soldiers.empty());
  // One kill before the defeat gives the results something to show: a single row with a count of
  // 1, and 10 experience.
  soldiers.front()->TakeDamage(1000.f);
  waves->OnWaveDefeat();
  world.Advance(1.7f);

  ASSERT_TRUE(waves->defeatPanelController);
  const game::VictoryPanelController& panel = *waves->defeatPanelController;
  engine::Transform& screen = waves->defeatPanel->transform();
  // Each label must sit under the defeat screen. A controller wired to the victory panel's labels
  // could hold the right words and still show nothing here.
  for (const auto* text : {panel.titleText.get(), panel.experienceGainedText.get(), panel.NoKillText.get()}) {
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->transform().IsChildOf(screen));
  }
  EXPECT_EQ(panel.titleText->text, engine::text::Shape("شکست!"));
  EXPECT_EQ(panel.waveNumberText->text, "1");
  EXPECT_EQ(panel.experienceGainedText->text, "10");  // the soldier's experience
  ASSERT_EQ(panel.statsContainer->childCount(), 1u);
  engine::GameObject& row = panel.statsContainer->GetChild(0)->gameObject();
  const auto images = row.GetComponentsInChildren<engine::ui::Image>(true);
  ASSERT_FALSE(images.empty());
  ASSERT_TRUE(images[0]->sprite);
  ASSERT_TRUE(images[0]->sprite->texture);  // drawn, not looked up in a file
  const auto texts = row.GetComponentsInChildren<engine::ui::Text>(true);
  ASSERT_EQ(texts.size(), 2u);
  // The row lists the count first and the name second.
  EXPECT_EQ(texts[0]->text, "1");
  EXPECT_EQ(texts[1]->text, engine::text::Shape("سرباز دشمن"));
}

TEST(EnemyIconsTest, EachKindHasItsOwnReadablePictureAndAPersianName) {
  using game::WaveEnemyType;
  // Equal pictures collapse into one entry of the set, so a size of 5 at the end proves that no
  // two kinds share an image.
  std::set<std::vector<uint8_t>> pictures;
  for (WaveEnemyType kind : {WaveEnemyType::Soldier, WaveEnemyType::Tank, WaveEnemyType::Plane, WaveEnemyType::Boat,
                             WaveEnemyType::Boss}) {
    const auto icon = content::EnemyIcon(kind);
    ASSERT_TRUE(icon && icon->texture);
    const engine::Texture& t = *icon->texture;
    int solid = 0;
    for (int y = 0; y < t.height(); ++y) {
      // The comparison adds 1 for a pixel more than half opaque and 0 otherwise.
      for (int x = 0; x < t.width(); ++x) solid += t.GetPixel(x, y).a > 0.5f;
    }
    // The bounds follow the icon's size: one of 64 by 64 has 4096 pixels and would need more than
    // 512 and fewer than 3072 solid ones.
    const int area = t.width() * t.height();
    EXPECT_GT(solid, area / 8) << static_cast<int>(kind);  // something to see
    EXPECT_LT(solid, area * 3 / 4) << static_cast<int>(kind);  // a shape, not a block
    pictures.insert(t.pixels());
  }
  EXPECT_EQ(pictures.size(), 5u);
  for (const auto& row : content::EnemyCatalog::Resolve(content::EnemyCatalog::Load())) {
    const std::string name = content::PersianEnemyName(row.enemyName, row.category);
    EXPECT_FALSE(name.empty()) << row.enemyName;
    // In UTF-8 the Arabic block starts with the lead byte 0xD8, while Latin letters stay below
    // 0x80. The cast is needed because a signed char would make such a byte negative and fail the
    // comparison.
    EXPECT_GE(static_cast<unsigned char>(name[0]), 0xD8) << row.enemyName;  // Arabic script
  }
}

TEST(BattleSceneTest, UnknownSceneIsRefused) {
  engine::testing::TestWorld world;
  EXPECT_FALSE(content::StartGame("Atlantis"));
  EXPECT_TRUE(world.Logged("There is no scene \"Atlantis\""));
}

TEST(EnemyCatalogTest, ShippedCatalogueReadsWithoutFaults) {
  engine::testing::TestWorld world;
  const auto catalog = content::Catalog::Load(content::EnemyCatalog::FILE_NAME);
  const auto rows = content::EnemyCatalog::Read(catalog);
  // Looked at after Read, so that faults from loading and from the rows both count.
  EXPECT_TRUE(catalog.faults().empty());
  ASSERT_EQ(rows.size(), 10u);
  // The order of the rows matters here: the boss comes last and first appears in wave 20, the wave
  // the composer test below expects to be a boss wave.
  EXPECT_EQ(rows.back().info.category, game::WaveEnemyType::Boss);
  EXPECT_EQ(rows.back().info.startWave, 20);
}

TEST(EnemyCatalogTest, BadRowsAreLeftOutWithTheirFault) {
  engine::testing::TestWorld world;
  // Airship is not a known category and the third row has no enemyName, so the Tank alone remains
  // and at least two faults are noted.
  const auto catalog = content::Catalog::Parse("enemies.json", R"({"version": 1, "entries": [
      {"enemyName": "Tank", "category": "Tank"},
      {"enemyName": "Zeppelin", "category": "Airship"},
      {"category": "Soldier"}]})");
  const auto rows = content::EnemyCatalog::Read(catalog);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].templateName, "Tank");  // the name stands in for a missing template name
  ASSERT_GE(catalog.faults().size(), 2u);
  EXPECT_NE(catalog.faults()[0].find("category"), std::string::npos);
}

TEST(WaveComposerTest, PrintsOneLinePerWaveWithQueuesInOrder) {
  engine::testing::TestWorld world;  // for the assets and the log
  std::stringstream out, errors;
  // Both ends of the range count: 19 to 21 gives three lines, with wave 19 at index 0 and the boss
  // wave 20 at index 1.
  ASSERT_TRUE(content::ComposeWaves(19, 21, 7, "", out, errors)) << errors.str();
  std::vector<nlohmann::json> lines;
  for (std::string line; std::getline(out, line);) lines.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["wave"], 19);
  EXPECT_FALSE(lines[0]["boss"]);
  // Pins the total of the four queues and leaves open how the 32 enemies are split among them.
  EXPECT_EQ(lines[0]["soldier"].size() + lines[0]["tank"].size() + lines[0]["plane"].size() +
                lines[0]["boat"].size(),
            32u);
  EXPECT_TRUE(lines[1]["boss"]);
  EXPECT_EQ(lines[1]["bossQueue"], nlohmann::json::array({"Giant"}));

  std::stringstream again;
  content::ComposeWaves(19, 21, 7, "", again, errors);
  EXPECT_EQ(again.str(), out.str());  // the seed decides
}

TEST(WaveComposerTest, MalformedCatalogueFailsNamingTheFileAndTheProblem) {
  engine::testing::TestWorld world;
  // The process id keeps test runs in parallel from writing to the same file.
  const auto file = std::filesystem::path(::testing::TempDir()) / ("bad-" + std::to_string(getpid()) + ".json");
  // The doubled comma is not valid JSON. The stream is a temporary, so the file is flushed and
  // closed at the end of this statement, before ComposeWaves opens it.
  std::ofstream(file) << R"({"version": 1, "entries": [ {"enemyName": "Tank",, } ]})";
  std::stringstream out, errors;
  EXPECT_FALSE(content::ComposeWaves(1, 3, 1, file.string(), out, errors));
  EXPECT_NE(errors.str().find(file.filename().string()), std::string::npos) << errors.str();
  // A failed run must leave the output empty, with no waves written before the fault was found.
  EXPECT_TRUE(out.str().empty());
  EXPECT_FALSE(content::ComposeWaves(1, 3, 1, "/nonexistent/enemies.json", out, errors));
  std::filesystem::remove(file);
}

}  // namespace
