/*
 * Checks how gun data passes from JSON text to the game's statistics, in two steps. Parsing
 * rejects the whole document when its syntax or outer shape is wrong; reading then turns the
 * entries into guns and leaves out single faulty ones. Both steps report through the catalogue's
 * fault list, so the tests look at it after reading. The last test applies this to the shipped
 * file and adds balance rules for its guns.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "content/GunCatalog.h"
#include "engine/testing/TestWorld.h"

namespace {

using content::Catalog;
using content::GunCatalog;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class GunCatalogTest : public ::testing::Test {
 protected:
  engine::testing::TestWorld world;
};

TEST_F(GunCatalogTest, SyntaxErrorIsReportedWithFileAndPlaceAndGivesAnEmptyCatalogue) {
  const Catalog catalog = Catalog::Parse("guns.json", "{\n  \"version\": 1,\n  \"entries\": [\n    {\"displayName\": }\n  ]\n}\n");
  EXPECT_EQ(catalog.size(), 0u);
  ASSERT_EQ(catalog.faults().size(), 1u);
  EXPECT_THAT(catalog.faults()[0], HasSubstr("guns.json:4:21: syntax error"));
  EXPECT_TRUE(world.Logged("guns.json:4:21:"));
  EXPECT_TRUE(world.Logged("using an empty catalogue"));
  EXPECT_TRUE(GunCatalog::Read(catalog).GunDatas.empty());
}

TEST_F(GunCatalogTest, WrongShapesGiveAnEmptyCatalogue) {
  const std::pair<const char*, const char*> cases[] = {
      {"[]", "guns.json: /: expected an object"},
      {"{\"entries\": []}", "guns.json: /version: expected version 1"},
      {"{\"version\": 2, \"entries\": []}", "guns.json: /version: expected version 1"},
      {"{\"version\": 1, \"entries\": {}}", "guns.json: /entries: expected a list of entries"},
      {"", "guns.json:1:1:"},
  };
  for (auto [text, fault] : cases) {
    const Catalog catalog = Catalog::Parse("guns.json", text);
    EXPECT_EQ(catalog.size(), 0u) << text;
    ASSERT_FALSE(catalog.faults().empty()) << text;
    EXPECT_THAT(catalog.faults()[0], HasSubstr(fault)) << text;
  }
}

TEST_F(GunCatalogTest, FaultyEntriesAreLeftOutAndTheRestLoads) {
  const Catalog catalog = Catalog::Parse("guns.json", R"({"version": 1, "entries": [
    {"displayName": "Good", "purchaseCost": 300, "preloadStats": {"baseDamage": 20, "baseMagazine": 8}},
    {"displayName": "Typed", "purchaseCost": "cheap"},
    {"displayName": "Nested", "preloadStats": {"baseAccuracy": 130}},
    {"purchaseCost": 5},
    {"displayName": "Fraction", "baseUpgradeCost": 12.5},
    {"displayName": "Negative", "purchaseCost": -1},
    {"displayName": "Huge", "purchaseCost": 99999999999},
    "not an object",
    {"displayName": "Good", "purchaseCost": 1, "colour": "red"}
  ]})");
  const game::CombatStatsSO stats = GunCatalog::Read(catalog);
  // Entries 0 and 8 survive. The unknown field in entry 8 is only reported, and its repeated name
  // does not remove it from the list.
  ASSERT_EQ(stats.GunDatas.size(), 2u);
  const game::GunData& good = stats.GunDatas[0];
  EXPECT_EQ(good.displayName, "Good");
  EXPECT_EQ(good.purchaseCost, 300);
  EXPECT_FLOAT_EQ(good.damage, 20.f);  // the current statistics start at the base ones
  EXPECT_EQ(good.magazine, 8);
  EXPECT_FLOAT_EQ(good.accuracy, 80.f);  // absent fields keep the defaults
  EXPECT_EQ(good.baseUpgradeCost, 100);
  // Both survivors are called "Good", so a cost of 300 and not 1 shows that the lookup returns the
  // first.
  EXPECT_EQ(stats.GetGunDataByName("Good")->purchaseCost, 300);

  const auto& f = catalog.faults();
  // Looks for the text anywhere in the list, so the checks depend neither on the order of the
  // faults nor on their full wording.
  auto reported = [&](const std::string& text) {
    return std::any_of(f.begin(), f.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; });
  };
  EXPECT_TRUE(reported("guns.json: /entries/1/purchaseCost: expected a whole number, found string \"cheap\""));
  EXPECT_TRUE(reported("guns.json: /entries/2/preloadStats/baseAccuracy: 130 is outside 0 to 100"));
  EXPECT_TRUE(reported("guns.json: /entries/3: a gun needs a non-empty \"displayName\""));
  EXPECT_TRUE(reported("guns.json: /entries/4/baseUpgradeCost: expected a whole number, found number 12.5"));
  EXPECT_TRUE(reported("guns.json: /entries/5/purchaseCost: -1 is outside"));
  // The value lies above 2147483647, the largest signed 32-bit number, and must be refused rather
  // than wrapped into some other cost.
  EXPECT_TRUE(reported("guns.json: /entries/6/purchaseCost: 99999999999 is outside"));
  EXPECT_TRUE(reported("guns.json: /entries/7: expected an object"));
  EXPECT_TRUE(reported("guns.json: /entries/8/colour: unknown field, ignored"));
  EXPECT_TRUE(reported("the gun \"Good\" is listed twice; the first one is used"));
  // One bad value inside the nested statistics drops the whole gun, not just that field.
  EXPECT_TRUE(reported("guns.json: /entries/2: entry left out"));
}

TEST_F(GunCatalogTest, MissingFileGivesAnEmptyCatalogue) {
  const game::CombatStatsSO stats = GunCatalog::Load("no-such-catalogue.json");
  EXPECT_TRUE(stats.GunDatas.empty());
  // With no text to point into, the fault is placed at the document root, "/".
  EXPECT_TRUE(world.Logged("no-such-catalogue.json: /: file not found; using an empty catalogue"));
}

TEST_F(GunCatalogTest, ShippedCatalogueLoadsCleanAndProgresses) {
  const Catalog catalog = Catalog::Load(GunCatalog::FILE_NAME);
  const game::CombatStatsSO stats = GunCatalog::Read(catalog);
  // An empty matcher list demands no faults at all, warnings included, and prints the list if
  // there are any.
  EXPECT_THAT(catalog.faults(), ElementsAre());
  std::vector<std::string> names;
  for (const auto& gun : stats.GunDatas) names.push_back(gun.displayName);
  // The match is exact, so the two spaces before "(Rifle)" in the first name count, here and in
  // the lookup by name below.
  EXPECT_THAT(names, ElementsAre("vz. 24  (Rifle)", "Gasser Revolver (Pistol)", "Mauser Gewehr 98 (Rifle)",
                                 "Lee–Enfield Mk III (Rifle)", "Winchester 1897 (Shotgun)", "MP18 (Submachine Gun)",
                                 "Lewis Gun (Machine Gun)"));
  // The starters are owned; the fixed-position weapons keep their own settings.
  EXPECT_TRUE(stats.GetGunDataByName("vz. 24  (Rifle)")->isPurchased);
  EXPECT_TRUE(stats.GetGunDataByName("Gasser Revolver (Pistol)")->isPurchased);
  for (const char* fixed : {"MachineGunner", "Cannon", "Sniper"}) EXPECT_EQ(stats.GetGunDataByName(fixed), nullptr);

  // Starts below zero so that even a free first gun would pass. Owned guns are skipped, and the
  // comparison is strict, so two guns for sale at the same cost fail.
  int32_t previousCost = -1;
  for (const auto& gun : stats.GunDatas) {
    SCOPED_TRACE(gun.displayName);
    if (!gun.isPurchased) {
      EXPECT_GT(gun.purchaseCost, previousCost);  // dearer down the list
      previousCost = gun.purchaseCost;
    }
    EXPECT_GT(gun.damage, 0.f);
    EXPECT_GT(gun.fireRate, 0.f);
    EXPECT_GT(gun.magazine, 0);
    EXPECT_GT(gun.baseUpgradeCost, 0);
    EXPECT_LT(gun.accuracy, 100.f);
    // Level 10 is compared with the current statistics, which start at the base ones, so an
    // upgrade that adds nothing fails.
    const game::GunStats later = gun.GetStatsAtLevel(10);
    EXPECT_GT(later.damage, gun.damage);
    EXPECT_GT(later.fireRate, gun.fireRate);
  }
}

}  // namespace
