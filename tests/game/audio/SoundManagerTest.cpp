/*
 * Checks which clips the sound manager starts, on which source and when, by reading the record of
 * a silent audio backend. Build writes the two preference switches, wires a manager with named
 * clips and runs one frame, in which start-up can already start music. Tests that look only at
 * later sounds clear the record after Build, so that this music stays out of the result. Started
 * turns the record into clip names in start order, and comparing whole lists makes an extra or
 * reordered sound fail as well as a missing one.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Random.h"
#include "engine/testing/TestWorld.h"
#include "game/audio/EventSound.h"
#include "game/audio/SoundManager.h"

namespace {

using engine::AudioSource;
using game::SoundManager;

// The length is the sample count over the rate: 1.5 seconds gives 150 samples at 100 per second.
// The air strike test depends on it, because the follow-up waits for the length of the first clip.
engine::AudioClipPtr Clip(const std::string& name, float seconds = 0.5f) {
  return std::make_shared<engine::AudioClip>(name, std::vector<float>(static_cast<size_t>(seconds * 100), 0.1f), 100);
}

class SoundManagerTest : public ::testing::Test {
 protected:
  engine::testing::TestWorld world{7};
  // Members initialise in declaration order, so this must stay below world: the audio system is
  // looked up once the test world has been constructed.
  engine::NullAudioBackend& rec = *engine::AudioSystem::Current().recording();
  SoundManager* sm = nullptr;
  AudioSource* music = nullptr;
  AudioSource* water = nullptr;
  AudioSource* preGame = nullptr;
  AudioSource* cutScene = nullptr;
  AudioSource* ui = nullptr;

  static AudioSource* AddSource(engine::GameObject& go) {
    auto* s = go.AddComponent<AudioSource>();
    s->playOnAwake = false;
    return s;
  }

  // The manager as a scene builder sets it up; Start runs on the first frame.
  void Build(int musicSwitch, int effectSwitch, bool ownSource = true) {
    // Both switches are stored before the first frame because the manager reads them in Start. A
    // change after that takes effect through RefreshEffxtSound.
    world.Prefs().SetInt("Music", musicSwitch);
    world.Prefs().SetInt("Effect", effectSwitch);
    auto& root = world.Create("SoundManager");
    if (ownSource) AddSource(root);
    auto& musicChild = engine::GameObject::Create("Music", &root.transform());
    // The manager is given no pointer to the music and water sources, unlike the three below. It
    // has to find them under its own object, so they must stay children of root.
    music = AddSource(musicChild);
    water = AddSource(engine::GameObject::Create("Water", &root.transform()));
    preGame = AddSource(world.Create("PreGame"));
    cutScene = AddSource(world.Create("CutScene"));
    ui = AddSource(world.Create("UI"));

    sm = root.AddComponent<SoundManager>();
    sm->Source_PreGame = preGame;
    sm->SourceCutScene = cutScene;
    sm->Source_UI = ui;
    // There is one weapon entry, so only gun position 0 has sounds. Its reload list gives a clip
    // at 0, a null at 1 and nothing from 2 on, which the missing-entry test walks through.
    sm->weaponSounds.push_back({"vz. 24  (Rifle)", Clip("shot"), {Clip("reload0"), nullptr}, {Clip("mid0")}, Clip("aim")});
    sm->Crouch = Clip("crouch");
    sm->changegun = Clip("change");
    sm->TankShot = Clip("tank");
    sm->MusicBackGroundClip = {Clip("battle")};
    sm->MusicPreGameClip = {Clip("pregame")};
    sm->CutScene_Clip = {Clip("cutscene")};
    sm->MusicWaterClip = {Clip("sea")};
    sm->Shipairhorn = {Clip("horn")};
    sm->Whistle = {Clip("whistle")};
    sm->CrowdShout = {Clip("crowd")};
    sm->MidGamePlay = {Clip("midgame")};
    sm->StartWavesDialog = {Clip("dialog")};
    sm->AirStrike_Mode = {Clip("call", 1.5f), Clip("run", 2.f)};
    sm->UI = {Clip("click"), nullptr, Clip("buy")};
    sm->LoseGame = {Clip("lose_voice")};
    sm->LoseGame_music = {Clip("lose_music")};
    sm->VictoryGame = {Clip("win_voice")};
    sm->VictoryGame_music = {Clip("win_music")};
    world.Frame();
  }

  // An empty source name means no filter, so clips from every source are listed together in the
  // order they started.
  std::vector<std::string> Started(std::string_view source = {}) const {
    std::vector<std::string> out;
    for (const auto& r : rec.Starts()) {
      if (source.empty() || r.source == source) out.push_back(r.clip);
    }
    return out;
  }
};

using Operation = std::function<void(SoundManager&)>;
// One manager call with the exact clips it must start for each state of the effects switch. Order
// counts, since the lists are compared whole.
struct Case {
  const char* name;
  Operation run;
  std::vector<std::string> withEffects;     // clips started with "Effect" 1
  std::vector<std::string> withoutEffects;  // and with "Effect" 0
};

// Most rows fall silent with effects off, but reload and mid-fire ignore the switch. Losing and
// winning drop only the voice and keep the music, and the damage call starts nothing in either
// state.
const Case kCases[] = {
    {"shoot", [](SoundManager& m) { m.PlaySound_Shoot(); }, {"shot"}, {}},
    {"aim", [](SoundManager& m) { m.PlaySound_Aim(); }, {"aim"}, {}},
    {"reload", [](SoundManager& m) { m.PlaySound_Reload(0); }, {"reload0"}, {"reload0"}},
    {"midfire", [](SoundManager& m) { m.PlaySound_MidFire(0); }, {"mid0"}, {"mid0"}},
    {"tank", [](SoundManager& m) { m.PlaySound_TankShot(); }, {"tank"}, {}},
    {"crouch", [](SoundManager& m) { m.PlaySound_Crouch(); }, {"crouch"}, {}},
    {"change gun", [](SoundManager& m) { m.PlaySound_changeGun(); }, {"change"}, {}},
    {"air strike", [](SoundManager& m) { m.PlaySound_AirStrik(); }, {"call"}, {}},
    {"ship", [](SoundManager& m) { m.ShipPlaySound(); }, {"horn"}, {}},
    {"whistle", [](SoundManager& m) { m.WhistlePlaySound(); }, {"whistle"}, {}},
    {"crowd", [](SoundManager& m) { m.CrowdShoutPlaySound(); }, {"crowd"}, {}},
    {"mid game", [](SoundManager& m) { m.MidGameplaySound(); }, {"midgame"}, {}},
    {"wave dialog", [](SoundManager& m) { m.StartWavesDialogSound(); }, {"dialog"}, {}},
    {"ui", [](SoundManager& m) { m.UI_SFX(2); }, {"buy"}, {}},
    {"lose", [](SoundManager& m) { m.LoseSound(); }, {"lose_voice", "lose_music"}, {"lose_music"}},
    {"victory", [](SoundManager& m) { m.VictorySound(); }, {"win_voice", "win_music"}, {"win_music"}},
    {"damage", [](SoundManager& m) { m.DamagePlaySound(); }, {}, {}},
};

// Each parameter pairs a row with a switch state, so the 17 rows run as 34 tests, each with a
// freshly built manager.
class SoundEventTest : public SoundManagerTest, public ::testing::WithParamInterface<std::tuple<Case, bool>> {};

TEST_P(SoundEventTest, PlaysItsClipUnderTheEffectsSwitch) {
  const auto& [c, effects] = GetParam();
  Build(1, effects ? 1 : 0);
  // Music is on in Build, so the pre-game and water tracks have already started and would
  // otherwise head the list.
  rec.Clear();
  c.run(*sm);
  EXPECT_EQ(Started(), effects ? c.withEffects : c.withoutEffects) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Events, SoundEventTest, ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Bool()),
                         [](const auto& info) {
                           std::string name = std::get<0>(info.param).name;
                           // Test names may hold only letters, digits and underscores, so spaces
                           // are dropped: "air strike" becomes "airstrike_EffectsOn". The suffix
                           // keeps the two runs of a row distinct.
                           std::erase(name, ' ');
                           return name + (std::get<1>(info.param) ? "_EffectsOn" : "_EffectsOff");
                         });

TEST_F(SoundManagerTest, GunSoundsGoToTheOwnSourceAndInterfaceSoundsToTheirs) {
  Build(1, 1);
  rec.Clear();
  sm->PlaySound_Shoot();
  sm->UI_SFX(0);
  EXPECT_EQ(Started("SoundManager"), std::vector<std::string>{"shot"});
  EXPECT_EQ(Started("UI"), std::vector<std::string>{"click"});
  // The shot was requested first, so it is the front record. As a one-shot it plays over whatever
  // the source is doing instead of replacing its clip.
  EXPECT_TRUE(rec.Starts().front().oneShot);
}

// Covers each way a lookup can fail: a null clip, an index one past the end, a negative index, a
// gun position without an entry and an emptied list. Each must be silent and must not crash.
TEST_F(SoundManagerTest, MissingEntriesAndClipsPlayNothing) {
  Build(1, 1);
  rec.Clear();
  sm->PlaySound_Reload(1);  // a null clip
  sm->PlaySound_Reload(2);
  sm->PlaySound_Reload(-1);
  sm->PlaySound_MidFire(1);
  sm->UI_SFX(1);
  sm->UI_SFX(3);
  sm->UI_SFX(-1);
  sm->IndexSoundGun = 7;  // the machine-gun position has no entry here
  sm->PlaySound_Shoot();
  sm->PlaySound_Reload(0);
  sm->IndexSoundGun = -1;
  sm->PlaySound_Aim();
  sm->Whistle.clear();
  sm->WhistlePlaySound();
  EXPECT_TRUE(rec.records().empty());
}

// The record is not cleared, because the start-up sounds are the subject. Battle music is given
// its clip and loop flag but its object is switched off, so only the pre-game and water tracks
// appear, in that order.
TEST_F(SoundManagerTest, StartWithMusicOnPreparesEveryTrack) {
  Build(1, 1);
  EXPECT_FALSE(music->gameObject().activeSelf());
  EXPECT_EQ(music->clip->name, "battle");
  EXPECT_TRUE(music->loop);
  EXPECT_TRUE(water->isPlaying());
  EXPECT_TRUE(water->loop);
  EXPECT_TRUE(preGame->isPlaying());
  EXPECT_TRUE(preGame->playOnAwake);
  EXPECT_EQ(Started(), (std::vector<std::string>{"pregame", "sea"}));
  EXPECT_TRUE(sm->MusicBackGround && sm->MusicWater && sm->EffectSound);
}

TEST_F(SoundManagerTest, BattleMusicRunsFromCutSceneToTheEnd) {
  Build(1, 1);
  rec.Clear();
  sm->CutScenePlay();
  EXPECT_TRUE(cutScene->isPlaying());
  EXPECT_TRUE(cutScene->playOnAwake);

  sm->StartMusicBackground();
  EXPECT_TRUE(music->gameObject().activeSelf());
  EXPECT_TRUE(music->isPlaying());
  EXPECT_FALSE(cutScene->isPlaying());
  // Three seconds is six lengths of the 0.5 second battle clip, so only a looping source can still
  // be playing.
  world.Advance(3.f);
  EXPECT_TRUE(music->isPlaying());  // looping

  sm->VictorySound();
  EXPECT_FALSE(music->isPlaying());
  EXPECT_EQ(Started(), (std::vector<std::string>{"cutscene", "battle", "win_voice", "win_music"}));
}

// An inactive source cannot start, so the call leaves no record. It does set playOnAwake, which
// AddSource had turned off, and that starts the clip once the object is activated.
TEST_F(SoundManagerTest, CutSceneSourceSwitchedOnLaterStillPlays) {
  Build(1, 1);
  cutScene->gameObject().SetActive(false);
  rec.Clear();
  sm->CutScenePlay();
  EXPECT_TRUE(rec.records().empty());
  cutScene->gameObject().SetActive(true);
  EXPECT_EQ(Started("CutScene"), std::vector<std::string>{"cutscene"});
}

TEST_F(SoundManagerTest, MusicOffStartsNoMusic) {
  Build(0, 1);
  sm->CutScenePlay();
  sm->StartMusicBackground();
  // Nothing was cleared after Build, so this also shows that start-up itself began no track.
  EXPECT_TRUE(rec.records().empty());
  EXPECT_FALSE(sm->MusicBackGround || sm->MusicWater);
  // The end-of-battle music is not background music and still plays.
  sm->LoseSound();
  EXPECT_EQ(Started(), (std::vector<std::string>{"lose_voice", "lose_music"}));
}

// Build is bypassed because it would write both switches, and here neither key may exist when
// Start reads them.
TEST_F(SoundManagerTest, AbsentSwitchesReadAsOff) {
  auto& root = world.Create("SoundManager");
  AddSource(root);
  sm = root.AddComponent<SoundManager>();
  sm->TankShot = Clip("tank");
  world.Frame();
  EXPECT_FALSE(sm->MusicBackGround || sm->MusicWater || sm->EffectSound);
  sm->PlaySound_TankShot();
  EXPECT_TRUE(rec.records().empty());
}

// The first shot must leave no trace, so one "shot" in the list belongs to the second call. The
// list also shows that the refresh raises the music flags without starting a track.
TEST_F(SoundManagerTest, RefreshRereadsTheSwitches) {
  Build(0, 0);
  sm->PlaySound_Shoot();
  world.Prefs().SetInt("Effect", 1);
  world.Prefs().SetInt("Music", 1);
  sm->RefreshEffxtSound();
  EXPECT_TRUE(sm->MusicBackGround && sm->MusicWater && sm->EffectSound);
  sm->PlaySound_Shoot();
  EXPECT_EQ(Started(), std::vector<std::string>{"shot"});
}

// Without a source on its own object the manager skips its start-up work too: the music object
// stays active and no pre-game or water track is recorded. Even the end-of-battle music is lost,
// while the interface source still works.
TEST_F(SoundManagerTest, WithoutItsOwnSourceOnlyInterfaceSoundsPlay) {
  Build(1, 1, /*ownSource=*/false);
  EXPECT_FALSE(sm->source);
  sm->PlaySound_Shoot();
  sm->PlaySound_Reload(0);
  sm->PlaySound_AirStrik();
  sm->LoseSound();
  sm->stop_Sound();
  EXPECT_TRUE(music->gameObject().activeSelf());  // no music set-up either
  sm->UI_SFX(0);
  EXPECT_EQ(Started(), std::vector<std::string>{"click"});
}

