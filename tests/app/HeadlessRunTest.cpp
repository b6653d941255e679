/*
 * Tests the built executable from outside, through its command line. RunGame starts it in a shell
 * and returns its output and exit code; the tests judge these together with the preferences and
 * log the game leaves in its data folder. Tests that need a data folder name it after the process
 * id, so test processes running side by side do not share one, and remove it at the end.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

#include "engine/core/Prefs.h"

#include "engine/core/Prefs.h"

namespace {

// Runs the real executable the way a player or CI would; with withErrors its error stream too.
std::string RunGame(const std::string& arguments, int& exitCode, bool withErrors = false) {
  // The shell splits the arguments, so a path with spaces needs its own quotes. Errors are dropped
  // by default, which keeps line counts to standard output.
  const std::string command = std::string(QORVEX_BINARY) + " " + arguments + (withErrors ? " 2>&1" : " 2>/dev/null");
  FILE* pipe = popen(command.c_str(), "r");
  std::string output;
  std::array<char, 256> buffer{};
  while (pipe && fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) output += buffer.data();
  const int status = pipe ? pclose(pipe) : -1;
  // A run ended by a signal, or a pipe that never opened, gives -1, which matches no code expected
  // here.
  exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return output;
}

// 120 frames in 2.00 s means a fixed step of 1/60 s, whatever time the run really takes.
TEST(HeadlessRunTest, RunsTheRequestedFramesAndPrintsASummary) {
  const auto dir = std::filesystem::path(::testing::TempDir()) / ("qorvex-run-" + std::to_string(getpid()));
  int code = -1;
  const std::string out = RunGame("--headless --frames 120 --data-dir " + dir.string(), code);
  EXPECT_EQ(code, 0);
  EXPECT_NE(out.find("120 frames, 2.00 s simulated"), std::string::npos) << out;
  EXPECT_TRUE(std::filesystem::exists(dir / "prefs.db"));
  {
    // A fresh installation starts with music and effects on.
    const auto prefs = engine::Prefs::OpenFile((dir / "prefs.db").string());
    // The default of -1 tells a missing key from a stored 0.
    EXPECT_EQ(prefs->GetInt("Music", -1), 1);
    EXPECT_EQ(prefs->GetInt("Effect", -1), 1);
  }
  std::filesystem::remove_all(dir);
}

// One line per wave, so 1-100 must give 100 line breaks. A range that runs backwards is refused
// with code 2.
TEST(HeadlessRunTest, ComposesAHundredWavesAsJsonLines) {
  int code = -1;
  const std::string out = RunGame("--compose-waves 1-100", code);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 100);
  EXPECT_EQ(out.rfind("{", 0), 0u);
  RunGame("--compose-waves 9-2", code);
  EXPECT_EQ(code, 2);
}

// Clicks are given as object paths. One that finds no pressable button is logged and the run still
// ends with code 0, so the log shows which clicks failed.
TEST(HeadlessRunTest, ClicksPressShownButtonsInTurn) {
  const auto dir = std::filesystem::path(::testing::TempDir()) / ("qorvex-click-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  {
    // The inner scope releases the store before the game opens the same file.
    auto prefs = engine::Prefs::OpenFile((dir / "prefs.db").string());
    prefs->SetString("PlayerName", "Reza");
    prefs->SetInt("PlayerID", 123456);
    prefs->SetInt("Coins", 500);
    prefs->Save();
  }
  int code = -1;
  RunGame("--headless --scene MainMenu --frames 130 --data-dir " + dir.string() +
              " --click 'Menu/Commands Slot/Commands/GunStore' --click Menu/Nowhere"
              " --click Menu/ArmoryPanel/Stats/Upgrade --click Menu/ArmoryPanel/Stats/Purchase",
          code);
  EXPECT_EQ(code, 0);
  std::stringstream log;
  // Read from the log file because RunGame discards the error stream here.
  log << std::ifstream(dir / "qorvex.log").rdbuf();
  EXPECT_NE(log.str().find("--click: no pressable button at Menu/Nowhere"), std::string::npos);
  // The owned starter rifle shows no purchase button.
  EXPECT_NE(log.str().find("--click: no pressable button at Menu/ArmoryPanel/Stats/Purchase"), std::string::npos);
  EXPECT_EQ(log.str().find("no pressable button at Menu/ArmoryPanel/Stats/Upgrade"), std::string::npos);
  auto prefs = engine::Prefs::OpenFile((dir / "prefs.db").string());
  EXPECT_EQ(prefs->GetInt("vz. 24  (Rifle)_Level"), 2);
  // The one upgrade costs 80: 500 coins become 420 while the rifle reaches level 2.
  EXPECT_EQ(prefs->GetInt("Coins"), 420);
  // Lets go of the database before its folder is deleted.
  prefs.reset();
  std::filesystem::remove_all(dir);
}

TEST(HeadlessRunTest, RejectsBadArguments) {
  int code = -1;
  RunGame("--frames lots", code);
  EXPECT_EQ(code, 2);
  RunGame("--bogus", code);
  EXPECT_EQ(code, 2);
  // A flag that lacks its value is refused like an unknown one.
  RunGame("--click", code);
  EXPECT_EQ(code, 2);
  EXPECT_NE(RunGame("--help", code).find("--data-dir"), std::string::npos);
  EXPECT_EQ(code, 0);
}

// The error stream is merged in, and exactly one line may appear, so a refused run must print
// nothing besides its message.
TEST(HeadlessRunTest, EachBadNumberIsRefusedWithALineNamingTheFlag) {
  // The cases cover negative, fractional, non-finite, huge and absent values; 2147483648 is one
  // more than a 32-bit int can hold.
  const std::pair<const char*, const char*> cases[] = {
      {"--frames -1", "--frames accepts"},        {"--frames 1e300", "--frames accepts"},
      {"--frames nan", "--frames accepts"},       {"--seconds -5", "--seconds accepts"},
      {"--seconds inf", "--seconds accepts"},     {"--seconds 1e300", "--seconds accepts"},
      {"--seed -1", "--seed accepts"},            {"--seed 1.5", "--seed accepts"},
      {"--quality 3", "--quality accepts"},       {"--quality nan", "--quality accepts"},
      {"--compose-waves -3-2", "--compose-waves accepts"},
      {"--compose-waves 1-2147483648", "--compose-waves accepts"},
      {"--frames", "--frames accepts"},
  };
  for (const auto& [arguments, message] : cases) {
    int code = -1;
    const std::string out = RunGame(arguments, code, true);
    EXPECT_EQ(code, 2) << arguments;
    EXPECT_NE(out.find(message), std::string::npos) << arguments << ": " << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << arguments << ": " << out;
  }
}

// A 32-bit counter cannot step past 2147483647, so a plain loop up to and including the last wave
// would not end properly. Two waves must give two lines.
TEST(HeadlessRunTest, ARangeEndingAtTheLargestWaveEnds) {
  int code = -1;
  const std::string out = RunGame("--seed 3 --compose-waves 2147483646-2147483647", code);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 2) << out;
  EXPECT_NE(out.find("\"wave\":2147483647"), std::string::npos) << out;
}

// The player id of a fresh data folder after one frame.
int FreshPlayerId(const std::string& seedArgument, int run) {
  const auto dir = std::filesystem::path(::testing::TempDir()) /
                   ("qorvex-seed-" + std::to_string(getpid()) + "-" + std::to_string(run));
  // Clears leftovers of an earlier process with the same id, whose stored player id would
  // otherwise be read back.
  std::filesystem::remove_all(dir);
  int code = -1;
  RunGame("--headless --frames 1 " + seedArgument + " --data-dir " + dir.string(), code);
  EXPECT_EQ(code, 0);
  const auto prefs = engine::Prefs::OpenFile((dir / "prefs.db").string());
  // Zero stands for a missing id, which the test below rules out for the first run.
  const int id = prefs->GetInt("PlayerID", 0);
  std::filesystem::remove_all(dir);
  return id;
}

TEST(HeadlessRunTest, InstallationsDifferWithoutASeedAndRepeatWithOne) {
  const int a = FreshPlayerId("", 1);
  const int b = FreshPlayerId("", 2);
  EXPECT_NE(a, 0);
  EXPECT_NE(a, b);
  // Separate run numbers give each call an empty folder, so equal ids come from the seed and not
  // from stored data.
  EXPECT_EQ(FreshPlayerId("--seed 42", 3), FreshPlayerId("--seed 42", 4));
}

}  // namespace
