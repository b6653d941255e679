/*
 * Checks generated sound by what can be measured in its samples: zero crossings stand for pitch
 * and brightness, summed squares for loudness. The Synth tests fill a buffer of a given length and
 * rate with tones or noise, reshape it by filtering, looping, wrapping, mixing or normalizing, and
 * compare samples at chosen places. The WavFile tests read the encoder's header and samples back
 * byte by byte, and check that a failed write is logged.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/Synth.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"

namespace {

using engine::Envelope;
using engine::Filter;
using engine::FilterKind;
using engine::Synth;
using engine::ToneShape;
using engine::Wave;

// Covers begin up to but not including end, and end must not pass the size of x. The result is 0
// only if every sample in the range is 0.
double Energy(const std::vector<float>& x, size_t begin, size_t end) {
  double sum = 0;
  for (size_t i = begin; i < end; ++i) sum += double(x[i]) * x[i];
  return sum;
}

// Counts neighbours of different sign, with 0 taken as positive. A steady tone crosses twice per
// period; fewer than two samples give 0.
int ZeroCrossings(const std::vector<float>& x) {
  int count = 0;
  for (size_t i = 1; i < x.size(); ++i) count += (x[i - 1] < 0.f) != (x[i] < 0.f);
  return count;
}

TEST(Synth, ToneHasItsPitchAndGlides) {
  Synth steady(1.f, 8000);
  steady.Tone(0.f, 1.f, 1.f, {Wave::Sine, 440.f}, {0.f, 1.f, 0.f, 0.f});
  // 440 periods in one second with two crossings each make 880. The slack of 2 covers the ends.
  EXPECT_NEAR(ZeroCrossings(steady.samples()), 880, 2);

  Synth glide(1.f, 8000);
  glide.Tone(0.f, 1.f, 1.f, {Wave::Square, 200.f, 800.f}, {0.f, 1.f, 0.f, 0.f});
  const auto& g = glide.samples();
  const std::vector<float> first(g.begin(), g.begin() + 2000), last(g.end() - 2000, g.end());
  EXPECT_GT(ZeroCrossings(last), 2 * ZeroCrossings(first));  // about 700 Hz against 240 Hz
}

TEST(Synth, EnvelopeRisesHoldsAndDecays) {
  Synth s(1.f, 1000);
  s.Tone(0.f, 1.f, 1.f, {Wave::Square, 100.f}, {0.1f, 0.2f, 0.1f, 0.05f});
  const auto& x = s.samples();
  // A square wave has size 1 throughout, so the absolute sample is the envelope itself. At 0.05 s
  // it is halfway through the 0.1 s rise.
  EXPECT_NEAR(std::abs(x[50]), 0.5f, 0.02f);   // halfway up
  EXPECT_NEAR(std::abs(x[250]), 1.f, 1e-6f);   // holding
  // The rise and hold end at 0.3 s, so 0.4 s is one 0.1 s time constant later, at about 0.37.
  EXPECT_NEAR(std::abs(x[400]), std::exp(-1.f), 0.02f);  // one time constant down
  EXPECT_LT(std::abs(x[990]), 0.001f);
}

TEST(Synth, FiltersShapeNoise) {
  const Envelope flat{0.f, 1.f, 0.f, 0.f};
  // All three share the default rate and seed, so the filter is the only difference between them.
  Synth white(1.f), low(1.f), high(1.f);
  white.Noise(0.f, 1.f, 1.f, flat);
  low.Noise(0.f, 1.f, 1.f, flat, Filter{FilterKind::LowPass, 300.f});
  high.Noise(0.f, 1.f, 1.f, flat, Filter{FilterKind::HighPass, 5000.f});
  EXPECT_LT(ZeroCrossings(low.samples()) * 5, ZeroCrossings(white.samples()));
  EXPECT_GT(ZeroCrossings(high.samples()), ZeroCrossings(white.samples()));

  // A falling sweep leaves the end darker than the start.
  Synth sweep(1.f);
  sweep.Noise(0.f, 1.f, 1.f, flat, Filter{FilterKind::LowPass, 6000.f, 200.f});
  const auto& x = sweep.samples();
  const std::vector<float> a(x.begin(), x.begin() + 4000), b(x.end() - 4000, x.end());
  EXPECT_GT(ZeroCrossings(a), 4 * ZeroCrossings(b));
}

TEST(Synth, SameCallsGiveTheSameSamplesAndSeedsDiffer) {
  auto make = [](uint32_t seed) {
    Synth s(0.5f, Synth::kDefaultFrequency, seed);
    s.Noise(0.f, 0.5f, 1.f, {}, Filter{FilterKind::BandPass, 1000.f, 0.f, 2.f}).Drive(2.f).Normalize();
    return s.samples();
  };
  // The vectors are compared sample for sample, so the noise may depend on nothing but the
  // arguments and the seed.
  EXPECT_EQ(make(7), make(7));
  EXPECT_NE(make(7), make(8));
}

TEST(Synth, LoopFoldsTheTailOverTheStart) {
  Synth s(1.1f, 1000);
  s.Noise(0.f, 1.1f, 1.f, {0.f, 2.f, 0.f, 0.f}, Filter{FilterKind::LowPass, 50.f});
  // A copy, since Loop changes the buffer. Of its 1100 samples, 1000 remain after a 0.1 s fold.
  const std::vector<float> before = s.samples();
  s.Loop(0.1f);
  const auto& x = s.samples();
  ASSERT_EQ(x.size(), 1000u);
  // The new end is followed, going round, by the old continuation of that point.
  EXPECT_FLOAT_EQ(x.front(), before[1000]);
  EXPECT_FLOAT_EQ(x.back(), before[999]);
  EXPECT_FLOAT_EQ(x[100], before[100]);
}

TEST(Synth, WrapAddsTheOverhangToTheStart) {
  Synth s(1.5f, 10);
  // One sample is a tenth of a second, so the tone fills samples 6 to 14: +1 up to 10, then -1.
  // Wrapping at 10 lays samples 10 to 14 over 0 to 4, and sample 5 stays silent.
  s.Tone(0.6f, 0.9f, 1.f, {Wave::Square, 1.f}, {0.f, 1.f, 0.f, 0.f});  // +1 for half a second, then -1
  s.Wrap(1.f);
  const auto& x = s.samples();
  ASSERT_EQ(x.size(), 10u);
  // What rang on past the end is heard at the start.
  EXPECT_FLOAT_EQ(x[0], 1.f);
  EXPECT_FLOAT_EQ(x[1], -1.f);
  EXPECT_FLOAT_EQ(x[4], -1.f);
  EXPECT_FLOAT_EQ(x[5], 0.f);
  EXPECT_FLOAT_EQ(x[6], 1.f);
}

TEST(Synth, MixAndNormalize) {
  Synth a(1.f, 100), b(0.5f, 100);
  b.Tone(0.f, 0.5f, 0.25f, {Wave::Square, 10.f}, {0.f, 1.f, 0.f, 0.f});
  a.Mix(b, 0.75f, 2.f);  // runs past the end and is clipped there
  EXPECT_EQ(Energy(a.samples(), 0, 75), 0.0);
  // Only 25 of b's 50 samples fit after 0.75 s. Each has size 0.25 * 2 = 0.5, so its square is
  // 0.25.
  EXPECT_NEAR(Energy(a.samples(), 75, 100), 25 * 0.25, 1e-4);
  a.Normalize(0.5f);
  EXPECT_FLOAT_EQ(std::abs(a.samples()[80]), 0.5f);
  const auto clip = a.Build("mixed");
  EXPECT_EQ(clip->name, "mixed");
  EXPECT_EQ(clip->frequency, 100);
  EXPECT_FLOAT_EQ(clip->length(), 1.f);
}

// Puts size bytes together with the lowest first; size may be at most 4. The cast to uint8_t keeps
// a negative char from filling the higher bits with ones.
uint32_t Read(const std::string& bytes, size_t at, int size) {
  uint32_t v = 0;
  for (int i = 0; i < size; ++i) v |= uint32_t(uint8_t(bytes[at + i])) << (8 * i);
  return v;
}

TEST(WavFile, EncodesSixteenBitPcm) {
  const engine::AudioClip clip("c", {0.f, 1.f, -1.f, 2.f, 0.5f, NAN}, 8000, 2);
  const std::string wav = engine::WavFile::Encode(clip);
  ASSERT_EQ(wav.size(), 44u + 12u);
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  // The RIFF size leaves out the first 8 bytes of the file: 44 + 12 - 8 = 48.
  EXPECT_EQ(Read(wav, 4, 4), 36u + 12u);
  EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(Read(wav, 20, 2), 1u);      // PCM
  EXPECT_EQ(Read(wav, 22, 2), 2u);      // channels
  EXPECT_EQ(Read(wav, 24, 4), 8000u);   // rate
  // 8000 frames of 2 channels at 2 bytes each.
  EXPECT_EQ(Read(wav, 28, 4), 32000u);  // bytes per second
  EXPECT_EQ(Read(wav, 34, 2), 16u);
  EXPECT_EQ(wav.substr(36, 4), "data");
  EXPECT_EQ(Read(wav, 40, 4), 12u);
  // 2 is clamped to full scale, 0.5 * 32767 = 16383.5 rounds up to 16384, and NAN becomes silence.
  const std::vector<int16_t> expected{0, 32767, -32767, 32767, 16384, 0};
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(static_cast<int16_t>(Read(wav, 44 + 2 * i, 2)), expected[i]) << i;
  }
}

TEST(WavFile, ReportsAnUnwritablePath) {
  engine::Log::StartCapture();
  const engine::AudioClip clip("lost", {0.f}, 8000);
  // EXPECT goes on after a failure, so StopCapture below is still reached.
  EXPECT_FALSE(engine::WavFile::Write("/nonexistent-dir/x.wav", clip));
  EXPECT_TRUE(engine::Log::Contains("Could not write the sound \"lost\""));
  engine::Log::StopCapture();
}

}  // namespace
