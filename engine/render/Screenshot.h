#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Pictures of the screen written to disk.
class Screenshot {
 public:
  // RGBA8 pixels, rows from the top down. False (with a log line) when the file cannot be
  // written or the size does not match the pixels.
  static bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);
};

}  // namespace engine
