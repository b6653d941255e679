/*
 * Takes the first environment variable that is set and not empty, and otherwise falls back to a
 * folder under the working directory.
 */
#include "engine/platform/Paths.h"

#include <cstdlib>

namespace engine::platform {

std::string DefaultDataDirectory() {
  if (const char* dir = std::getenv("QORVEX_DATA_DIR"); dir && *dir) return dir;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/qorvex";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/qorvex";
  return "./qorvex-data";
}

}  // namespace engine::platform
