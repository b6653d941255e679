#if QORVEX_HAS_DESKTOP
#include "tests/app/SandboxShot.h"

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

namespace qorvex::testing {

namespace {

// How to reach a display: the one we have, else a virtual one through xvfb-run.
std::string DisplayPrefix() {
  if (const char* d = std::getenv("DISPLAY"); d && *d) return "";
  if (std::system("command -v xvfb-run >/dev/null 2>&1") == 0) return "xvfb-run -a -s '-screen 0 1280x720x24' ";
  return "none";
}

}  // namespace

SandboxShot TakeSandboxShot(int frames, const std::string& extraArguments) {
  SandboxShot shot;
  const std::string prefix = DisplayPrefix();
  if (prefix == "none") {
    shot.skipped = "no display and no xvfb-run";
    return shot;
  }
  static std::atomic<int> counter{0};
  const auto dir = std::filesystem::path(::testing::TempDir()) /
                   ("qorvex-shot-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
  std::filesystem::create_directories(dir);
  const auto png = dir / "shot.png";
  // Mesa unloads its driver when the window closes, so the leak checker of a sanitized build
  // cannot tell the driver's own leftovers from ours: it stays off for this one child.
  const char* asan = std::getenv("ASAN_OPTIONS");
  const std::string env = "ASAN_OPTIONS='" + std::string(asan ? asan : "") + ":detect_leaks=0' ";
  const std::string command = env + prefix + QORVEX_BINARY + " --scene sandbox --frames " + std::to_string(frames) +
                              " --screenshot " + png.string() + " --data-dir " + dir.string() + " " + extraArguments +
                              " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  shot.exitedCleanly = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (std::filesystem::exists(png)) {
    shot.picture = engine::Texture::Load(png.string());
  } else {
    shot.skipped = "no window could be opened (exit status " + std::to_string(status) + ")";
  }
  std::filesystem::remove_all(dir);
  return shot;
}

}  // namespace qorvex::testing
#endif
