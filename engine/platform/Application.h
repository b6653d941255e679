#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Application-wide requests: quitting, opening a web address, the target frame rate.
class Application {
 public:
  // Asks the main loop to end after the current frame.
  static void Quit();
  static bool quitRequested();

  static int targetFrameRate();
  // -1 leaves the rate to the platform; other values below 1 are refused.
  static void SetTargetFrameRate(int framesPerSecond);

  // Opens an http or https address in the system browser. Anything else is refused with a log
  // line. Every accepted address is recorded; the opener is started only where the backend
  // asked for it (SetLaunchesOpener), never through a shell.
  static bool OpenURL(std::string_view url);
  static const std::vector<std::string>& openedURLs();
  static void SetLaunchesOpener(bool launch);

  static bool IsWebAddress(std::string_view url);
  // The opener program and its arguments for an address.
  static std::vector<std::string> OpenerCommand(std::string_view url);
};

}  // namespace engine
