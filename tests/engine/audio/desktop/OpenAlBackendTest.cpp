#if QORVEX_HAS_DESKTOP
#include <gtest/gtest.h>

#include <AL/al.h>
#include <cstdlib>

#include "engine/audio/desktop/OpenAlBackend.h"
#include "engine/math/Math.h"

namespace {

using engine::desktop::OpenAlBackend;

TEST(OpenAlBackendTest, BlendMixesFlatSoundWithPlacedSound) {
  engine::AudioListenerPose ears;  // at the origin, looking down +Z
  const glm::vec3 right(10.f, 0.f, 0.f);
  // Flat: straight ahead (OpenAL's -Z) and at full gain.
  EXPECT_EQ(OpenAlBackend::PanDirection(ears, right, 0.f), glm::vec3(0.f, 0.f, -1.f));
  EXPECT_FLOAT_EQ(OpenAlBackend::Attenuation(40.f, 0.f, 1.f, 500.f), 1.f);
  // Placed: to the right, rolled off from the minimum distance.
  EXPECT_EQ(OpenAlBackend::PanDirection(ears, right, 1.f), glm::vec3(1.f, 0.f, 0.f));
  EXPECT_FLOAT_EQ(OpenAlBackend::Attenuation(40.f, 1.f, 10.f, 500.f), 0.25f);
  EXPECT_FLOAT_EQ(OpenAlBackend::Attenuation(4.f, 1.f, 10.f, 500.f), 1.f);     // inside the minimum
  EXPECT_FLOAT_EQ(OpenAlBackend::Attenuation(900.f, 1.f, 10.f, 100.f), 0.1f);  // beyond the maximum
  EXPECT_FLOAT_EQ(OpenAlBackend::Attenuation(40.f, 0.5f, 10.f, 500.f), 0.625f);
  // Our +Z ahead is OpenAL's -Z; a turned listener hears the world turned the other way.
  EXPECT_EQ(OpenAlBackend::PanDirection(ears, {0.f, 0.f, 5.f}, 1.f), glm::vec3(0.f, 0.f, -1.f));
  ears.rotation = engine::math::Euler(0.f, 90.f, 0.f);  // now facing +X
  const glm::vec3 ahead = OpenAlBackend::PanDirection(ears, right, 1.f);
  EXPECT_NEAR(ahead.z, -1.f, 1e-5f);
  // Straight behind at half blend still has a direction.
  EXPECT_NEAR(glm::length(OpenAlBackend::PanDirection({}, {0.f, 0.f, -3.f}, 0.5f)), 1.f, 1e-5f);
}

TEST(OpenAlBackendTest, VoicesPlayPauseAndStopOnTheDevice) {
  setenv("ALSOFT_DRIVERS", "null", 0);  // OpenAL Soft's silent output: no sound card needed
  auto backend = OpenAlBackend::Open();
  if (!backend) GTEST_SKIP() << "no OpenAL device";
  auto clip = std::make_shared<engine::AudioClip>("tone", std::vector<float>(22050, 0.25f), 22050);
  engine::AudioVoice voice;
  voice.id = 7;
  voice.clip = clip;
  voice.loop = true;
  voice.spatialBlend = 1.f;
  voice.position = {3.f, 0.f, 4.f};
  backend->Start(voice);
  EXPECT_EQ(backend->SourceState(7), AL_PLAYING);
  backend->SetPaused(7, true);
  EXPECT_EQ(backend->SourceState(7), AL_PAUSED);
  backend->SetPaused(7, false);
  const engine::AudioVoiceUpdate update{7, 0.5f, true, {0.f, 0.f, 1.f}};
  backend->Update({}, std::span(&update, 1));
  EXPECT_EQ(backend->SourceState(7), AL_PLAYING);
  backend->Stop(7, engine::AudioStopReason::Requested);
  EXPECT_EQ(backend->voiceCount(), 0);
  backend->Stop(7, engine::AudioStopReason::Requested);  // twice: nothing

  engine::AudioVoice empty;
  empty.id = 8;
  backend->Start(empty);  // no clip: refused
  EXPECT_EQ(backend->voiceCount(), 0);
}

}  // namespace
#endif
