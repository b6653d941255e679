#pragma once

#include <string>
#include <vector>

#include "engine/core/Subsystem.h"

namespace engine {

// The running engine's platform settings and requests, behind Screen, QualitySettings and
// Application. Backends read them (the renderer: screen, quality, frame rate; the main loop:
// the quit request) and the desktop window writes the screen size.
class PlatformState : public Subsystem {
 public:
  int screenWidth = 1920;
  int screenHeight = 1080;
  int qualityLevel = 1;
  int targetFrameRate = -1;  // -1: the platform's default
  bool quitRequested = false;
  bool launchOpener = false;  // headless runs only record the addresses
  bool shown = true;          // false when no one sees the frames (a headless run)
  std::vector<std::string> openedURLs;
};

}  // namespace engine
