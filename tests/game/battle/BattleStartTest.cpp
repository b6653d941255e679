/*
 * Runs a battle's opening, the scene loader and the start cinematic in a simulated world and
 * checks what is shown at chosen moments. The battle fixture builds its parts in order, from
 * stored preferences through profile, sounds, battle manager and loadout to the flow, which is
 * activated last with its fields filled in. Starting hands the chosen guns to the battle manager
 * and plays an opening that ends by its timer or by a skip; both lead to play, music and a later
 * wave call. Two loader tests hold a scene's preparation on a promise, so they can look at an
 * unfinished load without depending on thread timing.
 */
#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

#include "content/SoundSetup.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/battle/CinematicManager.h"
#include "game/battle/GM.h"
#include "game/battle/GameFlowManager.h"
#include "game/battle/SceneLoader.h"
#include "game/battle/WeaponSelectionManager.h"
#include "game/profile/PlayerDataManager.h"

namespace {

using engine::GameObject;
using game::GameFlowManager;

// The same strings are preference keys for owned guns, names in the battle manager and arguments
// to SelectWeapon, so spacing matters too, such as the double space in the first.
const std::vector<std::string> kGuns{"vz. 24  (Rifle)", "Gasser Revolver (Pistol)", "Mauser Gewehr 98 (Rifle)"};

// A battle's start: the profile, a battle manager with three owned guns, the loadout, the sound
// manager with the game's clips, four play objects, the opening and its skip button.
class BattleStartTest : public ::testing::Test {
 protected:
  engine::testing::TestWorld world;
  game::GM* gm = nullptr;
  game::WeaponSelectionManager* loadout = nullptr;
  game::SoundManager* sounds = nullptr;
  GameFlowManager* flow = nullptr;
  std::vector<GameObject*> play;
  GameObject* screen = nullptr;
  GameObject* opening = nullptr;
  GameObject* skip = nullptr;

  // Called from the test body rather than a constructor, so that a test can leave the loadout
  // component out; the screen object exists either way.
  void Build(bool withLoadout = true) {
    // Stored before the profile and the sound manager are created, so the values are there
    // whenever either reads them.
    world.Prefs().SetInt(std::string(game::PlayerDataManager::PLAYER_ID_KEY), 7);
    world.Prefs().SetInt(std::string(game::PlayerDataManager::BACKPACK_LEVEL_KEY), 3);
    world.Prefs().SetInt("Music", 1);
    world.Prefs().SetInt("Effect", 1);
    for (const std::string& gun : kGuns) world.Prefs().SetInt(gun, 1);
    GameObject::Create("Profile").AddComponent<game::PlayerDataManager>();
    sounds = &content::BuildSoundManager();
    sounds->Source_PreGame = GameObject::Create("PreGame", &sounds->transform()).AddComponent<engine::AudioSource>();
    sounds->SourceCutScene = GameObject::Create("CutScene", &sounds->transform()).AddComponent<engine::AudioSource>();
    sounds->gameObject().SetActive(true);
    gm = GameObject::Create("GM").AddComponent<game::GM>();
    // The guns all start out marked. A battle that starts narrows the marks to the chosen ones, so
    // a full list later means that no choice was passed on.
    for (const std::string& gun : kGuns) gm->Gun.push_back({gun, &GameObject::Create(gun), true});
    screen = &GameObject::Create("Loadout", nullptr, false);
    if (withLoadout) loadout = screen->AddComponent<game::WeaponSelectionManager>();
    for (int i = 0; i < 4; ++i) play.push_back(&GameObject::Create("Play" + std::to_string(i)));
    opening = &GameObject::Create("Opening", nullptr, false);
    skip = &GameObject::Create("Skip", nullptr, false);
    GameObject& root = GameObject::Create("Flow", nullptr, false);
    flow = root.AddComponent<GameFlowManager>();
    for (GameObject* object : play) flow->InSideGamePlay_Objects.emplace_back(object);
    flow->SelectObjects = {screen};
    flow->CinematicGame = opening;
    flow->SkipButton = skip;
    // Activation alone shows the loadout screen and hides the play objects; the tests check this
    // without running a frame.
    root.SetActive(true);
  }

