/*
 * Keeps the quality level in the engine's PlatformState and accepts only valid indexes into names,
 * so a refused level leaves the current one in place.
 */
#include "engine/platform/QualitySettings.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/PlatformState.h"

namespace engine {

int QualitySettings::GetQualityLevel() { return Engine::Current().Service<PlatformState>().qualityLevel; }

void QualitySettings::SetQualityLevel(int level) {
  if (level < 0 || level >= static_cast<int>(names.size())) {
    Log::Warning("Quality level {} does not exist", level);
    return;
  }
  Engine::Current().Service<PlatformState>().qualityLevel = level;
}

}  // namespace engine