TEST_F(SoundManagerTest, RandomDrawsAreUniformFromTheSeededSource) {
  Build(1, 1);
  sm->Shipairhorn = {Clip("horn0"), Clip("horn1"), Clip("horn2")};
  rec.Clear();
  // Seeding both loops alike makes the draws comparable one by one. Each call must take exactly
  // one draw from 0 to 2, as an extra draw would shift all later clips.
  engine::Random::InitState(99);
  for (int i = 0; i < 30; ++i) sm->ShipPlaySound();
  engine::Random::InitState(99);
  std::vector<std::string> expected;
  for (int i = 0; i < 30; ++i) expected.push_back("horn" + std::to_string(engine::Random::Range(0, 3)));
  EXPECT_EQ(Started(), expected);
  for (const char* name : {"horn0", "horn1", "horn2"}) EXPECT_FALSE(rec.Starts(name).empty()) << name;
}

TEST_F(SoundManagerTest, AirStrikeFollowUpComesOneCallLengthLater) {
  Build(1, 1);
  sm->IndexSoundAirStrike = 1;
  world.Advance(1.f, 0.25f);
  rec.Clear();
  const double calledAt = engine::Time::timeAsDouble();
  sm->PlaySound_AirStrik();
  // Five steps of 0.25 bring the clock to 1.25 seconds after the call, still short of the 1.5
  // second clip. The next frame reaches 1.5 exactly, and the follow-up must start there.
  world.Advance(1.25f, 0.25f);
  EXPECT_EQ(Started(), std::vector<std::string>{"call"});
  world.Frame(0.25f);
  const auto run = rec.Starts("run");
  ASSERT_EQ(run.size(), 1u);
  EXPECT_DOUBLE_EQ(run[0].time - calledAt, 1.5);
  EXPECT_DOUBLE_EQ(rec.Starts("call")[0].time, calledAt);
}

