/*
 * Synthesises the game's sounds from a table of recipes and keeps the finished clips in memory
 * and, when a directory is set, on disk. A request goes to the memory map first, then to the cache
 * file, and only then to the recipe, whose noise is seeded from the sound's name. One mutex guards
 * the map and the directory, and it is never held while a clip is read, made or written. A cache
 * file is accepted only if its header, length and checksum all fit the current recipes. Clips made
 * before the directory was set reach the disk when PrepareAll runs.
 */
#include "content/SoundLibrary.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>

#include "engine/audio/Synth.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"

namespace content {
namespace {

using engine::Envelope;
using engine::Filter;
using engine::FilterKind;
using engine::Synth;
using engine::ToneShape;
using engine::Wave;

// Every recipe renders at this rate, and ReadCached rejects a file with any other.
constexpr int kRate = Synth::kDefaultFrequency;

// An end frequency makes the cut-off glide, as in the echo of a shot from 700 down to 180; recipes
// that want a steady filter leave it out.
Filter LowPass(float hz, float hzEnd = 0.f) { return {FilterKind::LowPass, hz, hzEnd}; }
Filter HighPass(float hz) { return {FilterKind::HighPass, hz}; }
Filter BandPass(float hz, float q, float hzEnd = 0.f) { return {FilterKind::BandPass, hz, hzEnd, q}; }
// Full level from start to end, with short fades.
Envelope Sustained(float attack = 0.01f, float release = 0.05f) { return {attack, 1e6f, 0.f, release}; }
// No hold, so the level begins to fall straight after the attack. Sustained instead holds for a
// million seconds, longer than any sound here, so the level never decays before the end.
Envelope Struck(float decay, float attack = 0.001f) { return {attack, 0.f, decay, 0.005f}; }

// Equal temperament around A at 440: note 69 gives 440, note 57 gives 220, and each semitone
// multiplies by the twelfth root of two.
float Hz(int midi) { return 440.f * std::pow(2.f, static_cast<float>(midi - 69) / 12.f); }

// ---------------------------------------------------------------------------------------------
// Firearms and blasts

// A report: a sharp crack, a body that darkens as it fades, a low thump, a metallic ring for
// armour, and a tail echoing off the land.
struct Report {
  // The recipes fill these fields by position, so reordering them would silently change every gun.
  float crackHz, crackDecay;
  float bodyHz, bodyDecay;
  float thumpHz, thumpDecay;
  // Ring and echo are gains, and 0 leaves that layer out altogether.
  float ring;
  float echo;
  float drive;
};

// Layers the parts of a report into one buffer. For the rifle, 0.9 seconds long, the crack lasts
// 0.096 seconds, the body 0.63 with its cut-off sinking from 3000 to 600, and the thump 0.3 while
// falling from 110 to 55.
Synth Shot(float seconds, uint32_t seed, const Report& r) {
  Synth s(seconds, kRate, seed);
  s.Noise(0.f, r.crackDecay * 8.f, 1.f, Struck(r.crackDecay, 0.0003f), HighPass(r.crackHz));
  s.Noise(0.f, seconds * 0.7f, 0.9f, {0.001f, 0.004f, r.bodyDecay, 0.02f}, LowPass(r.bodyHz, r.bodyHz * 0.2f));
  // The limit keeps a slow thump inside the clip: an explosion's decay of 0.45 would ask for 2.7
  // seconds of a clip that lasts 2.5.
  s.Tone(0.f, std::min(seconds, r.thumpDecay * 6.f), 0.8f, {Wave::Sine, r.thumpHz, r.thumpHz * 0.5f},
         Struck(r.thumpDecay, 0.002f));
  if (r.ring > 0.f) s.Noise(0.f, 0.8f, r.ring, Struck(0.15f), BandPass(1250.f, 12.f));
  // The echo starts 70 milliseconds late and fills the rest, so a report has to be longer than
  // that; the shortest in the table is 0.35 seconds.
  if (r.echo > 0.f) s.Noise(0.07f, seconds - 0.07f, r.echo, {0.04f, 0.f, seconds * 0.22f, 0.05f}, LowPass(700.f, 180.f));
  // Drive changes the peak, so the level is set after it. The move hands the samples over instead
  // of copying them.
  return std::move(s.Drive(r.drive).Normalize(0.95f));
}

Synth Explosion(float seconds, uint32_t seed) {
  // A report without ring, already normalised. The debris is added on top of that level, so the
  // sum is normalised once more.
  Synth s = Shot(seconds, seed, {800.f, 0.03f, 1400.f, 0.55f, 45.f, 0.45f, 0.f, 0.6f, 4.f});
  // Falling debris.
  const float debris[] = {0.31f, 0.44f, 0.52f, 0.73f, 0.9f, 1.12f, 1.37f};
  for (float at : debris) s.Noise(at, 0.06f, 0.12f, Struck(0.012f), BandPass(2600.f, 2.f));
  return std::move(s.Normalize(0.95f));
}

// ---------------------------------------------------------------------------------------------
// Handling: metal clicks, sliding parts, cloth

void MetalClick(Synth& s, float at, float hz, float gain) {
  // A short band of noise with a quieter sine at 1.31 times its frequency, 3406 for a click at
  // 2600. The uneven ratio makes it sound like metal rather than a note.
  s.Noise(at, 0.03f, gain, Struck(0.004f, 0.0003f), BandPass(hz, 3.f));
  s.Tone(at, 0.03f, gain * 0.3f, {Wave::Sine, hz * 1.31f}, Struck(0.006f));
}

// One moving part of a gun or of the soldier: a metal click, a part sliding (its pitch moving
// from hz to hzEnd), cloth rustling, or a body settling on the ground.
enum class Part { Click, Slide, Rustle, Thud };
// Which fields count depends on the part. A click uses hz but no duration, a slide uses them all,
// and a rustle or thud ignores hz, so their entries put 0 there just to reach the duration.
struct Move {
  Part part;
  float at;
  float gain;
  float hz = 0.f;
  float duration = 0.f;
  float hzEnd = 0.f;
};

Synth Handling(float seconds, uint32_t seed, std::initializer_list<Move> moves) {
  Synth s(seconds, kRate, seed);
  for (const Move& m : moves) {
    switch (m.part) {
      case Part::Click: MetalClick(s, m.at, m.hz, m.gain); break;
      case Part::Slide:
        // The swell scales with the slide: one of 0.2 seconds rises for 0.06 and then decays over
        // 0.08.
        s.Noise(m.at, m.duration, m.gain, {m.duration * 0.3f, 0.f, m.duration * 0.4f, 0.01f},
                BandPass(m.hz, 1.5f, m.hzEnd));
        break;
      case Part::Rustle:
        s.Noise(m.at, m.duration, m.gain, {m.duration * 0.35f, 0.f, m.duration * 0.3f, 0.02f}, BandPass(1800.f, 0.8f));
        break;
      case Part::Thud: s.Noise(m.at, m.duration, m.gain, Struck(0.04f, 0.002f), LowPass(250.f)); break;
    }
  }
  // The gains in a move list matter only relative to each other, since the loudest moment is
  // brought to 0.8 whatever they are.
  return std::move(s.Normalize(0.8f));
}

// ---------------------------------------------------------------------------------------------
// Music: notes on a beat grid, and a field drum

struct Note {
  // Start and length are both in beats, counted from 0, so a tune keeps its shape when the tempo
  // changes.
  float beat;
  float beats;
  int midi;
};

void Notes(Synth& s, float bpm, const std::vector<Note>& notes, ToneShape tone, const Envelope& envelope,
           float gain) {
  const float beat = 60.f / bpm;
  for (const Note& n : notes) {
    tone.hz = Hz(n.midi);
    s.Tone(n.beat * beat, n.beats * beat, gain, tone, envelope);
  }
}

// A chord held over the given beats.
void Chord(Synth& s, float bpm, float beat, float beats, std::initializer_list<int> midis, Wave wave, float gain) {
  // The gain applies to each note, so a chord of four is louder in sum than one of three. The slow
  // attack of 0.25 seconds lets it swell in.
  for (int midi : midis) {
    Notes(s, bpm, {{beat, beats, midi}}, {wave}, {0.25f, 1e6f, 0.f, 0.3f}, gain);
  }
}

// One letter per step of half a beat: K bass drum, S snare, s soft snare, T timpani, . rest.
void Drums(Synth& s, float bpm, std::string_view pattern, float stepBeats = 0.5f) {
  // A step at 120 beats a minute is a quarter of a second, so 32 letters fill 8 seconds.
  const float step = 60.f / bpm * stepBeats;
  for (size_t i = 0; i < pattern.size(); ++i) {
    const float at = static_cast<float>(i) * step;
    switch (pattern[i]) {
      case 'K': s.Tone(at, 0.35f, 0.9f, {Wave::Sine, 110.f, 45.f}, Struck(0.12f)); break;
      case 'S':
        s.Noise(at, 0.25f, 0.5f, Struck(0.08f), BandPass(1800.f, 0.8f));
        s.Tone(at, 0.1f, 0.3f, {Wave::Triangle, 190.f}, Struck(0.04f));
        break;
      case 's': s.Noise(at, 0.15f, 0.22f, Struck(0.05f), BandPass(2000.f, 0.8f)); break;
      case 'T':
        s.Tone(at, 1.2f, 0.8f, {Wave::Sine, 73.f, 68.f}, Struck(0.45f, 0.004f));
        s.Noise(at, 0.4f, 0.25f, Struck(0.1f), LowPass(400.f));
        break;
      // Any letter not listed above passes as a rest, without an error.
      default: break;
    }
  }
}

// A brass-like line: a buzzy wave with a touch of vibrato, softened.
Synth Brass(float seconds, float bpm, const std::vector<Note>& notes, float brightness = 2200.f) {
  // No noise is used, so no seed is passed. The result is not normalised: callers add chords and
  // drums first and set the level at the end.
  Synth s(seconds, kRate);
  // The frequency slot is 0 here because Notes fills it in for every note.
  Notes(s, bpm, notes, {Wave::Saw, 0.f, 0.f, 5.f, 0.006f}, {0.03f, 0.f, 0.9f, 0.06f}, 0.5f);
  return std::move(s.Apply(LowPass(brightness)));
}

// ---------------------------------------------------------------------------------------------
// The recipes

Synth RifleShot(float t, uint32_t seed) { return Shot(t, seed, {2000.f, 0.012f, 3000.f, 0.09f, 110.f, 0.05f, 0.f, 0.25f, 2.5f}); }
// In all these one-line guns the values follow the field order of Report; here the crack and body
// sit higher and fade faster than the rifle's.
Synth PistolShot(float t, uint32_t seed) { return Shot(t, seed, {2500.f, 0.008f, 4000.f, 0.05f, 160.f, 0.03f, 0.f, 0.12f, 2.f}); }
Synth MachineGunShot(float t, uint32_t seed) { return Shot(t, seed, {1800.f, 0.01f, 2500.f, 0.05f, 100.f, 0.04f, 0.f, 0.08f, 3.f}); }
Synth CannonShot(float t, uint32_t seed) { return Shot(t, seed, {1200.f, 0.02f, 1500.f, 0.35f, 55.f, 0.3f, 0.f, 0.5f, 3.f}); }
// The only report with a metallic ring.
Synth TankShot(float t, uint32_t seed) { return Shot(t, seed, {1500.f, 0.015f, 1800.f, 0.25f, 65.f, 0.22f, 0.35f, 0.4f, 2.5f}); }

Synth DistantArtillery(float t, uint32_t seed) {
  Synth s(t, kRate, seed);
  // Start times and gains. The last boom starts at 1.9 and runs for a second, just inside the
  // clip's 3.
  const std::pair<float, float> booms[] = {{0.f, 0.9f}, {1.0f, 0.6f}, {1.9f, 0.8f}};
  for (auto [at, gain] : booms) {
    s.Noise(at, 1.f, gain, {0.01f, 0.f, 0.35f, 0.05f}, LowPass(260.f, 80.f));
    s.Tone(at, 0.9f, gain * 0.6f, {Wave::Sine, 45.f, 30.f}, Struck(0.3f, 0.01f));
  }
  return std::move(s.Normalize(0.8f));
}

using enum Part;
// The catch clicks first and the part then slides away, falling in pitch. MagazineIn turns this
// round: the slide rises and the clicks come after it. The two bolt sounds are paired in the same
// way.
Synth MagazineOut(float t, uint32_t seed) {
  return Handling(t, seed, {{Click, 0.f, 1.f, 2600.f}, {Slide, 0.04f, 0.5f, 1400.f, 0.2f, 900.f}});
}
Synth MagazineIn(float t, uint32_t seed) {
  return Handling(t, seed, {{Slide, 0.f, 0.5f, 900.f, 0.15f, 1500.f}, {Click, 0.17f, 1.f, 2200.f}, {Click, 0.2f, 0.7f, 3000.f}});
}
Synth BoltOpen(float t, uint32_t seed) {
  return Handling(t, seed, {{Click, 0.f, 1.f, 1800.f}, {Slide, 0.05f, 0.6f, 1600.f, 0.18f, 1100.f}});
}
Synth BoltClose(float t, uint32_t seed) {
  return Handling(t, seed, {{Slide, 0.f, 0.6f, 1100.f, 0.14f, 1700.f}, {Click, 0.15f, 1.f, 2000.f}, {Click, 0.19f, 0.8f, 1500.f}});
}
Synth RoundIn(float t, uint32_t seed) {
  return Handling(t, seed, {{Click, 0.f, 0.6f, 3200.f}, {Slide, 0.02f, 0.3f, 2500.f, 0.1f}, {Click, 0.13f, 0.9f, 2400.f}});
}
Synth AimRaise(float t, uint32_t seed) {
  return Handling(t, seed, {{Rustle, 0.f, 0.6f, 0.f, 0.3f}, {Click, 0.3f, 0.5f, 2800.f}});
}
Synth GunChange(float t, uint32_t seed) {
  return Handling(t, seed, {{Rustle, 0.f, 0.7f, 0.f, 0.35f}, {Click, 0.38f, 0.8f, 2000.f}, {Click, 0.47f, 0.6f, 2600.f}});
}
// The thud at 0.3 seconds falls just before the rustle ends at 0.35, so the body settles while the
// cloth still moves.
Synth Crouch(float t, uint32_t seed) {
  return Handling(t, seed, {{Rustle, 0.f, 0.8f, 0.f, 0.35f}, {Thud, 0.3f, 0.9f, 0.f, 0.15f}});
}

// Loops are made a little long and folded, so that their end runs on into their start.
constexpr float kEngineFold = 0.2f;

// Rendered 0.2 seconds too long and folded back to t. At 2 seconds the loop holds exactly 24
// strokes and 8 track links; a length that cuts a stroke short would make the engine stumble at
// the seam.
Synth TankEngine(float t, uint32_t seed) {
  Synth s(t + kEngineFold, kRate, seed);
  s.Tone(0.f, s.seconds(), 0.5f, {Wave::Saw, 42.f, 0.f, 0.5f, 0.02f}, Sustained());
  for (int i = 0; i * (1.f / 12.f) < s.seconds(); ++i) {  // firing strokes, 12 a second
    s.Noise(static_cast<float>(i) / 12.f, 0.07f, 0.8f, Struck(0.025f, 0.002f), LowPass(350.f));
  }
  for (int i = 0; i * 0.25f < s.seconds(); ++i) MetalClick(s, i * 0.25f + 0.1f, 1800.f, 0.15f);  // track links
  // Folding overlaps the two ends and can raise the peak, so the level is set last.
  return std::move(s.Apply(LowPass(1200.f)).Loop(kEngineFold).Normalize(0.7f));
}

// Two saw waves an octave apart over a slow square wave and a band of noise, folded in the same
// way as the tank engine.
Synth PlaneDrone(float t, uint32_t seed) {
  Synth s(t + kEngineFold, kRate, seed);
  const float all = s.seconds();
  s.Tone(0.f, all, 0.5f, {Wave::Saw, 95.f, 0.f, 0.5f, 0.015f}, Sustained());
  s.Tone(0.f, all, 0.25f, {Wave::Saw, 190.f, 0.f, 0.5f, 0.015f}, Sustained());
  s.Tone(0.f, all, 0.2f, {Wave::Square, 31.f}, Sustained());  // propeller beat
  s.Noise(0.f, all, 0.4f, Sustained(), BandPass(600.f, 0.7f));
  return std::move(s.Apply(LowPass(1800.f)).Loop(kEngineFold).Normalize(0.7f));
}

// Hard breathing through the mouth: a rasping draw in, a longer, lower breath out.
Synth HeavyBreathing(float t, uint32_t seed) {
  constexpr float fold = 0.2f;
  Synth s(t + fold, kRate, seed);
  // A breath takes 1.1 seconds, so a loop of 2.2 holds two. The third pass, at 2.2, renders the
  // beginning of the next breath, which the fold lays over the start.
  for (float at = 0.f; at < s.seconds(); at += 1.1f) {
    s.Noise(at, 0.45f, 0.7f, {0.18f, 0.1f, 0.15f, 0.02f}, BandPass(1100.f, 1.2f, 1500.f));
    s.Noise(at + 0.5f, 0.55f, 0.55f, {0.08f, 0.15f, 0.3f, 0.02f}, BandPass(700.f, 1.f, 450.f));
  }
  return std::move(s.Loop(fold).Normalize(0.6f));
}

Synth SeaAmbience(float t, uint32_t seed) {
  constexpr float fold = 1.f;
  Synth s(t + fold, kRate, seed);
  s.Noise(0.f, s.seconds(), 0.25f, Sustained(0.01f, 0.f), LowPass(500.f));
  // The uneven gaps keep the surf from falling into a beat. The wave at 8 seconds starts where the
  // fold begins and so swells into the start of the loop.
  for (float at : {0.f, 1.6f, 3.1f, 4.9f, 6.4f, 8.f}) {  // waves breaking
    s.Noise(at, 2.6f, 0.8f, {1.f, 0.2f, 0.6f, 0.3f}, LowPass(1400.f, 300.f));
  }
  return std::move(s.Loop(fold).Normalize(0.6f));
}

Synth ShipHorn(float t, uint32_t seed) {
  Synth s(t, kRate, seed);
  // Attack, hold and release add up to about the 2.8 seconds of each tone.
  const Envelope blast{0.12f, 2.2f, 0.f, 0.5f};
  s.Tone(0.f, 2.8f, 0.5f, {Wave::Saw, 98.f, 0.f, 0.3f, 0.003f}, blast);
  s.Tone(0.f, 2.8f, 0.35f, {Wave::Saw, 123.5f, 0.f, 0.3f, 0.003f}, blast);
  s.Tone(0.f, 2.8f, 0.3f, {Wave::Sine, 49.f}, blast);
  s.Noise(0.f, 2.8f, 0.1f, blast, BandPass(300.f, 1.f));
  return std::move(s.Apply(LowPass(900.f)).Normalize(0.85f));
}

Synth Whistle(float t, uint32_t seed) {
  Synth s(t, kRate, seed);
  // Start and length of each blast; the second ends at 1.15 seconds, inside the clip's 1.2.
  for (auto [at, length] : {std::pair{0.f, 0.35f}, std::pair{0.5f, 0.65f}}) {
    const Envelope blow{0.01f, 1e6f, 0.f, 0.03f};
    s.Tone(at, length, 0.6f, {Wave::Sine, 2900.f, 0.f, 30.f, 0.03f}, blow);  // the pea's trill
    s.Noise(at, length, 0.25f, blow, BandPass(2900.f, 4.f));
  }
  return std::move(s.Normalize(0.7f));
}

Synth CrowdShout(float t, uint32_t seed) {
  Synth voices(t, kRate, seed);
  for (int k = 0; k < 10; ++k) {  // "Hurrah!" from ten throats, each a little apart
    const float pitch = 150.f + 13.f * static_cast<float>(k);
    // Each voice starts 0.02 seconds after the one before and is shorter by as much, so all of
    // them stop together at 1.95. Pitches run from 150 to 267, and each rises by a quarter.
    voices.Tone(0.02f * k, 1.95f - 0.02f * k, 0.3f, {Wave::Saw, pitch, pitch * 1.25f, 5.f + 0.3f * k, 0.02f},
                {0.12f, 0.9f, 0.35f, 0.1f});
  }
  // Filtered before mixing, so this band shapes the voices alone and leaves the noise added below
  // untouched.
  voices.Apply(BandPass(800.f, 0.9f));
  Synth s(t, kRate, seed);
  s.Mix(voices, 0.f);
  s.Noise(0.f, 1.95f, 0.05f, {0.12f, 0.9f, 0.35f, 0.1f}, BandPass(1500.f, 1.f));
  return std::move(s.Apply(LowPass(3000.f)).Normalize(0.8f));
}

// The seed has no name because nothing here uses noise, but the parameter must stay for the
// function to fit Recipe. The same goes for the other recipes written this way.
Synth BugleCall(float t, uint32_t) {
  Synth s = Brass(t, 140.f, {{0, 0.5f, 67}, {0.5f, 0.5f, 72}, {1, 0.5f, 76}, {1.5f, 1, 79}, {2.5f, 0.5f, 76}, {3, 2, 79}},
                  2500.f);
  return std::move(s.Normalize(0.8f));
}

Synth AirStrikeCall(float t, uint32_t seed) {
  Synth s(t, kRate, seed);
  s.Noise(0.f, 1.3f, 0.08f, Sustained(0.05f, 0.2f), BandPass(2000.f, 0.5f));  // line static
  // Three short pips and a long one, ending at 0.85 seconds while the static runs on to 1.3.
  for (auto [at, length] : {std::pair{0.f, 0.08f}, {0.15f, 0.08f}, {0.3f, 0.08f}, {0.5f, 0.35f}}) {
    s.Tone(at, length, 0.6f, {Wave::Sine, 880.f}, Sustained(0.005f, 0.01f));
  }
  return std::move(s.Normalize(0.7f));
}

Synth AirStrikeRun(float t, uint32_t seed) {
  Synth s(t, kRate, seed);
  // The dive, falling in pitch as it passes over, then the bombs.
  const Envelope dive{0.25f, 1.1f, 0.5f, 0.2f};
  s.Tone(0.f, 2.3f, 0.4f, {Wave::Saw, 260.f, 140.f, 0.f, 0.f}, dive);
  s.Noise(0.f, 2.3f, 0.3f, dive, BandPass(800.f, 0.8f, 300.f));
  // Darkens the dive only. The bombs are mixed in afterwards and keep their sharp crack.
  s.Apply(LowPass(2000.f));
  // Rendered once and mixed three times. The next seed gives the blast other noise than the dive,
  // and the last copy, starting at 2.4, ends at 4.9 of the clip's 5 seconds.
  const Synth blast = Explosion(2.5f, seed + 1);
  for (auto [at, gain] : {std::pair{1.6f, 0.8f}, {2.0f, 1.f}, {2.4f, 0.9f}}) s.Mix(blast, at, gain);
  return std::move(s.Normalize(0.95f));
}

Synth UiClick(float t, uint32_t seed) {
  Synth s(t, kRate, seed);
  s.Tone(0.f, t, 0.6f, {Wave::Sine, 1800.f}, Struck(0.012f));
  s.Noise(0.f, 0.02f, 0.3f, Struck(0.004f), BandPass(3500.f, 2.f));
  return std::move(s.Normalize(0.5f));
}

// Falls in pitch, where UiOpen steps up from 660 to 880.
Synth UiBack(float t, uint32_t) {
  Synth s(t, kRate);
  s.Tone(0.f, t, 0.6f, {Wave::Sine, 1200.f, 800.f}, Struck(0.03f));
  return std::move(s.Normalize(0.5f));
}

Synth UiOpen(float t, uint32_t) {
  Synth s(t, kRate);
  s.Tone(0.f, 0.12f, 0.5f, {Wave::Triangle, 660.f}, Struck(0.05f));
  s.Tone(0.1f, 0.2f, 0.5f, {Wave::Triangle, 880.f}, Struck(0.06f));
  return std::move(s.Normalize(0.5f));
}

// Two square waves a semitone apart, whose difference of 13 cycles a second is heard as a harsh
// beating.
Synth UiError(float t, uint32_t) {
  Synth s(t, kRate);
  s.Tone(0.f, 0.3f, 0.3f, {Wave::Square, 220.f}, Sustained(0.005f));
  s.Tone(0.f, 0.3f, 0.3f, {Wave::Square, 233.f}, Sustained(0.005f));
  return std::move(s.Apply(LowPass(1500.f)).Normalize(0.5f));
}

Synth UiPurchase(float t, uint32_t) {
  Synth s(t, kRate);
  // The second coin ends at 0.59 seconds, so a later start would need a longer clip than the
  // table's 0.6.
  for (float at : {0.f, 0.09f}) {  // two coins
    s.Tone(at, 0.5f, 0.5f, {Wave::Sine, 2093.f}, Struck(0.12f));
    s.Tone(at, 0.5f, 0.35f, {Wave::Sine, 2637.f}, Struck(0.1f));
    s.Tone(at, 0.5f, 0.25f, {Wave::Sine, 3520.f}, Struck(0.08f));
  }
  return std::move(s.Normalize(0.6f));
}

Synth UiUpgrade(float t, uint32_t) {
  Synth s(t, kRate);
  // At 750 beats a minute the notes start 0.08 seconds apart, yet each lasts 0.4, so they ring
  // over one another as a rising chord.
  Notes(s, 750.f, {{0, 5, 72}, {1, 5, 76}, {2, 5, 79}, {3, 5, 84}}, {Wave::Triangle}, Struck(0.12f), 0.45f);
  return std::move(s.Normalize(0.6f));
}

// A note with its fifth and its octave; the higher the tone, the sooner it dies away, as on a
// struck bell.
Synth UiChime(float t, uint32_t) {
  Synth s(t, kRate);
  s.Tone(0.f, t, 0.5f, {Wave::Sine, 1318.f}, Struck(0.3f));
  s.Tone(0.f, t, 0.3f, {Wave::Sine, 1976.f}, Struck(0.22f));
  s.Tone(0.f, t, 0.2f, {Wave::Sine, 2637.f}, Struck(0.15f));
  return std::move(s.Normalize(0.6f));
}

Synth UiSpin(float t, uint32_t seed) {
  Synth s(t, kRate, seed);
  float interval = 0.05f;
  // Each gap is 8 percent longer than the last: 0.05, 0.054, 0.058 and so on. Stopping 0.1 seconds
  // before the end leaves the final click room to finish.
  for (float at = 0.f; at < t - 0.1f; at += interval, interval *= 1.08f) MetalClick(s, at, 2500.f, 0.8f);  // slowing down
  return std::move(s.Normalize(0.6f));
}

Synth UiPrize(float t, uint32_t) {
  Synth s(t, kRate);
  // A beat is a tenth of a second here: three quick notes, then the chord from 0.3 to 1.2 seconds.
  Notes(s, 600.f, {{0, 1, 72}, {1, 1, 76}, {2, 1, 79}}, {Wave::Triangle}, Struck(0.08f), 0.5f);
  Chord(s, 600.f, 3.f, 9.f, {72, 76, 79, 84}, Wave::Triangle, 0.3f);
  return std::move(s.Normalize(0.7f));
}

Synth VictorySting(float t, uint32_t) {
  Synth s = Brass(t, 120.f, {{0, 0.5f, 67}, {0.5f, 0.5f, 72}, {1, 0.5f, 76}, {1.5f, 3.3f, 79}});
  Chord(s, 120.f, 1.5f, 3.3f, {60, 64, 67}, Wave::Triangle, 0.25f);
  // Three soft snare strokes fill the first beat and a half, and the timpani lands at 0.75 seconds
  // together with the held note and the chord.
  Drums(s, 120.f, "sssT");
  return std::move(s.Normalize(0.85f));
}

Synth DefeatSting(float t, uint32_t) {
  Synth s = Brass(t, 100.f, {{0, 1, 57}, {1, 1, 53}, {2, 2.1f, 50}}, 1200.f);
  // The second stroke falls at 1.2 seconds, on beat 2, where the lowest note begins.
  Drums(s, 100.f, "T...T");
  return std::move(s.Normalize(0.85f));
}

// Music loops are played a little long; what rings on past the end is heard at the start.
constexpr float kRingOn = 2.f;

// Battle: a march in A minor, four bars at 120 beats a minute.
Synth BattleMusic(float t, uint32_t seed) {
  // Four bars of four beats last exactly 8 seconds, the length given in the table. The tempo, that
  // length and the 32 drum steps depend on each other; changing one alone breaks the loop.
  constexpr float bpm = 120.f;
  Synth s = Brass(t + kRingOn, bpm, {{0, 1, 69}, {1, 0.5f, 72}, {1.5f, 0.5f, 76}, {2, 1.5f, 81}, {3.5f, 0.5f, 79},
                           {4, 1, 76}, {5, 0.5f, 74}, {5.5f, 0.5f, 72}, {6, 2, 71},
                           {8, 1, 72}, {9, 0.5f, 74}, {9.5f, 0.5f, 76}, {10, 1.5f, 77}, {11.5f, 0.5f, 76},
                           {12, 1, 74}, {13, 1, 71}, {14, 2, 69}});
  // The bass has a buffer of its own and is mixed in after Brass has applied its low-pass, so that
  // filter does not touch it.
  Synth bass(t + kRingOn, kRate, seed);
  Notes(bass, bpm, {{0, 4, 45}, {4, 4, 40}, {8, 4, 41}, {12, 4, 40}}, {Wave::Triangle}, {0.01f, 0.f, 1.2f, 0.05f}, 0.6f);
  s.Mix(bass, 0.f);
  Drums(s, bpm, "K.s.S.ssK.s.S.s.K.s.S.ssK.s.SsSs");
  // Wrap brings the clip back to t by laying the two extra seconds over the start. It comes before
  // Normalize because the overlap adds to the level.
  return std::move(s.Wrap(t).Normalize(0.8f));
}

// Before the battle: slow chords in D minor over a timpani, three bars at 90.
Synth PreGameMusic(float t, uint32_t) {
  // Twelve beats at this tempo make 8 seconds, matched by 24 drum steps. The closing A major
  // chord, with its C sharp, pulls back to the D minor at the start of the loop.
  constexpr float bpm = 90.f;
  Synth s(t + kRingOn, kRate);
  Chord(s, bpm, 0, 4, {62, 65, 69}, Wave::Triangle, 0.25f);
  Chord(s, bpm, 4, 4, {58, 62, 65}, Wave::Triangle, 0.25f);
  Chord(s, bpm, 8, 4, {57, 61, 64}, Wave::Triangle, 0.25f);
  Synth horn = Brass(t + kRingOn, bpm, {{0, 2, 74}, {2, 1, 72}, {3, 1, 69}, {4, 3, 70}, {8, 2, 69}, {10, 2, 73}}, 1500.f);
  s.Mix(horn, 0.f, 0.6f);
  Drums(s, bpm, "T.......T.......T...T.T.");
  return std::move(s.Wrap(t).Normalize(0.7f));
}

// The opening scene: a low drone, a horn climbing over a growing drum, and a final chord.
Synth CutSceneMusic(float t, uint32_t) {
  // Twenty beats of 0.8 seconds fill the clip's 16 seconds. The final chord enters at beat 15,
  // which is 12 seconds in.
  constexpr float bpm = 75.f;
  Synth s(t, kRate);
  s.Tone(0.f, t, 0.3f, {Wave::Saw, Hz(38), 0.f, 0.2f, 0.004f}, {2.f, 1e6f, 0.f, 1.5f});
  // Applied while the buffer holds only the drone; the horn, chord and drums come later and stay
  // bright.
  s.Apply(LowPass(400.f));
  Synth horn = Brass(t, bpm, {{0, 4, 62}, {4, 4, 65}, {8, 4, 69}, {12, 3, 74}, {15, 5, 74}}, 1800.f);
  s.Mix(horn, 0.f, 0.7f);
  Chord(s, bpm, 15, 5, {50, 57, 62, 65}, Wave::Triangle, 0.2f);
  // The strokes close up from four beats apart to two, then one, then half a beat, and stop just
  // before the end.
  Drums(s, bpm, "T.......T.......T...T...T.T.T.T.TTTTTT..", 0.5f);
  return std::move(s.Normalize(0.8f));
}

// After a won battle: a bright march in C major.
Synth VictoryMusic(float t, uint32_t) {
  constexpr float bpm = 120.f;
  Synth s = Brass(t, bpm, {{0, 0.5f, 67}, {0.5f, 0.5f, 72}, {1, 0.5f, 76}, {1.5f, 1.5f, 79}, {3, 1, 76},
                           {4, 1, 77}, {5, 1, 76}, {6, 1, 74}, {7, 1, 71},
                           {8, 0.5f, 67}, {8.5f, 0.5f, 72}, {9, 0.5f, 76}, {9.5f, 1.5f, 79}, {11, 1, 81},
                           {12, 3.8f, 84}});
  // Chord, last note and timpani all enter at beat 12, 6 seconds in. The notes stop at 7.9
  // seconds, and as the piece is not a loop nothing is wrapped.
  Chord(s, bpm, 12, 3.8f, {60, 64, 67}, Wave::Triangle, 0.25f);
  Drums(s, bpm, "K.S.K.SsK.S.K.SsK.S.K.SsT.......");
  return std::move(s.Normalize(0.8f));
}

// After a lost battle: a slow fall in D minor with a muffled drum.
Synth DefeatMusic(float t, uint32_t) {
  constexpr float bpm = 60.f;
  Synth s = Brass(t, bpm, {{0, 1, 69}, {1, 1, 67}, {2, 1, 65}, {3, 1, 64}, {4, 3.8f, 62}}, 1000.f);
  s.Tone(0.f, t, 0.3f, {Wave::Triangle, Hz(38)}, {1.f, 1e6f, 0.f, 1.f});
  // Strokes at 0, 2 and 4 seconds, the last under the long final note.
  Drums(s, bpm, "T...T...T.......");
  return std::move(s.Normalize(0.75f));
}

// A soldier's short shout falling in pitch, voiced through a throat-like band.
Synth Cry(float seconds, uint32_t seed, float pitch, float fall, float gain) {
  // The fall is a factor on the starting pitch: 260 with 0.6 ends at 156.
  Synth voice(seconds, kRate, seed);
  voice.Tone(0.f, seconds, gain, {Wave::Saw, pitch, pitch * fall, 6.f, 0.03f},
             {0.02f, seconds * 0.3f, seconds * 0.3f, 0.05f});
  voice.Noise(0.f, seconds * 0.6f, gain * 0.15f, {0.01f, 0.f, seconds * 0.2f, 0.05f},
              engine::Filter{engine::FilterKind::BandPass, 1200.f, 0.f, 1.f});
  // Normalising to a share of the gain is what makes the gain audible. SoldierCry0, at 0.4, peaks
  // at 0.32, while the other three reach 0.8.
  voice.Apply({engine::FilterKind::BandPass, 900.f, 600.f, 0.8f}).Normalize(0.8f * gain);
  return voice;
}
Synth SoldierCry0(float t, uint32_t seed) { return Cry(t, seed, 180.f, 0.8f, 0.4f); }
Synth SoldierCry1(float t, uint32_t seed) { return Cry(t, seed, 260.f, 0.6f, 1.f); }
Synth SoldierCry2(float t, uint32_t seed) { return Cry(t, seed, 220.f, 0.5f, 1.f); }
Synth SoldierCry3(float t, uint32_t seed) { return Cry(t, seed, 300.f, 0.7f, 1.f); }

// Ties a sound's name, length and loop flag to the function that renders it; that length is the
// one passed as seconds.
struct Recipe {
  SoundInfo info;
  Synth (*make)(float seconds, uint32_t seed);
};

// Built on first use and never changed, so pointers into it stay valid. The name is a sound's
// whole identity: it selects the recipe, seeds the noise and names the cache file.
const std::vector<Recipe>& Recipes() {
  static const std::vector<Recipe> recipes{
      {{"rifle_shot", 0.9f}, RifleShot},
      {{"pistol_shot", 0.5f}, PistolShot},
      {{"machinegun_shot", 0.35f}, MachineGunShot},
      {{"cannon_shot", 2.f}, CannonShot},
      {{"tank_shot", 1.8f}, TankShot},
      {{"explosion", 2.5f}, Explosion},
      {{"distant_artillery", 3.f}, DistantArtillery},
      {{"reload_magazine_out", 0.35f}, MagazineOut},
      {{"reload_magazine_in", 0.35f}, MagazineIn},
      {{"reload_bolt_open", 0.3f}, BoltOpen},
      {{"reload_bolt_close", 0.3f}, BoltClose},
      {{"reload_round_in", 0.25f}, RoundIn},
      {{"aim_raise", 0.4f}, AimRaise},
      {{"gun_change", 0.6f}, GunChange},
      {{"crouch", 0.5f}, Crouch},
      {{"heavy_breathing_loop", 2.2f, true}, HeavyBreathing},
      {{"tank_engine_loop", 2.f, true}, TankEngine},
      {{"plane_drone_loop", 2.f, true}, PlaneDrone},
      {{"sea_ambience_loop", 8.f, true}, SeaAmbience},
      {{"ship_horn", 3.f}, ShipHorn},
      {{"whistle", 1.2f}, Whistle},
      {{"crowd_shout", 2.f}, CrowdShout},
      {{"bugle_call", 3.f}, BugleCall},
      {{"airstrike_call", 1.5f}, AirStrikeCall},
      {{"airstrike_run", 5.f}, AirStrikeRun},
      {{"ui_click", 0.08f}, UiClick},
      {{"ui_back", 0.12f}, UiBack},
      {{"ui_open", 0.3f}, UiOpen},
      {{"ui_error", 0.35f}, UiError},
      {{"ui_purchase", 0.6f}, UiPurchase},
      {{"ui_upgrade", 0.7f}, UiUpgrade},
      {{"ui_chime", 0.9f}, UiChime},
      {{"ui_spin", 2.f}, UiSpin},
      {{"ui_prize", 1.4f}, UiPrize},
      {{"victory_sting", 2.5f}, VictorySting},
      {{"defeat_sting", 2.5f}, DefeatSting},
      {{"music_battle_loop", 8.f, true}, BattleMusic},
      {{"music_pregame_loop", 8.f, true}, PreGameMusic},
      {{"music_cutscene", 16.f}, CutSceneMusic},
      {{"victory_music", 8.f}, VictoryMusic},
      {{"defeat_music", 8.f}, DefeatMusic},
      {{"soldier_cry_0", 0.3f}, SoldierCry0},
      {{"soldier_cry_1", 0.8f}, SoldierCry1},
      {{"soldier_cry_2", 1.f}, SoldierCry2},
      {{"soldier_cry_3", 0.7f}, SoldierCry3},
  };
  return recipes;
}

// A plain search for the exact name; null means there is no such sound.
const Recipe* Find(std::string_view name) {
  for (const Recipe& r : Recipes()) {
    if (r.info.name == name) return &r;
  }
  return nullptr;
}

// A fixed seed per name (FNV-1a), so that no two sounds share their noise.
uint32_t Seed(std::string_view name) {
  uint32_t hash = 2166136261u;
  // The cast to an unsigned byte gives the same hash whether or not char is signed, and the
  // multiplication is meant to wrap at 32 bits.
  for (char c : name) hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
  return hash;
}

}  // namespace

// Copied from the recipes once, in table order, which is also the order PrepareAll and
// ExportSounds follow.
const std::vector<SoundInfo>& SoundLibrary::Sounds() {
  static const std::vector<SoundInfo> sounds = [] {
    std::vector<SoundInfo> out;
    for (const Recipe& r : Recipes()) out.push_back(r.info);
    return out;
  }();
  return sounds;
}

// Kept by hand, apart from the recipe table, so a new interface sound has to be entered in both
// with the same spelling.
const std::vector<std::string_view>& SoundLibrary::UiSounds() {
  static const std::vector<std::string_view> ui{"ui_click",    "ui_back",    "ui_open",  "ui_error", "ui_purchase",
                                                "ui_upgrade",  "ui_chime",   "ui_spin",  "ui_prize"};
  return ui;
}

// Renders afresh on each call and touches neither the memory map nor the disk; Load adds both. An
// unknown name is logged and gives null.
std::shared_ptr<engine::AudioClip> SoundLibrary::Make(std::string_view name) {
  const Recipe* recipe = Find(name);
  if (!recipe) {
    engine::Log::Error("No sound is named \"{}\"", name);
    return nullptr;
  }
  return recipe->make(recipe->info.seconds, Seed(name)).Build(std::string(name));
}

namespace {

// Bump when any recipe changes, so that cached clips are made again.
constexpr uint32_t kRecipeVersion = 1;
// Exactly eight characters with no closing zero, which is why it is copied and compared by size
// rather than as a string.
constexpr char kClipMagic[8] = {'Q', 'V', 'X', 'C', 'L', 'I', 'P', '1'};

// Written and read as raw bytes, so the order and size of the fields are the file format: 8 for
// the mark, four times 4, and 8 for the checksum, 32 in all. A change here makes existing files
// unreadable.
struct ClipHeader {
  char magic[8];
  uint32_t version;
  uint32_t frequency;
  uint32_t channels;
  uint32_t count;  // floats that follow
  uint64_t checksum;
};

// FNV-1a over whole samples: a damaged file is what it must catch, and this is quick.
uint64_t Checksum(const std::vector<float>& data) {
  uint64_t h = 1469598103934665603ull;
  for (const float sample : data) {
    uint32_t bits;
    // Copying the bytes gives the float's exact bit pattern without breaking the aliasing rules.
    std::memcpy(&bits, &sample, sizeof bits);
    h = (h ^ bits) * 1099511628211ull;
  }
  return h;
}

// With the directory "cache", ui_click is kept at cache/sounds/ui_click.clip.
std::filesystem::path ClipPath(const std::string& directory, std::string_view name) {
  return std::filesystem::path(directory) / "sounds" / (std::string(name) + ".clip");
}

// The mutex covers both the map and the directory. The transparent comparison lets the map be
// searched with a string_view without building a string.
struct Loaded {
  std::mutex mutex;
  std::map<std::string, engine::AudioClipPtr, std::less<>> clips;
  std::string directory;
};

Loaded& State() {
  static Loaded state;
  return state;
}

// Returns a shared pointer copied under the lock, so the clip stays alive for the caller after the
// lock is released.
engine::AudioClipPtr Lookup(std::string_view name) {
  Loaded& state = State();
  std::lock_guard lock(state.mutex);
  auto it = state.clips.find(name);
  return it != state.clips.end() ? it->second : nullptr;
}

// The clip from the cache or made now and cached; made outside the lock, so that a clip asked
// for on the main thread never waits for another being made elsewhere.
engine::AudioClipPtr Load(std::string_view name, const std::string& directory) {
  if (auto clip = Lookup(name)) return clip;
  engine::AudioClipPtr clip = directory.empty() ? nullptr : SoundLibrary::ReadCached(directory, name);
  if (!clip) {
    auto made = SoundLibrary::Make(name);
    if (!made) return nullptr;
    // The result is ignored on purpose of the flow: a clip that could not be written is still
    // returned, and merely has to be made again in the next run.
    if (!directory.empty()) SoundLibrary::WriteCached(directory, *made);
    clip = std::move(made);
  }
  Loaded& state = State();
  std::lock_guard lock(state.mutex);
  // Two threads may have made the same clip at once. The first to get here wins, emplace leaves
  // its entry alone, and both callers receive that one clip.
  return state.clips.emplace(std::string(name), clip).first->second;
}

}  // namespace

engine::AudioClipPtr SoundLibrary::Get(std::string_view name) { return Load(name, cacheDirectory()); }

// Applies to later loads only; clips already in memory stay. An empty directory keeps everything
// off the disk.
void SoundLibrary::SetCacheDirectory(std::string directory) {
  Loaded& state = State();
  std::lock_guard lock(state.mutex);
  state.directory = std::move(directory);
}

std::string SoundLibrary::cacheDirectory() {
  Loaded& state = State();
  std::lock_guard lock(state.mutex);
  return state.directory;
}

// Goes through every sound on the calling thread. The directory is read once, so a change made
// meanwhile does not affect this run.
void SoundLibrary::PrepareAll(const std::function<void(float)>& progress) {
  const std::string directory = cacheDirectory();
  const auto& sounds = Sounds();
  for (size_t i = 0; i < sounds.size(); ++i) {
    const std::string_view name = sounds[i].name;
    // Made before the cache was set: it is written now, so the next run reads it.
    if (auto clip = Lookup(name); clip && !directory.empty() && !std::filesystem::exists(ClipPath(directory, name))) {
      WriteCached(directory, *clip);
    }
    Load(name, directory);
    // Called with no lock held, after each sound; i + 1 makes the last call report exactly 1.
    if (progress) progress(static_cast<float>(i + 1) / static_cast<float>(sounds.size()));
  }
}

// Null for any reason, whether no file, another version or damage, simply tells Load to make the
// clip again.
engine::AudioClipPtr SoundLibrary::ReadCached(const std::string& directory, std::string_view name) {
  const Recipe* recipe = Find(name);
  if (!recipe) return nullptr;
  const auto path = ClipPath(directory, name);
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  ClipHeader header{};
  in.read(reinterpret_cast<char*>(&header), sizeof header);
  // Rounded to whole samples. The check below allows two either way, and adds 2 to the count
  // rather than subtracting it from the expected length, because unsigned values would wrap below
  // zero.
  const auto expected = static_cast<uint32_t>(std::lround(recipe->info.seconds * kRate));
  if (!in || std::memcmp(header.magic, kClipMagic, sizeof kClipMagic) != 0 || header.version != kRecipeVersion ||
      header.frequency != static_cast<uint32_t>(kRate) || header.channels != 1 || header.count > expected + 2 ||
      header.count + 2 < expected) {
    engine::Log::Info("Sound cache {} is from other recipes; making it again", path.string());
    return nullptr;
  }
  // The count has been checked by now, so a damaged header cannot ask for a huge buffer.
  std::vector<float> data(header.count);
  in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size() * sizeof(float)));
  // A file that is too short fails the read, and one with anything after its samples fails the
  // end-of-file test.
  if (!in || in.peek() != std::char_traits<char>::eof() || Checksum(data) != header.checksum) {
    engine::Log::Warning("Sound cache {} is damaged; making it again", path.string());
    return nullptr;
  }
  return std::make_shared<engine::AudioClip>(std::string(name), std::move(data), kRate, 1);
}

