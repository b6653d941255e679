#include "engine/core/Resources.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

std::string& Override() {
  static std::string dir;
  return dir;
}

std::string Discover() {
  if (const char* env = std::getenv("QORVEX_ASSETS_DIR"); env && *env) return env;
  std::vector<fs::path> starts;
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) starts.push_back(exe.parent_path());
  starts.push_back(fs::current_path(ec));
  for (fs::path dir : starts) {
    for (int up = 0; up < 4 && !dir.empty(); ++up, dir = dir.parent_path()) {
      if (fs::is_directory(dir / "assets" / "text", ec)) return (dir / "assets").string();
    }
  }
  return std::string(QORVEX_SOURCE_DIR) + "/assets";
}
}  // namespace

const std::string& Resources::AssetsDirectory() {
  if (Override().empty()) Override() = Discover();
  return Override();
}

void Resources::SetAssetsDirectory(std::string directory) { Override() = std::move(directory); }

std::string Resources::AssetPath(std::string_view relative) {
  return AssetsDirectory() + "/" + std::string(relative);
}

std::optional<std::string> Resources::LoadFile(std::string_view relative) {
  const std::string path = AssetPath(relative);
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Warning("Asset \"{}\" not found at {}", relative, path);
    return std::nullopt;
  }
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

std::optional<std::string> Resources::LoadText(std::string_view name) {
  auto text = LoadFile("text/" + std::string(name) + ".txt");
  if (text && text->starts_with("\xEF\xBB\xBF")) text->erase(0, 3);  // byte-order mark
  return text;
}

}  // namespace engine
