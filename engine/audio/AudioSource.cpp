/*
 * Turns play, pause and stop calls into voices and sends the matching commands to the audio
 * backend. The position in a clip is not stored: it is game time minus the voice's startedAt, so
 * pausing and looping work by moving startedAt forward. Starting a voice registers the source with
 * the audio system, which then calls EndFinishedVoices each frame and drops the source once it has
 * no voices. Commands reach the backend only through voice ids, and those are handed out by the
 * system.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

void AudioSource::Play() {
  if (!isActiveAndEnabled()) {
    Log::Warning("Can not play a disabled audio source on \"{}\"", name());
    return;
  }
  // The clip restarts; one-shots carry on.
  if (const Voice* main = MainVoice()) {
    // The id is copied first, since erasing from voices_ leaves main pointing at a moved or
    // destroyed element.
    const uint64_t id = main->id;
    AudioSystem::Current().backend().Stop(id, AudioStopReason::Requested);
    std::erase_if(voices_, [id](const Voice& v) { return v.id == id; });
  }
  // This also resumes one-shots that were paused. It comes after the old clip is stopped, so that
  // clip is not resumed for a moment.
  if (paused_) UnPause();
  StartVoice(clip, 1.f, false);
}

void AudioSource::PlayOneShot(AudioClipPtr oneShot, float volumeScale) {
  if (!oneShot) {
    Log::Warning("PlayOneShot on \"{}\" was called without a clip", name());
    return;
  }
  if (!isActiveAndEnabled()) {
    Log::Warning("Can not play a disabled audio source on \"{}\"", name());
    return;
  }
  StartVoice(std::move(oneShot), volumeScale, true);
}

void AudioSource::StartVoice(AudioClipPtr voiceClip, float volumeScale, bool oneShot) {
  // Turning away empty clips also keeps length() above zero, which time() and EndFinishedVoices
  // divide by.
  if (!voiceClip || voiceClip->samples() == 0) return;
  AudioSystem& system = AudioSystem::Current();
  if (!registered_) system.Register(*this);
  Voice voice;
  voice.id = system.NextVoiceId();
  voice.clip = voiceClip;
  voice.volumeScale = volumeScale;
  voice.oneShot = oneShot;
  // A voice started during a pause counts from the pause, so its elapsed time is 0 until UnPause.
  // Paused at 10, started at 12 and resumed at 15, it gets 10 + 5 = 15.
  voice.startedAt = paused_ ? pausedAt_ : Time::timeAsDouble();
  voices_.push_back(voice);

  AudioVoice start;
  start.id = voice.id;
  start.source = name();
  start.clip = std::move(voiceClip);
  start.volume = volume * volumeScale;
  start.muted = mute;
  start.loop = !oneShot && loop;
  start.oneShot = oneShot;
  start.spatialBlend = spatialBlend;
  start.minDistance = minDistance;
  start.maxDistance = maxDistance;
  start.position = transform().position();
  system.backend().Start(start);
  // The system tells the backend about a freeze only when it begins or ends, so a voice started in
  // between has to be held here.
  if (paused_ || system.frozen()) system.backend().SetPaused(voice.id, true);
}

void AudioSource::Stop() {
  paused_ = false;
  if (voices_.empty()) return;
  std::vector<Voice> stopped;
  // The list is emptied before the backend is called, so the source already counts as silent
  // during those calls.
  stopped.swap(voices_);
  AudioSystem& system = AudioSystem::Current();
  for (const Voice& v : stopped) system.backend().Stop(v.id, AudioStopReason::Requested);
}

void AudioSource::Pause() {
  if (paused_ || !isPlaying()) return;
  paused_ = true;
  pausedAt_ = Time::timeAsDouble();
  AudioSystem& system = AudioSystem::Current();
  if (system.frozen()) return;  // already held
  for (const Voice& v : voices_) system.backend().SetPaused(v.id, true);
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  const double held = Time::timeAsDouble() - pausedAt_;
  // Skips the paused time: started at 2, paused at 5 and resumed at 9, a voice moves to 6 and is
  // still 3 seconds in.
  for (Voice& v : voices_) v.startedAt += held;
  AudioSystem& system = AudioSystem::Current();
  if (system.frozen()) return;  // resumes with game time
  for (const Voice& v : voices_) system.backend().SetPaused(v.id, false);
}

double AudioSource::Elapsed(const Voice& voice) const {
  return (paused_ ? pausedAt_ : Time::timeAsDouble()) - voice.startedAt;
}

bool AudioSource::Finished(const Voice& voice) const {
  // A small tolerance so that stepping exactly a clip's length ends it.
  return !Loops(voice) && Elapsed(voice) + 1e-6 >= voice.clip->length();
}

const AudioSource::Voice* AudioSource::MainVoice() const {
  for (const Voice& v : voices_) {
    if (!v.oneShot) return &v;
  }
  return nullptr;
}

bool AudioSource::isPlaying() const {
  if (paused_) return false;
  return std::any_of(voices_.begin(), voices_.end(), [this](const Voice& v) { return !Finished(v); });
}

float AudioSource::time() const {
  const Voice* main = MainVoice();
  if (!main || Finished(*main)) return 0.f;
  const double elapsed = Elapsed(*main);
  // With a looping 2 second clip, 5 seconds elapsed reads as 1.
  return static_cast<float>(Loops(*main) ? std::fmod(elapsed, static_cast<double>(main->clip->length())) : elapsed);
}

void AudioSource::EndFinishedVoices() {
  if (paused_) return;
  AudioSystem& system = AudioSystem::Current();
  std::vector<uint64_t> ended;
  // For a looping 2 second clip started at 10, at time 15 two whole passes are skipped and
  // startedAt becomes 14.
  for (Voice& v : voices_) {
    // A looping clip counts from its latest pass, so that clearing the flag ends that pass.
    if (Loops(v)) v.startedAt += std::floor(Elapsed(v) / v.clip->length()) * v.clip->length();
    if (Finished(v)) ended.push_back(v.id);
  }
  if (ended.empty()) return;
  // The ids were gathered above because the voices are gone before the backend hears of their end.
  std::erase_if(voices_, [this](const Voice& v) { return Finished(v); });
  for (uint64_t id : ended) system.backend().Stop(id, AudioStopReason::Finished);
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
  Stop();
  if (registered_) AudioSystem::Current().Unregister(*this);
}

AudioSource::~AudioSource() {
  // The system keeps a plain pointer to this source, so it must be removed here. The engine or its
  // audio service may already be gone, hence both checks.
  if (!registered_ || !Engine::HasCurrent()) return;
  if (auto* system = Engine::Current().FindService<AudioSystem>()) system->Unregister(*this);
}

}  // namespace engine
