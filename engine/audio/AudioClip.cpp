/*
 * Holds raw samples and derives the frame count and duration from them.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>

namespace engine {

// Rate and channel count are raised to at least 1 because samples() and length() divide by them.
AudioClip::AudioClip(std::string clipName, std::vector<float> samplesData, int sampleRate, int channelCount)
    : name(std::move(clipName)),
      frequency(std::max(1, sampleRate)),
      channels(std::max(1, channelCount)),
      data(std::move(samplesData)) {}

int AudioClip::samples() const { return static_cast<int>(data.size() / static_cast<size_t>(channels)); }

float AudioClip::length() const { return static_cast<float>(samples()) / static_cast<float>(frequency); }

}  // namespace engine
