#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Subsystem.h"

namespace engine {

class AudioSource;
class AudioListener;

// The engine's audio service: it steps every playing source in game time and tells the backend
// what to play. The recording null backend is the default; a device replaces it at start.
class AudioSystem : public Subsystem {
 public:
  AudioSystem();
  // The running engine's service.
  static AudioSystem& Current();

  AudioBackend& backend() { return *backend_; }
  // Set before anything plays: the old backend goes, and with it the voices it was playing.
  void SetBackend(std::unique_ptr<AudioBackend> backend);
  // The null backend when it is the one in use, else null.
  NullAudioBackend* recording();

  void Present() override;

 private:
  friend class AudioSource;
  friend class AudioListener;

  void Register(AudioSource& source);
  void Unregister(AudioSource& source);
  void Register(AudioListener& listener);
  void Unregister(AudioListener& listener);
  uint64_t NextVoiceId() { return nextVoiceId_++; }
  // Game time stands still at a time scale of 0, and so does every voice.
  bool frozen() const { return frozen_; }
  AudioListenerPose ListenerPose() const;

  std::unique_ptr<AudioBackend> backend_;
  std::vector<AudioSource*> sources_;
  std::vector<AudioListener*> listeners_;
  std::vector<AudioVoiceUpdate> updates_;
  uint64_t nextVoiceId_ = 1;
  bool frozen_ = false;
};

}  // namespace engine
