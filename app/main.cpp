#include <malloc.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <limits>
#include <random>
#include <iostream>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <functional>
#include <thread>
#include <vector>

#include "content/MachineShowcase.h"
#include "content/SandboxScene.h"
#include "content/BattleStart.h"
#include "content/autoplay/AutoPlayer.h"
#include "content/autoplay/MunitionsStage.h"
#include "content/kit/FigureScene.h"
#include "content/SoundLibrary.h"
#include "content/GameStart.h"
#include "content/WaveComposer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/SceneManager.h"
#include "engine/net/curl/CurlBackend.h"
#include "engine/platform/Application.h"
#include "engine/platform/Paths.h"
#include "engine/platform/QualitySettings.h"
#include "engine/platform/Screen.h"
#include "engine/render/Texture.h"
#include "game/arsenal/SettingLevel.h"

#if QORVEX_HAS_DESKTOP
#include "engine/audio/AudioSystem.h"
#include "engine/audio/desktop/OpenAlBackend.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/input/desktop/SdlInput.h"
#include "engine/platform/desktop/Window.h"
#include "engine/render/Screenshot.h"
#include "engine/render/desktop/GlRenderer.h"
#endif

namespace {

constexpr float kStep = 1.0f / 60.0f;
// A year of play; frame counts derived from it stay far inside a long.
constexpr double kMaxSeconds = 30000000.0;

constexpr const char* kUsage = R"(Usage: qorvex [options]

