#pragma once

#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/Event.h"

union SDL_Event;
struct SDL_Window;

namespace engine::desktop {

struct WindowOptions {
  std::string title = "Qorvex";
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool vsync = true;
};

// The game's SDL window with its OpenGL ES 3.0 context (GLX on X11 where it can, else EGL; Mesa's
// software renderer under Xvfb serves as well as a real driver). F11 toggles full screen.
class Window {
 public:
  // Null, with a log line, when no display or no GL ES 3 context can be had.
  static std::unique_ptr<Window> Open(const WindowOptions& options);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Handles the queued events and passes each to the listeners; false once the window was
  // closed.
  bool PumpEvents();
  void Swap();

  void SetVsync(bool on);
  bool vsync() const { return vsync_; }
  void SetFullscreen(bool on);
  bool fullscreen() const { return fullscreen_; }
  // Size in pixels of what the renderer draws into.
  glm::ivec2 drawableSize() const;
  SDL_Window* handle() const { return window_; }

  // Every event, after the window handled its own (resize, F11, close).
  Event<const SDL_Event&> events;

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool vsync_ = true;
  bool fullscreen_ = false;
  bool closed_ = false;
};

}  // namespace engine::desktop
