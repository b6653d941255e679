#pragma once

#include <cstdint>
#include <ostream>
#include <string>

namespace content {

// Composes waves first..last from an enemy catalogue with the battle's own composition code and
// writes one JSON line per wave. Returns false (with a message on the error stream) when the
// catalogue cannot be read.
bool ComposeWaves(int first, int last, uint64_t seed, const std::string& catalogueFile, std::ostream& out,
                  std::ostream& errors);

}  // namespace content