  --headless           run the scenes with no window and no audio device
  --frames N           stop after N frames
  --seconds S          stop after S seconds of simulated time
  --seed N             seed of the random source, 0 to 18446744073709551615
                       (default: drawn from the system and logged)
  --export-sounds DIR  write the game's sounds as WAV files into DIR and stop
  --data-dir DIR       where saves and the log live
                       (default $QORVEX_DATA_DIR, else $XDG_DATA_HOME/qorvex,
                        else ~/.local/share/qorvex)
  --scene NAME         open this scene after the main menu (default: the menu
                       itself, MainMenu, in a window and Battle headless;
                       "sandbox" is the renderer's showcase on its own,
                       "machines" the enemy's machines up close, "figures"
                       the figure kit playing its motions)
  --wave N             play wave N (1 to 2147483647): stores it as the wave to play
                       (a debug aid; it changes the saved progress in the data directory)
  --compose-waves A-B  print the composition of waves A to B (1 to 2147483647, A <= B;
                       a single wave A also works) as JSON lines and stop
  --catalogue FILE     the enemy catalogue for --compose-waves (default: the battle's)
  --screenshot FILE    write the last frame as a PNG, then exit (with --frames N:
                       after N frames, default 60; frames step a fixed 1/60 s)
  --quality N          graphics quality 0, 1 (default) or 2, stored as the settings' choice
  --no-vsync           do not wait for the display between frames, nor hold the
                       game's target frame rate
  --capture-mouse      keep the cursor captured (otherwise only while the right
                       button aims)
  --stage NAME         stage the munitions in the battle: cannon, blast, gas or airstrike; or
                       keep the view on a machine: boat, tank or plane; or hits: the
                       machine gun fires into the sandbags before the wall
  --autoplay           a built-in player fights the battles: it aims, fires,
                       reloads, changes position and goes on to the next wave
  --click PATH         press the button at that object path (repeatable: one
                       press every 30 frames, from frame 30), e.g. for screenshots
  --loadout            begin every battle at the loadout and its opening scene, as a
                       window does (headless runs and screenshots go straight to play)
  --background-load    load the battle in the background even for a screenshot (to
                       see the loading panel; the picture then varies from run to run)
  --watch-opening      with --autoplay: the bot watches the opening scene to its end
  --frame-log FILE     in a window: one line per frame (time, engine, swap, draws, triangles, particles)
  --help               this text
)";

struct Options {
  bool headless = false;
  std::optional<long> frames;
  std::optional<double> seconds;
  std::optional<uint64_t> seed;
  std::string dataDir;
  std::string screenshot;
  std::string frameLog;
  std::optional<int> quality;
  bool vsync = true;
  bool captureMouse = false;
  bool autoplay = false;
  bool loadout = false;
  bool watchOpening = false;
  bool backgroundLoad = false;
  std::string stage;
  std::string exportSounds;
  std::string scene;  // empty: the menu in a window, the battle headless
  std::optional<std::pair<int, int>> composeWaves;
  std::string catalogue;
  std::optional<int> wave;
  std::vector<std::string> clicks;  // buttons to press, one every kClickFrames frames
};

constexpr long long kMaxWave = std::numeric_limits<int>::max();

// A whole decimal number, all of the text, no sign.
std::optional<unsigned long long> ParseWhole(std::string_view text) {
  if (text.empty() || text.size() > 20) return std::nullopt;
  unsigned long long value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// "A-B" or "A" as a range of wave numbers, each from 1 to the largest wave that can be stored.
bool ParseRange(std::string_view text, std::pair<int, int>& range) {
  const size_t dash = text.find('-');
  const auto first = ParseWhole(text.substr(0, dash));
  const auto last = dash == std::string_view::npos ? first : ParseWhole(text.substr(dash + 1));
  if (!first || !last) return false;
  if (*first < 1 || *last < 1 || *first > kMaxWave || *last > kMaxWave || *first > *last) return false;
  range = {static_cast<int>(*first), static_cast<int>(*last)};
  return true;
}

// A finite decimal number, all of the text.
std::optional<double> ParseNumber(std::string_view text) {
  const std::string copy(text);
  char* end = nullptr;
  const double value = std::strtod(copy.c_str(), &end);
  if (copy.empty() || !end || *end != '\0' || !std::isfinite(value)) return std::nullopt;
  return value;
}

void Refuse(std::string_view flag, std::string_view accepts) {
  std::fprintf(stderr, "qorvex: %.*s accepts %.*s\n", static_cast<int>(flag.size()), flag.data(),
               static_cast<int>(accepts.size()), accepts.data());
}

// Returns an exit code when the program should stop at once.
std::optional<int> Parse(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const std::string_view next = i + 1 < argc ? std::string_view(argv[i + 1]) : std::string_view();
    // A whole number from 0 to max, as the value of the flag.
    auto whole = [&](unsigned long long max, std::string_view accepts) -> std::optional<unsigned long long> {
      const auto v = i + 1 < argc ? ParseWhole(next) : std::nullopt;
      if (!v || *v > max) {
        Refuse(arg, accepts);
        return std::nullopt;
      }
      ++i;
      return v;
    };
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--frames") {
      const auto v = whole(std::numeric_limits<int>::max(), "a whole number of frames from 0 to 2147483647");
      if (!v) return 2;
      options.frames = static_cast<long>(*v);
    } else if (arg == "--seconds") {
      const auto v = i + 1 < argc ? ParseNumber(next) : std::nullopt;
      if (!v || *v < 0 || *v > kMaxSeconds) {
        Refuse(arg, "a number of seconds from 0 to 30000000");
        return 2;
      }
      ++i;
      options.seconds = *v;
    } else if (arg == "--seed") {
      const auto v = whole(std::numeric_limits<uint64_t>::max(), "a whole number from 0 to 18446744073709551615");
      if (!v) return 2;
      options.seed = *v;
    } else if (arg == "--wave") {
      const auto v = whole(kMaxWave, "a wave number from 1 to 2147483647");
      if (!v) return 2;
      if (*v < 1) {
        Refuse(arg, "a wave number from 1 to 2147483647");
        return 2;
      }
      options.wave = static_cast<int>(*v);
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
        std::fputs("qorvex: --compose-waves accepts a range of waves A-B such as 1-100, each from 1 to 2147483647 "
                   "and A <= B, or one wave\n",
                   stderr);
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
    } else if (arg == "--screenshot") {
      if (i + 1 >= argc) {
        std::fputs("qorvex: --screenshot needs a file name\n", stderr);
        return 2;
      }
      options.screenshot = argv[++i];
    } else if (arg == "--frame-log") {
      if (i + 1 >= argc) {
        std::fputs("qorvex: --frame-log needs a file name\n", stderr);
        return 2;
      }
      options.frameLog = argv[++i];
    } else if (arg == "--quality") {
      const auto v = whole(2, "0, 1 or 2");
      if (!v) return 2;
      options.quality = static_cast<int>(*v);
    } else if (arg == "--no-vsync") {
      options.vsync = false;
    } else if (arg == "--capture-mouse") {
      options.captureMouse = true;
    } else if (arg == "--stage" && i + 1 < argc) {
      options.stage = argv[++i];
    } else if (arg == "--autoplay") {
      options.autoplay = true;
    } else if (arg == "--click") {
      if (i + 1 >= argc) {
        std::fputs("qorvex: --click needs an object path\n", stderr);
        return 2;
      }
      options.clicks.emplace_back(argv[++i]);
    } else if (arg == "--loadout") {
      options.loadout = true;
    } else if (arg == "--background-load") {
      options.backgroundLoad = true;
    } else if (arg == "--watch-opening") {
      options.watchOpening = true;
    } else {
      std::fprintf(stderr, "qorvex: unknown option %s\n%s", argv[i], kUsage);
      return 2;
    }
  }
  return std::nullopt;
}

