#include "content/LevelBanner.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/text/Shape.h"
#include "engine/ui/Text.h"
#include "game/enemies/LevelManager.h"

namespace content {

void LevelBanner::Update() {
  if (!levels || !label) return;
  const int seconds = static_cast<int>(std::ceil(std::max(0.f, levels->waveTimer)));
  if (levels->currentLevel == shownLevel_ && seconds == shownSeconds_) return;
  shownLevel_ = levels->currentLevel;
  shownSeconds_ = seconds;
  // Read from the right: the word, the level, then the seconds left; digits are joined to the
  // shaped word after shaping.
  label->text = std::to_string(seconds) + "   " + std::to_string(shownLevel_) + " " + engine::text::Shape("مرحله");
}

}  // namespace content
