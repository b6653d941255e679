#pragma once

#include <ostream>
#include <string_view>

#include "engine/core/Ref.h"

namespace game {
class WaveManager;
}

namespace content {

// Registers the scenes and opens the game: the main menu first, which creates the lasting
// managers, then the named scene when it is another one. False when no scene has that name.
// In the background, the named scene is prepared off the main thread while frames go on (a
// window); otherwise it is built at the end of the first frame, the same in every run.
bool StartGame(std::string_view scene, bool inBackground = false);

// A fresh installation has music and effects on: writes "Music" and "Effect" as 1 where absent.
void WriteFirstStartSwitches();

// One JSON line for each wave that has ended, for headless runs and their tools.
class WaveLog {
 public:
  void Poll(std::ostream& out);

 private:
  engine::Ref<game::WaveManager> reported_;
  engine::Ref<game::WaveManager> director_;
  uint64_t searchedVersion_ = 0;
};

}  // namespace content
