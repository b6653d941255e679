/*
 * Checks how a game::VictoryPanelController turns a WaveResult into titles, numbers, kill rows and
 * a sound, and how its next button drives the WaveManager. The fixture wires each label by hand,
 * keeps the objects inactive until their fields are set, and records sound through the audio
 * system. Most tests build a result with Victory() or Kills(), pass it to ShowResults() and read
 * the texts back. The last test leaves the fixture out to see the panel without a WaveManager.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/testing/TestWorld.h"
#include "engine/text/Shape.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/battle/VictoryPanelController.h"
#include "game/battle/WaveManager.h"
#include "game/profile/PlayerDataManager.h"

namespace {

using engine::GameObject;
using engine::ui::Image;
using engine::ui::Text;

// Silence of 2205 samples at a rate of 22050, a tenth of a second; the name is what Played() later
// looks up.
engine::AudioClipPtr Clip(const char* name) {
  return std::make_shared<engine::AudioClip>(name, std::vector<float>(2205, 0.f), 22050);
}

class VictoryPanelTest : public ::testing::Test {
 protected:
  VictoryPanelTest() {
    // Left inactive so that the panel can find a wave director while no wave starts; only the
    // next-button test switches it on.
    GameObject::Create("WaveManager", nullptr, false).AddComponent<game::WaveManager>();
    // Inactive until its children, source and clips are in place, so that activation at the end
    // finds them set.
    GameObject& soundObject = GameObject::Create("SoundManager", nullptr, false);
    GameObject::Create("Music", &soundObject.transform());
    GameObject::Create("Sea", &soundObject.transform());
    sound = soundObject.AddComponent<game::SoundManager>();
    sound->source = soundObject.AddComponent<engine::AudioSource>();
    sound->VictoryGame_music = {Clip("victory")};
    sound->LoseGame_music = {Clip("defeat")};
    soundObject.SetActive(true);

    GameObject& panelObject = GameObject::Create("VictoryPanel", nullptr, false);
    panel = panelObject.AddComponent<game::VictoryPanelController>();
    panel->titleText = Label("Title");
    panel->waveNumberText = Label("Wave");
    panel->waveScoreText = Label("Score");
    panel->coinsFromKillsText = Label("Coins");
    panel->experienceGainedText = Label("Experience");
    panel->pointKill = Label("Points");
    panel->NoKillText = Label("NoKill");
    // The bonus text sits under a parent of its own, which lets the tests see the whole line being
    // shown or hidden and not just the text.
    bonusLine = &GameObject::Create("BonusLine");
    panel->waveCompletionBonusText = GameObject::Create("Bonus", &bonusLine->transform()).AddComponent<Text>();
    panel->statsContainer = &GameObject::Create("Stats").transform();
    panel->statRowTemplate = &row;
    // Sapper is left out on purpose: a later test needs a kind that has no icon.
    panel->enemyIcons = {{"Enemy Soldier", engine::ui::Sprite::Named("soldier")},
                         {"Tank", engine::ui::Sprite::Named("tank")}};
    panelObject.SetActive(true);
  }

  Text* Label(const char* name) { return GameObject::Create(name).AddComponent<Text>(); }

  // Builds the totals from the count, at 5 coins and 10 experience a kill: four soldiers at 10
  // points give 40 points, 20 coins and 40 experience.
  static game::WaveKillStat Kills(const char* name, int count, int points) {
    game::WaveKillStat stat(name, points, 5, 10);
    stat.killCount = count;
    stat.totalPoints = count * points;
    stat.totalCoins = count * 5;
    stat.totalExperience = count * 10;
    return stat;
  }

  // The totals are written by hand and have to agree with the kill list, here four soldiers. The
  // tank entry with no kills is there to show that such a kind gets no row.
  game::WaveResult Victory() {
    game::WaveResult result(3);
    result.killStats = {Kills("Enemy Soldier", 4, 10), Kills("Tank", 0, 40)};
    result.totalScore = 40;
    result.totalCoinsFromKills = 20;
    result.totalExperienceFromKills = 40;
    result.waveCompletionReward = 15;
    result.waveCompletionExperience = 25;
    result.isVictory = true;
    return result;
  }

  size_t Played(const char* clip) {
    return engine::AudioSystem::Current().recording()->Starts(clip).size();
  }

  // A kill row with a number of images and one count label.
  int rowImages = 1;
  // The builder reads rowImages when a row is instantiated, so a test can change the number up to
  // its call of ShowResults().
  engine::Template row{"Row", [this](GameObject& root) {
                         for (int i = 0; i < rowImages; ++i) {
                           GameObject::Create("Image", &root.transform()).AddComponent<Image>();
                         }
                         GameObject::Create("Count", &root.transform()).AddComponent<Text>();
                       }};
  // The count label comes before the name label, and the naming test relies on that order.
  engine::Template namedRow{"NamedRow", [](GameObject& root) {
                              GameObject::Create("Image", &root.transform()).AddComponent<Image>();
                              GameObject::Create("Count", &root.transform()).AddComponent<Text>();
                              GameObject::Create("Name", &root.transform()).AddComponent<Text>();
                            }};
  engine::testing::TestWorld world;
  game::SoundManager* sound = nullptr;
  game::VictoryPanelController* panel = nullptr;
  GameObject* bonusLine = nullptr;
};

TEST_F(VictoryPanelTest, VictoryShowsTitleNumbersBonusRowsAndPlaysTheVictorySound) {
  panel->ShowResults(Victory());
  EXPECT_EQ(panel->titleText->text, engine::text::Shape("پیروزی!"));
  EXPECT_EQ(panel->titleText->color, glm::vec4(0, 1, 0, 1));
  EXPECT_EQ(panel->waveNumberText->text, "3");
  EXPECT_EQ(panel->waveScoreText->text, "40");
  // Coins and experience join kills and completion: 20 + 15 = 35 and 40 + 25 = 65. The score above
  // stays at the 40 from kills.
  EXPECT_EQ(panel->coinsFromKillsText->text, "35");
  EXPECT_EQ(panel->experienceGainedText->text, "65");
  EXPECT_EQ(panel->waveCompletionBonusText->text, "15");
  EXPECT_TRUE(bonusLine->activeSelf());
  EXPECT_EQ(panel->pointKill->text, "40");
  ASSERT_EQ(panel->statsContainer->childCount(), 1);
  GameObject& shown = panel->statsContainer->GetChild(0)->gameObject();
  EXPECT_EQ(shown.GetComponentInChildren<Text>(true)->text, "4");
  EXPECT_EQ(shown.GetComponentInChildren<Image>(true)->sprite->name, "soldier");
  EXPECT_EQ(Played("victory"), 1u);
  EXPECT_EQ(Played("defeat"), 0u);
}

TEST_F(VictoryPanelTest, DefeatWithoutKillsShowsRedTitleFiveExperienceAndTheNoKillText) {
  // isVictory is not set here, so the test also relies on a new result counting as a defeat.
  game::WaveResult result(4);
  result.killStats = {Kills("Enemy Soldier", 0, 10)};
  result.totalExperienceFromKills = 5;
  panel->ShowResults(result);
  EXPECT_EQ(panel->titleText->text, engine::text::Shape("شکست!"));
  EXPECT_EQ(panel->titleText->color, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(panel->waveScoreText->text, "0");
  EXPECT_EQ(panel->coinsFromKillsText->text, "0");
  EXPECT_EQ(panel->experienceGainedText->text, "5");
  EXPECT_FALSE(bonusLine->activeSelf());
  EXPECT_EQ(panel->NoKillText->text, engine::text::Shape("هیچ دشمنی کشته نشد"));
  // A kind with a count of 0 adds no row; the NoKillText stands in for the list.
  EXPECT_EQ(panel->statsContainer->childCount(), 0);
  EXPECT_EQ(Played("defeat"), 1u);
}

TEST_F(VictoryPanelTest, TwoKindsGiveTwoRowsInCatalogueOrderAndTheIconGoesToTheSecondOfThreeImages) {
  rowImages = 3;
  game::WaveResult result = Victory();
  result.killStats = {Kills("Enemy Soldier", 2, 10), Kills("Sapper", 1, 15), Kills("Tank", 1, 40)};
  panel->ShowResults(result);
  ASSERT_EQ(panel->statsContainer->childCount(), 3);
  // The sum comes from the kill entries, 2 * 10 + 15 + 40 = 75, and not from totalScore, which
  // Victory() left at 40.
  EXPECT_EQ(panel->pointKill->text, "75");
  auto images = panel->statsContainer->GetChild(2)->gameObject().GetComponentsInChildren<Image>(true);
  ASSERT_EQ(images.size(), 3u);
  // With three images the first stays untouched and the second takes the icon; in the single-image
  // row of the earlier test the icon goes to that one image.
  EXPECT_FALSE(images[0]->sprite);
  EXPECT_EQ(images[1]->sprite->name, "tank");
  // A kind without an icon: its image is hidden, with a warning.
  auto unknown = panel->statsContainer->GetChild(1)->gameObject().GetComponentsInChildren<Image>(true);
  EXPECT_FALSE(unknown[1]->gameObject().activeSelf());
  EXPECT_TRUE(world.Logged("آیکون برای دشمن Sapper پیدا نشد!"));

  // Showing again replaces the rows of the earlier result.
  panel->ShowResults(Victory());
  // The old rows are gone from the container only after a frame, so counting the children sooner
  // could still include them.
  world.Frame();
  EXPECT_EQ(panel->statsContainer->childCount(), 1);
}

TEST_F(VictoryPanelTest, NextButtonSendsTheWaveDirectorOnOnceTheWaveHasEnded) {
  auto* waves = engine::Object::FindObjectOfType<game::WaveManager>(true);
  // The director was created inactive, so the search has to include inactive objects.
  waves->gameObject().SetActive(true);  // an empty catalogue: wave 1 is won after its banner
  panel->OnNextWaveButtonPressed();      // ignored while the wave runs
  world.Advance(2.1f);
  ASSERT_FALSE(waves->isWaveActive);
  EXPECT_FALSE(world.Prefs().HasKey("LastWave"));
  panel->OnNextWaveButtonPressed();
  // Passes the one-second wait between waves, after which the wave after 1 is stored.
  world.Advance(1.1f);
  EXPECT_EQ(world.Prefs().GetInt("LastWave"), 2);
}

TEST_F(VictoryPanelTest, TheCoinBalanceIsTheProfilesAfterThePayment) {
  auto* profile = GameObject::Create("Profile").AddComponent<game::PlayerDataManager>();
  // The result is worth 35 coins, yet 135 is expected and not 170: the panel shows the profile's
  // balance as it stands and adds nothing to it.
  profile->AddCoins(135);
  panel->totalCoinsText = Label("Balance");
  panel->ShowResults(Victory());
  EXPECT_EQ(panel->totalCoinsText->text, "135");
}

TEST_F(VictoryPanelTest, ARowWithASecondTextNamesTheKindInPersian) {
  panel->enemyIcons[0].displayName = "سرباز دشمن";
  panel->statRowTemplate = &namedRow;
  panel->ShowResults(Victory());
  ASSERT_EQ(panel->statsContainer->childCount(), 1u);
  const auto texts = panel->statsContainer->GetChild(0)->gameObject().GetComponentsInChildren<Text>(true);
  ASSERT_EQ(texts.size(), 2u);
  // The count keeps the first text; the display name, shaped for right-to-left script, goes to the
  // second.
  EXPECT_EQ(texts[0]->text, "4");
  EXPECT_EQ(texts[1]->text, engine::text::Shape("سرباز دشمن"));
}

// Uses no fixture because that one creates a WaveManager. No frame is run either: the log line and
// the hiding have to happen while the component is being added.
TEST(VictoryPanelAloneTest, WithoutAWaveDirectorItLogsAndHidesItself) {
  engine::testing::TestWorld world;
  GameObject& panelObject = world.Create("Panel");
  panelObject.AddComponent<game::VictoryPanelController>();
  EXPECT_TRUE(world.Logged("VictoryPanelController: WaveManager در صحنه پیدا نشد!"));
  EXPECT_FALSE(panelObject.activeSelf());
}

}  // namespace
