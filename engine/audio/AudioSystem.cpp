/*
 * Keeps plain pointers to the sources that have voices and to the enabled listeners, and brings
 * the backend up to date in Present. Each pass ends finished voices, drops idle sources, passes on
 * a change of the freeze state, then sends the listener pose with the current gain, loop flag and
 * position of the remaining voices. Sources and listeners must unregister before they are
 * destroyed.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {

AudioSystem::AudioSystem() : backend_(std::make_unique<NullAudioBackend>()) {}

AudioSystem& AudioSystem::Current() { return Engine::Current().Service<AudioSystem>(); }

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
  // Null is ignored, so backend_ can be dereferenced without a check.
  if (backend) backend_ = std::move(backend);
}

NullAudioBackend* AudioSystem::recording() { return dynamic_cast<NullAudioBackend*>(backend_.get()); }

void AudioSystem::Register(AudioSource& source) {
  if (source.registered_) return;
  source.registered_ = true;
  sources_.push_back(&source);
}

void AudioSystem::Unregister(AudioSource& source) {
  if (!source.registered_) return;
  source.registered_ = false;
  std::erase(sources_, &source);
}

void AudioSystem::Register(AudioListener& listener) {
  if (std::find(listeners_.begin(), listeners_.end(), &listener) == listeners_.end()) {
    listeners_.push_back(&listener);
  }
}

void AudioSystem::Unregister(AudioListener& listener) { std::erase(listeners_, &listener); }

AudioListenerPose AudioSystem::ListenerPose() const {
  // Without a listener the ears sit at the origin, unrotated.
  if (listeners_.empty()) return {};
  const Transform& t = listeners_.front()->transform();
  return {t.position(), t.rotation()};
}

void AudioSystem::Present() {
  const bool frozen = Time::timeScale() == 0.f;
  // Walks a copy, so a change to sources_ during the loop can not invalidate it.
  for (AudioSource* source : std::vector<AudioSource*>(sources_)) source->EndFinishedVoices();
  // A source with nothing left to play is dropped until it plays again.
  std::erase_if(sources_, [](AudioSource* s) {
    if (!s->voices_.empty()) return false;
    s->registered_ = false;
    return true;
  });

  // Only a change is sent. Voices of a paused source are skipped both ways: they are held already,
  // and must stay held when game time resumes.
  if (frozen != frozen_) {
    frozen_ = frozen;
    for (AudioSource* source : sources_) {
      if (source->paused_) continue;
      for (const auto& v : source->voices_) backend_->SetPaused(v.id, frozen);
    }
  }

  updates_.clear();
  for (AudioSource* source : sources_) {
    const glm::vec3 position = source->transform().position();
    for (const auto& v : source->voices_) {
      // Gain is worked out anew each frame, so changes to volume or mute reach sounding voices:
      // volume 0.5 and scale 0.8 give 0.4.
      updates_.push_back({v.id, source->mute ? 0.f : source->volume * v.volumeScale, source->Loops(v), position});
    }
  }
  backend_->Update(ListenerPose(), updates_);
}

}  // namespace engine
