/*
 * Plants SQLite triggers in the preference file that abort inserts and deletes of one chosen key.
 * They are stored in the database, so they outlast the connection that made them, until
 * ClearWriteFaults drops them.
 */
#include "engine/testing/StoreFaults.h"

#include <sqlite3.h>

namespace engine::testing {
namespace {

bool Run(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  // Without the create flag a missing file is an error instead of a new empty database.
  bool ok = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
  ok = ok && sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return ok;
}

std::string Quoted(std::string_view text) {
  std::string out = "'";
  for (char c : text) {
    out += c;
    // SQL writes a quote inside a string twice: it's becomes 'it''s'.
    if (c == '\'') out += '\'';
  }
  return out + "'";
}

}  // namespace

bool FailWritesOfKey(const std::string& prefsPath, std::string_view key) {
  // Clearing first matters: creating a trigger whose name exists fails.
  return ClearWriteFaults(prefsPath) &&
         Run(prefsPath,
             "CREATE TRIGGER fault_insert BEFORE INSERT ON prefs WHEN NEW.key = " + Quoted(key) +
                 " BEGIN SELECT RAISE(ABORT, 'injected write failure'); END;"
                 "CREATE TRIGGER fault_delete BEFORE DELETE ON prefs WHEN OLD.key = " +
                 Quoted(key) + " BEGIN SELECT RAISE(ABORT, 'injected write failure'); END;");
}

bool ClearWriteFaults(const std::string& prefsPath) {
  return Run(prefsPath, "DROP TRIGGER IF EXISTS fault_insert; DROP TRIGGER IF EXISTS fault_delete;");
}

}  // namespace engine::testing
