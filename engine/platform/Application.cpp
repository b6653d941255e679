/*
 * Holds application-wide requests in the engine's PlatformState and hands accepted web addresses
 * to the system's opener. OpenURL checks the address, records it, and starts the opener only when
 * launchOpener is set. The opener runs as a separate process, so the caller does not wait for it
 * to finish.
 */
#include "engine/platform/Application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/PlatformState.h"

extern char** environ;

namespace engine {
namespace {

PlatformState& State() { return Engine::Current().Service<PlatformState>(); }

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  return std::equal(prefix.begin(), prefix.end(), text.begin(),
                    [](char p, char c) { return p == std::tolower(static_cast<unsigned char>(c)); });
}

void Launch(const std::vector<std::string>& command) {
  std::vector<char*> argv;
  // These pointers borrow the strings in command, which must stay alive and unchanged until the
  // spawn call returns. The list must end with a null pointer.
  for (const std::string& arg : command) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int error = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
  if (error != 0) {
    Log::Warning("Could not start {}: error {}", command[0], error);
    return;
  }
  // Reap the opener when it ends so that it leaves no zombie behind.
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
}

}  // namespace

void Application::Quit() { State().quitRequested = true; }
bool Application::quitRequested() { return State().quitRequested; }

int Application::targetFrameRate() { return State().targetFrameRate; }

void Application::SetTargetFrameRate(int framesPerSecond) {
  if (framesPerSecond < 1 && framesPerSecond != -1) {
    Log::Warning("Target frame rate {} refused", framesPerSecond);
    return;
  }
  State().targetFrameRate = framesPerSecond;
}

bool Application::IsWebAddress(std::string_view url) {
  std::string_view rest;
  if (StartsWithNoCase(url, "https://")) {
    rest = url.substr(8);
  } else if (StartsWithNoCase(url, "http://")) {
    rest = url.substr(7);
  } else {
    return false;
  }
  if (rest.empty() || rest.front() == '/') return false;  // no host
  // Refuses spaces, control characters and DEL anywhere in the address. Without the unsigned cast,
  // bytes from 0x80 up could turn negative and be refused as well.
  return std::none_of(url.begin(), url.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7f;
  });
}

std::vector<std::string> Application::OpenerCommand(std::string_view url) {
#ifdef __APPLE__
  return {"open", std::string(url)};
#else
  return {"xdg-open", std::string(url)};
#endif
}

bool Application::OpenURL(std::string_view url) {
  if (!IsWebAddress(url)) {
    Log::Warning("OpenURL refused \"{}\": only http and https addresses are opened", url);
    return false;
  }
  PlatformState& state = State();
  // Recorded before the launch, so an address stays listed even when the opener is off or fails to
  // start. True therefore means accepted, not opened.
  state.openedURLs.emplace_back(url);
  Log::Info("Opening {}", url);
  if (state.launchOpener) Launch(OpenerCommand(url));
  return true;
}

const std::vector<std::string>& Application::openedURLs() { return State().openedURLs; }

void Application::SetLaunchesOpener(bool launch) { State().launchOpener = launch; }

}  // namespace engine