// Returns false after logging when any step fails, and tries to remove the temporary file.
bool SoundLibrary::WriteCached(const std::string& directory, const engine::AudioClip& clip) {
  const auto path = ClipPath(directory, clip.name);
  std::error_code ec;
  // A failure here is not checked, because opening the file below would then fail and be reported.
  std::filesystem::create_directories(path.parent_path(), ec);
  // Written aside and renamed over, so a reader (another copy of the game) never sees half.
  const auto temporary = path.string() + ".tmp" +
                         std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id()) & 0xffffff);
  ClipHeader header{};
  std::memcpy(header.magic, kClipMagic, sizeof kClipMagic);
  header.version = kRecipeVersion;
  header.frequency = static_cast<uint32_t>(clip.frequency);
  header.channels = static_cast<uint32_t>(clip.channels);
  header.count = static_cast<uint32_t>(clip.data.size());
  header.checksum = Checksum(clip.data);
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(&header), sizeof header);
    out.write(reinterpret_cast<const char*>(clip.data.data()), static_cast<std::streamsize>(clip.data.size() * sizeof(float)));
    // Closed before the test, since buffered samples may reach the disk only now and a full disk
    // would show up here.
    out.close();
    if (!out) {
      engine::Log::Warning("Sound cache {} could not be written", path.string());
      std::filesystem::remove(temporary, ec);
      return false;
    }
  }
  std::filesystem::rename(temporary, path, ec);
  // The message is logged before remove, which overwrites ec.
  if (ec) {
    engine::Log::Warning("Sound cache {} could not be written: {}", path.string(), ec.message());
    std::filesystem::remove(temporary, ec);
    return false;
  }
  return true;
}

// Writes every sound as a WAV file. Clips come through Get, so cached ones are reused and new ones
// are cached on the way; a directory that already exists is no error.
bool ExportSounds(const std::string& directory) {
  std::error_code ec;
  std::filesystem::create_directories(directory, ec);
  if (ec) {
    engine::Log::Error("Could not create {}: {}", directory, ec.message());
    return false;
  }
  bool ok = true;
  for (const SoundInfo& sound : SoundLibrary::Sounds()) {
    const auto path = std::filesystem::path(directory) / (std::string(sound.name) + ".wav");
    // Write stands before ok in the condition, so after one failure the remaining sounds are still
    // written.
    ok = engine::WavFile::Write(path.string(), *SoundLibrary::Get(sound.name)) && ok;
  }
  if (ok) engine::Log::Info("Wrote {} sounds to {}", SoundLibrary::Sounds().size(), directory);
  return ok;
}

}  // namespace content
