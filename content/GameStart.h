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
bool StartGame(std::string_view scene);

// A fresh installation has music and effects on: writes "Music" and "Effect" as 1 where absent.
void WriteFirstStartSwitches();

// One JSON line for each wave that has ended, for headless runs and their tools.
class WaveLog {
 public:
  void Poll(std::ostream& out);

 private:
  engine::Ref<game::WaveManager> reported_;
};

}  // namespace content
