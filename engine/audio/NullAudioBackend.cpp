/*
 * Logs voice events without making sound. Start keeps a record of the voice's details in live_,
 * and Add copies it for each event, stamping kind and time, so a stop or pause record still names
 * its source and clip. Events for a voice that is not live are ignored.
 */
#include "engine/audio/NullAudioBackend.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
// Without a running engine there is no game clock to ask, so records get time 0.
double Now() { return Engine::HasCurrent() ? Time::timeAsDouble() : 0.0; }
}  // namespace

void NullAudioBackend::Start(const AudioVoice& voice) {
  AudioRecord record;
  record.kind = AudioEventKind::Start;
  record.voice = voice.id;
  record.source = voice.source;
  record.clip = voice.clip ? voice.clip->name : std::string();
  record.volume = voice.volume;
  record.muted = voice.muted;
  record.loop = voice.loop;
  record.oneShot = voice.oneShot;
  // Must precede Add, which looks the voice up here.
  live_[voice.id] = record;
  Add(AudioEventKind::Start, voice.id);
}

void NullAudioBackend::Stop(uint64_t voiceId, AudioStopReason reason) {
  // Logged before the erase, as Add needs the live entry.
  Add(reason == AudioStopReason::Finished ? AudioEventKind::Finish : AudioEventKind::Stop, voiceId);
  live_.erase(voiceId);
}

void NullAudioBackend::SetPaused(uint64_t voiceId, bool paused) {
  Add(paused ? AudioEventKind::Pause : AudioEventKind::Resume, voiceId);
}

void NullAudioBackend::Update(const AudioListenerPose& listener, std::span<const AudioVoiceUpdate>) {
  listener_ = listener;
}

void NullAudioBackend::Add(AudioEventKind kind, uint64_t voiceId) {
  auto it = live_.find(voiceId);
  if (it == live_.end()) return;
  AudioRecord record = it->second;
  record.kind = kind;
  record.time = Now();
  // The oldest records leave from the front once capacity is exceeded.
  records_.push_back(std::move(record));
  while (records_.size() > capacity) records_.pop_front();
}

std::vector<AudioRecord> NullAudioBackend::Starts(std::string_view clip) const {
  std::vector<AudioRecord> out;
  for (const AudioRecord& r : records_) {
    if (r.kind == AudioEventKind::Start && (clip.empty() || r.clip == clip)) out.push_back(r);
  }
  return out;
}

// Live voices are kept, so those still sounding go on to log their stop.
void NullAudioBackend::Clear() { records_.clear(); }

}  // namespace engine
