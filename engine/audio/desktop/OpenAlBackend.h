#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine::desktop {

// The sound device through OpenAL Soft. We work out the roll-off and the panning ourselves so
// that the spatial blend can mix them: 0 sounds flat (full gain, straight ahead), 1 fully in
// the world (inverse-distance roll-off from the minimum distance, panned to its direction).
class OpenAlBackend : public AudioBackend {
 public:
  // Null, with a log line, when no sound device can be opened.
  static std::unique_ptr<OpenAlBackend> Open();
  ~OpenAlBackend() override;
  OpenAlBackend(const OpenAlBackend&) = delete;
  OpenAlBackend& operator=(const OpenAlBackend&) = delete;

  void Start(const AudioVoice& voice) override;
  void Stop(uint64_t voiceId, AudioStopReason reason) override;
  void SetPaused(uint64_t voiceId, bool paused) override;
  void Update(const AudioListenerPose& listener, std::span<const AudioVoiceUpdate> voices) override;

  // The unit direction, listener-relative in OpenAL's axes (right-handed, -Z ahead), that pans a
  // voice at a world position.
  static glm::vec3 PanDirection(const AudioListenerPose& listener, glm::vec3 world, float spatialBlend);
  // Share of the voice's gain left at that distance.
  static float Attenuation(float distance, float spatialBlend, float minDistance, float maxDistance);

  // For tests: the OpenAL state of a voice's source (AL_PLAYING, AL_PAUSED, ...), 0 if unknown.
  int SourceState(uint64_t voiceId) const;
  int voiceCount() const { return static_cast<int>(voices_.size()); }

 private:
  struct Voice {
    unsigned source = 0;
    float spatialBlend = 0.f;
    float minDistance = 1.f;
    float maxDistance = 500.f;
    float gain = 1.f;  // volume, 0 while muted
    glm::vec3 position{0.f};
  };
  struct Buffer {
    std::weak_ptr<const AudioClip> clip;
    unsigned id = 0;
  };
  OpenAlBackend() = default;
  unsigned BufferFor(const AudioClipPtr& clip);
  unsigned TakeSource();
  void Place(const Voice& voice) const;

  void* device_ = nullptr;
  void* context_ = nullptr;
  AudioListenerPose listener_;
  std::unordered_map<uint64_t, Voice> voices_;
  std::unordered_map<const AudioClip*, Buffer> buffers_;
  std::vector<unsigned> freeSources_;
};

}  // namespace engine::desktop
