/*
 * Keeps preferences in a map in memory and writes changes through to an SQLite table. Opening
 * loads the whole table, so the getters never touch the database. Setters and deletes change the
 * map and note the key in dirty_; Save then writes just those keys in one SQL transaction. A
 * Transaction holds saves back and keeps a snapshot, so a group of changes is either written
 * together or undone in memory. Without a database the same calls work, but nothing outlives the
 * object.
 */
#include "engine/core/Prefs.h"

#include <sqlite3.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL CHECK (type IN ('int', 'float', 'string')),"
    " value)";

// Copies SQLite's message into error before freeing it, since the buffer belongs to SQLite.
bool Exec(sqlite3* db, const char* sql, std::string& error) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  error = message ? message : sqlite3_errmsg(db);
  sqlite3_free(message);
  return false;
}

// Moves a damaged file and its journal aside under a name that is not taken yet.
std::string MoveAside(const std::string& path) {
  namespace fs = std::filesystem;
  std::string target;
  // Takes the first free number: with ".corrupt-1" already present, the file becomes ".corrupt-2",
  // so earlier damaged copies are kept.
  for (int n = 1;; ++n) {
    target = path + ".corrupt-" + std::to_string(n);
    if (!fs::exists(target)) break;
  }
  std::error_code ec;
  fs::rename(path, target, ec);
  // WAL mode keeps these two files beside the database. Left behind, they could be taken for the
  // journal of the fresh store opened at the same path.
  for (const char* suffix : {"-wal", "-shm"}) {
    if (fs::exists(path + suffix)) fs::rename(path + suffix, target + suffix, ec);
  }
  return target;
}

}  // namespace

std::unique_ptr<Prefs> Prefs::InMemory() { return std::unique_ptr<Prefs>(new Prefs()); }

// Tries twice: once on the file as it is, and once after moving it aside. If both fail, the result
// is still usable but has no database, so callers always get a store. Each failed try is closed
// and its half-loaded values dropped, because OpenDatabase can fail midway through reading rows.
std::unique_ptr<Prefs> Prefs::OpenFile(const std::string& path) {
  std::unique_ptr<Prefs> prefs(new Prefs());
  prefs->path_ = path;
  std::string error;
  if (prefs->OpenDatabase(error)) return prefs;

  prefs->CloseDatabase();
  prefs->values_.clear();
  const std::string aside = MoveAside(path);
  Log::Error("Preferences file {} is unreadable ({}); moved it to {} and starting with a fresh store",
             path, error, aside);
  if (prefs->OpenDatabase(error)) return prefs;

  prefs->CloseDatabase();
  prefs->values_.clear();
  Log::Error("Preferences file {} cannot be created ({}); progress will not be kept", path, error);
  return prefs;
}

Prefs& Prefs::Current() { return Engine::Current().prefs(); }

Prefs::~Prefs() {
  if (db_) Save();
  CloseDatabase();
}

bool Prefs::OpenDatabase(std::string& error) {
  if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    // SQLite usually supplies a handle even when opening fails, and it still has to be closed;
    // CloseDatabase does that.
    error = db_ ? sqlite3_errmsg(db_) : "out of memory";
    return false;
  }
  // Waits up to 2000 ms for another connection's lock before a statement fails as busy.
  sqlite3_busy_timeout(db_, 2000);
  if (!Exec(db_, "PRAGMA journal_mode=WAL", error)) return false;
  if (!Exec(db_, "PRAGMA synchronous=NORMAL", error)) return false;
  if (!Exec(db_, kSchema, error)) return false;

  sqlite3_stmt* check = nullptr;
  if (sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK) {
    error = sqlite3_errmsg(db_);
    return false;
  }
  const bool stepped = sqlite3_step(check) == SQLITE_ROW;
  const char* verdict = stepped ? reinterpret_cast<const char*>(sqlite3_column_text(check, 0)) : nullptr;
  const bool healthy = verdict && std::string_view(verdict) == "ok";
  // The text is copied into error before the finalize below, which invalidates the column pointer.
  if (!healthy) error = verdict ? verdict : sqlite3_errmsg(db_);
  sqlite3_finalize(check);
  if (!healthy) return false;

  sqlite3_stmt* select = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs", -1, &select, nullptr) != SQLITE_OK) {
    error = sqlite3_errmsg(db_);
    return false;
  }
  int rc;
  while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
    const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
    const std::string_view type = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
    if (type == "int") {
      values_[key] = static_cast<int>(sqlite3_column_int64(select, 2));
    } else if (type == "float") {
      values_[key] = static_cast<float>(sqlite3_column_double(select, 2));
    } else {
      const unsigned char* text = sqlite3_column_text(select, 2);
      values_[key] = std::string(text ? reinterpret_cast<const char*>(text) : "");
    }
  }
  sqlite3_finalize(select);
  // The loop also ends on a read error; only SQLITE_DONE means that the last row was reached.
  if (rc != SQLITE_DONE) {
    error = sqlite3_errmsg(db_);
    return false;
  }

  // Both statements are prepared once here and reused by each save until CloseDatabase.
  if (sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?, ?, ?)", -1, &upsert_,
                         nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?", -1, &remove_, nullptr) != SQLITE_OK) {
    error = sqlite3_errmsg(db_);
    return false;
  }
  return true;
}

