#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

// Sound data: interleaved float samples in [-1, 1]. Clips are shared and never change once
// made, so sources and the device may hold them for as long as they like.
class AudioClip {
 public:
  AudioClip(std::string name, std::vector<float> data, int frequency, int channels = 1);

  std::string name;
  // Sample frames per second.
  int frequency = 22050;
  int channels = 1;
  std::vector<float> data;

  // Sample frames per channel.
  int samples() const;
  // Seconds.
  float length() const;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