constexpr long kClickFrames = 30;

// Presses the button due after this frame, as a pointer click would.
void PressScheduled(const Options& options, long frame) {
  if (frame <= 0 || frame % kClickFrames != 0) return;
  const size_t index = static_cast<size_t>(frame / kClickFrames) - 1;
  if (index >= options.clicks.size()) return;
  engine::GameObject* object = engine::GameObject::Find(options.clicks[index]);
  auto* button = object ? object->GetComponent<engine::ui::Button>() : nullptr;
  // As a finger would: only a button that is shown and takes presses.
  if (!button || !object->activeInHierarchy() || !button->IsInteractable()) {
    engine::Log::Warning("--click: no pressable button at {}", options.clicks[index]);
    return;
  }
  button->onClick.Invoke();
}

// The game from its main menu, or the renderer's sandbox on its own (built now, so that the
// first frame already shows it).
// The battle opens at the stored wave unless that one was already won.
void StoreWave(int wave) {
  engine::Prefs& prefs = engine::Prefs::Current();
  prefs.SetInt("LastWave", wave);
  if (prefs.GetInt("LastWave_Completed", 0) >= wave) prefs.SetInt("LastWave_Completed", wave - 1);
  prefs.Save();
  engine::Log::Info("Starting at wave {}", wave);
}

// Showcases that open on their own, outside the game's scene list.
std::function<void()> ShowcaseBuilder(const std::string& scene) {
  if (scene == "sandbox") return content::BuildSandboxScene;
  if (scene == "machines") return content::BuildMachineShowcase;
  if (scene == "figures") return content::kit::BuildFigureScene;
  return nullptr;
}

bool OpenGame(const std::string& scene, bool inBackground = false) {
  const std::function<void()> showcase = ShowcaseBuilder(scene);
  if (!showcase) return content::StartGame(scene, inBackground);
  engine::SceneManager::ClearBuildList();
  engine::SceneManager::AddScene(scene, showcase);
  engine::SceneManager::LoadScene(0);
  engine::SceneManager::ProcessPendingLoad();
  return true;
}

uint64_t DrawSeed() {
  std::random_device entropy;
  return (static_cast<uint64_t>(entropy()) << 32) ^ entropy();
}

int RunHeadless(engine::Engine& engine, const Options& options) {
  long frameLimit = options.frames.value_or(-1);
  if (options.seconds) frameLimit = static_cast<long>(*options.seconds / kStep + 0.5);
  if (frameLimit < 0) frameLimit = 600;
  const auto start = std::chrono::steady_clock::now();
  content::WaveLog waveLog;
  long i = 0;
  for (; i < frameLimit && !engine::Application::quitRequested(); ++i) {
    engine.Frame(kStep);
    PressScheduled(options, i + 1);
    waveLog.Poll(std::cout);
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("qorvex: %ld frames, %.2f s simulated, %.3f s wall\n", i, engine.time().time, wall);
  return 0;
}

#if QORVEX_HAS_DESKTOP
double Percentile(std::vector<double> values, double share) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const auto index = static_cast<size_t>(share * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(index, values.size() - 1)];
}

std::unique_ptr<engine::desktop::Window> OpenWindow(const Options& options) {
  // Software GL allocates and frees large vertex buffers on every draw; keeping freed memory
  // in the process spares the kernel a page fault per touched page, every frame.
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  engine::desktop::WindowOptions windowOptions;
  windowOptions.vsync = options.vsync && options.screenshot.empty();
  auto window = engine::desktop::Window::Open(windowOptions);
  if (!window) std::fputs("qorvex: no window could be opened (no display?); --headless runs without one\n", stderr);
  return window;
}

