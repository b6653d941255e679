#include <chrono>
#include <iostream>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "content/SoundLibrary.h"
#include "content/GameStart.h"
#include "content/WaveComposer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"

namespace {

constexpr const char* kUsage = R"(Usage: qorvex [options]

  --headless           run the scenes with no window and no audio device
  --frames N           stop after N frames
  --seconds S          stop after S seconds of simulated time
  --seed N             seed of the random source (default 1)
  --export-sounds DIR  write the game's sounds as WAV files into DIR and stop
  --data-dir DIR       where saves and the log live
                       (default $QORVEX_DATA_DIR, else $XDG_DATA_HOME/qorvex,
                        else ~/.local/share/qorvex)
  --scene NAME         open this scene after the main menu (default: Battle)
  --compose-waves A-B  print the composition of waves A to B as JSON lines and stop
  --catalogue FILE     the enemy catalogue for --compose-waves (default: the battle's)
  --help               this text
)";

struct Options {
  bool headless = false;
  std::optional<long> frames;
  std::optional<double> seconds;
  uint64_t seed = 1;
  std::string dataDir;
  std::string exportSounds;
  std::string scene = "Battle";
  std::optional<std::pair<int, int>> composeWaves;
  std::string catalogue;
};

// "A-B" or "A" as a range of wave numbers.
bool ParseRange(std::string_view text, std::pair<int, int>& range) {
  const std::string copy(text);
  int first = 0, last = 0;
  char dash = 0;
  int consumed = 0;
  if (std::sscanf(copy.c_str(), "%d%c%d%n", &first, &dash, &last, &consumed) == 3 && dash == '-' &&
      consumed == static_cast<int>(copy.size())) {
    range = {first, last};
    return first <= last;
  }
  if (std::sscanf(copy.c_str(), "%d%n", &first, &consumed) == 1 && consumed == static_cast<int>(copy.size())) {
    range = {first, first};
    return true;
  }
  return false;
}

bool ParseNumber(std::string_view text, double& out) {
  char* end = nullptr;
  const std::string copy(text);
  out = std::strtod(copy.c_str(), &end);
  return end && *end == '\0' && !copy.empty();
}

// Returns an exit code when the program should stop at once.
std::optional<int> Parse(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    auto value = [&](double& out) {
      if (i + 1 >= argc || !ParseNumber(argv[i + 1], out)) {
        std::fprintf(stderr, "qorvex: %.*s needs a number\n", static_cast<int>(arg.size()), arg.data());
        return false;
      }
      ++i;
      return true;
    };
    double number = 0;
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--frames") {
      if (!value(number) || number < 0) return 2;
      options.frames = static_cast<long>(number);
    } else if (arg == "--seconds") {
      if (!value(number) || number < 0) return 2;
      options.seconds = number;
    } else if (arg == "--seed") {
      if (!value(number) || number < 0) return 2;
      options.seed = static_cast<uint64_t>(number);
    } else if (arg == "--export-sounds") {
      if (i + 1 >= argc) {
        std::fputs("qorvex: --export-sounds needs a folder\n", stderr);
        return 2;
      }
      options.exportSounds = argv[++i];
    } else if (arg == "--scene" || arg == "--catalogue") {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "qorvex: %s needs a name\n", argv[i]);
        return 2;
      }
      (arg == "--scene" ? options.scene : options.catalogue) = argv[++i];
    } else if (arg == "--compose-waves") {
      std::pair<int, int> range;
      if (i + 1 >= argc || !ParseRange(argv[i + 1], range)) {
        std::fputs("qorvex: --compose-waves needs a range such as 1-100\n", stderr);
        return 2;
      }
      ++i;
      options.composeWaves = range;
    } else if (arg == "--data-dir") {
      if (i + 1 >= argc) {
        std::fputs("qorvex: --data-dir needs a folder\n", stderr);
        return 2;
      }
      options.dataDir = argv[++i];
    } else {
      std::fprintf(stderr, "qorvex: unknown option %s\n%s", argv[i], kUsage);
      return 2;
    }
  }
  return std::nullopt;
}

int RunHeadless(engine::Engine& engine, const Options& options) {
  constexpr float kStep = 1.0f / 60.0f;
  long frameLimit = options.frames.value_or(-1);
  if (options.seconds) frameLimit = static_cast<long>(*options.seconds / kStep + 0.5);
  if (frameLimit < 0) frameLimit = 600;
  const auto start = std::chrono::steady_clock::now();
  content::WaveLog waveLog;
  for (long i = 0; i < frameLimit; ++i) {
    engine.Frame(kStep);
    waveLog.Poll(std::cout);
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("qorvex: %ld frames, %.2f s simulated, %.3f s wall\n", frameLimit,
              engine.time().time, wall);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (auto code = Parse(argc, argv, options)) return *code;
  if (!options.exportSounds.empty()) return content::ExportSounds(options.exportSounds) ? 0 : 1;
  if (options.composeWaves) {
    const auto [first, last] = *options.composeWaves;
    return content::ComposeWaves(first, last, options.seed, options.catalogue, std::cout, std::cerr) ? 0 : 1;
  }
  if (options.dataDir.empty()) options.dataDir = engine::platform::DefaultDataDirectory();

  engine::EngineConfig config;
  config.seed = options.seed;
  config.dataDirectory = options.dataDir;
  engine::Engine engine(config);
  engine::Log::Info("Qorvex starting; data in {}", options.dataDir);

  if (!options.headless) {
    engine::Log::Warning("This build has no window yet; running headless");
  }
  if (!content::StartGame(options.scene)) return 2;
  return RunHeadless(engine, options);
}
