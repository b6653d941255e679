#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

enum class Wave { Sine, Square, Saw, Triangle };
enum class FilterKind { LowPass, HighPass, BandPass };

// Level over a layer's life: a linear rise, a hold at full level, an exponential fall with the
// given time constant (0 keeps full level), and a short fade at the very end against clicks.
struct Envelope {
  float attack = 0.002f;
  float hold = 0.f;
  float decay = 0.1f;
  float release = 0.005f;
};

// A two-pole filter whose corner may sweep (exponentially) to hzEnd over the layer.
struct Filter {
  FilterKind kind = FilterKind::LowPass;
  float hz = 1000.f;
  float hzEnd = 0.f;  // 0: no sweep
  float q = 0.707f;
};

// A tone that may glide (exponentially) to hzEnd and wobble in pitch.
struct ToneShape {
  Wave wave = Wave::Sine;
  float hz = 440.f;
  float hzEnd = 0.f;  // 0: no glide
  float vibratoHz = 0.f;
  float vibratoDepth = 0.f;  // fraction of the pitch
};

// Builds a mono sound from layers of tones and noise. Everything is a fixed function of the
// arguments and the seed, so the same calls give the same samples on every run; the noise has
// its own generator so that making sounds never disturbs the game's random sequence.
class Synth {
 public:
  static constexpr int kDefaultFrequency = 22050;

  explicit Synth(float seconds, int frequency = kDefaultFrequency, uint32_t seed = 1);

  int frequency() const { return frequency_; }
  float seconds() const;
  const std::vector<float>& samples() const { return samples_; }

  // Layers are added into the buffer from `at` seconds, clipped at its end.
  Synth& Noise(float at, float duration, float gain, const Envelope& envelope,
               std::optional<Filter> filter = std::nullopt);
  Synth& Tone(float at, float duration, float gain, const ToneShape& tone, const Envelope& envelope);
  Synth& Mix(const Synth& other, float at, float gain = 1.f);

  // Whole-buffer treatments.
  Synth& Apply(const Filter& filter);
  // Soft clipping; larger amounts squash harder.
  Synth& Drive(float amount);
  // Folds the last `crossfade` seconds over the start so the end runs on into the beginning;
  // the sound gets that much shorter.
  Synth& Loop(float crossfade);
  // Adds everything past `seconds` back onto the start, as a loop of that length sounds once
  // it has gone round (a note ringing over the end is heard at the start), and cuts it there.
  Synth& Wrap(float seconds);
  Synth& Normalize(float peak = 0.9f);

  std::shared_ptr<AudioClip> Build(std::string name) const;

 private:
  float NextNoise();
  size_t Index(float seconds) const;

  int frequency_;
  uint32_t noiseState_;
  std::vector<float> samples_;
};

}  // namespace engine