// Statements are finalized first, because sqlite3_close refuses to close a connection that still
// has some. Null pointers are accepted, so this also works after a partial open, and clearing them
// makes a second call harmless.
void Prefs::CloseDatabase() {
  sqlite3_finalize(upsert_);
  sqlite3_finalize(remove_);
  upsert_ = remove_ = nullptr;
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

// A value of another type counts as missing: a key stored with SetFloat gives defaultValue here,
// with no conversion. GetFloat and GetString follow the same rule.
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
}

void Prefs::SetInt(std::string_view key, int value) { Set(key, value); }
void Prefs::SetFloat(std::string_view key, float value) { Set(key, value); }
void Prefs::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

bool Prefs::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void Prefs::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  // A dirty key with no entry in values_ is how WriteChanges knows to delete the row.
  dirty_.emplace(key);
}

void Prefs::DeleteAll() {
  values_.clear();
  // Pending keys can go, since clearAll_ empties the table before any key is written. After
  // DeleteAll and then SetInt("a", 3), the save deletes all rows and inserts "a".
  dirty_.clear();
  clearAll_ = true;
}

// Returns false only when a write fails. The dirty keys and clearAll_ then stay set, so the next
// Save tries the same changes again.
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
    std::string ignored;
    // If BEGIN itself failed there is nothing to roll back and this fails too; its message goes to
    // ignored so that the first error is the one logged.
    Exec(db_, "ROLLBACK", ignored);
    Log::Error("Preferences could not be saved to {}: {}", path_, error);
    return false;
  }
  dirty_.clear();
  clearAll_ = false;
  ++saveCount_;
  return true;
}

// Leaves the SQL transaction open when a step fails after BEGIN; Save rolls it back.
bool Prefs::WriteChanges(std::string& error) {
  if (!Exec(db_, "BEGIN IMMEDIATE", error)) return false;
  if (clearAll_ && !Exec(db_, "DELETE FROM prefs", error)) return false;
  for (const std::string& key : dirty_) {
    auto it = values_.find(key);
    sqlite3_stmt* stmt = it == values_.end() ? remove_ : upsert_;
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    // SQLITE_STATIC makes SQLite use the bytes in place. They belong to dirty_ and values_, which
    // must not change until the step is done.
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

// Snapshots the values together with the pending changes, then raises holds_ so that Save writes
// nothing meanwhile. Transactions can nest: with two open, the inner Commit lowers holds_ from 2
// to 1 and writes nothing, and the outer one reaches 0 and saves. An outer Rollback also undoes
// what the inner one committed.
Prefs::Transaction::Transaction(Prefs& prefs)
    : prefs_(prefs), values_(prefs.values_), dirty_(prefs.dirty_), clearAll_(prefs.clearAll_) {
  ++prefs_.holds_;
}

// Leaving the scope without Commit undoes the changes; after Commit this does nothing, as open_ is
// false.
Prefs::Transaction::~Transaction() { Rollback(); }

void Prefs::Transaction::Restore() {
  prefs_.values_ = std::move(values_);
  prefs_.dirty_ = std::move(dirty_);
  // Putting back the pending state as well keeps changes made before the transaction due for the
  // next Save.
  prefs_.clearAll_ = clearAll_;
}

bool Prefs::Transaction::Commit() {
  if (!open_) return false;
  open_ = false;
  // Must come before Save, which returns early while holds_ is above zero.
  --prefs_.holds_;
  if (prefs_.Save()) return true;
  // The file kept what it had; memory follows it.
  Restore();
  return false;
}

void Prefs::Transaction::Rollback() {
  if (!open_) return;
  open_ = false;
  --prefs_.holds_;
  Restore();
}

}  // namespace engine
