/*
 * Reads a whole SQLite table into a map at open, answers getters from that map alone, and writes
 * back just the keys that changed. OpenFile takes a lock file first, then opens and checks the
 * database; a store left without a connection still works in memory. A setter or delete changes
 * values_, notes the change in dirty_ or clearAll_, and takes a new version. Save turns those
 * notes into one database transaction.
 */
#include "engine/core/Prefs.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// The value column has no declared type, so SQLite stores what is bound without converting it: the
// string 12 stays text. The type column tells the loader which alternative of Value to rebuild.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL CHECK (type IN ('int', 'float', 'string')),"
    " value)";

bool Exec(sqlite3* db, const char* sql, std::string& error) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  error = message ? message : sqlite3_errmsg(db);
  sqlite3_free(message);
  return false;
}

// Moves a damaged file and its journal aside under a name that is not taken yet. False with
// the reason when the file could not be moved (a read-only folder or mount).
bool MoveAside(const std::string& path, std::string& target, std::string& failure) {
  namespace fs = std::filesystem;
  for (int n = 1;; ++n) {
    target = path + ".corrupt-" + std::to_string(n);
    std::error_code ec;
    if (!fs::exists(target, ec)) break;
  }
  std::error_code ec;
  fs::rename(path, target, ec);
  if (ec) {
    failure = ec.message();
    return false;
  }
  // The journal files hold pages of the old database. Left behind, they would sit beside the fresh
  // file under the names SQLite looks for. A failure here is ignored, since the main file has
  // already moved.
  for (const char* suffix : {"-wal", "-shm"}) {
    std::error_code ignored;
    if (fs::exists(path + suffix, ignored)) fs::rename(path + suffix, target + suffix, ignored);
  }
  return true;
}

// What SQLite says is wrong with the file itself, as opposed to its surroundings (locks, disk,
// permissions), which moving the file would not mend.
bool Damaged(int code) { return code == SQLITE_NOTADB || code == SQLITE_CORRUPT; }

}  // namespace

uint64_t Prefs::NextVersion() {
  static std::atomic<uint64_t> last{0};
  return ++last;
}

std::unique_ptr<Prefs> Prefs::InMemory() { return std::unique_ptr<Prefs>(new Prefs()); }

std::unique_ptr<Prefs> Prefs::OpenFile(const std::string& path, int busyWaitMs) {
  std::unique_ptr<Prefs> prefs(new Prefs());
  prefs->path_ = path;
  prefs->busyWaitMs_ = busyWaitMs;
  std::string error;
  int code = SQLITE_OK;

  // In memory with the file's values, the file untouched.
  auto readOnly = [&]() {
    // A failed attempt may leave an open connection and some loaded rows, so both go before the
    // read-only try. The last close leaves db_ null, which is what makes Save write nothing.
    prefs->CloseDatabase();
    prefs->values_.clear();
    std::string ignored;
    int ignoredCode = SQLITE_OK;
    if (!prefs->OpenDatabase(ignored, ignoredCode, true)) prefs->values_.clear();
    prefs->CloseDatabase();
    return std::move(prefs);
  };

  if (!prefs->TakeLock()) {
    Log::Error("Another copy of the game is using {}; this one keeps its changes in memory and writes nothing",
               path);
    return readOnly();
  }
  if (prefs->OpenDatabase(error, code)) return prefs;

  if (code == SQLITE_BUSY || code == SQLITE_LOCKED) {
    Log::Error("Preferences file {} stayed locked ({}); running on an in-memory store, the file is left as it is",
               path, error);
    return readOnly();
  }
  if (!Damaged(code)) {
    Log::Error("Preferences file {} cannot be used ({}); running on an in-memory store, progress will not be kept",
               path, error);
    return readOnly();
  }

  prefs->CloseDatabase();
  prefs->values_.clear();
  std::string aside, failure;
  if (!MoveAside(path, aside, failure)) {
    Log::Error("Preferences file {} is damaged ({}) and could not be moved aside ({}); running on an in-memory "
               "store, progress will not be kept",
               path, error, failure);
    return prefs;
  }
  Log::Error("Preferences file {} is unreadable ({}); moved it to {} and starting with a fresh store", path, error,
             aside);
  if (prefs->OpenDatabase(error, code)) return prefs;

  prefs->CloseDatabase();
  prefs->values_.clear();
  Log::Error("Preferences file {} cannot be created ({}); progress will not be kept", path, error);
  return prefs;
}

