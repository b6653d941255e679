/*
 * Drives MenuManager, and more briefly GuidebookManager and TarvennRateTheApp, through a TestWorld
 * and checks widget texts, active flags, stored preferences, the profile and the log. Tests that
 * depend on an earlier run set preferences first and then call StartMenu, which creates the
 * managers, wires an inactive menu object and activates it, so the menu finds the stored values as
 * it starts. After that a test calls handlers, presses keys or invokes buttons, and moves time
 * with world.Frame and world.Advance. The targets and counts expected further down come from the
 * two asset strings at the top, so a change to their lines changes the results.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Application.h"
#include "engine/platform/QualitySettings.h"
#include "engine/testing/TestWorld.h"
#include "engine/text/Shape.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/enemies/FriendShop.h"
#include "game/enemies/FriendsStatsSO.h"
#include "game/profile/PlayerDataManager.h"
#include "game/progression/GuidebookManager.h"
#include "game/progression/MenuManager.h"
#include "game/progression/MissionManager.h"
#include "game/progression/TarvennRateTheApp.h"
#include "tests/game/progression/TestAssets.h"

namespace game {
namespace {

using engine::GameObject;
using engine::text::Shape;
using engine::ui::Text;
using namespace std::chrono;

// Each line has a fixed target of 3 and a different kind of enemy: tank, aircraft, boat. The board
// deals three missions, so all of these are on it and none is left over as a replacement; only
// their order varies.
const std::string kMissions =
    "(3) تانک دشمن را نابود کنید\n"
    "(3) هواپیما دشمن را نابود کنید\n"
    "(3) قایق دشمن را نابود کنید\n";
const std::string kAchievements =
    "1- 1 تانک را منهدم کنید\n"
    "2- 2 بار از نارنجک استفاده کنید\n"
    "3- 100 سکه بدست آورید\n"
    "4- سنگر را ارتقا دهید\n"
    "5- 10 تانک را منهدم کنید\n"
    "6- 3 سرباز دشمن را از پا درآورید\n";

// 2205 samples at 22050 per second make a tenth of a second of silence, so a source has something
// to play without loading a file.
engine::AudioClipPtr Clip(const char* name) {
  return std::make_shared<engine::AudioClip>(name, std::vector<float>(2205, 0.f), 22050);
}

// The menu's lasting managers and a hub wired to a minimal set of widgets.
class MenuTest : public ::testing::Test {
 protected:
  // Declared first, so it exists before the assets are installed and is destroyed after them.
  engine::testing::TestWorld world;
  // In place from construction on, before StartMenu creates the managers that read these texts.
  testing::TestAssets assets{{testing::kMissionsAsset, kMissions}, {testing::kAchievementsAsset, kAchievements}};
  // These three stay null until StartMenu runs, so a test that skips it must not use them. The
  // fixture holds them only to look at the components and never deletes them.
  PlayerDataManager* profile = nullptr;
  MissionManager* board = nullptr;
  MenuManager* menu = nullptr;

  // Stored values are set before this, as they would be left by earlier runs.
  void StartMenu() {
    // The managers come before the menu because the menu looks for the profile as it starts;
    // without one it logs an error and leaves its page.
    GameObject& managers = world.Create("PlayerData");
    profile = managers.AddComponent<PlayerDataManager>();
    board = managers.AddComponent<MissionManager>();

    // Created inactive so that the component does not start before its widgets are wired;
    // SetActive at the end of this method sets it going.
    GameObject& root = GameObject::Create("Menu", nullptr, false);
    menu = root.AddComponent<MenuManager>();
    menu->Panel_NamePlayer = &Child("NamePanel");
    menu->PlayerNameInputField = Child("NameField").AddComponent<engine::ui::InputField>();
    menu->RedName = &Child("RedName");
    // Both displays begin hidden, so a test can tell that the menu itself showed one.
    menu->DisplyCoin = &Child("CoinDisplay", false);
    menu->DisplyGold = &Child("GoldDisplay", false);
    menu->playerNameMenu = Label("HeaderName");
    menu->playerLevelMenu = Label("HeaderLevel");
    menu->coins_Menu = Label("HeaderCoins");
    menu->gold_Menu = Label("HeaderGold");
    menu->playerName = Label("Name");
    menu->playerID = Label("ID");
    menu->playerLevel = Label("Level");
    menu->coins = Label("Coins");
    menu->gold = Label("Gold");
    menu->stars = Label("Stars");
    menu->WaveCount = Label("WaveCount");
    menu->ScoreWave = Label("ScoreWave");
    menu->timerText = Label("Timer");
    // Index i in each of these lists belongs to the same slot, so the lists must grow together.
    // Four slots are fewer than the six achievements, which lets a test watch a waiting one move
    // up.
    for (int i = 0; i < 4; ++i) {
      menu->achievementIdTexts.push_back(Label("AchId"));
      menu->achievementDescriptionTexts.push_back(Label("AchText"));
      menu->achievementProgressTexts.push_back(Label("AchProgress"));
      menu->achievementSliders.push_back(Child("AchSlider").AddComponent<engine::ui::Slider>());
      menu->claimRewardButtons.push_back(Child("AchClaim").AddComponent<engine::ui::Button>());
    }
    // One slot for each mission the board deals, again with the same index across the lists.
    for (int i = 0; i < 3; ++i) {
      menu->missionDescriptionTexts.push_back(Label("MisText"));
      menu->missionProgressTexts.push_back(Label("MisProgress"));
      menu->missionSliders.push_back(Child("MisSlider").AddComponent<engine::ui::Slider>());
      menu->missionIcons.push_back(Child("MisIcon").AddComponent<engine::ui::Image>());
      menu->claim_Mission_RewardButtons.push_back(Child("MisClaim").AddComponent<engine::ui::Button>());
    }
    // Two pictures for three slots: tanks take the second and other kinds the first, while the
    // third slot has no picture to use.
    menu->missionSprites = {engine::ui::Sprite::Named("soldier"), engine::ui::Sprite::Named("tank")};
    menu->PanelChapters = &Child("Chapters", false);
    for (int i = 0; i < 4; ++i) {
      GameObject& chapter = Child("Chapter");
      // Whether a chapter is open is read from this button's interactable flag.
      chapter.AddComponent<engine::ui::Button>();
      menu->Chapters.push_back(&chapter);
    }
    menu->PanelLevels = &Child("Levels", false);
    menu->openLevelImage = engine::ui::Sprite::Named("level_open");
    for (int i = 0; i < 6; ++i) {
      GameObject& block = Child("Block");
      block.AddComponent<engine::ui::Image>();
      // Order matters for these two children: the level test reads child 0 as the label and child
      // 1 as the lock.
      GameObject::Create("Label", &block.transform()).AddComponent<Text>();
      GameObject::Create("Lock", &block.transform());
      menu->levels.push_back({&block});
    }
    menu->PaneSetting = &Child("Settings", false);
    menu->toggle_Music_ui = Child("Music").AddComponent<engine::ui::Toggle>();
    menu->toggle_effect_ui = Child("Effect").AddComponent<engine::ui::Toggle>();
    menu->toggle_Low = Child("Low").AddComponent<engine::ui::Toggle>();
    menu->toggle_Medium = Child("Medium").AddComponent<engine::ui::Toggle>();
    menu->toggle_High = Child("High").AddComponent<engine::ui::Toggle>();
    // The index is the quality level, from 0 for low to 2 for high.
    for (int i = 0; i < 3; ++i) menu->postprocessing[static_cast<size_t>(i)] = &Child("Post");
    menu->source1 = Child("MusicSource").AddComponent<engine::AudioSource>();
    menu->source2 = Child("SeaSource").AddComponent<engine::AudioSource>();
    // With playOnAwake off, a source that is playing was started by the menu and not by its own
    // activation.
    menu->source1->playOnAwake = menu->source2->playOnAwake = false;
    menu->MusicClip = {Clip("menu_music")};
    menu->WaterClip = {Clip("sea")};
    menu->PanelGlobalCoinGold = &Child("Shortage", false);
    menu->TextGlobalCoinGold = Label("ShortageText");
    // Everything is wired by now. Activation and one frame take the menu through its start, so
    // tests can check the result right after this method.
    root.SetActive(true);
    world.Frame();
  }

  // The object has no parent, so activating the menu root does not touch it and its own active
  // flag shows just what the menu did. Names may repeat, since tests keep pointers and do not
  // search for these objects.
  GameObject& Child(const char* name, bool active = true) {
    return GameObject::Create(name, nullptr, active);
  }
  Text* Label(const char* name) { return Child(name).AddComponent<Text>(); }

  // Holds the key for one frame and releases it for another, so that a following call counts as a
  // new press. Each call therefore takes two frames.
  void PressBack() {
    world.engine().Service<engine::InputSystem>().SetKey(engine::KeyCode::Escape, true);
    world.Frame();
    world.engine().Service<engine::InputSystem>().SetKey(engine::KeyCode::Escape, false);
    world.Frame();
  }
  // Returns the flags in quality order, so one comparison checks both that the right object is
  // shown and that the other two are hidden.
  std::vector<bool> PostProcessingShown() {
    std::vector<bool> shown;
    for (auto& p : menu->postprocessing) shown.push_back(p->activeSelf());
    return shown;
  }
};

TEST_F(MenuTest, AFirstStartTurnsSoundOnAndOpensTheFirstLevelAndChapter) {
  StartMenu();
  // The last two keys are weapon names and must match to the character, including the double space
  // in the first. The default of -1 separates a missing key from a stored 0.
  for (const char* key : {"Music", "Effect", "Level", "Chapters", "vz. 24  (Rifle)", "Gasser Revolver (Pistol)"}) {
    EXPECT_EQ(world.Prefs().GetInt(key, -1), 1) << key;
  }
  EXPECT_TRUE(menu->source1->isPlaying());
  EXPECT_TRUE(menu->source1->loop);
  EXPECT_TRUE(menu->source2->isPlaying());
}

TEST_F(MenuTest, StoredSwitchesAreKeptAndMusicOffStaysSilent) {
  // Zero is a stored choice and not a missing value, so the first-start defaults must not replace
  // it.
  world.Prefs().SetInt("Music", 0);
  world.Prefs().SetInt("Effect", 0);
  StartMenu();
  EXPECT_EQ(world.Prefs().GetInt("Music", -1), 0);
  EXPECT_EQ(world.Prefs().GetInt("Effect", -1), 0);
  EXPECT_FALSE(menu->source1->isPlaying());
  EXPECT_FALSE(menu->source2->isPlaying());
  // The settings screen shows what is stored, and the first switch turns music on.
  menu->PanelSetting();
  EXPECT_FALSE(menu->toggle_Music_ui->isOn());
  // Changing the widget silently keeps its own callback from running, so the handler below runs
  // once, by the direct call.
  menu->toggle_Music_ui->SetIsOnWithoutNotify(true);
  menu->OnMusicToggleChanged();
  EXPECT_EQ(world.Prefs().GetInt("Music", -1), 1);
  EXPECT_TRUE(menu->source1->isPlaying());
  // Called without touching the effect toggle first; the stored 0 still becomes 1.
  menu->OnEffectToggleChanged();
  EXPECT_EQ(world.Prefs().GetInt("Effect", -1), 1);
}

TEST_F(MenuTest, AnEmptyNameWarnsForOneSecondAndATypedNameIsRegistered) {
  StartMenu();
  // Nothing was stored before the start, so the panel is already asking for a name.
  ASSERT_TRUE(menu->Panel_NamePlayer->activeSelf());
  EXPECT_FALSE(menu->RedName->activeSelf());

  // The field is still empty. The name is refused, which shows the warning and leaves the panel
  // open for another try.
  menu->RegisterPlayerName();
  EXPECT_TRUE(menu->RedName->activeSelf());
  EXPECT_TRUE(menu->Panel_NamePlayer->activeSelf());
  // The warning lasts one second: at 0.9 it is still visible, and 0.15 later, at 1.05, it has
  // gone.
  world.Advance(0.9f);
  EXPECT_TRUE(menu->RedName->activeSelf());
  world.Advance(0.15f);
  EXPECT_FALSE(menu->RedName->activeSelf());

  menu->PlayerNameInputField->SetText("سرباز");
  menu->RegisterPlayerName();
  EXPECT_FALSE(menu->Panel_NamePlayer->activeSelf());
  EXPECT_TRUE(menu->DisplyCoin->activeSelf());
  // The preference keeps the name as typed, while the label below holds the shaped form used for
  // drawing Persian text. Comparing the label with the raw string would fail.
  EXPECT_EQ(world.Prefs().GetString("PlayerName"), "سرباز");
  EXPECT_EQ(menu->playerNameMenu->text, Shape("سرباز"));
}

// Until a real name is stored the panel asks for one, and each start also begins the allies
// afresh (the ally shop's panel is still closed then).
TEST(MenuNameTest, TheNamePanelComesBackUntilARealNameIsStored) {
  struct Case {
    std::optional<std::string> stored;  // with a profile made by an earlier run
    bool asked;
  };
  // A missing name and the name "Player" both count as no name yet. A single blank is accepted as
  // a name, so only the exact default and absence bring the panel back.
  for (const Case& c : {Case{std::nullopt, true}, Case{"Player", true}, Case{"Ali", false}, Case{" ", false}}) {
    engine::testing::TestWorld world;
    testing::TestAssets files{{testing::kMissionsAsset, kMissions}, {testing::kAchievementsAsset, kAchievements}};
    if (c.stored) {
      world.Prefs().SetInt("PlayerID", 123456);
      world.Prefs().SetString("PlayerName", *c.stored);
    }
    // The ally's level is kept twice, in this preference and in the shared data below. Both start
    // at 4, so a reset that misses one of them is noticed.
    world.Prefs().SetInt("Sniper_Level", 4);
    GameObject& managers = world.Create("PlayerData");
    managers.AddComponent<PlayerDataManager>();
    managers.AddComponent<MissionManager>();
    // The shop's object stays inactive, so the reset has to reach a component that is not running.
    auto* allies = GameObject::Create("FriendShop", nullptr, false).AddComponent<FriendShop>();
    allies->friendsStats = std::make_shared<FriendsStatsSO>();
    allies->friendsStats->friendsData.resize(1);
    allies->friendsStats->friendsData[0].friendType = "Sniper";
    allies->friendsStats->friendsData[0].currentLevel = 4;
    GameObject& root = GameObject::Create("Menu", nullptr, false);
    auto* hub = root.AddComponent<MenuManager>();
    // The panel begins in the opposite state to the expected one, so a menu that did nothing would
    // fail. The other widgets are left unset, and the menu has to start without them.
    hub->Panel_NamePlayer = &GameObject::Create("NamePanel", nullptr, !c.asked);
    hub->DisplyCoin = &GameObject::Create("Coin", nullptr, false);
    root.SetActive(true);
    world.Frame();
    EXPECT_EQ(hub->Panel_NamePlayer->activeSelf(), c.asked) << c.stored.value_or("(none)");
    EXPECT_EQ(hub->DisplyCoin->activeSelf(), !c.asked) << c.stored.value_or("(none)");
    // When the name is asked for, the level falls from 4 to 1; with a real name it stays at 4.
    EXPECT_EQ(world.Prefs().GetInt("Sniper_Level", -1), c.asked ? 1 : 4) << c.stored.value_or("(none)");
    EXPECT_EQ(allies->friendsStats->friendsData[0].currentLevel, c.asked ? 1 : 4) << c.stored.value_or("(none)");
  }
}

TEST_F(MenuTest, TheNextWaveFollowsTheLastWaveAndWhetherItWasWon) {
  struct Case {
    std::optional<int> last, completed;
    int shown;
  };
  // The wave moves on only if the last one played was also completed: 7 and 7 give 8, but 7 and 6
  // mean wave 7 was lost and is offered again. With nothing stored the first wave comes up.
  for (const Case& c : {Case{7, 7, 8}, Case{7, 6, 7}, Case{std::nullopt, std::nullopt, 1}, Case{1, 1, 2}}) {
    // Clears the previous case, so that an absent value is really absent. NextWave works from the
    // preferences alone and needs no running menu.
    world.Prefs().DeleteAll();
    if (c.last) world.Prefs().SetInt("LastWave", *c.last);
    if (c.completed) world.Prefs().SetInt("LastWave_Completed", *c.completed);
    EXPECT_EQ(MenuManager::NextWave(), c.shown) << c.last.value_or(0) << "/" << c.completed.value_or(0);
  }
  // The loop left 1 and 1 behind, so the values are set again before checking that the started
  // menu shows the same result.
  world.Prefs().SetInt("LastWave", 7);
  world.Prefs().SetInt("LastWave_Completed", 7);
  StartMenu();
  EXPECT_EQ(menu->WaveCount->text, "8");
}

TEST_F(MenuTest, ChaptersUpToTheStoredOneAreOpen) {
  // The stored chapter works as an index counted from zero, so 1 opens two chapters. The stored
  // level in the next test is a count instead, where 3 opens three blocks.
  world.Prefs().SetInt("Chapters", 1);
  StartMenu();
  menu->StartBtn();
  EXPECT_TRUE(menu->PanelChapters->activeSelf());
  std::vector<bool> open;
  for (auto& chapter : menu->Chapters) open.push_back(chapter->GetComponent<engine::ui::Button>()->interactable);
  EXPECT_EQ(open, (std::vector<bool>{true, true, false, false}));
}

TEST_F(MenuTest, LevelBlocksUpToTheStoredLevelAreOpen) {
  world.Prefs().SetInt("Level", 3);
  StartMenu();
  menu->Open_Levels();
  EXPECT_TRUE(menu->PanelLevels->activeSelf());
  // An open block shows three things together: a white label, a hidden lock and the open picture.
  // Blocks 0 to 2 must have all of them and blocks 3 to 5 none.
  for (size_t i = 0; i < menu->levels.size(); ++i) {
    GameObject& block = *menu->levels[i].levelBlocks;
    const bool open = i < 3;
    const Text* label = block.transform().GetChild(0)->gameObject().GetComponent<Text>();
    EXPECT_EQ(label->color, open ? glm::vec4(1.f) : MenuManager::LOCKED_LEVEL_COLOR) << i;
    EXPECT_EQ(block.transform().GetChild(1)->gameObject().activeSelf(), !open) << i;
    EXPECT_EQ(block.GetComponent<engine::ui::Image>()->sprite == menu->openLevelImage, open) << i;
  }
  // More unlocked levels than blocks opens them all.
  world.Prefs().SetInt("Level", 40);
  // Opening the panel again reads the preference anew. A stored 40 against six blocks must neither
  // run past the list nor leave the last one locked.
  menu->Open_Levels();
  EXPECT_FALSE(menu->levels.back().levelBlocks->transform().GetChild(1)->gameObject().activeSelf());
}

TEST_F(MenuTest, BackTwiceWithinTheWindowQuits) {
  StartMenu();
  // Three seconds after this press the next one comes too late and only opens a new window. The
  // third follows that one by about a second and a half, which is soon enough to quit.
  PressBack();
  world.Advance(3.f);
  PressBack();
  EXPECT_FALSE(engine::Application::quitRequested());
  world.Advance(1.5f);
  PressBack();
  EXPECT_TRUE(engine::Application::quitRequested());
}

TEST_F(MenuTest, ABackPressThatClosesAPanelDoesNotCountTowardsQuitting) {
  StartMenu();
  bool panelOpen = true;
  // The callback returns true when it has used the press. std::exchange gives back the old value
  // and stores false, so only the first press is consumed; the second then counts as the first
  // towards quitting and the third quits.
  menu->onBack = [&] { return std::exchange(panelOpen, false); };
  PressBack();  // closes the panel
  PressBack();
  EXPECT_FALSE(engine::Application::quitRequested());
  PressBack();
  EXPECT_TRUE(engine::Application::quitRequested());
}

TEST_F(MenuTest, TheTestKeyReportsButNotWhileTheNameIsTyped) {
  StartMenu();
  auto& input = world.engine().Service<engine::InputSystem>();
  // Down for a frame and up for a frame, as in PressBack, so each call is one separate press.
  auto pressM = [&] {
    input.SetKey(engine::KeyCode::M, true);
    world.Frame();
    input.SetKey(engine::KeyCode::M, false);
    world.Frame();
  };
  // Achievement 6 has no slot yet, so its progress is read from the profile and not from a label.
  const auto soldiers = FindGoal(profile->achievements.allAchievements, 6);
  const auto active = board->GetActiveMissions();
  // The deal is random, so the tank mission has to be looked up before its slot can be checked.
  const auto tankSlot = std::find_if(active.begin(), active.end(), [](auto& m) { return m->Type == MissionType::Tank; });
  ASSERT_NE(tankSlot, active.end());
  const size_t slot = static_cast<size_t>(tankSlot - active.begin());

  // While the field has the focus the letter belongs to the name being typed, and neither goal may
  // move.
  menu->PlayerNameInputField->ActivateInputField();
  ASSERT_TRUE(menu->PlayerNameInputField->isFocused());
  pressM();
  EXPECT_EQ(soldiers->Progress, 0);
  EXPECT_EQ(menu->missionProgressTexts[slot]->text, "0/3");

  menu->PlayerNameInputField->DeactivateInputField();
  pressM();
  EXPECT_EQ(soldiers->Progress, 1);
  // The test does not call UpdateUI here, so the key press itself has to refresh the slot.
  EXPECT_EQ(menu->missionProgressTexts[slot]->text, "1/3");
}

TEST_F(MenuTest, QualityShowsOnlyItsPostProcessingAndKeepsOneToggleOn) {
  world.Prefs().SetInt("GraphicsQuality", 0);
  StartMenu();
  // Level 0 was stored before the start, so the menu must apply it to the engine, the toggles and
  // the post-processing objects without any input.
  EXPECT_EQ(PostProcessingShown(), (std::vector<bool>{true, false, false}));
  EXPECT_TRUE(menu->toggle_Low->isOn());
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 0);

  // Unlike SetIsOnWithoutNotify, this runs the toggle's callback, so the whole path from widget to
  // stored level is covered.
  menu->toggle_High->SetIsOn(true);
  EXPECT_EQ(world.Prefs().GetInt("GraphicsQuality", -1), 2);
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 2);
  EXPECT_EQ(PostProcessingShown(), (std::vector<bool>{false, false, true}));
  EXPECT_FALSE(menu->toggle_Low->isOn());
  EXPECT_FALSE(menu->toggle_Medium->isOn());

  // Switching a toggle off changes nothing.
  menu->toggle_High->SetIsOn(false);
  // A call with false is the notice that a toggle went off. If it were obeyed, choosing high would
  // let the low toggle, as it switches off, store level 0 over the new 2.
  menu->OnQualityChanged(0, false);
  EXPECT_EQ(world.Prefs().GetInt("GraphicsQuality", -1), 2);
  EXPECT_EQ(PostProcessingShown(), (std::vector<bool>{false, false, true}));
}

TEST_F(MenuTest, ACompletedAchievementShowsItsClaimAndTheSlotRefillsAfterIt) {
  StartMenu();
  // Slots are filled in id order, so slot 0 starts with achievement 1.
  EXPECT_EQ(menu->achievementIdTexts[0]->text, "1");
  EXPECT_EQ(menu->achievementProgressTexts[0]->text, "0/1");
  EXPECT_FALSE(menu->claimRewardButtons[0]->gameObject().activeSelf());

  profile->TriggerAchievementEvent(AchievementType::Tank, 1);
  // The event changes the profile; UpdateUI then brings the slots in line with it.
  menu->UpdateUI();
  EXPECT_TRUE(menu->claimRewardButtons[0]->gameObject().activeSelf());
  EXPECT_FALSE(menu->claimRewardButtons[1]->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(menu->achievementSliders[0]->value(), 1.f);

  // Remembered so that the later checks compare differences and do not depend on the starting
  // amount.
  const int coins = profile->GetCoins();
  menu->claimRewardButtons[0]->onClick.Invoke();
  EXPECT_EQ(profile->GetCoins(), coins + 100);
  EXPECT_FALSE(menu->claimRewardButtons[0]->gameObject().activeSelf());
  // Achievement 5 moved up; its progress counted while it was off the list.
  std::vector<std::string> ids;
  for (auto& t : menu->achievementIdTexts) ids.push_back(t->text);
  // The claimed entry leaves slot 0, the others move up by one, and 5 takes the last place.
  EXPECT_EQ(ids, (std::vector<std::string>{"2", "3", "4", "5"}));
  EXPECT_EQ(menu->achievementProgressTexts[3]->text, "1/10");
  EXPECT_TRUE(world.Logged("جایزه دستاورد 1 دریافت شد!"));

  // After the shift, index 0 means achievement 2, which is still open, so the claim fails and pays
  // nothing.
  menu->OnClaimRewardButton(0);  // not completed
  EXPECT_TRUE(world.Logged("دریافت جایزه برای دستاورد 2 ناموفق بود!"));
  // The valid indexes are 0 to 3, so 4 is the first one outside.
  menu->OnClaimRewardButton(4);
  EXPECT_TRUE(world.Logged("دستاورد با اندیس 4 وجود ندارد!"));
  EXPECT_EQ(profile->GetCoins(), coins + 100);
}

TEST_F(MenuTest, MissionSlotsShowTheBoardAndAClaimPaysOnce) {
  StartMenu();
  for (size_t i = 0; i < 3; ++i) {
    // The slots follow the board's order, whatever the random deal was, so the expected text is
    // taken from the board.
    const Mission& m = *board->GetActiveMissions()[i];
    EXPECT_EQ(menu->missionDescriptionTexts[i]->text, Shape(m.Description));
    EXPECT_EQ(menu->missionProgressTexts[i]->text, "0/3");
    // Pictures go only to the slots that have one of the two.
    EXPECT_EQ(menu->missionIcons[i]->sprite,
              i < 2 ? menu->missionSprites[m.Type == MissionType::Tank ? 1 : 0] : nullptr);
  }
  // Taken before the event so the type in slot 1 is known. The three kinds differ, so reporting 3
  // of that kind completes this mission alone.
  const auto active = board->GetActiveMissions();
  board->TriggerMissionEvent(active[1]->Type, 3);
  menu->UpdateUI();
  EXPECT_EQ(menu->missionProgressTexts[1]->text, "3/3");
  EXPECT_TRUE(menu->claim_Mission_RewardButtons[1]->gameObject().activeSelf());
  EXPECT_FALSE(menu->claim_Mission_RewardButtons[0]->gameObject().activeSelf());

  const int coins = profile->GetCoins();
  menu->claim_Mission_RewardButtons[1]->onClick.Invoke();
  EXPECT_EQ(profile->GetCoins(), coins + 50);
  // An index outside the list is logged and leaves the coins as they were.
  menu->OnClaim_Mission_RewardButton(7);
  EXPECT_TRUE(world.Logged("ماموریت با اندیس 7 وجود ندارد!"));
  EXPECT_EQ(profile->GetCoins(), coins + 50);

  // Only two missions are left open: the third slot empties.
  ASSERT_EQ(board->GetActiveMissions().size(), 2u);
  // Slots fill from the front, so the last one empties although the claim was made in the second.
  EXPECT_FALSE(menu->missionDescriptionTexts[2]->gameObject().activeSelf());
  EXPECT_EQ(menu->missionProgressTexts[2]->text, "");
  EXPECT_FALSE(menu->missionIcons[2]->gameObject().activeSelf());
}

TEST_F(MenuTest, TheCountdownRunsAndANewDayRefreshesTheSlotsOneSecondLater) {
  StartMenu();
  world.Frame();
  // The digits come first and only the Persian label is shaped; shaping the joined string would be
  // a different text.
  EXPECT_EQ(menu->timerText->text, "24:00:00" + Shape("زمان باقیمانده: "));
  // Progress of 2 makes the later reset visible. It must be below the target of 3, since completed
  // missions survive a new day.
  board->TriggerMissionEvent(board->GetActiveMissions()[0]->Type, 2);
  menu->UpdateUI();
  ASSERT_EQ(menu->missionProgressTexts[0]->text, "2/3");

  // Exactly 24 hours after the start, the first moment at which the board deals anew.
  world.SetUtcNow(sys_days{year{2026} / January / 2});
  world.Frame();
  EXPECT_EQ(menu->missionProgressTexts[0]->text, "2/3");  // still the old deal
  // The menu waits a second before it redraws, and 1.05 is just past that. Each open mission was
  // reset, so the slot reads 0/3 whichever one landed in it.
  world.Advance(1.05f);
  EXPECT_EQ(menu->missionProgressTexts[0]->text, "0/3");
}

TEST_F(MenuTest, TheShortageMessageNamesTheMissingCurrency) {
  StartMenu();
  // The argument is put in front of a fixed ending, and the finished sentence is shaped as a
  // whole.
  menu->GlobalPanelCoinGold("سکه و طلا");
  EXPECT_TRUE(menu->PanelGlobalCoinGold->activeSelf());
  EXPECT_EQ(menu->TextGlobalCoinGold->text, Shape("سکه و طلا کافی نداری"));
}

TEST_F(MenuTest, TheHeaderAndPageShowTheProfileAndItsStock) {
  StartMenu();
  std::vector<engine::Ref<GameObject>> badges;
  // Each badge needs its count text as child 0, where the checks below read it.
  for (int i = 0; i < 7; ++i) {
    GameObject& badge = Child("Badge");
    GameObject::Create("Count", &badge.transform()).AddComponent<Text>();
    badges.push_back(&badge);
  }
  // The badges are set after the menu has already started, which is why Start is called once more
  // below.
  menu->Information_Items = badges;
  profile->AddCoins(120);
  profile->AddGrenades(3);
  profile->AddAmmo(2);
  menu->Start();  // the page is filled when the menu starts
  EXPECT_EQ(menu->coins->text, "120");
  EXPECT_EQ(menu->coins_Menu->text, "120");
  EXPECT_EQ(menu->playerID->text, std::to_string(profile->GetPlayerID()));
  std::vector<bool> shown;
  for (auto& b : badges) shown.push_back(b->activeSelf());
  // A badge is shown only when there is something to count. The last one reads 1, a number that
  // neither call above passes in.
  EXPECT_EQ(shown, (std::vector<bool>{true, false, false, false, true, false, true}));
  EXPECT_EQ(badges[0]->transform().GetChild(0)->gameObject().GetComponent<Text>()->text, "3");
  EXPECT_EQ(badges[6]->transform().GetChild(0)->gameObject().GetComponent<Text>()->text, "1");
}

TEST_F(MenuTest, WithoutTheProfileThePageIsLeftWithAnError) {
  // Skips StartMenu on purpose: there is no profile and no widget is wired, so the menu has to
  // stop before filling its page.
  GameObject& root = world.Create("Menu");
  root.AddComponent<MenuManager>();
  world.Frame();
  EXPECT_TRUE(world.Logged("dataManager پیدا نشد!"));
}

TEST_F(MenuTest, ScenesOpenThroughTheLoader) {
  // Emptied first so that the indexes follow from the two calls below: MainMenu gets 0 and Battle
  // gets 1.
  engine::SceneManager::ClearBuildList();
  engine::SceneManager::AddScene("MainMenu", [] {});
  engine::SceneManager::AddScene("Battle", [] { GameObject::Create("BattleMarker"); });
  StartMenu();
  menu->Open_Scene(1);
  // The scene is not there as soon as Open_Scene returns; two frames let the load finish.
  world.Frame();
  world.Frame();
  EXPECT_EQ(engine::SceneManager::activeSceneIndex(), 1);
  // The marker is created only by the Battle function, so finding it proves that the scene was
  // built and not just its index changed.
  EXPECT_NE(GameObject::Find("BattleMarker"), nullptr);
}

TEST(MenuLinkTest, DonationAndRatingOpenTheirAddresses) {
  engine::testing::TestWorld world;
  auto* hub = world.Create("Menu").AddComponent<MenuManager>();
  // The opened addresses are recorded in call order, so the donation has to come before the
  // rating. The donation address is compared with the component's own field.
  hub->Donate_Zarinpal();
  auto* rate = world.Create("Rate").AddComponent<TarvennRateTheApp>();
  rate->RateTheApp();
  EXPECT_EQ(engine::Application::openedURLs(),
            (std::vector<std::string>{hub->donateURL, "https://cafebazaar.ir/app/com.qorvex.game?l=fa"}));
}

TEST(GuidebookTest, ShowsAnEntryAndRefusesIndexesOutsideItsList) {
  engine::testing::TestWorld world;
  // Inactive until all its elements are set, because the component checks them when it starts.
  GameObject& root = GameObject::Create("Guide", nullptr, false);
  auto* guide = root.AddComponent<GuidebookManager>();
  guide->weapons = {{"تفنگ", "تفنگ پیاده نظام", engine::ui::Sprite::Named("rifle")}};
  guide->detailPanel = &GameObject::Create("Detail");
  guide->detailImage = GameObject::Create("Image").AddComponent<engine::ui::Image>();
  guide->detailText = GameObject::Create("Text").AddComponent<Text>();
  guide->detailName = GameObject::Create("Name").AddComponent<Text>();
  root.SetActive(true);
  world.Frame();
  // A complete set of elements lets the start go on to hide the panel, which was created open.
  EXPECT_FALSE(guide->detailPanel->activeSelf());

  guide->ShowWeaponDetail(0);
  EXPECT_TRUE(guide->detailPanel->activeSelf());
  EXPECT_EQ(guide->detailName->text, Shape("تفنگ"));
  EXPECT_EQ(guide->detailText->text, Shape("تفنگ پیاده نظام"));
  EXPECT_EQ(guide->detailImage->sprite->name, "rifle");

  // Closed again, so that a refused index shows as a panel that stays closed.
  guide->detailPanel->SetActive(false);
  // With one weapon only index 0 is valid, and -1 and 1 lie on either side of it. The enemy list
  // was never filled, so even 0 is refused there.
  for (int index : {-1, 1}) guide->ShowWeaponDetail(index);
  guide->ShowEnemyDetail(0);
  EXPECT_TRUE(world.Logged("آرایه یا اندیس نامعتبر است!"));
  EXPECT_FALSE(guide->detailPanel->activeSelf());
}

TEST(GuidebookTest, AMissingDetailElementIsReported) {
  engine::testing::TestWorld world;
  auto* guide = world.Create("Guide").AddComponent<GuidebookManager>();
  guide->detailPanel = &GameObject::Create("Detail");
  world.Frame();
  EXPECT_TRUE(world.Logged("GuidebookManager: set detailPanel"));
  // Only the panel is set and the other elements are missing, so the start stops at the report and
  // does not hide the panel.
  EXPECT_TRUE(guide->detailPanel->activeSelf());
}

}  // namespace
}  // namespace game
