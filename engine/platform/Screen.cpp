/*
 * Static accessors over the screen fields of the current engine's PlatformState service; nothing
 * is cached here, so a change shows at the next call.
 */
#include "engine/platform/Screen.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/PlatformState.h"

namespace engine {
namespace {
PlatformState& State() { return Engine::Current().Service<PlatformState>(); }
}  // namespace

int Screen::width() { return State().screenWidth; }
int Screen::height() { return State().screenHeight; }
glm::vec2 Screen::size() { return {static_cast<float>(width()), static_cast<float>(height())}; }

void Screen::SetResolution(int width, int height) {
  // Both sides are checked before either is stored, so 1280x0 keeps the old width too.
  if (width < 1 || height < 1) {
    Log::Warning("Screen size {}x{} refused", width, height);
    return;
  }
  State().screenWidth = width;
  State().screenHeight = height;
}

bool Screen::shown() { return State().shown; }
void Screen::SetShown(bool shown) { State().shown = shown; }

}  // namespace engine
