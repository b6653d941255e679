#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace content {

// A named sound the game ships.
struct SoundInfo {
  std::string_view name;
  float seconds = 0.f;
  bool loop = false;  // made to run on seamlessly when its source loops
};

// The game's sounds. We ship no recordings: each clip is synthesised the first time it is
// asked for, always to the same samples, and shared after that. Recorded sounds can later
// replace them under the same names.
class SoundLibrary {
 public:
  // Every sound, in a fixed order.
  static const std::vector<SoundInfo>& Sounds();
  // The interface sounds by the numbers the sound manager plays them by.
  static const std::vector<std::string_view>& UiSounds();

  // The shared clip of that name; null, with a log line, for a name that is not in the list.
  static engine::AudioClipPtr Get(std::string_view name);
  // A fresh copy made from scratch.
  static std::shared_ptr<engine::AudioClip> Make(std::string_view name);
};

// Writes every sound as <directory>/<name>.wav; false, with log lines, when any failed.
bool ExportSounds(const std::string& directory);

}  // namespace content
