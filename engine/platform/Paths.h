#pragma once

#include <string>

namespace engine::platform {

// Where saves and the log live: $QORVEX_DATA_DIR, else $XDG_DATA_HOME/qorvex, else
// ~/.local/share/qorvex. A --data-dir flag overrides all of them.
std::string DefaultDataDirectory();

}  // namespace engine::platform