bool Prefs::TakeLock() {
  lockFd_ = ::open((path_ + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (lockFd_ < 0) return true;  // no lock file possible (read-only folder): nothing to guard
  if (::flock(lockFd_, LOCK_EX | LOCK_NB) == 0) return true;
  // errno is read before close can change it. Only EWOULDBLOCK means another holder; any other
  // failure, such as a file system without locks, lets the game go on without a lock.
  const bool held = errno == EWOULDBLOCK;
  ::close(lockFd_);
  lockFd_ = -1;
  return !held;
}

Prefs& Prefs::Current() { return Engine::Current().prefs(); }

Prefs::~Prefs() {
  if (db_) Save();
  CloseDatabase();
  // The lock goes last, after the final save and the close, so another copy cannot take the file
  // while this one still writes. Closing the descriptor releases the flock.
  if (lockFd_ >= 0) ::close(lockFd_);
}

bool Prefs::OpenDatabase(std::string& error, int& code, bool readOnly) {
  auto fail = [&]() {
    error = sqlite3_errmsg(db_);
    // The low byte is the primary code: 517 (SQLITE_BUSY_SNAPSHOT) becomes 5 (SQLITE_BUSY), which
    // OpenFile can compare.
    code = sqlite3_errcode(db_) & 0xff;
    return false;
  };
  const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  if (sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    if (!db_) {
      error = "out of memory";
      code = SQLITE_NOMEM;
      return false;
    }
    return fail();
  }
  // Retries a busy file for a while before giving up.
  sqlite3_busy_timeout(db_, busyWaitMs_);
  auto exec = [&](const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK || fail(); };
  if (!readOnly) {
    if (!exec("PRAGMA journal_mode=WAL")) return false;
    if (!exec("PRAGMA synchronous=NORMAL")) return false;
    if (!exec(kSchema)) return false;
  }

  sqlite3_stmt* check = nullptr;
  if (sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK) return fail();
  // The check returns one row saying ok, or rows naming problems, of which the first is kept.
  // Without a row the check could not run, as with a busy file, and SQLite's own code tells
  // OpenFile what to do.
  const int checked = sqlite3_step(check);
  const char* verdict = checked == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(check, 0)) : nullptr;
  const bool healthy = verdict && std::string_view(verdict) == "ok";
  if (!healthy) {
    if (verdict) {
      error = verdict;
      code = SQLITE_CORRUPT;  // the check itself ran and found damage
    } else {
      error = sqlite3_errmsg(db_);
      code = sqlite3_errcode(db_) & 0xff;
    }
  }
  sqlite3_finalize(check);
  if (!healthy) return false;

  sqlite3_stmt* select = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs", -1, &select, nullptr) != SQLITE_OK) return fail();
  int rc;
  int skipped = 0;
  while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
    const unsigned char* keyText = sqlite3_column_text(select, 0);
    const unsigned char* typeText = sqlite3_column_text(select, 1);
    // A row without a key or a type is damage: it is skipped, the rest still counts.
    if (!keyText || !typeText) {
      ++skipped;
      continue;
    }
    const std::string key = reinterpret_cast<const char*>(keyText);
    const std::string_view type = reinterpret_cast<const char*>(typeText);
    if (type == "int") {
      values_[key] = static_cast<int>(sqlite3_column_int64(select, 2));
    } else if (type == "float") {
      values_[key] = static_cast<float>(sqlite3_column_double(select, 2));
    } else {
      const unsigned char* text = sqlite3_column_text(select, 2);
      values_[key] = std::string(text ? reinterpret_cast<const char*>(text) : "");
    }
  }
  if (rc != SQLITE_DONE) {
    fail();
    sqlite3_finalize(select);
    return false;
  }
  sqlite3_finalize(select);
  if (skipped > 0) Log::Warning("Preferences file {}: skipped {} damaged rows without a key or a type", path_, skipped);
  if (readOnly) return true;

  if (sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?, ?, ?)", -1, &upsert_,
                         nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?", -1, &remove_, nullptr) != SQLITE_OK) {
    return fail();
  }
  return true;
}

void Prefs::CloseDatabase() {
  // Statements go before the connection, since sqlite3_close refuses while one is left. Finalizing
  // null does nothing, so this also serves a store that never opened or is closed already.
  sqlite3_finalize(upsert_);
  sqlite3_finalize(remove_);
  upsert_ = remove_ = nullptr;
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

int Prefs::GetInt(std::string_view key, int defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const int* v = std::get_if<int>(&it->second);
  return v ? *v : defaultValue;
}

float Prefs::GetFloat(std::string_view key, float defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const float* v = std::get_if<float>(&it->second);
  return v ? *v : defaultValue;
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::string(defaultValue);
  const std::string* v = std::get_if<std::string>(&it->second);
  return v ? *v : std::string(defaultValue);
}

// A change of type counts as a change even for an equal number: int 1 replaced by float 1 is
// stored and marked. A key set many times between saves is in dirty_ once, and the save writes its
// latest value.
void Prefs::Set(std::string_view key, Value value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::move(value));
  } else if (it->second == value) {
    return;  // unchanged: write-through saves stay cheap
  } else {
    it->second = std::move(value);
  }
  dirty_.emplace(key);
  Changed();
}

