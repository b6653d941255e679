#pragma once

#include <array>
#include <string_view>

namespace engine {

// The graphics quality level the renderer reads: 0 low, 1 medium, 2 high.
class QualitySettings {
 public:
  static constexpr std::array<std::string_view, 3> names{"Low", "Medium", "High"};
  static int GetQualityLevel();
  // A level outside 0..2 is refused with a log line.
  static void SetQualityLevel(int level);
};

}  // namespace engine
