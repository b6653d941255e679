/*
 * Feeds malformed or doubtful JSON text to the catalogue reader and checks both the returned
 * object and the log. A fault in the text itself gives an empty catalogue and one message with
 * file, line and column, while a merely doubtful value is logged and kept. The wave composer is
 * then run on bad files to show that the same faults reach its error stream and make it return
 * false.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "content/Catalog.h"
#include "content/EnemyCatalog.h"
#include "content/WaveComposer.h"
#include "engine/testing/TestWorld.h"

namespace {

using content::Catalog;
using ::testing::HasSubstr;

class CatalogTest : public ::testing::Test {
 protected:
  engine::testing::TestWorld world;
};

TEST_F(CatalogTest, EveryFailureGivesItsPlaceAndAnEmptyCatalogue) {
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  // The outer object and the entries list are levels 1 and 2, so 63 more brackets reach level 65,
  // one past the limit. They fill columns 28 to 90, hence the reported column 90.
  const std::string sixtyFive = "{\"version\": 1, \"entries\": [" + std::string(63, '[') + std::string(63, ']') + "]}";
  const std::pair<std::string, std::string> cases[] = {
      {"{\"version\": 1, \"entries\": [{\"startWave\": 1e400}]}", "enemies.json:1:46: number overflow"},
      {deep, "enemies.json:1:65: nested deeper than 64 levels"},
      {sixtyFive, "enemies.json:1:90: nested deeper than 64 levels"},
      {std::string(Catalog::MAX_BYTES + 1, ' '), "enemies.json:1:1: larger than"},
  };
  for (const auto& [text, fault] : cases) {
    SCOPED_TRACE(fault);
    const Catalog catalog = Catalog::Parse("enemies.json", text);
    EXPECT_EQ(catalog.size(), 0u);
    ASSERT_EQ(catalog.faults().size(), 1u);
    EXPECT_THAT(catalog.faults()[0], HasSubstr(fault));
    EXPECT_EQ(catalog.errors(), 1u);
    EXPECT_TRUE(world.Logged("using an empty catalogue"));
  }
  // Deep but within the limit, and brackets inside strings do not count.
  const std::string fine = "{\"version\": 1, \"entries\": [{\"enemyName\": \"" + std::string(200, '[') + "\"}]}";
  EXPECT_EQ(Catalog::Parse("enemies.json", fine).size(), 1u);
}

TEST_F(CatalogTest, ARepeatedKeyAndNegativeRewardsAreWarnedAboutAndKept) {
  const Catalog catalog = Catalog::Parse("enemies.json", R"({"version": 1, "entries": [
    {"enemyName": "Enemy Soldier", "startWave": 1, "coinsPerKill": -5, "spawnWeight": -2, "startWave": 99},
    {"enemyName": "Sapper", "startWave": -3, "pointsPerKill": -1, "experiencePerKill": -4}
  ]})");
  const auto rows = content::EnemyCatalog::Read(catalog);
  ASSERT_EQ(rows.size(), 2u);
  // Of the two startWave values, 1 and then 99, the later one wins.
  EXPECT_EQ(rows[0].info.startWave, 99);
  EXPECT_EQ(rows[0].info.coinsPerKill, -5);
  EXPECT_EQ(rows[0].info.spawnWeight, -2.f);
  // Warnings do not count as errors, so a caller that tests errors() still accepts this file.
  EXPECT_EQ(catalog.errors(), 0u);
  const std::string expected[] = {"/entries/0/startWave: key given twice",   "/entries/0/coinsPerKill: -5 is negative",
                                  "/entries/1/startWave: -3 is negative",    "/entries/1/pointsPerKill: -1 is negative",
                                  "/entries/1/experiencePerKill: -4 is negative"};
  for (const std::string& line : expected) EXPECT_TRUE(world.Logged(line)) << line;
  EXPECT_FALSE(world.Logged("spawnWeight: -2"));  // negative weights are the composer's business
}

TEST_F(CatalogTest, ComposingRefusesAnEndlessFileAndANumberOutOfRange) {
  std::ostringstream out, errors;
  // The device never reaches an end, so the reader has to stop at its size limit; reading to the
  // end first would hang here.
  EXPECT_FALSE(content::ComposeWaves(1, 2, 1, "/dev/zero", out, errors));
  EXPECT_THAT(errors.str(), HasSubstr("larger than"));

  const std::string file = ::testing::TempDir() + "/qorvex-overflow.json";
  {
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the composer opens it.
    std::ofstream(file) << "{\"version\": 1, \"entries\": [{\"enemyName\": \"A\", \"spawnWeight\": 1e400}]}";
  }
  std::ostringstream out2, errors2;
  EXPECT_FALSE(content::ComposeWaves(1, 2, 1, file, out2, errors2));
  EXPECT_THAT(errors2.str(), HasSubstr("qorvex-overflow.json:1:"));
  EXPECT_EQ(out2.str(), "");
  std::remove(file.c_str());
}

}  // namespace