void Prefs::SetInt(std::string_view key, int value) { Set(key, value); }
void Prefs::SetFloat(std::string_view key, float value) { Set(key, value); }
void Prefs::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

bool Prefs::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void Prefs::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  // The key stays marked while missing from values_, which is how WriteChanges knows to delete its
  // row.
  dirty_.emplace(key);
  Changed();
}

void Prefs::DeleteAll() {
  values_.clear();
  // Emptying the table covers the earlier marks. Keys set afterwards are marked again: DeleteAll
  // and then SetInt on one key give two pending changes, written in that order.
  dirty_.clear();
  clearAll_ = true;
  Changed();
}

bool Prefs::Save() {
  if (holds_ > 0) return true;  // the open transaction writes
  if (!db_) {
    dirty_.clear();
    clearAll_ = false;
    ++saveCount_;
    return true;
  }
  if (dirty_.empty() && !clearAll_) return true;
  std::string error;
  if (!WriteChanges(error)) {
    // Ends the transaction a failed statement left open. If BEGIN itself failed, there is none and
    // ROLLBACK fails too; its message goes to a separate string so that the first error is the one
    // logged.
    std::string ignored;
    Exec(db_, "ROLLBACK", ignored);
    Log::Error("Preferences could not be saved to {}: {}", path_, error);
    return false;
  }
  dirty_.clear();
  clearAll_ = false;
  ++saveCount_;
  return true;
}

bool Prefs::WriteChanges(std::string& error) {
  // IMMEDIATE takes the write lock at once, so a busy file fails here, after the busy timeout,
  // before any row is touched.
  if (!Exec(db_, "BEGIN IMMEDIATE", error)) return false;
  if (clearAll_ && !Exec(db_, "DELETE FROM prefs", error)) return false;
  for (const std::string& key : dirty_) {
    auto it = values_.find(key);
    sqlite3_stmt* stmt = it == values_.end() ? remove_ : upsert_;
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    // SQLITE_STATIC makes SQLite keep the pointer instead of a copy; the key in dirty_ and the
    // text in values_ both stay put until the step below.
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (it != values_.end()) {
      const Value& v = it->second;
      if (const int* i = std::get_if<int>(&v)) {
        sqlite3_bind_text(stmt, 2, "int", -1, SQLITE_STATIC);
        sqlite3_bind_int64(stmt, 3, *i);
      } else if (const float* f = std::get_if<float>(&v)) {
        sqlite3_bind_text(stmt, 2, "float", -1, SQLITE_STATIC);
        sqlite3_bind_double(stmt, 3, static_cast<double>(*f));
      } else {
        const std::string& s = std::get<std::string>(v);
        sqlite3_bind_text(stmt, 2, "string", -1, SQLITE_STATIC);
        sqlite3_bind_text(stmt, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
      }
    }
    if (sqlite3_step(stmt) != SQLITE_DONE) {
      error = sqlite3_errmsg(db_);
      sqlite3_reset(stmt);
      return false;
    }
    sqlite3_reset(stmt);
  }
  return Exec(db_, "COMMIT", error);
}

// Copies all values and pending marks, so opening a group costs more the more keys the store
// holds.
Prefs::Transaction::Transaction(Prefs& prefs)
    : prefs_(prefs), values_(prefs.values_), dirty_(prefs.dirty_), clearAll_(prefs.clearAll_) {
  ++prefs_.holds_;
}

Prefs::Transaction::~Transaction() { Rollback(); }

void Prefs::Transaction::Restore() {
  prefs_.values_ = std::move(values_);
  prefs_.dirty_ = std::move(dirty_);
  prefs_.clearAll_ = clearAll_;
  // Takes a new version rather than the old one, so values cached during the group are read again.
  prefs_.Changed();
}

bool Prefs::Transaction::Commit() {
  if (!open_) return false;
  // holds_ drops before Save, or Save would return without writing. With two groups open, the
  // inner Commit goes from 2 to 1 and writes nothing; its changes wait in memory and still vanish
  // if the outer group rolls back.
  open_ = false;
  --prefs_.holds_;
  if (prefs_.Save()) return true;
  // The file kept what it had; memory follows it.
  Restore();
  return false;
}

void Prefs::Transaction::Rollback() {
  // open_ lets a group end once: the destructor's call does nothing after Commit, and the copies
  // that Restore has moved from are not used again.
  if (!open_) return;
  open_ = false;
  --prefs_.holds_;
  Restore();
}

}  // namespace engine
