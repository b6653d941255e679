/*
 * Enters the listener into the audio system while it is enabled.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"

namespace engine {

void AudioListener::OnEnable() { AudioSystem::Current().Register(*this); }

void AudioListener::OnDisable() { AudioSystem::Current().Unregister(*this); }

}  // namespace engine
