#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

// Plays its clip, and one-shots laid over it, from its object's place. Playback counts game
// time, so a paused game holds its sounds and a non-looping clip stops playing at its end.
// Disabling the source stops it; enabling it plays the clip again when playOnAwake is set.
class AudioSource : public Behaviour {
 public:
  AudioClipPtr clip;
  float volume = 1.f;
  bool loop = false;
  bool mute = false;
  float spatialBlend = 0.f;
  float minDistance = 1.f;
  float maxDistance = 500.f;
  bool playOnAwake = true;

  // Starts the clip from its beginning, replacing what the clip was playing.
  void Play();
  // Stops the clip and every one-shot.
  void Stop();
  void Pause();
  void UnPause();
  // Plays a clip once over whatever is playing, at volume times volumeScale.
  void PlayOneShot(AudioClipPtr oneShot, float volumeScale = 1.f);

  // The clip or a one-shot is sounding (not while paused).
  bool isPlaying() const;
  bool isPaused() const { return paused_; }
  // Seconds into the clip (within the loop for a looping clip).
  float time() const;

  void OnEnable() override;
  void OnDisable() override;
  ~AudioSource() override;

 private:
  friend class AudioSystem;
  struct Voice {
    uint64_t id = 0;
    AudioClipPtr clip;
    float volumeScale = 1.f;
    bool oneShot = false;
    double startedAt = 0.0;  // game time, moved on by the time spent paused
  };

  void StartVoice(AudioClipPtr voiceClip, float volumeScale, bool oneShot);
  double Elapsed(const Voice& voice) const;
  bool Finished(const Voice& voice) const;
  // The clip follows the loop flag as it is now; one-shots never loop.
  bool Loops(const Voice& voice) const { return !voice.oneShot && loop; }
  const Voice* MainVoice() const;
  // Ends the voices that ran out; called by the audio system once per frame.
  void EndFinishedVoices();

  std::vector<Voice> voices_;
  bool paused_ = false;
  double pausedAt_ = 0.0;
  bool registered_ = false;
};

}  // namespace engine
