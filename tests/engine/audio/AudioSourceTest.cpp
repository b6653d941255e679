/*
 * Drives an audio source through playing, looping, pausing, disabling and destruction, and checks
 * what reaches a silent backend that records it. Tests build objects in a TestWorld, call the
 * source, move game time on with Advance, and then read the recorded events, the count of live
 * voices or the source's own state. Event times and clip ends are in game time, so the expected
 * values are sums of the Advance calls.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"
#include "engine/testing/TestWorld.h"

namespace {

using engine::AudioEventKind;

// Every sample is 0.5. The count is seconds times frequency, cut to a whole number: 0.5 s at 2000
// gives 1000 samples.
engine::AudioClipPtr MakeClip(const char* name, float seconds, int frequency = 1000) {
  return std::make_shared<engine::AudioClip>(
      name, std::vector<float>(static_cast<size_t>(seconds * frequency), 0.5f), frequency);
}

class AudioSourceTest : public ::testing::Test {
 protected:
  engine::testing::TestWorld world;
  // Members are initialised in the order they are declared, so world must stay above this line to
  // be built before the current audio system is asked for its backend.
  engine::NullAudioBackend& rec = *engine::AudioSystem::Current().recording();

  engine::AudioSource& Source(const char* name, engine::AudioClipPtr clip = nullptr) {
    auto* source = world.Create(name).AddComponent<engine::AudioSource>();
    // Set only after AddComponent has returned: the source wakes without a clip, so the first
    // Start on record comes from the test's own call.
    source->clip = std::move(clip);
    return *source;
  }
  std::vector<AudioEventKind> Kinds() const {
    std::vector<AudioEventKind> out;
    for (const auto& r : rec.records()) out.push_back(r.kind);
    return out;
  }
};

TEST_F(AudioSourceTest, ClipReportsItsLength) {
  const auto clip = MakeClip("c", 0.5f, 2000);
  EXPECT_EQ(clip->samples(), 1000);
  EXPECT_FLOAT_EQ(clip->length(), 0.5f);
  // 4000 floats over 2 channels make 2000 samples per channel, which last 1 s at 2000 per second.
  const engine::AudioClip stereo("s", std::vector<float>(4000), 2000, 2);
  EXPECT_EQ(stereo.samples(), 2000);
  EXPECT_FLOAT_EQ(stereo.length(), 1.f);
}

TEST_F(AudioSourceTest, NonLoopingClipPlaysForItsLengthInGameTime) {
  auto& source = Source("Speaker", MakeClip("bang", 0.5f));
  world.Advance(0.25f);
  source.Play();
  ASSERT_EQ(rec.records().size(), 1u);
  const auto& start = rec.records().front();
  EXPECT_EQ(start.kind, AudioEventKind::Start);
  EXPECT_EQ(start.source, "Speaker");
  EXPECT_EQ(start.clip, "bang");
  EXPECT_NEAR(start.time, 0.25, 1e-4);
  EXPECT_FALSE(start.oneShot);

  world.Advance(0.4f);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_NEAR(source.time(), 0.4f, 1e-3f);
  // 0.4 + 0.1 reaches the clip's 0.5 s. Play came at 0.25, so the Finish is recorded at 0.75.
  world.Advance(0.1f);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(Kinds(), (std::vector{AudioEventKind::Start, AudioEventKind::Finish}));
  EXPECT_NEAR(rec.records().back().time, 0.75, 1e-4);
  EXPECT_EQ(rec.liveVoices(), 0u);
}

TEST_F(AudioSourceTest, LoopingClipKeepsPlayingAndWraps) {
  auto& source = Source("Music", MakeClip("tune", 0.5f));
  source.loop = true;
  source.Play();
  world.Advance(1.25f);
  EXPECT_TRUE(source.isPlaying());
  // 1.25 s is two full passes of 0.5 s and half of a third, which leaves the place at 0.25 s.
  EXPECT_NEAR(source.time(), 0.25f, 1e-3f);
  EXPECT_TRUE(rec.records().back().loop);
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(Kinds(), (std::vector{AudioEventKind::Start, AudioEventKind::Stop}));
}

TEST_F(AudioSourceTest, LoopFlagIsFollowedWhilePlaying) {
  auto& source = Source("Music", MakeClip("tune", 0.5f));
  source.Play();
  source.loop = true;  // set after starting, as callers often do
  // The third pass runs from 1.0 to 1.5 s. Turning loop off at 1.1 lets it run on, so the source
  // still plays at 1.4 and has ended by 1.55.
  world.Advance(1.1f);
  EXPECT_TRUE(source.isPlaying());
  source.loop = false;  // the pass under way still ends
  world.Advance(0.3f);
  EXPECT_TRUE(source.isPlaying());
  world.Advance(0.15f);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, OneShotsLayerOverTheClipAndStopEndsThemAll) {
  auto& source = Source("Gun", MakeClip("hum", 2.f));
  source.volume = 0.5f;
  source.Play();
  source.PlayOneShot(MakeClip("shot", 0.2f), 0.5f);
  source.PlayOneShot(MakeClip("shot", 0.2f));
  const auto shots = rec.Starts("shot");
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_TRUE(shots[0].oneShot);
  // The source's volume and the call's scale multiply: 0.5 * 0.5 = 0.25. The second shot has no
  // scale and keeps 0.5.
  EXPECT_FLOAT_EQ(shots[0].volume, 0.25f);
  EXPECT_FLOAT_EQ(shots[1].volume, 0.5f);

  // Restarting the clip leaves the one-shots sounding.
  source.Play();
  // Two one-shots and one clip voice: the second Play() replaces the clip's voice instead of
  // adding a fourth.
  EXPECT_EQ(rec.liveVoices(), 3u);
  source.Stop();
  EXPECT_EQ(rec.liveVoices(), 0u);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, OneShotAloneCountsAsPlaying) {
  auto& source = Source("Ui");
  source.PlayOneShot(MakeClip("click", 0.1f));
  EXPECT_TRUE(source.isPlaying());
  world.Advance(0.12f);
  EXPECT_FALSE(source.isPlaying());
  source.PlayOneShot(nullptr);
  EXPECT_TRUE(world.Logged("without a clip"));
  // The null one-shot is logged and starts nothing, so the click stays the only Start.
  EXPECT_EQ(rec.Starts().size(), 1u);
}

TEST_F(AudioSourceTest, PauseHoldsThePlaceAndDelaysTheEnd) {
  auto& source = Source("Radio", MakeClip("talk", 1.f));
  source.Play();
  world.Advance(0.5f);
  source.Pause();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_TRUE(source.isPaused());
  world.Advance(2.f);
  EXPECT_NEAR(source.time(), 0.5f, 1e-3f);
  source.UnPause();
  // The two paused seconds do not count. The place goes from 0.5 to 0.9, then to 1.1, past the 1 s
  // clip.
  world.Advance(0.4f);
  EXPECT_TRUE(source.isPlaying());
  world.Advance(0.2f);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(Kinds(), (std::vector{AudioEventKind::Start, AudioEventKind::Pause, AudioEventKind::Resume,
                                  AudioEventKind::Finish}));
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysOnEveryEnableAndDisablingStops) {
  auto& go = world.Create("Ambience");
  // Inactive while it is set up, so the clip is in place before the first enable, which is what
  // starts the sound.
  go.SetActive(false);
  auto* source = go.AddComponent<engine::AudioSource>();
  source->clip = MakeClip("sea", 3.f);
  go.SetActive(true);
  EXPECT_TRUE(source->isPlaying());
  go.SetActive(false);
  EXPECT_FALSE(source->isPlaying());
  source->playOnAwake = false;
  go.SetActive(true);
  EXPECT_FALSE(source->isPlaying());
  // The second enable adds no Start because playOnAwake was turned off before it.
  EXPECT_EQ(Kinds(), (std::vector{AudioEventKind::Start, AudioEventKind::Stop}));
}

TEST_F(AudioSourceTest, DisabledSourceRefusesToPlay) {
  auto& source = Source("Off", MakeClip("x", 1.f));
  source.SetEnabled(false);
  source.Play();
  source.PlayOneShot(MakeClip("y", 1.f));
  EXPECT_TRUE(rec.records().empty());
  EXPECT_TRUE(world.Logged("Can not play a disabled audio source"));
}

TEST_F(AudioSourceTest, StoppedGameTimeHoldsEverySound) {
  auto& source = Source("Battle", MakeClip("boom", 1.f));
  source.Play();
  world.Advance(0.5f);
  engine::Time::SetTimeScale(0.f);
  world.Advance(5.f);
  // Unlike after Pause(), the source still counts as playing, though the backend has been told to
  // pause the voice.
  EXPECT_TRUE(source.isPlaying());
  EXPECT_NEAR(source.time(), 0.5f, 1e-3f);
  engine::Time::SetTimeScale(1.f);
  world.Advance(0.6f);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(Kinds(), (std::vector{AudioEventKind::Start, AudioEventKind::Pause, AudioEventKind::Resume,
                                  AudioEventKind::Finish}));
}

TEST_F(AudioSourceTest, DestroyingAPlayingSourceStopsItAndTheListenerIsReported) {
  auto& ears = world.Create("Camera");
  ears.transform().SetPosition({1.f, 2.f, 3.f});
  ears.AddComponent<engine::AudioListener>();
  auto& source = Source("Tank", MakeClip("engine", 1.f));
  source.loop = true;
  source.Play();
  world.Frame();
  EXPECT_EQ(rec.listener().position, glm::vec3(1.f, 2.f, 3.f));
  // Destroy waits for the end of a frame, so the Stop shows only once Advance has run.
  engine::Object::Destroy(source.gameObject());
  world.Advance(0.1f);
  EXPECT_EQ(Kinds(), (std::vector{AudioEventKind::Start, AudioEventKind::Stop}));
  EXPECT_EQ(rec.liveVoices(), 0u);
}

}  // namespace
