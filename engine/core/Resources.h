#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The shipped assets: catalogues, text assets, fonts, sounds.
class Resources {
 public:
  // The assets folder: $QORVEX_ASSETS_DIR, else "assets" beside or above the executable or the
  // working directory, else the source tree's.
  static const std::string& AssetsDirectory();
  static void SetAssetsDirectory(std::string directory);
  // Full path of a file below the assets folder.
  static std::string AssetPath(std::string_view relative);
  // Lines of a text asset beyond this many bytes are warned about.
  static constexpr size_t MAX_TEXT_LINE = 2000;
  // A UTF-8 text asset by name (Persian names included), from assets/text/<name>.txt. Invalid
  // UTF-8, NUL bytes and overlong lines are warned about with the line; the text is returned.
  static std::optional<std::string> LoadText(std::string_view name);
  // Any file below the assets folder, as bytes.
  static std::optional<std::string> LoadFile(std::string_view relative);
};

}  // namespace engine