  // Not the opposite of PlayHidden: with some objects on and some off both return false, so a
  // half-done switch fails whichever check is used.
  bool PlayShown() const {
    for (GameObject* object : play) {
      if (!object->activeSelf()) return false;
    }
    return true;
  }
  bool PlayHidden() const {
    for (GameObject* object : play) {
      if (object->activeSelf()) return false;
    }
    return true;
  }
  // Names come in the battle manager's order, not in the order of choosing: picking gun 2 and then
  // gun 0 gives 0, 2.
  std::vector<std::string> Marked() const {
    std::vector<std::string> names;
    for (const game::Guns& gun : gm->Gun) {
      if (gun.Purchased) names.push_back(gun.name);
    }
    return names;
  }
  // Counts starts since the recording began. A clip that may have played before is therefore
  // compared with an earlier count, not with a fixed number.
  size_t Plays(std::string_view clip) const { return engine::AudioSystem::Current().recording()->Starts(clip).size(); }
};

TEST_F(BattleStartTest, TwoGunsChosenGoToTheBattleAndPlayBeginsSixteenSecondsLater) {
  Build();
  EXPECT_TRUE(screen->activeSelf());
  EXPECT_TRUE(PlayHidden());
  world.Frame();
  loadout->SelectWeapon(kGuns[2]);
  loadout->SelectWeapon(kGuns[0]);
  flow->StartGame();
  EXPECT_EQ(Marked(), (std::vector<std::string>{kGuns[0], kGuns[2]}));
  EXPECT_FALSE(screen->activeSelf());
  EXPECT_TRUE(opening->activeSelf());
  EXPECT_TRUE(skip->activeSelf());
  EXPECT_FALSE(sounds->Source_PreGame->gameObject().activeSelf());
  world.Frame();
  EXPECT_EQ(Plays("music_cutscene"), 1u);
  const size_t music = Plays("music_battle_loop");
  // With the frame above this stays just short of the opening's 16 s; the next 0.3 s carries it
  // past.
  world.Advance(15.8f);
  EXPECT_TRUE(PlayHidden());
  EXPECT_TRUE(opening->activeSelf());
  world.Advance(0.3f);
  EXPECT_TRUE(PlayShown());
  EXPECT_FALSE(opening->activeSelf());
  EXPECT_FALSE(skip->activeSelf());
  EXPECT_GT(Plays("music_battle_loop"), music);
  // The wave call comes 2 s after play begins, so 2.1 s is enough for exactly one.
  world.Advance(2.1f);
  EXPECT_EQ(Plays("bugle_call"), 1u);
}

TEST_F(BattleStartTest, ASkipFiveSecondsInEndsTheOpeningAtOnceAndTheWaveCallFollowsOnce) {
  Build();
  world.Frame();
  loadout->SelectWeapon(kGuns[1]);
  flow->StartGame();
  world.Advance(5.f);
  const size_t before = Plays("music_battle_loop");
  // The switch from opening to play happens inside the call, before any frame runs; the music
  // start is looked for one frame later.
  flow->SkipButtonEvent();
  EXPECT_TRUE(flow->skiping);
  EXPECT_TRUE(PlayShown());
  EXPECT_FALSE(opening->activeSelf());
  EXPECT_FALSE(skip->activeSelf());
  world.Frame();
  const size_t music = Plays("music_battle_loop");
  EXPECT_GT(music, before);
  // 1.8 s and then 2.1 s after the skip, on either side of the call's 2 s delay.
  world.Advance(1.8f);
  EXPECT_EQ(Plays("bugle_call"), 0u);
  world.Advance(0.3f);
  EXPECT_EQ(Plays("bugle_call"), 1u);
  // The opening's own end is void after a skip: no second music start, no second call.
  world.Advance(15.f);
  EXPECT_EQ(Plays("music_battle_loop"), music);
  EXPECT_EQ(Plays("bugle_call"), 1u);
  EXPECT_EQ(flow->phase(), GameFlowManager::Phase::Playing);
}

TEST_F(BattleStartTest, StartingWithoutAGunChangesNothing) {
  Build();
  world.Frame();
  flow->StartGame();
  EXPECT_EQ(flow->phase(), GameFlowManager::Phase::PreGame);
  EXPECT_TRUE(screen->activeSelf());
  EXPECT_FALSE(opening->activeSelf());
  EXPECT_EQ(Marked(), kGuns);  // the battle manager was not told
  // Longer than the 16 s opening, so a timer started by the refused call would show up here.
  world.Advance(17.f);
  EXPECT_TRUE(PlayHidden());
  flow->SkipButtonEvent();  // no opening to skip
  EXPECT_TRUE(PlayHidden());
}

TEST_F(BattleStartTest, TheFourthPlayObjectIsHiddenOnceMoreHalfASecondIn) {
  Build();
  // Build has already hidden this object, so switching it on again tests the second hiding, which
  // falls between 0.45 and 0.55 s.
  play[3]->SetActive(true);  // switched on by another component's start
  world.Advance(0.45f);
  EXPECT_TRUE(play[3]->activeSelf());
  world.Advance(0.1f);
  EXPECT_FALSE(play[3]->activeSelf());
}

TEST_F(BattleStartTest, WithoutTheLoadoutTheFlowLogsAndRefusesToStart) {
  // The first message is logged during activation, before a start is asked for. StartGame then
  // logs its own and leaves screen and play objects as they were.
  Build(false);
  EXPECT_TRUE(world.Logged("GameFlowManager: WeaponSelectionManager پیدا نشد!"));
  flow->StartGame();
  EXPECT_TRUE(world.Logged("نمیتوان بازی را شروع کرد. مدیران اصلی پیدا نشدند."));
  EXPECT_TRUE(screen->activeSelf());
  EXPECT_TRUE(PlayHidden());
}

// A scene load whose preparation the test holds at a share of one half (0.45 of the load).
TEST(SceneLoaderTest, TheBarAndPercentFollowTheLoadAndTheSceneActivatesAtNinetyPercent) {
  engine::testing::TestWorld world;
  // The preparation signals reported after giving its share, then blocks until the test sets
  // release. A shared future can be copied, so the lambda that captures it can be copied as well.
  std::promise<void> reported, release;
  auto released = release.get_future().share();
  engine::SceneManager::ClearBuildList();
  engine::SceneManager::AddScene("Here", [] {});
  engine::SceneManager::AddScene(engine::SceneDefinition{"There", [] { GameObject::Create("ThereMarker"); },
                                                         [&reported, released](const engine::ProgressReporter& report) {
                                                           report(0.5f);
                                                           reported.set_value();
                                                           released.wait();
                                                         }});
  engine::SceneManager::LoadScene(0);
  world.Frame();
  GameObject& root = GameObject::Create("Loader", nullptr, false);
  auto* loader = root.AddComponent<game::SceneLoader>();
  GameObject& panel = GameObject::Create("Panel", &root.transform(), false);
  GameObject& barObject = GameObject::Create("Bar", &panel.transform());
  auto* bar = barObject.AddComponent<engine::ui::Slider>();
  auto* text = GameObject::Create("Percent", &panel.transform()).AddComponent<engine::ui::Text>();
  loader->loadingPanel = &panel;
  loader->loadingBar = bar;
  loader->loadingBarText = text;
  root.SetActive(true);

  game::SceneLoader::Load(1);
  EXPECT_TRUE(panel.activeSelf());
  world.Frame();  // the load begins
  // Waits until the share has really been reported, so the next frame is sure to read it.
  reported.get_future().wait();
  world.Frame();
  // Preparation makes up the first 0.9 of a load. Half of it is 0.5 * 0.9 = 0.45, which the text
  // shows as 45%; the bar is scaled by that 0.9 and stands at 0.5.
  EXPECT_FLOAT_EQ(bar->value(), 0.5f);
  EXPECT_EQ(text->text, "45%");
  ASSERT_TRUE(loader->operation);
  EXPECT_FALSE(loader->operation->allowSceneActivation);
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "Here");
  // Has to come before the wait below: the preparation is blocked on it, so the other way round
  // the test would never end.
  release.set_value();
  loader->operation->WaitUntilPrepared();
  world.Frame();
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "There");
  EXPECT_NE(GameObject::Find("ThereMarker"), nullptr);
}

