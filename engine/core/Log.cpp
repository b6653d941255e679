/*
 * Sends log lines to one spdlog logger and, while capture is on, to an in-memory list as well. The
 * Log functions share a single LogState, built on first use with a console sink; OpenFile adds a
 * file sink to the same logger. The mutex is for the captured list, while the sinks lock on their
 * own.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <mutex>

namespace engine {
namespace {

struct LogState {
  std::shared_ptr<spdlog::logger> logger;
  std::shared_ptr<spdlog::sinks::sink> console;
  bool consoleEnabled = true;
  bool capturing = false;
  std::vector<LogLine> captured;
  std::mutex mutex;

  LogState() {
    console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    logger = std::make_shared<spdlog::logger>("qorvex", console);
    logger->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
    logger->set_level(spdlog::level::info);
    // Info lines may stay buffered until a warning or error flushes them.
    logger->flush_on(spdlog::level::warn);
  }
};

LogState& State() {
  static LogState state;
  return state;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return spdlog::level::info;
    case LogLevel::Warning: return spdlog::level::warn;
    case LogLevel::Error: return spdlog::level::err;
  }
  return spdlog::level::info;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
  LogState& state = State();
  {
    std::lock_guard lock(state.mutex);
    // Stored before any level filter, so a line is captured even when the console is quiet.
    if (state.capturing) state.captured.push_back({level, std::string(text)});
  }
  // The text goes in as an argument, so braces inside it are not read as format fields.
  state.logger->log(ToSpd(level), "{}", text);
}

void Log::OpenFile(const std::string& path) {
  try {
    // The true truncates an existing file, so each open starts it empty.
    auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, true);
    // Set on this sink alone: file lines carry the date while the console keeps its shorter
    // pattern.
    sink->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
    State().logger->sinks().push_back(sink);
  } catch (const spdlog::spdlog_ex& e) {
    Warning("Log file {} could not be opened: {}", path, e.what());
  }
}

void Log::SetConsoleLevel(LogLevel level) { State().console->set_level(ToSpd(level)); }

void Log::SetConsoleEnabled(bool enabled) {
  // Acts on the console sink's own level, so the file and the capture still get their lines.
  State().console->set_level(enabled ? spdlog::level::info : spdlog::level::off);
}

void Log::StartCapture() {
  std::lock_guard lock(State().mutex);
  State().capturing = true;
  State().captured.clear();
}

void Log::StopCapture() {
  std::lock_guard lock(State().mutex);
  State().capturing = false;
  State().captured.clear();
}

const std::vector<LogLine>& Log::Captured() { return State().captured; }

bool Log::Contains(std::string_view text) {
  std::lock_guard lock(State().mutex);
  for (const LogLine& line : State().captured) {
    if (line.text.find(text) != std::string::npos) return true;
  }
  return false;
}

}  // namespace engine
