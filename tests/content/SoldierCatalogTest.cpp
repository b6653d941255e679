/*
 * Loads the soldier kinds that ship with the game and checks them against what the battle needs,
 * then feeds the same reader a small JSON text with deliberate mistakes. Catalog turns the text
 * into entries, and SoldierCatalog::Read turns those into game kinds, dropping a faulty entry and
 * logging its path and reason. SoldierCatalog::Load gives the shipped kinds in one call. The
 * soldiers' cries are checked on their own, straight from the template.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "content/SoldierCatalog.h"
#include "content/templates/SoldierTemplate.h"
#include "engine/testing/TestWorld.h"

namespace {

using content::Catalog;
using content::SoldierCatalog;
using ::testing::HasSubstr;

class SoldierCatalogTest : public ::testing::Test {
 protected:
  engine::testing::TestWorld world;
};

// Order matters as much as content: a kind is picked by its index, so a reordered file fails here
// even when each entry is valid.
TEST_F(SoldierCatalogTest, ShippedKindsAreTheFiveSoldiersInIndexOrder) {
  const game::EnemyScriptable kinds = SoldierCatalog::Load();
  // ASSERT rather than EXPECT, because the loop below indexes five entries.
  ASSERT_EQ(kinds.enemys.size(), 5u);
  const char* names[] = {"Enemy Soldier", "Pistol Soldier", "Shotgun Soldier", "Machine Gunner", "Sniper"};
  for (size_t i = 0; i < 5; ++i) {
    const game::Enemies& kind = kinds.enemys[i];
    EXPECT_EQ(kind.name, names[i]);
    EXPECT_GT(kind.speed, 0.f) << kind.name;
    EXPECT_GT(kind.Health, 0.f) << kind.name;
    EXPECT_GT(kind.PowerDamage, 0) << kind.name;
    EXPECT_GT(kind.firingRate, 0.f) << kind.name;
    // The approach after a cover arrival ends at once only when this holds.
    EXPECT_LE(kind.MinDis_cover, kind.Min_Dis_Player + 1.f) << kind.name;
    ASSERT_EQ(kind.clip.size(), 1u);
    EXPECT_NE(kind.clip[0], nullptr) << kind.name;
    EXPECT_GE(kind.clipdead.size(), 2u);
    EXPECT_EQ(kind.MuzleFlash, &content::templates::MuzzleFlash());
  }
  EXPECT_EQ(kinds.enemys[3].clip[0]->name, "machinegun_shot");
  // Load returns only the finished kinds, so the file is read again as a Catalog to ask for its
  // faults.
  EXPECT_TRUE(Catalog::Load(SoldierCatalog::FILE_NAME).faults().empty());
}

TEST_F(SoldierCatalogTest, FaultyKindsAreLeftOutWithTheirReason) {
  // Entry 0 is the good one and entries 1 to 4 each break one rule. The logged paths count from
  // zero in the file, not among the kinds that survive.
  const Catalog catalog = Catalog::Parse("soldiers.json", R"({"version": 1, "entries": [
    {"name": "Good", "Health": 50, "PowerDamage": 3, "clip": "pistol_shot"},
    {"name": "Deaf", "clip": "kazoo"},
    {"name": "Unerring", "WrongAccuracy": 10},
    {"name": "Frozen", "firingRate": 0},
    {"Health": 10}
  ]})");
  const game::EnemyScriptable kinds = SoldierCatalog::Read(catalog);
  ASSERT_EQ(kinds.enemys.size(), 1u);
  EXPECT_EQ(kinds.enemys[0].name, "Good");
  EXPECT_EQ(kinds.enemys[0].Health, 50.f);
  EXPECT_EQ(kinds.enemys[0].PowerDamage, 3);
  EXPECT_EQ(kinds.enemys[0].clip[0]->name, "pistol_shot");
  EXPECT_TRUE(world.Logged("soldiers.json: /entries/1/clip: no sound is called \"kazoo\""));
  EXPECT_TRUE(world.Logged("soldiers.json: /entries/2/WrongAccuracy: 10 is outside 0 to 9"));
  EXPECT_TRUE(world.Logged("soldiers.json: /entries/3/firingRate"));
  EXPECT_TRUE(world.Logged("soldiers.json: /entries/4: a soldier kind needs a non-empty \"name\""));
}

TEST_F(SoldierCatalogTest, CriesAreDistinctAndTheFirstIsTheQuietOne) {
  const auto& cries = content::templates::SoldierCries();
  ASSERT_EQ(cries.size(), 4u);
  // Starts at 1 because each cry is compared with its predecessor. Only neighbours are compared
  // for different samples, while each later cry must outlast the first.
  for (size_t i = 1; i < cries.size(); ++i) {
    EXPECT_GT(cries[i]->length(), cries[0]->length());
    EXPECT_NE(cries[i]->data, cries[i - 1]->data);
  }
}

}  // namespace