// The loader a scene is built with holds its panel over that scene's first frame when the
// scene came in the background (its first picture is readied under it); a load at once shows
// the scene straight away, and a load asked for in that frame keeps the panel.
TEST(SceneLoaderTest, APanelCoversTheFirstFrameOfASceneLoadedInTheBackground) {
  engine::testing::TestWorld world;
  struct Case {
    bool inBackground;
    bool loadAtOnce;  // a load asked for before the first frame
    std::vector<bool> shown;  // the panel after each of the first three frames
  };
  // With one cover frame, a scene loaded in the background shows its panel for the first frame and
  // no longer; one loaded at once never shows it. In the last case the requested scene is still
  // held in preparation, so the panel stays for all three frames.
  const Case cases[] = {{true, false, {true, false, false}},
                        {false, false, {false, false, false}},
                        {true, true, {true, true, true}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "in background " << c.inBackground << ", load at once " << c.loadAtOnce);
    std::promise<void> release;
    auto released = release.get_future().share();
    engine::SceneManager::ClearBuildList();
    engine::SceneManager::AddScene("Here", [] {});
    engine::SceneManager::AddScene(engine::SceneDefinition{
        "Held", [] {}, [released](const engine::ProgressReporter&) { released.wait(); }});
    engine::SceneManager::LoadScene(0);
    world.Frame();
    GameObject& root = GameObject::Create("Loader", nullptr, false);
    auto* loader = root.AddComponent<game::SceneLoader>();
    GameObject& panel = GameObject::Create("Panel", &root.transform(), false);
    auto* text = GameObject::Create("Percent", &panel.transform()).AddComponent<engine::ui::Text>();
    loader->loadingPanel = &panel;
    loader->loadingBarText = text;
    // Set before activation, because the loader decides about the panel when the scene starts.
    loader->inBackground = c.inBackground;
    loader->coverFrames = 1;
    root.SetActive(true);
    if (c.loadAtOnce) loader->LoadScene(1);
    std::vector<bool> shown;
    for (int i = 0; i < 3; ++i) {
      world.Frame();
      shown.push_back(panel.activeSelf());
      if (i == 0 && !c.loadAtOnce && c.inBackground) {
        EXPECT_EQ(text->text, "100%");
      }
    }
    EXPECT_EQ(shown, c.shown);
    release.set_value();
    // An operation exists just where a load was asked for. The release above has to come first,
    // since the wait depends on it.
    if (loader->operation) loader->operation->WaitUntilPrepared();
    world.Frame();
    // Returns to the first scene so that the next case starts from the same place.
    engine::SceneManager::LoadScene(0);
    world.Frame();
  }
}

