#pragma once

#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

// RIFF WAVE files, 16-bit PCM, for listening to sounds outside the game.
class WavFile {
 public:
  static std::string Encode(const AudioClip& clip);
  // Writes the file; false with a log line when it cannot.
  static bool Write(const std::string& path, const AudioClip& clip);
};

}  // namespace engine
