#pragma once

#include <cstdint>
#include <span>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/audio/AudioClip.h"

namespace engine {

// One sound started on a source: its clip or a one-shot laid over it.
struct AudioVoice {
  uint64_t id = 0;
  std::string source;  // the source's object name
  AudioClipPtr clip;
  float volume = 1.f;  // source volume times the one-shot scale; muting does not change it
  bool muted = false;
  bool loop = false;
  bool oneShot = false;
  float spatialBlend = 0.f;  // 0 heard flat, 1 placed in the world
  float minDistance = 1.f;
  float maxDistance = 500.f;
  glm::vec3 position{0.f};
};

// What changes on a sounding voice from frame to frame.
struct AudioVoiceUpdate {
  uint64_t id = 0;
  float gain = 1.f;  // 0 while muted
  bool loop = false;
  glm::vec3 position{0.f};
};

struct AudioListenerPose {
  glm::vec3 position{0.f};
  glm::quat rotation{1.f, 0.f, 0.f, 0.f};
};

enum class AudioStopReason { Requested, Finished };

// Where voices go: the recording null backend in tests and headless runs, a sound device on the
// desktop. Every call comes from the main thread.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual void Start(const AudioVoice& voice) = 0;
  virtual void Stop(uint64_t voiceId, AudioStopReason reason) = 0;
  // Paused by its source, or held while game time stands still.
  virtual void SetPaused(uint64_t voiceId, bool paused) = 0;
  // Once per frame, after the game moved: the listener and every live voice.
  virtual void Update(const AudioListenerPose& listener, std::span<const AudioVoiceUpdate> voices) = 0;
};

}  // namespace engine
