/*
 * Plays each voice on an OpenAL source of its own, found by voice id. Start uploads or reuses the
 * clip's buffer, takes a source, places it and sets it playing; Update stores the listener and
 * moves the voices; Stop hands the source back to a free list for the next Start. Place turns a
 * world position into a unit direction and a gain, so distance reaches OpenAL only as loudness.
 */
#include "engine/audio/desktop/OpenAlBackend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine::desktop {

std::unique_ptr<OpenAlBackend> OpenAlBackend::Open() {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    Log::Warning("Audio: no sound device; playing silently");
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context || !alcMakeContextCurrent(context)) {
    Log::Warning("Audio: the sound device gave no context; playing silently");
    // A device cannot be closed while it still has a context, so the context goes first.
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    return nullptr;
  }
  // The constructor is private, which std::make_unique could not call.
  std::unique_ptr<OpenAlBackend> backend(new OpenAlBackend());
  backend->device_ = device;
  backend->context_ = context;
  Log::Info("Audio: {}", alcGetString(device, ALC_DEVICE_SPECIFIER));
  return backend;
}

// Sources go before buffers, because OpenAL refuses to delete a buffer that a source still uses.
// The context must stay current for both, and is let go before it and then the device are closed.
OpenAlBackend::~OpenAlBackend() {
  for (auto& [id, voice] : voices_) {
    alSourceStop(voice.source);
    alDeleteSources(1, &voice.source);
  }
  if (!freeSources_.empty()) alDeleteSources(static_cast<ALsizei>(freeSources_.size()), freeSources_.data());
  for (auto& [key, buffer] : buffers_) alDeleteBuffers(1, &buffer.id);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(static_cast<ALCcontext*>(context_));
  alcCloseDevice(static_cast<ALCdevice*>(device_));
}

glm::vec3 OpenAlBackend::PanDirection(const AudioListenerPose& listener, glm::vec3 world, float spatialBlend) {
  // With an unturned listener at the origin, a voice at (0, 0, 5) becomes (0, 0, -5) after the
  // flip and (0, 0, -1) as a direction.
  glm::vec3 local = glm::inverse(listener.rotation) * (world - listener.position);
  // Our +Z is ahead; OpenAL's listener looks down -Z.
  local.z = -local.z;
  const float length = glm::length(local);
  const glm::vec3 ahead(0.f, 0.f, -1.f);
  // A voice at the listener's own position has no direction; taking it as ahead avoids a division
  // by zero.
  const glm::vec3 toward = length > 1e-4f ? local / length : ahead;
  const glm::vec3 mixed = glm::mix(ahead, toward, std::clamp(spatialBlend, 0.f, 1.f));
  // Straight behind at half blend cancels out: lean it up rather than lose the direction.
  const float mixedLength = glm::length(mixed);
  return mixedLength > 1e-4f ? mixed / mixedLength : glm::vec3(0.f, 1.f, 0.f);
}

float OpenAlBackend::Attenuation(float distance, float spatialBlend, float minDistance, float maxDistance) {
  // The two limits keep the division away from zero and the clamp's bounds in order. With minimum
  // 2, maximum 50 and distance 10 the roll-off is 0.2, and a blend of 0.5 gives 0.6. Beyond the
  // maximum the level stays at minimum / maximum.
  minDistance = std::max(minDistance, 1e-3f);
  maxDistance = std::max(maxDistance, minDistance);
  const float rolled = minDistance / std::clamp(distance, minDistance, maxDistance);
  return glm::mix(1.f, rolled, std::clamp(spatialBlend, 0.f, 1.f));
}

unsigned OpenAlBackend::BufferFor(const AudioClipPtr& clip) {
  Buffer& entry = buffers_[clip.get()];
  // The key is only an address, which a new clip may get after an old one is freed. The weak
  // pointer tells them apart, and a stale entry keeps its buffer id but gets new samples.
  if (entry.id && entry.clip.lock() == clip) return entry.id;
  if (!entry.id) alGenBuffers(1, &entry.id);
  entry.clip = clip;
  std::vector<int16_t> pcm(clip->data.size());
  std::transform(clip->data.begin(), clip->data.end(), pcm.begin(),
                 [](float s) { return static_cast<int16_t>(std::lround(std::clamp(s, -1.f, 1.f) * 32767.f)); });
  // Only mono buffers are placed in space by OpenAL; stereo clips play as they are.
  const ALenum format = clip->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
  alBufferData(entry.id, format, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), clip->frequency);
  return entry.id;
}

