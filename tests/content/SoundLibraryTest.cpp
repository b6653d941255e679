/*
 * Checks the sound library from the clips in memory to the files made from them. The first tests
 * measure the samples themselves: level, length, pitch and the seam of loops. The export tests
 * then write the clips as WAV files, and the cache tests keep them in a data directory, damage
 * them and read them back. Some tests call the library directly and others start the game as a
 * separate process, so the command line is covered too. The cache directory and the log capture
 * are static state, which the fixtures put back after each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <numbers>
#include <sstream>

#include "content/SoundLibrary.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"

namespace {

using content::SoundLibrary;
namespace fs = std::filesystem;

// Root mean square over the half-open range begin to end, where end may not pass x.size(). For
// samples 0.3 and -0.4 the squares sum to 0.25, the mean is 0.125 and the result about 0.354. An
// empty range gives 0, since the divisor is at least 1.
double Rms(const std::vector<float>& x, size_t begin, size_t end) {
  double sum = 0;
  for (size_t i = begin; i < end; ++i) sum += double(x[i]) * x[i];
  return std::sqrt(sum / double(std::max<size_t>(1, end - begin)));
}

// Strength of one frequency over the first half second (Goertzel).
double Strength(const engine::AudioClip& clip, double hz) {
  // At 22050 Hz this is at most 11025 samples, and a shorter clip is used whole. The clip must not
  // be empty, because the result is divided by n.
  const size_t n = std::min<size_t>(clip.data.size(), clip.frequency / 2);
  const double w = 2.0 * std::numbers::pi * hz / clip.frequency;
  double s1 = 0, s2 = 0;
  for (size_t i = 0; i < n; ++i) {
    // A resonator tuned to hz: parts of the signal at that frequency build up in s1 and s2, while
    // others largely cancel. Only the last two values are kept, so no full spectrum is needed.
    const double s0 = clip.data[i] + 2.0 * std::cos(w) * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  // The magnitude from the last two states, divided by n so that clips of different lengths
  // compare. A steady sine of amplitude A at hz gives about A / 2.
  return std::sqrt(s1 * s1 + s2 * s2 - 2.0 * std::cos(w) * s1 * s2) / double(n);
}

TEST(SoundLibrary, EveryClipIsNamedAudibleAndOfItsLength) {
  ASSERT_GE(SoundLibrary::Sounds().size(), 30u);
  for (const content::SoundInfo& info : SoundLibrary::Sounds()) {
    SCOPED_TRACE(std::string(info.name));
    const engine::AudioClipPtr clip = SoundLibrary::Get(info.name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name, info.name);
    EXPECT_EQ(clip->channels, 1);
    EXPECT_EQ(clip->frequency, 22050);
    // Two samples of slack, about 0.00009 s, for rounding seconds to a whole number of samples.
    EXPECT_NEAR(clip->length(), info.seconds, 2.0 / clip->frequency);
    const auto& x = clip->data;
    EXPECT_TRUE(std::all_of(x.begin(), x.end(), [](float v) { return std::isfinite(v) && std::abs(v) <= 1.f; }));
    EXPECT_GT(Rms(x, 0, x.size()), 0.02);
    // Sound starts at once: the first tenth of a second (or the whole of a shorter clip) is heard.
    EXPECT_GT(Rms(x, 0, std::min<size_t>(x.size(), 2205)), 0.01);
  }
}

TEST(SoundLibrary, ClipsAreMadeOnceAndTheSameEveryTime) {
  for (const content::SoundInfo& info : SoundLibrary::Sounds()) {
    SCOPED_TRACE(std::string(info.name));
    // Compares the pointers, so equal samples in two separate clips would not pass.
    EXPECT_EQ(SoundLibrary::Get(info.name), SoundLibrary::Get(info.name));  // shared, not remade
    // Make builds a fresh clip, so equal samples here mean that the recipe, noise included, gives
    // the same result when run again.
    EXPECT_EQ(SoundLibrary::Make(info.name)->data, SoundLibrary::Get(info.name)->data);
  }
  // Sounds do not share their noise.
  EXPECT_NE(SoundLibrary::Get("reload_bolt_open")->data, SoundLibrary::Get("reload_bolt_close")->data);
}

TEST(SoundLibrary, LoopsJoinWithoutAClick) {
  for (const content::SoundInfo& info : SoundLibrary::Sounds()) {
    if (!info.loop) continue;
    SCOPED_TRACE(std::string(info.name));
    const auto& x = SoundLibrary::Get(info.name)->data;
    double steps = 0;
    for (size_t i = 1; i < x.size(); ++i) steps += std::abs(x[i] - x[i - 1]);
    // The mean jump between neighbouring samples is the yardstick for the seam, so a noisy loop
    // may jump further there than a smooth one. With a mean of 0.01 the limit is 8 * 0.01 + 0.02 =
    // 0.10.
    const double typicalStep = steps / double(x.size() - 1);
    EXPECT_LT(std::abs(x.front() - x.back()), 8.0 * typicalStep + 0.02);
    // No fade in or out at the seam: both ends are about as loud as the whole.
    const size_t edge = 2205;
    const double whole = Rms(x, 0, x.size());
    // The edge is a tenth of a second at 22050 Hz, and a loop must be at least that long or
    // x.size() - edge would wrap around.
    EXPECT_GT(Rms(x, 0, edge), 0.2 * whole);
    EXPECT_GT(Rms(x, x.size() - edge, x.size()), 0.2 * whole);
  }
}

TEST(SoundLibrary, ClipsSoundLikeTheirNames) {
  // One frequency in Hz that the clip should carry and one it should nearly lack. The first must
  // be five times as strong, so the overall loudness of the clip does not matter.
  struct Pitch {
    const char* name;
    double strong;
    double weak;
  };
  const Pitch cases[] = {
      {"whistle", 2900, 1000},        {"ship_horn", 98, 1500},         {"tank_engine_loop", 42, 2500},
      {"ui_chime", 1318, 700},        {"airstrike_call", 880, 1500},   {"bugle_call", 392, 600},
      {"plane_drone_loop", 95, 2500}, {"ui_purchase", 2093, 1000},
  };
  for (const Pitch& p : cases) {
    const auto clip = SoundLibrary::Get(p.name);
    EXPECT_GT(Strength(*clip, p.strong), 5.0 * Strength(*clip, p.weak)) << p.name;
  }
  // Shots and blasts are short and loud at once; the cannon is deeper than the pistol.
  auto lowShare = [](const char* name) {
    // A ratio of low to high strength, so a louder recording does not count as a deeper one. The
    // tiny addend keeps the division defined when a clip has nothing at 3000 Hz.
    const auto clip = SoundLibrary::Get(name);
    return Strength(*clip, 60) / (Strength(*clip, 3000) + 1e-9);
  };
  EXPECT_GT(lowShare("cannon_shot"), lowShare("pistol_shot"));
  EXPECT_GT(lowShare("explosion"), lowShare("rifle_shot"));
}

TEST(SoundLibrary, InterfaceSoundsAndUnknownNames) {
  for (std::string_view name : SoundLibrary::UiSounds()) EXPECT_NE(SoundLibrary::Get(name), nullptr) << name;
  EXPECT_GE(SoundLibrary::UiSounds().size(), 9u);  // the sound manager plays numbers up to 8
  // Capture has to be running before the lookup, or the message would be missed.
  engine::Log::StartCapture();
  EXPECT_EQ(SoundLibrary::Get("kazoo"), nullptr);
  EXPECT_TRUE(engine::Log::Contains("No sound is named \"kazoo\""));
  engine::Log::StopCapture();
}

class ExportTest : public ::testing::Test {
 protected:
  // The test's name is part of the path, so tests that run side by side do not delete each other's
  // files. The folder is not created here; that is left to the code being tested.
  fs::path dir = fs::temp_directory_path() /
                 ("qorvex-sounds-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
  void TearDown() override { fs::remove_all(dir); }

  void ExpectEveryClipWritten() const {
    for (const content::SoundInfo& info : SoundLibrary::Sounds()) {
      const fs::path file = dir / (std::string(info.name) + ".wav");
      std::ifstream in(file, std::ios::binary);
      // An ASSERT leaves only this helper, at the first file that is missing; the calling test
      // goes on.
      ASSERT_TRUE(in) << file;
      std::stringstream bytes;
      bytes << in.rdbuf();
      EXPECT_EQ(bytes.str(), engine::WavFile::Encode(*SoundLibrary::Get(info.name))) << file;
    }
  }
};

TEST_F(ExportTest, WritesEveryClipAsAWavFile) {
  // Neither folder exists yet, so the export has to create both levels.
  ASSERT_TRUE(content::ExportSounds((dir / "nested").string()));
  dir /= "nested";
  ExpectEveryClipWritten();
}

TEST_F(ExportTest, TheGameWritesThemFromTheCommandLine) {
  // The folder is quoted for the shell and the output is thrown away, so the exit status and the
  // written files are all that this test can judge.
  const std::string command = std::string(QORVEX_BINARY) + " --export-sounds '" + dir.string() + "' > /dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  ExpectEveryClipWritten();
}

TEST_F(ExportTest, ReportsAFolderThatCannotBeMade) {
  engine::Log::StartCapture();
  // Linux lets no one create folders under /proc, not even root, so this fails whatever rights the
  // tests run with.
  EXPECT_FALSE(content::ExportSounds("/proc/qorvex/sounds"));
  EXPECT_TRUE(engine::Log::Contains("Could not create /proc/qorvex/sounds"));
  engine::Log::StopCapture();
}

// ---------------------------------------------------------------------------------------------
// The clip cache in the data directory

class ClipCacheTest : public ExportTest {
 protected:
  // The cache directory is static and would outlive the fixture, so it is changed before the
  // folder is removed. Stopping the capture here also covers a test that an ASSERT ended early.
  void TearDown() override {
    SoundLibrary::SetCacheDirectory("");
    engine::Log::StopCapture();
    ExportTest::TearDown();
  }
  fs::path ClipFile(std::string_view name) const { return dir / "sounds" / (std::string(name) + ".clip"); }
};

TEST_F(ClipCacheTest, PreparingKeepsEveryClipForTheNextRunWithProgressRisingToOne) {
  SoundLibrary::SetCacheDirectory(dir.string());
  std::vector<float> shares;
  SoundLibrary::PrepareAll([&](float share) { shares.push_back(share); });
  // One progress call per sound, so the last share can be exactly 1.
  ASSERT_EQ(shares.size(), SoundLibrary::Sounds().size());
  EXPECT_TRUE(std::is_sorted(shares.begin(), shares.end()));
  EXPECT_FLOAT_EQ(shares.back(), 1.f);
  for (const content::SoundInfo& info : SoundLibrary::Sounds()) {
    SCOPED_TRACE(std::string(info.name));
    const auto cached = SoundLibrary::ReadCached(dir.string(), info.name);
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(cached->data, SoundLibrary::Get(info.name)->data);  // the very samples, not a copy of lesser depth
  }
}

// Each case writes a good file, spoils it in one way and expects both a null result and a log line
// with the reason.
TEST_F(ClipCacheTest, ADamagedOrForeignClipIsNeverUsed) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> spoil;
    const char* logged;
  };
  const Case cases[] = {
      {"cut short", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) - 6); }, "is damaged"},
      {"a sample changed",
       [](const fs::path& f) {
         std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
         io.seekp(static_cast<std::streamoff>(fs::file_size(f) / 2));
         io.put('\x7f');
       },
       "is damaged"},
      {"other recipes",
       [](const fs::path& f) {
         std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
         io.seekp(8);  // the recipe version after the magic
         io.put('\x63');
       },
       "from other recipes"},
  };
  const engine::AudioClipPtr clip = SoundLibrary::Get("ui_click");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Written anew for each case, so that one kind of damage does not add to the last.
    ASSERT_TRUE(SoundLibrary::WriteCached(dir.string(), *clip));
    // Shows that the file was accepted before the damage, so the null below comes from the damage
    // alone.
    ASSERT_NE(SoundLibrary::ReadCached(dir.string(), "ui_click"), nullptr);
    c.spoil(ClipFile("ui_click"));
    engine::Log::StartCapture();
    EXPECT_EQ(SoundLibrary::ReadCached(dir.string(), "ui_click"), nullptr);
    EXPECT_TRUE(engine::Log::Contains(c.logged));
  }
}

// Two runs share one data directory. The write times tell which clips the second run took from
// disk and which it made again.
TEST_F(ClipCacheTest, TheGameMakesItsSoundsOnceAndMakesADamagedOneAgain) {
  const std::string command =
      std::string(QORVEX_BINARY) + " --headless --frames 1 --data-dir '" + dir.string() + "' > /dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::map<std::string, fs::file_time_type> written;
  for (const auto& entry : fs::directory_iterator(dir / "sounds")) written[entry.path().filename()] = entry.last_write_time();
  ASSERT_GT(written.size(), 5u);
  // The first name in the map's sorted order. The size check above ensures that there is one.
  const std::string spoilt = written.begin()->first;
  fs::resize_file(dir / "sounds" / spoilt, 100);

  ASSERT_EQ(std::system(command.c_str()), 0);
  for (const auto& [file, time] : written) {
    SCOPED_TRACE(file);
    if (file == spoilt) {
      // ReadCached refuses a damaged file, so a clip here means that the second run replaced the
      // shortened one.
      EXPECT_NE(SoundLibrary::ReadCached(dir.string(), fs::path(file).stem().string()), nullptr);
    } else {
      EXPECT_EQ(fs::last_write_time(dir / "sounds" / file), time);  // read, not made again
    }
  }
}

}  // namespace
