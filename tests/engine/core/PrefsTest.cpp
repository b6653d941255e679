/*
 * Drives a key-value store in memory and on disk and checks typed reads, pending changes, recovery
 * from a garbage file, a killed writer and transactions. The disk cases share a fixture that gives
 * each test its own folder and captures the log. Most of them write through one Prefs object and
 * then open a second on the same path, because the first also answers with values it has not saved
 * yet. Transactions are judged from both sides, by what the live object returns and by what a
 * reopened one finds.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Prefs.h"
#include "engine/testing/StoreFaults.h"
#include "engine/testing/TestWorld.h"

namespace {

namespace fs = std::filesystem;
using engine::Prefs;

class PrefsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name together keep test processes that run at the same time out
    // of each other's folders.
    dir = fs::path(::testing::TempDir()) /
          ("qorvex-prefs-" + std::to_string(getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A killed run leaves its folder behind and process ids come round again, so old contents go
    // before the folder is made.
    fs::remove_all(dir);
    fs::create_directories(dir);
    path = (dir / "prefs.db").string();
  }
  void TearDown() override { fs::remove_all(dir); }

  engine::testing::TestWorld world;  // captures the log
  fs::path dir;
  std::string path;
};

TEST(PrefsTest, TypedValuesWithDefaults) {
  auto prefs = Prefs::InMemory();
  prefs->SetInt("Coins", 250);
  prefs->SetFloat("Slider_Sensivity", 0.75f);
  prefs->SetString("PlayerName", "رضا");
  EXPECT_EQ(prefs->GetInt("Coins"), 250);
  EXPECT_FLOAT_EQ(prefs->GetFloat("Slider_Sensivity"), 0.75f);
  EXPECT_EQ(prefs->GetString("PlayerName"), "رضا");
  // Missing keys and keys of another type give the default.
  EXPECT_EQ(prefs->GetInt("Gold", 7), 7);
  EXPECT_EQ(prefs->GetInt("PlayerName", -1), -1);
  EXPECT_FLOAT_EQ(prefs->GetFloat("Coins", 2.5f), 2.5f);
  EXPECT_EQ(prefs->GetString("Coins", "none"), "none");
  EXPECT_TRUE(prefs->HasKey("Coins"));
  // This brings the pending count down to zero, the starting point for the two counts below.
  prefs->Save();
  prefs->SetInt("Coins", 250);  // unchanged values do not make a save write anything
  EXPECT_EQ(prefs->pendingChanges(), 0u);
  prefs->SetFloat("Coins", 250.f);  // a change of type is a change
  EXPECT_EQ(prefs->pendingChanges(), 1u);
  prefs->DeleteKey("Coins");
  EXPECT_FALSE(prefs->HasKey("Coins"));
}

TEST_F(PrefsFileTest, SavedValuesSurviveReopeningAndUnsavedOnesDoNot) {
  {
    // The block destroys this store before the second one opens, so the reads below can only come
    // from the file.
    auto prefs = Prefs::OpenFile(path);
    ASSERT_TRUE(prefs->persistent());
    prefs->SetInt("Coins", 120);
    prefs->SetFloat("Volume", 0.5f);
    prefs->SetString("Name", "Qorvex");
    prefs->SetInt("Gone", 1);
    ASSERT_TRUE(prefs->Save());
    // "Gone" was already saved once, so the second save has to remove a stored key, not merely
    // leave out one that was never written.
    prefs->DeleteKey("Gone");
    ASSERT_TRUE(prefs->Save());
  }
  auto prefs = Prefs::OpenFile(path);
  EXPECT_EQ(prefs->GetInt("Coins"), 120);
  EXPECT_FLOAT_EQ(prefs->GetFloat("Volume"), 0.5f);
  EXPECT_EQ(prefs->GetString("Name"), "Qorvex");
  EXPECT_FALSE(prefs->HasKey("Gone"));
}

TEST_F(PrefsFileTest, DeleteAllErasesTheFileContentsOnSave) {
  {
    auto prefs = Prefs::OpenFile(path);
    prefs->SetInt("a", 1);
    prefs->SetInt("b", 2);
    prefs->Save();
    // One save carries both the wipe and the key set after it: "a" and "b" must go while "c"
    // stays.
    prefs->DeleteAll();
    prefs->SetInt("c", 3);
    prefs->Save();
  }
  auto prefs = Prefs::OpenFile(path);
  EXPECT_FALSE(prefs->HasKey("a"));
  EXPECT_FALSE(prefs->HasKey("b"));
  EXPECT_EQ(prefs->GetInt("c"), 3);
}

TEST_F(PrefsFileTest, CorruptFileIsMovedAsideAndPlayGoesOnWithAFreshStore) {
  {
    std::ofstream garbage(path, std::ios::binary);
    garbage << std::string(8192, '\x5a');
  }
  auto prefs = Prefs::OpenFile(path);
  EXPECT_TRUE(world.Logged("is unreadable"));
  EXPECT_TRUE(fs::exists(path + ".corrupt-1"));
  EXPECT_FALSE(prefs->HasKey("anything"));
  prefs->SetInt("Coins", 5);
  EXPECT_TRUE(prefs->Save());
  // Closes the replacement store first, so that the last line reads what it left in the file.
  prefs.reset();
  EXPECT_EQ(Prefs::OpenFile(path)->GetInt("Coins"), 5);
}

// A child process saves 150 keys at a time, all with the round number, until it is killed.
TEST_F(PrefsFileTest, KillDuringAStormOfSavesLeavesExactlyOneCommittedSave) {
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipeFds[0]);
    auto prefs = Prefs::OpenFile(path);
    for (int round = 1;; ++round) {
      for (int k = 0; k < 150; ++k) prefs->SetInt("key" + std::to_string(k), round);
      if (!prefs->Save()) _exit(3);
      // The number is sent only after Save succeeded, so each round the parent reads is one
      // already committed.
      if (write(pipeFds[1], &round, sizeof round) != sizeof round) _exit(4);
    }
  }
  // With the parent's copy of the write end closed, read returns 0 if the child dies early and the
  // assertion fails. Left open, it would block for ever.
  close(pipeFds[1]);
  int reported = 0;
  while (reported < 40) {
    ASSERT_EQ(read(pipeFds[0], &reported, sizeof reported), static_cast<ssize_t>(sizeof reported));
  }
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  close(pipeFds[0]);
  // Tells a child ended by the signal from one that left by itself with code 3 or 4.
  ASSERT_TRUE(WIFSIGNALED(status));

  auto prefs = Prefs::OpenFile(path);
  EXPECT_FALSE(world.Logged("unreadable"));
  const int round = prefs->GetInt("key0", -1);
  // The child may finish more saves between its last report read here and the signal. With 40
  // reported, the file may hold round 42, but never 39.
  EXPECT_GE(round, reported);
  // Every key must carry the round of "key0"; a save that was only partly applied would show a mix
  // of two rounds.
  for (int k = 0; k < 150; ++k) EXPECT_EQ(prefs->GetInt("key" + std::to_string(k), -1), round) << k;
}

}  // namespace

namespace {

TEST_F(PrefsFileTest, ATransactionHoldsItsSavesAndCommitsThemTogether) {
  auto prefs = Prefs::OpenFile(path);
  prefs->SetInt("Gold", 100);
  ASSERT_TRUE(prefs->Save());
  {
    Prefs::Transaction purchase(*prefs);
    prefs->SetInt("Gold", 0);
    EXPECT_TRUE(prefs->Save());  // held
    prefs->SetInt("vz. 24  (Rifle)", 1);
    // Another store on the same file still finds 100, which shows that the held Save wrote nothing
    // even though it returned true.
    EXPECT_EQ(Prefs::OpenFile(path)->GetInt("Gold"), 100);
    EXPECT_TRUE(purchase.Commit());
  }
  auto reopened = Prefs::OpenFile(path);
  EXPECT_EQ(reopened->GetInt("Gold"), 0);
  EXPECT_EQ(reopened->GetInt("vz. 24  (Rifle)"), 1);
}

TEST_F(PrefsFileTest, AFailedCommitLeavesMemoryAndFileAsBefore) {
  auto prefs = Prefs::OpenFile(path);
  prefs->SetInt("Gold", 100);
  prefs->SetString("Name", "a");
  ASSERT_TRUE(prefs->Save());
  // "Gold" sorts before "Name" and "Owned": the save fails after writing some rows.
  ASSERT_TRUE(engine::testing::FailWritesOfKey(path, "Owned"));
  // A changed, a deleted and an added key are all in the transaction, so undoing it needs three
  // different repairs.
  Prefs::Transaction purchase(*prefs);
  prefs->SetInt("Gold", 0);
  prefs->DeleteKey("Name");
  prefs->SetInt("Owned", 1);
  prefs->Save();
  EXPECT_FALSE(purchase.Commit());
  EXPECT_TRUE(world.Logged("could not be saved"));
  EXPECT_EQ(prefs->GetInt("Gold"), 100);
  EXPECT_EQ(prefs->GetString("Name"), "a");
  EXPECT_FALSE(prefs->HasKey("Owned"));
  // The restored values equal those in the file, so the failed changes must not stay queued for a
  // later save.
  EXPECT_EQ(prefs->pendingChanges(), 0u);
  ASSERT_TRUE(engine::testing::ClearWriteFaults(path));
  auto reopened = Prefs::OpenFile(path);
  EXPECT_EQ(reopened->GetInt("Gold"), 100);
  EXPECT_EQ(reopened->GetString("Name"), "a");
  EXPECT_FALSE(reopened->HasKey("Owned"));
}

TEST(PrefsTest, TransactionsRollBackWhenDroppedAndNestInsideTheOutermost) {
  auto prefs = Prefs::InMemory();
  prefs->SetInt("Coins", 5);
  prefs->Save();
  {
    // Leaving the block without Commit rolls back: "Coins" returns from 1 to 5 and "Extra"
    // disappears.
    Prefs::Transaction dropped(*prefs);
    prefs->SetInt("Coins", 1);
    prefs->SetInt("Extra", 2);
  }
  EXPECT_EQ(prefs->GetInt("Coins"), 5);
  EXPECT_FALSE(prefs->HasKey("Extra"));
  const int saves = prefs->saveCount();
  {
    Prefs::Transaction outer(*prefs);
    {
      Prefs::Transaction inner(*prefs);
      prefs->SetInt("Coins", 9);
      // The inner Commit succeeds but only hands its change to the outer transaction, whose
      // Rollback then takes "Coins" from 9 back to 5.
      EXPECT_TRUE(inner.Commit());
    }
    EXPECT_EQ(prefs->saveCount(), saves);  // only the outermost writes
    outer.Rollback();
  }
  EXPECT_EQ(prefs->GetInt("Coins"), 5);
}

}  // namespace