// The renderer and the sound device, before a scene makes anything to draw or play.
engine::desktop::GlRenderer& AttachDevices(engine::Engine& engine, engine::desktop::Window& window,
                                           const Options& options) {
  auto owned = std::make_unique<engine::desktop::GlRenderer>(window);
  engine::desktop::GlRenderer& renderer = *owned;
  engine.AddService(std::move(owned));
  if (options.quality) {
    engine::QualitySettings::SetQualityLevel(*options.quality);
    // The battle's settings apply the stored choice when a battle opens: the flag is that choice.
    engine::Prefs::Current().SetInt(game::SettingLevel::GRAPHICS_KEY, *options.quality);
    engine::Prefs::Current().Save();
  }
  // The interface of the first scene is laid out on the window's pixels.
  const glm::ivec2 drawable = window.drawableSize();
  engine::Screen::SetResolution(drawable.x, drawable.y);
  // A screenshot run stays silent; otherwise the device, when there is one, replaces the null one.
  if (options.screenshot.empty()) {
    if (auto device = engine::desktop::OpenAlBackend::Open()) engine::AudioSystem::Current().SetBackend(std::move(device));
  }
  return renderer;
}

// The window's loop: events, one engine frame of the measured time (the renderer draws at its
// end), the swap, then a wait for the game's target frame rate. A screenshot run steps a fixed
// 1/60 s and never waits, so that its picture can be repeated. The window outlives the engine,
// so the renderer's GL objects go while their context exists.
int RunWindowed(engine::Engine& engine, engine::desktop::Window& window, engine::desktop::GlRenderer& renderer,
                const Options& options) {
  using Clock = std::chrono::steady_clock;
  const bool capture = !options.screenshot.empty();
  engine::desktop::SdlInput input(engine.Service<engine::InputSystem>(), &window);
  input.captureMouse = options.captureMouse;
  // Links open in the player's browser; a screenshot run (tests, CI) only records them.
  engine::Application::SetLaunchesOpener(!capture);
  const long frameLimit = options.frames.value_or(capture ? 60 : -1);
  std::vector<double> frameTimes, drawCalls, triangles;
  struct FrameRecord {
    double time, total, engine, swap;
    int drawCalls, triangles, particles;
  };
  std::vector<FrameRecord> frameLog;  // written at the end, so that writing costs no frame
  const auto start = Clock::now();
  auto last = start;
  long frame = 0;
  bool inLoad = engine.scenes().pendingIndex >= 0, built = false;
  double longestLoadFrame = 0.0;
  while ((frameLimit < 0 || frame < frameLimit) && !engine::Application::quitRequested()) {
    input.Update();
    if (!window.PumpEvents()) break;
    // The interface lays itself out on the window's pixels, which a resize may have changed.
    const glm::ivec2 drawable = window.drawableSize();
    engine::Screen::SetResolution(drawable.x, drawable.y);
    if (options.seconds && engine.time().time >= *options.seconds) break;
    const auto now = Clock::now();
    // A stall (a dragged window, a debugger) must not fling the simulation forward.
    const float measured = std::clamp(std::chrono::duration<float>(now - last).count(), 0.f, 0.1f);
    last = now;
    engine.Frame(capture ? kStep : measured);
    const auto framed = Clock::now();
    drawCalls.push_back(renderer.stats().drawCalls);
    triangles.push_back(renderer.stats().triangles);
    ++frame;
    PressScheduled(options, frame);
    if (capture && frame == frameLimit) {
      glm::ivec2 size;
      const auto pixels = renderer.ReadPixels(size);
      if (!engine::Screenshot::WritePng(options.screenshot, size.x, size.y, pixels)) return 1;
    }
    window.Swap();
    const auto swapped = Clock::now();
    frameTimes.push_back(std::chrono::duration<double, std::milli>(swapped - now).count());
    if (!options.frameLog.empty()) {
      using Ms = std::chrono::duration<double, std::milli>;
      frameLog.push_back({engine.time().time, frameTimes.back(), Ms(framed - now).count(), Ms(swapped - framed).count(),
                          renderer.stats().drawCalls, renderer.stats().triangles, renderer.stats().particles});
    }
    // A load's frames run to the first one that shows the new scene: the frame that builds it
    // still shows the old one, and the new scene's first may lie under its loading panel.
    const bool loadingNow = engine.scenes().pendingIndex >= 0;
    if (loadingNow) inLoad = true, built = false;
    if (inLoad) {
      longestLoadFrame = std::max(longestLoadFrame, frameTimes.back());
      if (!loadingNow) {
        if (built && !renderer.stats().covered) inLoad = false;
        built = true;
      }
    }
    const int rate = engine::Application::targetFrameRate();
    if (rate > 0 && options.vsync && !capture) {
      const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
      std::this_thread::sleep_until(now + period);
    }
  }
  const double wall = std::chrono::duration<double>(Clock::now() - start).count();
  if (!options.frameLog.empty()) {
    if (std::FILE* f = std::fopen(options.frameLog.c_str(), "w")) {
      std::fputs("frame time_s total_ms engine_ms swap_ms draw_calls triangles particles\n", f);
      for (size_t i = 0; i < frameLog.size(); ++i) {
        const FrameRecord& r = frameLog[i];
        std::fprintf(f, "%zu %.3f %.2f %.2f %.2f %d %d %d\n", i + 1, r.time, r.total, r.engine, r.swap, r.drawCalls,
                     r.triangles, r.particles);
      }
      std::fclose(f);
    } else {
      std::fprintf(stderr, "qorvex: could not write the frame log %s\n", options.frameLog.c_str());
    }
  }
  std::printf("qorvex: %ld frames, %.2f s simulated, %.3f s wall, frame median %.2f ms, p99 %.2f ms, "
              "longest frame while loading %.1f ms, draw calls %.0f, triangles %.0f (medians)\n",
              frame, engine.time().time, wall, Percentile(frameTimes, 0.5), Percentile(frameTimes, 0.99),
              longestLoadFrame, Percentile(drawCalls, 0.5), Percentile(triangles, 0.5));
  return 0;
}
#endif

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (auto code = Parse(argc, argv, options)) return *code;
  // Without --seed every installation must differ (player ids, daily deals); the seed is logged
  // so that a run can be repeated.
  const bool seedGiven = options.seed.has_value();
  const uint64_t seed = seedGiven ? *options.seed : DrawSeed();
  if (!options.exportSounds.empty()) return content::ExportSounds(options.exportSounds) ? 0 : 1;
  if (options.composeWaves) {
    const auto [first, last] = *options.composeWaves;
    // The composition is on stdout; the seed that repeats it goes to the error stream.
    if (!seedGiven) std::fprintf(stderr, "qorvex: composing with seed %llu (--seed repeats it)\n",
                                 static_cast<unsigned long long>(seed));
    return content::ComposeWaves(first, last, seed, options.catalogue, std::cout, std::cerr) ? 0 : 1;
  }
  if (options.dataDir.empty()) options.dataDir = engine::platform::DefaultDataDirectory();

  // A player starts in the menu; a headless run is a battle smoke run unless told otherwise.
  if (options.scene.empty()) options.scene = options.headless || !QORVEX_HAS_DESKTOP ? "Battle" : "MainMenu";

