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

#include "engine/core/Prefs.h"

namespace {

// Runs the real executable the way a player or CI would.
std::string RunGame(const std::string& arguments, int& exitCode) {
  const std::string command = std::string(QORVEX_BINARY) + " " + arguments + " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  std::string output;
  std::array<char, 256> buffer{};
  while (pipe && fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) output += buffer.data();
  const int status = pipe ? pclose(pipe) : -1;
  exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return output;
}

TEST(HeadlessRunTest, RunsTheRequestedFramesAndPrintsASummary) {
  const auto dir = std::filesystem::path(::testing::TempDir()) / ("qorvex-run-" + std::to_string(getpid()));
  int code = -1;
  const std::string out = RunGame("--headless --frames 120 --data-dir " + dir.string(), code);
  EXPECT_EQ(code, 0);
  EXPECT_NE(out.find("120 frames, 2.00 s simulated"), std::string::npos) << out;
  EXPECT_TRUE(std::filesystem::exists(dir / "prefs.db"));
  std::filesystem::remove_all(dir);
}

TEST(HeadlessRunTest, ComposesAHundredWavesAsJsonLines) {
  int code = -1;
  const std::string out = RunGame("--compose-waves 1-100", code);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 100);
  EXPECT_EQ(out.rfind("{", 0), 0u);
  RunGame("--compose-waves 9-2", code);
  EXPECT_EQ(code, 2);
}

TEST(HeadlessRunTest, ClicksPressShownButtonsInTurn) {
  const auto dir = std::filesystem::path(::testing::TempDir()) / ("qorvex-click-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  {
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
  log << std::ifstream(dir / "qorvex.log").rdbuf();
  EXPECT_NE(log.str().find("--click: no pressable button at Menu/Nowhere"), std::string::npos);
  // The owned starter rifle shows no purchase button.
  EXPECT_NE(log.str().find("--click: no pressable button at Menu/ArmoryPanel/Stats/Purchase"), std::string::npos);
  EXPECT_EQ(log.str().find("no pressable button at Menu/ArmoryPanel/Stats/Upgrade"), std::string::npos);
  auto prefs = engine::Prefs::OpenFile((dir / "prefs.db").string());
  EXPECT_EQ(prefs->GetInt("vz. 24  (Rifle)_Level"), 2);
  EXPECT_EQ(prefs->GetInt("Coins"), 420);
  prefs.reset();
  std::filesystem::remove_all(dir);
}

TEST(HeadlessRunTest, RejectsBadArguments) {
  int code = -1;
  RunGame("--frames lots", code);
  EXPECT_EQ(code, 2);
  RunGame("--bogus", code);
  EXPECT_EQ(code, 2);
  RunGame("--click", code);
  EXPECT_EQ(code, 2);
  EXPECT_NE(RunGame("--help", code).find("--data-dir"), std::string::npos);
  EXPECT_EQ(code, 0);
}

}  // namespace
