#pragma once

#include <functional>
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

  // Synthesis takes a good part of a second for all the sounds, so clips are kept between runs
  // as "<directory>/sounds/<name>.clip"; empty (the default) keeps them in memory only.
  static void SetCacheDirectory(std::string directory);
  static std::string cacheDirectory();
  // Makes every sound ready, from the cache or synthesised and cached, telling the share done
  // after each. Safe off the main thread (a scene's preparation).
  static void PrepareAll(const std::function<void(float)>& progress = nullptr);
  // The cached clip of that name; null when there is none, or it is damaged or was made by
  // other recipes (then it is made again).
  static engine::AudioClipPtr ReadCached(const std::string& directory, std::string_view name);
  // Writes the clip whole or not at all; false with a log line when it cannot.
  static bool WriteCached(const std::string& directory, const engine::AudioClip& clip);
};

// Writes every sound as <directory>/<name>.wav; false, with log lines, when any failed.
bool ExportSounds(const std::string& directory);

}  // namespace content