// A follow-up index past the end or pointing at a null cancels the whole strike, including the
// opening call. Advancing 3 seconds, twice the call's length, would reveal a late follow-up.
TEST_F(SoundManagerTest, AirStrikeNeedsItsMarkedEntry) {
  Build(1, 1);
  rec.Clear();
  sm->IndexSoundAirStrike = 2;
  sm->PlaySound_AirStrik();
  sm->IndexSoundAirStrike = 1;
  sm->AirStrike_Mode[1] = nullptr;
  sm->PlaySound_AirStrik();
  world.Advance(3.f);
  EXPECT_TRUE(rec.Starts().empty());
}

TEST_F(SoundManagerTest, StopSoundStopsTheOwnSource) {
  Build(1, 1);
  sm->PlaySound_TankShot();
  // No frame passes between the checks, so the clip cannot run out by itself and only stop_Sound
  // can end it.
  EXPECT_TRUE(sm->source->isPlaying());
  sm->stop_Sound();
  EXPECT_FALSE(sm->source->isPlaying());
}

TEST_F(SoundManagerTest, EventSoundRelaysToTheManager) {
  Build(1, 1);
  rec.Clear();
  auto* relay = world.Create("GunModel").AddComponent<game::EventSound>();
  // The relay was never handed a manager; it found this one when it was added to its object.
  EXPECT_EQ(relay->soundManager.get(), sm);
  relay->PlaySound_Shoot();
  relay->PlaySound_Aim();
  relay->PlaySound_Reload(0);
  relay->PlaySound_MidFire(0);
  EXPECT_EQ(Started(), (std::vector<std::string>{"shot", "aim", "reload0", "mid0"}));

  // Destruction is immediate, so sm must not be used from here on. The relay has to notice that
  // its manager is gone and log a message instead of calling it.
  engine::Object::DestroyImmediate(sm->gameObject());
  relay->PlaySound_Shoot();
  EXPECT_TRUE(world.Logged("EventSound on \"GunModel\" has no sound manager"));
}

}  // namespace
