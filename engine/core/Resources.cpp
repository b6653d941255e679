/*
 * Settles on an assets folder at first use, builds each path from it and reads files whole into
 * memory. LoadText goes through LoadFile, strips a leading byte-order mark and hands the rest to
 * CheckText, which only logs. A file that cannot be opened gives nullopt and a warning, while
 * damaged text is still returned.
 */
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

// Holds both the discovered folder and one set by hand. Empty means undecided, so setting an empty
// directory makes the next lookup search again.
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
    // Tries the start folder and three parents: from /a/b/c/d/e down to /a/b. The count is needed
    // because the parent of the root is the root itself.
    for (int up = 0; up < 4 && !dir.empty(); ++up, dir = dir.parent_path()) {
      if (fs::is_directory(dir / "assets" / "text", ec)) return (dir / "assets").string();
    }
  }
  return std::string(QORVEX_SOURCE_DIR) + "/assets";
}
// Length of the UTF-8 sequence at i (1..4), or 0 when it is not a valid one.
size_t Utf8Length(std::string_view s, size_t i) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  if (c < 0x80) return 1;
  size_t n = 0;
  uint32_t cp = 0;
  if ((c & 0xE0) == 0xC0) {
    n = 2;
    cp = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    n = 3;
    cp = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    n = 4;
    cp = c & 0x07;
  } else {
    return 0;
  }
  // Tested before the continuation bytes are read, so a sequence cut off by the end of the text is
  // not read past it.
  if (i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b(i + k) & 0x3F);
  }
  // Smallest code point that needs n bytes, indexed by n. The bytes C0 80 decode to 0, below 0x80,
  // and are rejected.
  constexpr uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;  // overlong, surrogate
  return n;
}

// One warning per kind of damage, with its first line: the list readers go on regardless.
void CheckText(std::string_view name, std::string_view text) {
  size_t line = 1, lineStart = 0;
  size_t badUtf8 = 0, nul = 0, longLine = 0;
  // Runs one step past the last byte so that a final line without a newline is measured too.
  for (size_t i = 0; i <= text.size();) {
    if (i == text.size() || text[i] == '\n') {
      if (!longLine && i - lineStart > Resources::MAX_TEXT_LINE) longLine = line;
      if (i == text.size()) break;
      ++line;
      lineStart = ++i;
      continue;
    }
    if (text[i] == '\0' && !nul) nul = line;
    const size_t n = Utf8Length(text, i);
    if (n == 0) {
      if (!badUtf8) badUtf8 = line;
      // Skips just the bad byte, so a newline right after a broken lead byte still counts as a
      // line end.
      ++i;
    } else {
      i += n;
    }
  }
  if (badUtf8) Log::Warning("Text asset \"{}\" line {}: not valid UTF-8", name, badUtf8);
  if (nul) Log::Warning("Text asset \"{}\" line {}: holds a NUL byte", name, nul);
  if (longLine) {
    Log::Warning("Text asset \"{}\" line {}: longer than {} bytes", name, longLine, Resources::MAX_TEXT_LINE);
  }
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
  if (text) CheckText(name, *text);
  return text;
}

}  // namespace engine
