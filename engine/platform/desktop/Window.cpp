#include "engine/platform/desktop/Window.h"

#include <SDL.h>
#include <GLES3/gl3.h>

#include "engine/core/Log.h"
#include "engine/platform/desktop/RasterThreads.h"

namespace engine::desktop {

std::unique_ptr<Window> Window::Open(const WindowOptions& options) {
  // No EGL forced: on X11, SDL makes the ES context through GLX where GLX can (and through EGL
  // where not), and Mesa's software renderer then hands its pictures to the X server through
  // shared memory instead of copying every frame down the socket. The GL ES calls we link reach
  // the current context either way.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::Error("Window: no display ({})", SDL_GetError());
    return nullptr;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

  std::unique_ptr<Window> window(new Window());
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     options.width, options.height, flags);
  if (!window->window_) {
    Log::Error("Window: cannot open a window ({})", SDL_GetError());
    return nullptr;
  }
  window->context_ = SDL_GL_CreateContext(window->window_);
  if (!window->context_) {
    Log::Error("Window: no OpenGL ES 3.0 context ({})", SDL_GetError());
    return nullptr;
  }
  SpreadRasterThreads();
  window->fullscreen_ = options.fullscreen;
  window->SetVsync(options.vsync);
  Log::Info("Window {}x{}: {} / {}", options.width, options.height,
            reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
            reinterpret_cast<const char*>(glGetString(GL_VERSION)));
  return window;
}

// The context goes before its window, and the subsystems last, balancing the SDL_InitSubSystem
// call in Open.
Window::~Window() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Drains the whole queue even after a close request, so listeners still receive the remaining
// events, including those handled here.
bool Window::PumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) closed_ = true;
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE) closed_ = true;
    // Ignoring key repeats stops a held F11 from flipping the mode back and forth.
    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat) SetFullscreen(!fullscreen_);
    events.Invoke(e);
  }
  return !closed_;
}

void Window::Swap() { SDL_GL_SwapWindow(window_); }

void Window::SetVsync(bool on) {
  vsync_ = on;
  // Adaptive sync first where the driver has it; some drivers (Xvfb's) have neither.
  if (on && SDL_GL_SetSwapInterval(-1) == 0) return;
  // Reached with on set only when adaptive sync was refused. Failing to turn sync off is not
  // logged.
  if (SDL_GL_SetSwapInterval(on ? 1 : 0) != 0 && on) Log::Warning("Window: no vertical sync ({})", SDL_GetError());
}

void Window::SetFullscreen(bool on) {
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Warning("Window: cannot change full screen ({})", SDL_GetError());
    return;
  }
  // Updated only on success, so the next F11 toggles from the real mode.
  fullscreen_ = on;
}

// Size in pixels, which on a high-DPI display can exceed the window size requested in Open.
glm::ivec2 Window::drawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {w, h};
}

}  // namespace engine::desktop
