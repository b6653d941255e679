#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// A set of the 32 layers as bits, and the project's layer names. Layers 0, 1, 2, 4 and 5 are
// named by the engine ("Default", "TransparentFX", "Ignore Raycast", "Water", "UI"); the game
// names its own with SetLayerName when it starts.
struct LayerMask {
  int value = 0;

  constexpr LayerMask() = default;
  constexpr LayerMask(int bits) : value(bits) {}
  constexpr operator int() const { return value; }

  // The layer of a name, or -1 when no layer has it.
  static int NameToLayer(std::string_view name);
  // Empty for an unnamed layer or one out of range.
  static std::string LayerToName(int layer);
  // The bits of the named layers; an unknown name adds nothing and is logged.
  static int GetMask(std::initializer_list<std::string_view> names);
  template <typename... Names>
  static int GetMask(const Names&... names) {
    return GetMask({std::string_view(names)...});
  }
  static void SetLayerName(int layer, std::string_view name);
};

}  // namespace engine
