#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The key-value preference store. Setters change memory; Save commits every change since the
// last save in one transaction, so a crash leaves the old or the new state, never a mix.
// Values are typed: reading a key as another type gives the default.
class Prefs {
 public:
  // Backed by a SQLite file (WAL). Only a file SQLite calls damaged or no database is moved
  // aside (with a log line) for a fresh store. A file that stays busy past busyWaitMs, that
  // cannot be opened for another reason, or that another copy of the game holds is left as it
  // is: the store then runs in memory, with the file's values when they can be read, and
  // writes nothing.
  static std::unique_ptr<Prefs> OpenFile(const std::string& path, int busyWaitMs = 2000);
  static std::unique_ptr<Prefs> InMemory();
  // The running engine's store.
  static Prefs& Current();

  ~Prefs();
  Prefs(const Prefs&) = delete;
  Prefs& operator=(const Prefs&) = delete;

  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();
  // Writes the pending changes; false (with a log line) when the file refused them, in which
  // case they stay pending for the next save.
  bool Save();

  const std::string& path() const { return path_; }
  bool persistent() const { return db_ != nullptr; }
  size_t pendingChanges() const { return dirty_.size() + (clearAll_ ? 1 : 0); }
  int saveCount() const { return saveCount_; }
  // Moves with every change of a value, and no two stores share one: a value read together with
  // the version may be kept until the version moves (for what is read every frame).
  uint64_t version() const { return version_; }

  class Transaction;

 private:
  using Value = std::variant<int, float, std::string>;
  Prefs() : version_(NextVersion()) {}
  static uint64_t NextVersion();
  void Changed() { version_ = NextVersion(); }
  // code is SQLite's primary result code of the failure.
  bool OpenDatabase(std::string& error, int& code, bool readOnly = false);
  bool TakeLock();
  void CloseDatabase();
  void Set(std::string_view key, Value value);
  bool WriteChanges(std::string& error);

  std::map<std::string, Value, std::less<>> values_;
  std::set<std::string, std::less<>> dirty_;
  bool clearAll_ = false;
  std::string path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* remove_ = nullptr;
  int saveCount_ = 0;
  int busyWaitMs_ = 2000;
  int lockFd_ = -1;  // held while this copy of the game owns the file
  int holds_ = 0;    // open transactions
  uint64_t version_;
};

// A group of changes that reaches the file in one commit or not at all. While one is open,
// Save holds the writes back; Commit saves them together. When that save fails, or the group
// ends without Commit, memory goes back to what it held when the group began, so memory and
// file agree again. Groups nest: only the outermost one writes.
class Prefs::Transaction {
 public:
  explicit Transaction(Prefs& prefs);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  bool Commit();
  void Rollback();

 private:
  void Restore();
  Prefs& prefs_;
  std::map<std::string, Value, std::less<>> values_;
  std::set<std::string, std::less<>> dirty_;
  bool clearAll_;
  bool open_ = true;
};

}  // namespace engine
