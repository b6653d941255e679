#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

enum class AudioEventKind { Start, Stop, Finish, Pause, Resume };

// One thing that happened to a voice, at the game time it happened.
struct AudioRecord {
  AudioEventKind kind = AudioEventKind::Start;
  uint64_t voice = 0;
  std::string source;
  std::string clip;
  double time = 0.0;
  float volume = 1.f;
  bool muted = false;
  bool loop = false;
  bool oneShot = false;
};

// Mixes nothing and records every start, stop, end and pause, for tests and headless runs.
class NullAudioBackend : public AudioBackend {
 public:
  // Older records are dropped beyond this many, so that long headless runs stay small.
  size_t capacity = 100000;

  void Start(const AudioVoice& voice) override;
  void Stop(uint64_t voiceId, AudioStopReason reason) override;
  void SetPaused(uint64_t voiceId, bool paused) override;
  void Update(const AudioListenerPose& listener, std::span<const AudioVoiceUpdate> voices) override;

  const std::deque<AudioRecord>& records() const { return records_; }
  // The starts only, in order; with a clip name, the starts of that clip.
  std::vector<AudioRecord> Starts(std::string_view clip = {}) const;
  // Voices started and not yet stopped or ended.
  size_t liveVoices() const { return live_.size(); }
  const AudioListenerPose& listener() const { return listener_; }
  void Clear();

 private:
  void Add(AudioEventKind kind, uint64_t voiceId);

  std::deque<AudioRecord> records_;
  std::map<uint64_t, AudioRecord> live_;
  AudioListenerPose listener_;
};

}  // namespace engine
