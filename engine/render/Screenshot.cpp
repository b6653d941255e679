/*
 * Checks a pixel buffer against its stated size, then encodes it as a PNG through stb_image_write
 * and logs the outcome.
 */
#include "engine/render/Screenshot.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

#include "engine/core/Log.h"

namespace engine {

bool Screenshot::WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
  // Signs are tested first, since a negative int cast to size_t turns huge; 2x2 needs exactly 16
  // bytes.
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    Log::Error("Screenshot: {}x{} does not match {} bytes of pixels", width, height, rgba.size());
    return false;
  }
  if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
    Log::Error("Screenshot: cannot write {}", path);
    return false;
  }
  Log::Info("Screenshot written to {}", path);
  return true;
}

}  // namespace engine
