/*
 * Renders mono sounds into a float buffer whose size is set at construction. Noise, Tone and Mix
 * add layers at a given time and are cut off at the buffer's end, while the other steps rework
 * everything laid down so far, so the order of calls shapes the result. Loop and Wrap can shorten
 * the buffer, which also limits later layers. The noise state runs on from call to call, so the
 * same seed gives the same noise only for the same sequence of calls. Build copies the result into
 * a clip.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// The stages multiply: a linear attack, a hold at full level, an exponential decay and a linear
// release that reaches 0 at the end. Decay is a time constant, leaving about 0.37 of the level
// after that many seconds. With duration 1 and release 0.2, the level at 0.9 is halved.
float EnvelopeAt(const Envelope& e, float t, float duration) {
  float level = e.attack > 0.f ? std::min(1.f, t / e.attack) : 1.f;
  const float fallFrom = e.attack + e.hold;
  if (e.decay > 0.f && t > fallFrom) level *= std::exp(-(t - fallFrom) / e.decay);
  const float left = duration - t;
  if (e.release > 0.f && left < e.release) level *= std::max(0.f, left / e.release);
  return level;
}

float WaveAt(Wave wave, double phase) {  // phase in cycles, [0, 1)
  switch (wave) {
    case Wave::Sine: return static_cast<float>(std::sin(kTwoPi * phase));
    case Wave::Square: return phase < 0.5 ? 1.f : -1.f;
    case Wave::Saw: return static_cast<float>(2.0 * phase - 1.0);
    // Rises from -1 at phase 0 to 1 at 0.5 and falls back, crossing 0 at 0.25 and 0.75.
    case Wave::Triangle: return static_cast<float>(phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase);
  }
  return 0.f;
}

// Exponential glide from a to b (b <= 0 means no glide) at fraction f of the way.
double Glide(double a, double b, double f) { return b > 0.0 ? a * std::pow(b / a, f) : a; }

// Two-pole filter after the well-known audio cookbook formulas.
class Biquad {
 public:
  Biquad(const Filter& filter, int frequency) : filter_(filter), frequency_(frequency) {}

  float Process(float x, double fraction) {
    // A fixed filter is tuned once, on its first sample; a gliding one is retuned for each sample.
    // The history in x1_ to y2_ is kept across retuning, so the sweep stays continuous.
    if (!tuned_ || filter_.hzEnd > 0.f) Tune(Glide(filter_.hz, filter_.hzEnd, fraction));
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return static_cast<float>(y);
  }

 private:
  void Tune(double hz) {
    tuned_ = true;
    // Keeps the corner below half the sample rate, where the formulas hold: at 22050 the upper
    // limit is 9922.5.
    hz = std::clamp(hz, 10.0, 0.45 * frequency_);
    const double w0 = kTwoPi * hz / frequency_;
    const double cosw = std::cos(w0);
    // The floor on q prevents a division by zero.
    const double alpha = std::sin(w0) / (2.0 * std::max(0.05f, filter_.q));
    const double a0 = 1.0 + alpha;
    double b0 = 0, b1 = 0, b2 = 0;
    switch (filter_.kind) {
      case FilterKind::LowPass: b0 = b2 = (1.0 - cosw) / 2.0; b1 = 1.0 - cosw; break;
      case FilterKind::HighPass: b0 = b2 = (1.0 + cosw) / 2.0; b1 = -(1.0 + cosw); break;
      case FilterKind::BandPass: b0 = alpha; b1 = 0.0; b2 = -alpha; break;
    }
    // Dividing by a0 lets Process use the output without a scale of its own.
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = -2.0 * cosw / a0;
    a2_ = (1.0 - alpha) / a0;
  }

  Filter filter_;
  int frequency_;
  bool tuned_ = false;
  double b0_ = 0, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

}  // namespace

// Xorshift never leaves 0, so a zero seed becomes 1. The buffer is sized from frequency_, which
// must therefore be declared before samples_ in the class.
Synth::Synth(float seconds, int frequency, uint32_t seed)
    : frequency_(std::max(1, frequency)),
      noiseState_(seed ? seed : 1),
      samples_(static_cast<size_t>(std::lround(std::max(0.f, seconds) * static_cast<float>(frequency_)))) {}

float Synth::seconds() const { return static_cast<float>(samples_.size()) / static_cast<float>(frequency_); }

// Negative times become 0 and late ones the buffer size, so the result is usable as an end index
// but not always as an element.
size_t Synth::Index(float seconds) const {
  return std::min(samples_.size(), static_cast<size_t>(std::lround(std::max(0.f, seconds) * frequency_)));
}

float Synth::NextNoise() {
  // xorshift32: white noise in [-1, 1].
  noiseState_ ^= noiseState_ << 13;
  noiseState_ ^= noiseState_ >> 17;
  noiseState_ ^= noiseState_ << 5;
  return static_cast<float>(noiseState_) / 2147483648.f - 1.f;
}

Synth& Synth::Noise(float at, float duration, float gain, const Envelope& envelope, std::optional<Filter> filter) {
  const size_t begin = Index(at);
  const size_t end = Index(at + duration);
  std::optional<Biquad> biquad;
  if (filter) biquad.emplace(*filter, frequency_);
  // A zero duration gives begin equal to end, so t / duration is not reached.
  for (size_t i = begin; i < end; ++i) {
    const float t = static_cast<float>(i - begin) / frequency_;
    float x = NextNoise();
    if (biquad) x = biquad->Process(x, t / duration);
    samples_[i] += gain * EnvelopeAt(envelope, t, duration) * x;
  }
  return *this;
}

Synth& Synth::Tone(float at, float duration, float gain, const ToneShape& tone, const Envelope& envelope) {
  const size_t begin = Index(at);
  const size_t end = Index(at + duration);
  double phase = 0.0;
  for (size_t i = begin; i < end; ++i) {
    const float t = static_cast<float>(i - begin) / frequency_;
    samples_[i] += gain * EnvelopeAt(envelope, t, duration) * WaveAt(tone.wave, phase);
    // The glide is by ratio, not by difference: from 400 to 100 it passes 200 halfway.
    double hz = Glide(tone.hz, tone.hzEnd, t / duration);
    // A depth of 0.02 swings 440 between 431.2 and 448.8.
    if (tone.vibratoHz > 0.f) hz *= 1.0 + tone.vibratoDepth * std::sin(kTwoPi * tone.vibratoHz * t);
    // Phase is summed step by step, so a changing pitch bends the wave without jumps. Wrapping it
    // keeps it in the range WaveAt expects.
    phase += hz / frequency_;
    phase -= std::floor(phase);
  }
  return *this;
}

Synth& Synth::Mix(const Synth& other, float at, float gain) {
  const size_t begin = Index(at);
  // Index never exceeds the buffer size, so the subtraction can not wrap around. Samples are added
  // one to one without resampling, so both synths need the same frequency to keep pitch and
  // length.
  const size_t count = std::min(other.samples_.size(), samples_.size() - begin);
  for (size_t i = 0; i < count; ++i) samples_[begin + i] += gain * other.samples_[i];
  return *this;
}

Synth& Synth::Apply(const Filter& filter) {
  Biquad biquad(filter, frequency_);
  const double n = static_cast<double>(std::max<size_t>(1, samples_.size()));
  for (size_t i = 0; i < samples_.size(); ++i) samples_[i] = biquad.Process(samples_[i], i / n);
  return *this;
}

Synth& Synth::Drive(float amount) {
  if (amount <= 0.f) return *this;
  // Scales so that an input of 1 still comes out as 1, while quieter samples are raised.
  const float scale = 1.f / std::tanh(amount);
  for (float& x : samples_) x = std::tanh(amount * x) * scale;
  return *this;
}

Synth& Synth::Loop(float crossfade) {
  // At most half the buffer is faded, so the head and the tail do not overlap.
  const size_t fade = std::min(Index(crossfade), samples_.size() / 2);
  if (fade == 0) return *this;
  const size_t keep = samples_.size() - fade;
  for (size_t i = 0; i < fade; ++i) {
    const float w = static_cast<float>(i) / static_cast<float>(fade);
    // Blends the tail into the head. With 1000 samples and a fade of 100, 900 are kept and sample
    // 0 becomes old sample 900, the one that followed 899, so the jump back is smooth.
    samples_[i] = samples_[i] * w + samples_[keep + i] * (1.f - w);
  }
  samples_.resize(keep);
  return *this;
}

Synth& Synth::Wrap(float seconds) {
  const size_t length = Index(seconds);
  if (length == 0) return *this;
  // Folds what rings past the new length back onto the start: with length 100, sample 230 is added
  // to sample 30.
  for (size_t i = length; i < samples_.size(); ++i) samples_[(i - length) % length] += samples_[i];
  samples_.resize(length);
  return *this;
}

Synth& Synth::Normalize(float peak) {
  float max = 0.f;
  for (float x : samples_) max = std::max(max, std::abs(x));
  // Silence is left alone, as there is no peak to divide by.
  if (max <= 0.f) return *this;
  const float scale = peak / max;
  for (float& x : samples_) x *= scale;
  return *this;
}

std::shared_ptr<AudioClip> Synth::Build(std::string name) const {
  return std::make_shared<AudioClip>(std::move(name), samples_, frequency_, 1);
}

}  // namespace engine