TEST(SceneLoaderTest, WithoutBarOrTextTheSceneStillLoadsAndAnUnknownSceneIsRefused) {
  engine::testing::TestWorld world;
  engine::SceneManager::ClearBuildList();
  engine::SceneManager::AddScene("Here", [] {});
  engine::SceneManager::AddScene("There", [] { GameObject::Create("ThereMarker"); });
  engine::SceneManager::LoadScene(0);
  world.Frame();
  GameObject& root = GameObject::Create("Loader");
  auto* loader = root.AddComponent<game::SceneLoader>();
  loader->loadingPanel = &GameObject::Create("Panel", &root.transform(), false);
  // The list holds scenes 0 and 1, so 7 is refused: it is logged and the panel stays hidden,
  // instead of covering the screen for a load that never comes.
  loader->LoadScene(7);
  EXPECT_TRUE(world.Logged("SceneLoader: scene 7 is not in the build list"));
  EXPECT_FALSE(loader->loadingPanel->activeSelf());
  loader->LoadScene(1);
  EXPECT_TRUE(loader->loadingPanel->activeSelf());
  // Bar and text were left unset, and the load must manage without them. Neither scene has a
  // preparation step, so two frames are enough.
  world.Frame();
  world.Frame();
  EXPECT_NE(GameObject::Find("ThereMarker"), nullptr);
}

TEST(CinematicManagerTest, HidesTheStartObjectsForItsTimeAndOnlyWhenSet) {
  // A new world for each round, so nothing from the first is left in the second. When the
  // cinematic is not set, film and hud keep the states they were created with, and the closing
  // checks hold for both rounds.
  for (bool set : {true, false}) {
    engine::testing::TestWorld world;
    GameObject& hud = GameObject::Create("Hud");
    GameObject& film = GameObject::Create("Film", nullptr, false);
    GameObject& root = GameObject::Create("Cinematic", nullptr, false);
    auto* cinematic = root.AddComponent<game::CinematicManager>();
    cinematic->AnimationCinematic = set;
    cinematic->CinematicObject = &film;
    cinematic->Time_Cinematic = 3.f;
    cinematic->ObjectStartGame = {&hud};
    root.SetActive(true);
    EXPECT_EQ(film.activeSelf(), set);
    EXPECT_EQ(hud.activeSelf(), !set);
    // 2.9 s and then 3.1 s, on either side of the 3 s set above.
    world.Advance(2.9f);
    EXPECT_EQ(hud.activeSelf(), !set);
    world.Advance(0.2f);
    EXPECT_FALSE(film.activeSelf());
    EXPECT_TRUE(hud.activeSelf());
  }
}

}  // namespace
