#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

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

TEST(HeadlessRunTest, RejectsBadArguments) {
  int code = -1;
  RunGame("--frames lots", code);
  EXPECT_EQ(code, 2);
  RunGame("--bogus", code);
  EXPECT_EQ(code, 2);
  EXPECT_NE(RunGame("--help", code).find("--data-dir"), std::string::npos);
  EXPECT_EQ(code, 0);
}

}  // namespace
