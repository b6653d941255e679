/*
 * Keeps one process-wide table of 32 layer names and converts between names, indices and bit
 * masks. The table has no lock, so renaming must not run alongside lookups.
 */
#include "engine/physics/LayerMask.h"

#include <array>

#include "engine/core/Log.h"

namespace engine {
namespace {
// Built on first use, so it is ready even for callers running during static initialisation.
std::array<std::string, 32>& Names() {
  static std::array<std::string, 32> names = [] {
    std::array<std::string, 32> n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
  }();
  return names;
}
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  // Unnamed layers hold empty strings, so without this an empty name would match layer 3.
  if (name.empty()) return -1;
  const auto& names = Names();
  for (int i = 0; i < 32; ++i) {
    if (names[static_cast<size_t>(i)] == name) return i;
  }
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer > 31) return {};
  return Names()[static_cast<size_t>(layer)];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  unsigned bits = 0;
  for (std::string_view name : names) {
    const int layer = NameToLayer(name);
    if (layer < 0) {
      Log::Warning("LayerMask: no layer is named \"{}\"", name);
      continue;
    }
    // "Default" and "Water" set bits 0 and 4, giving 17.
    bits |= 1u << layer;
  }
  return static_cast<int>(bits);
}

void LayerMask::SetLayerName(int layer, std::string_view name) {
  if (layer < 0 || layer > 31) {
    Log::Error("LayerMask: layer {} is out of range 0..31", layer);
    return;
  }
  Names()[static_cast<size_t>(layer)] = std::string(name);
}

}  // namespace engine