unsigned OpenAlBackend::TakeSource() {
  // A reused source still has its last voice's settings, so Start sets again each property it
  // relies on.
  if (!freeSources_.empty()) {
    const unsigned source = freeSources_.back();
    freeSources_.pop_back();
    return source;
  }
  ALuint source = 0;
  alGenSources(1, &source);
  return source;
}

void OpenAlBackend::Place(const Voice& voice) const {
  const glm::vec3 p = PanDirection(listener_, voice.position, voice.spatialBlend);
  const float distance = glm::length(voice.position - listener_.position);
  alSource3f(voice.source, AL_POSITION, p.x, p.y, p.z);
  alSourcef(voice.source, AL_GAIN,
            voice.gain * Attenuation(distance, voice.spatialBlend, voice.minDistance, voice.maxDistance));
}

void OpenAlBackend::Start(const AudioVoice& v) {
  // Checked before anything changes, so a refused start leaves a running voice with the same id
  // alone.
  if (!v.clip || v.clip->data.empty() || v.clip->frequency <= 0 || (v.clip->channels != 1 && v.clip->channels != 2)) {
    Log::Warning("Audio: voice of {} has no playable clip", v.source);
    return;
  }
  if (voices_.count(v.id)) Stop(v.id, AudioStopReason::Requested);
  Voice voice{TakeSource(), v.spatialBlend, v.minDistance, v.maxDistance, v.muted ? 0.f : std::max(v.volume, 0.f),
              v.position};
  const ALuint s = voice.source;
  alSourcei(s, AL_BUFFER, static_cast<ALint>(BufferFor(v.clip)));
  // The position is a direction seen from the listener, not a place in the world.
  alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
  alSourcei(s, AL_LOOPING, v.loop ? AL_TRUE : AL_FALSE);
  alSourcef(s, AL_ROLLOFF_FACTOR, 0.f);  // our own roll-off, in the gain
  Place(voice);
  alSourcePlay(s);
  voices_.emplace(v.id, voice);
}

void OpenAlBackend::Stop(uint64_t voiceId, AudioStopReason) {
  auto it = voices_.find(voiceId);
  if (it == voices_.end()) return;
  alSourceStop(it->second.source);
  // Detaching the buffer keeps an idle source in the free list from holding on to it.
  alSourcei(it->second.source, AL_BUFFER, 0);
  freeSources_.push_back(it->second.source);
  voices_.erase(it);
}

void OpenAlBackend::SetPaused(uint64_t voiceId, bool paused) {
  auto it = voices_.find(voiceId);
  if (it == voices_.end()) return;
  if (paused) {
    alSourcePause(it->second.source);
  } else {
    // Playing carries a paused source on from where it stood, but starts a playing or finished one
    // over.
    alSourcePlay(it->second.source);
  }
}

void OpenAlBackend::Update(const AudioListenerPose& listener, std::span<const AudioVoiceUpdate> updates) {
  // Stored first, because Place reads it for each voice below.
  listener_ = listener;
  for (const AudioVoiceUpdate& u : updates) {
    auto it = voices_.find(u.id);
    if (it == voices_.end()) continue;
    it->second.position = u.position;
    it->second.gain = std::max(u.gain, 0.f);
    alSourcei(it->second.source, AL_LOOPING, u.loop ? AL_TRUE : AL_FALSE);
    Place(it->second);
  }
}

int OpenAlBackend::SourceState(uint64_t voiceId) const {
  auto it = voices_.find(voiceId);
  if (it == voices_.end()) return 0;
  ALint state = 0;
  alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
  return state;
}

}  // namespace engine::desktop
