/*
 * Exercises the Prefs key-value store in memory and on an SQLite file: typed reads, change
 * tracking, saving, recovery from unusable files, and transactions. The file tests share a fixture
 * that gives each test a folder of its own and a captured log to search. Several prepare the file
 * through a first store, raw SQL or junk bytes, let go of it, then open it with Prefs::OpenFile
 * and check the values, the log and what is left on disk. Letting go matters, because a store
 * opened while another still holds the same file is not persistent and writes nothing.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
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
    // Process id and test name together keep test processes that run side by side out of each
    // other's folders.
    dir = fs::path(::testing::TempDir()) /
          ("qorvex-prefs-" + std::to_string(getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run left behind if it ended before TearDown, so that no old prefs.db
    // or .corrupt-1 file can sway a check.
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
  // Numbers are not converted either: "Coins" holds the int 250, yet reading it as a float gives
  // the default 2.5.
  EXPECT_FLOAT_EQ(prefs->GetFloat("Coins", 2.5f), 2.5f);
  EXPECT_EQ(prefs->GetString("Coins", "none"), "none");
  EXPECT_TRUE(prefs->HasKey("Coins"));
  // Brings the pending count to zero, so the counts below come only from the calls that follow.
  prefs->Save();
  prefs->SetInt("Coins", 250);  // unchanged values do not make a save write anything
  EXPECT_EQ(prefs->pendingChanges(), 0u);
  prefs->SetFloat("Coins", 250.f);  // a change of type is a change
  EXPECT_EQ(prefs->pendingChanges(), 1u);
  prefs->DeleteKey("Coins");
  EXPECT_FALSE(prefs->HasKey("Coins"));
}

// What is read every frame is kept with the version: it must move with each change and only then.
TEST(PrefsTest, TheVersionMovesWithEveryChangeAndNoTwoStoresShareOne) {
  auto prefs = Prefs::InMemory();
  auto other = Prefs::InMemory();
  // Both stores are empty, yet their versions differ: a value cached with one store's version
  // can't pass for current in the other.
  EXPECT_NE(prefs->version(), other->version());
  // The entries run in this order on one store, each on what the last one left. After "delete" the
  // store is empty, so "delete all" shows that the version moves even when there is nothing to
  // remove.
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"set", [&] { prefs->SetInt("Coins", 5); }},
      {"set another type", [&] { prefs->SetFloat("Coins", 5.f); }},
      {"delete", [&] { prefs->DeleteKey("Coins"); }},
      {"delete all", [&] { prefs->DeleteAll(); }},
      {"roll back", [&] {
         Prefs::Transaction group(*prefs);
         prefs->SetString("Name", "x");
         const uint64_t inside = prefs->version();
         group.Rollback();
         // The rollback takes a new version instead of going back to an old one. Together with the
         // check in the loop, the result differs from the version inside the group and from the
         // one before it, though the contents equal the latter.
         EXPECT_NE(prefs->version(), inside);
       }},
  };
  for (const auto& [what, change] : changes) {
    const uint64_t before = prefs->version();
    change();
    EXPECT_NE(prefs->version(), before) << what;
  }
  prefs->SetInt("Gold", 1);
  const uint64_t settled = prefs->version();
  prefs->SetInt("Gold", 1);  // the same value again
  prefs->GetInt("Gold");
  prefs->Save();
  EXPECT_EQ(prefs->version(), settled);
}

TEST_F(PrefsFileTest, SavedValuesSurviveReopeningAndUnsavedOnesDoNot) {
  {
    auto prefs = Prefs::OpenFile(path);
    ASSERT_TRUE(prefs->persistent());
    prefs->SetInt("Coins", 120);
    prefs->SetFloat("Volume", 0.5f);
    prefs->SetString("Name", "Qorvex");
    prefs->SetInt("Gone", 1);
    ASSERT_TRUE(prefs->Save());
    // "Gone" is already a row in the file by now, so the second save has to remove it there and
    // not just drop it from memory.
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
    prefs->DeleteAll();
    // Set after DeleteAll but before the save, so a single save must both clear the old rows "a"
    // and "b" and keep the new "c".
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
    // Long enough to hold a database header but without SQLite's signature at the start, so SQLite
    // rejects the content, not the act of opening.
    garbage << std::string(8192, '\x5a');
  }
  auto prefs = Prefs::OpenFile(path);
  EXPECT_TRUE(world.Logged("is unreadable"));
  EXPECT_TRUE(fs::exists(path + ".corrupt-1"));
  EXPECT_FALSE(prefs->HasKey("anything"));
  prefs->SetInt("Coins", 5);
  EXPECT_TRUE(prefs->Save());
  // Closes the store first, so the value read next can only have come from the file.
  prefs.reset();
  EXPECT_EQ(Prefs::OpenFile(path)->GetInt("Coins"), 5);
}

// Runs SQL on the file through a connection of its own, as another program would.
sqlite3* Connect(const std::string& path, const char* sql) {
  // The caller owns the returned connection and must close it; an open transaction in the SQL
  // keeps its lock until then. Failures are reported with EXPECT because ASSERT can't be used in a
  // function that returns a value.
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* message = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
  // SQLite allocates the message, so its own free function must release it; null, the case without
  // an error, is allowed.
  sqlite3_free(message);
  return db;
}

TEST_F(PrefsFileTest, RowsWithoutKeyOrTypeAreSkippedWithAWarning) {
  // The table is made without NOT NULL so that the damaged rows can be inserted at all. Of the
  // three rows one lacks a key and one a type, which gives the count of 2 in the warning; only
  // "Gold" is loaded.
  sqlite3_close(Connect(path,
                        "CREATE TABLE prefs (key TEXT, type TEXT, value);"
                        "INSERT INTO prefs VALUES (NULL, 'int', 1), ('Coins', NULL, 2), ('Gold', 'int', 7);"));
  auto prefs = Prefs::OpenFile(path);
  EXPECT_EQ(prefs->GetInt("Gold"), 7);
  EXPECT_FALSE(prefs->HasKey("Coins"));
  EXPECT_TRUE(prefs->persistent());
  EXPECT_TRUE(world.Logged("skipped 2 damaged rows"));
  EXPECT_FALSE(fs::exists(path + ".corrupt-1"));
}

TEST_F(PrefsFileTest, ALockedFileIsLeftAloneAndPlayRunsInMemory) {
  sqlite3_close(Connect(path, "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value);"
                              "INSERT INTO prefs VALUES ('Coins', 'int', 5);"));
  // Holds the exclusive lock, with the value 6 still uncommitted, until the COMMIT further down.
  sqlite3* holder = Connect(path, "BEGIN EXCLUSIVE; UPDATE prefs SET value = 6;");
  {
    auto prefs = Prefs::OpenFile(path, 50);
    EXPECT_TRUE(world.Logged("stayed locked"));
    EXPECT_FALSE(world.Logged("moved it to"));
    EXPECT_FALSE(prefs->persistent());
    // This 1 must stay in memory. The file finally reads 6, the holder's value, and neither 1 nor
    // the original 5.
    prefs->SetInt("Coins", 1);
    prefs->Save();
  }
  EXPECT_FALSE(fs::exists(path + ".corrupt-1"));
  sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(holder);
  EXPECT_EQ(Prefs::OpenFile(path)->GetInt("Coins"), 6);
}

TEST_F(PrefsFileTest, AFileThatCannotBeOpenedIsNotTakenForDamage) {
  fs::create_directories(path);  // a folder where the file should be
  auto prefs = Prefs::OpenFile(path);
  EXPECT_TRUE(world.Logged("cannot be used"));
  EXPECT_FALSE(world.Logged("moved it to"));
  EXPECT_FALSE(fs::exists(path + ".corrupt-1"));
  EXPECT_TRUE(fs::is_directory(path));
  EXPECT_FALSE(prefs->persistent());
}

TEST_F(PrefsFileTest, ASecondCopyOnTheSameFolderSaysSoAndWritesNothing) {
  auto first = Prefs::OpenFile(path);
  first->SetInt("Coins", 5);
  ASSERT_TRUE(first->Save());
  {
    auto second = Prefs::OpenFile(path);
    EXPECT_TRUE(world.Logged("Another copy of the game is using"));
    EXPECT_FALSE(second->persistent());
    EXPECT_EQ(second->GetInt("Coins"), 5);  // it still shows the player's profile
    second->SetInt("Coins", 9);
    second->Save();
  }
  // Gives up the file, so the next store can be the persistent one. It reads 5, which shows that
  // the second copy's 9 was never written.
  first.reset();
  auto again = Prefs::OpenFile(path);
  EXPECT_TRUE(again->persistent());
  EXPECT_EQ(again->GetInt("Coins"), 5);
}

// A folder nothing can be renamed in, for root too (which ignores the permission bits).
class FrozenFolder {
 public:
  // The folder is opened before its permissions are cut, and the descriptor is kept because the
  // destructor needs it to clear the flag again.
  explicit FrozenFolder(const fs::path& dir) : fd_(open(dir.c_str(), O_RDONLY | O_DIRECTORY)) {
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    int flags = 0;
    // The current flags are read first so that only the immutable bit changes. Where the file
    // system or the user's rights don't allow this, immutable_ stays false and the permission bits
    // alone must do.
    if (fd_ >= 0 && ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0) {
      flags |= FS_IMMUTABLE_FL;
      immutable_ = ioctl(fd_, FS_IOC_SETFLAGS, &flags) == 0;
    }
    dir_ = dir;
  }
  ~FrozenFolder() {
    int flags = 0;
    // The flag has to go before the permissions are restored: Linux refuses a chmod on an
    // immutable folder.
    if (immutable_ && ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0) {
      flags &= ~FS_IMMUTABLE_FL;
      ioctl(fd_, FS_IOC_SETFLAGS, &flags);
    }
    if (fd_ >= 0) close(fd_);
    fs::permissions(dir_, fs::perms::owner_all);
  }
  // For root only the immutable flag counts; for other users the missing write permission is
  // enough.
  bool frozen() const { return immutable_ || geteuid() != 0; }

 private:
  int fd_;
  bool immutable_ = false;
  fs::path dir_;
};

TEST_F(PrefsFileTest, ADamagedFileThatCannotBeMovedIsReportedAsSuch) {
  {
    std::ofstream garbage(path, std::ios::binary);
    garbage << std::string(8192, '\x5a');
  }
  // Declared outside the block so that the store outlives the freeze. The folder is thawed at the
  // end of the block, also when the test is skipped, since TearDown could not delete it otherwise.
  std::unique_ptr<Prefs> prefs;
  {
    FrozenFolder frozen(dir);
    if (!frozen.frozen()) GTEST_SKIP() << "no way to make the folder read-only here";
    prefs = Prefs::OpenFile(path);
  }
  EXPECT_TRUE(world.Logged("could not be moved aside"));
  EXPECT_FALSE(world.Logged("moved it to"));
  EXPECT_FALSE(fs::exists(path + ".corrupt-1"));
  EXPECT_FALSE(prefs->persistent());
}

// A child process saves 150 keys at a time, all with the round number, until it is killed.
TEST_F(PrefsFileTest, KillDuringAStormOfSavesLeavesExactlyOneCommittedSave) {
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipeFds[0]);
    // Opened only after the fork, because an SQLite connection must not be carried into a child
    // process. The parent opens its own once the child is dead.
    auto prefs = Prefs::OpenFile(path);
    for (int round = 1;; ++round) {
      for (int k = 0; k < 150; ++k) prefs->SetInt("key" + std::to_string(k), round);
      // _exit leaves at once, without running the exit handlers and stream flushes the child
      // inherited from the test process.
      if (!prefs->Save()) _exit(3);
      // Sent only after Save has succeeded, so each number the parent reads stands for a finished
      // save.
      if (write(pipeFds[1], &round, sizeof round) != sizeof round) _exit(4);
    }
  }
  // With the parent's write end closed, read returns 0 if the child dies early; otherwise it would
  // wait forever.
  close(pipeFds[1]);
  int reported = 0;
  while (reported < 40) {
    ASSERT_EQ(read(pipeFds[0], &reported, sizeof reported), static_cast<ssize_t>(sizeof reported));
  }
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  close(pipeFds[0]);
  ASSERT_TRUE(WIFSIGNALED(status));

  auto prefs = Prefs::OpenFile(path);
  EXPECT_FALSE(world.Logged("unreadable"));
  const int round = prefs->GetInt("key0", -1);
  // The child may have saved further rounds before the signal reached it, so the file can be ahead
  // of the last number read, but not behind it.
  EXPECT_GE(round, reported);
  // A save cut in half would show here as a mix of two rounds among the 150 keys.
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
    // A separate store reads the file while the group is open: it still finds 100, although memory
    // already holds 0.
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
  // The undone changes do not stay pending, so a later save won't try to write them again.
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
    Prefs::Transaction dropped(*prefs);
    prefs->SetInt("Coins", 1);
    prefs->SetInt("Extra", 2);
  }
  EXPECT_EQ(prefs->GetInt("Coins"), 5);
  EXPECT_FALSE(prefs->HasKey("Extra"));
  // The baseline for the nested case, taken after the dropped group.
  const int saves = prefs->saveCount();
  {
    Prefs::Transaction outer(*prefs);
    {
      Prefs::Transaction inner(*prefs);
      prefs->SetInt("Coins", 9);
      // The inner commit succeeds but only hands its change to the outer group, whose rollback
      // then takes "Coins" from 9 back to 5.
      EXPECT_TRUE(inner.Commit());
    }
    EXPECT_EQ(prefs->saveCount(), saves);  // only the outermost writes
    outer.Rollback();
  }
  EXPECT_EQ(prefs->GetInt("Coins"), 5);
}

}  // namespace
