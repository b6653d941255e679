#pragma once

#include <memory>
#include <string>

#include "engine/render/Texture.h"

namespace qorvex::testing {

// A screenshot of the sandbox taken by the real executable in a window, on the display we
// have or a virtual one through xvfb-run. Null picture, with the reason, when no window
// could be had.
struct SandboxShot {
  std::shared_ptr<engine::Texture> picture;
  bool exitedCleanly = false;
  std::string skipped;
};

SandboxShot TakeSandboxShot(int frames, const std::string& extraArguments = "");

}  // namespace qorvex::testing