#if QORVEX_HAS_DESKTOP
  std::unique_ptr<engine::desktop::Window> window;
  if (!options.headless) {
    window = OpenWindow(options);
    if (!window) return 1;
  }
#endif
  engine::EngineConfig config;
  config.seed = seed;
  config.dataDirectory = options.dataDir;
  engine::Engine engine(config);
  // Nothing will show these frames: what exists only to be seen may be left undone.
  if (options.headless || !QORVEX_HAS_DESKTOP) {
    engine::Screen::SetShown(false);
    engine::Texture::SetPaintOnDemand(true);
  }
  engine::Log::Info("Qorvex starting; data in {}", options.dataDir);
  engine::Log::Info("Random seed {} ({})", seed, seedGiven ? "from --seed" : "drawn from the system");
  engine::net::UseCurl();
  if (options.wave) StoreWave(*options.wave);

  // A person in a window and the bot pick their guns; other runs go straight to play.
  content::BattleStart().showLoadout =
      options.loadout || options.autoplay || (!options.headless && options.screenshot.empty());
#if QORVEX_HAS_DESKTOP
  engine::desktop::GlRenderer* renderer = window ? &AttachDevices(engine, *window, options) : nullptr;
  // A window loads the battle in the background and keeps drawing; a screenshot stays the same
  // from run to run, so it loads at once.
  if (!OpenGame(options.scene, renderer && (options.screenshot.empty() || options.backgroundLoad))) return 2;
  if (options.autoplay) content::AutoPlayer::Create().skipOpening = !options.watchOpening;
  if (!options.stage.empty()) content::MunitionsStage::Create(options.stage);
  if (renderer) return RunWindowed(engine, *window, *renderer, options);
#else
  if (!OpenGame(options.scene)) return 2;
  if (options.autoplay) content::AutoPlayer::Create().skipOpening = !options.watchOpening;
  if (!options.stage.empty()) content::MunitionsStage::Create(options.stage);
  if (!options.headless) engine::Log::Warning("This build has no window; running headless");
#endif
  return RunHeadless(engine, options);
}
