#pragma once

#include <string>
#include <string_view>

namespace engine::testing {

// Makes the preference file itself refuse every write of one key (insert, replace or delete),
// as a full disk or a failing card would, from a second connection beside the open store.
// The writes of other keys in the same save go through first, so a save touching the key fails
// part-way. It takes the place of an earlier fault. False when the file could not be changed.
bool FailWritesOfKey(const std::string& prefsPath, std::string_view key);
// Lets every write through again.
bool ClearWriteFaults(const std::string& prefsPath);

}  // namespace engine::testing
