/*
 * Opens, runs and closes one SQLite connection, and keeps each prepared statement tied to the
 * connection it was compiled on. Failures are not thrown: the call returns false or null after
 * noteError has stored a code and a message. Only a successful open clears them, so lastCode and
 * lastError mean something just after a failed call, not after a successful one.
 */
#include "system/OneSQLConnection.h"

void SqlConnection::noteError(int code, const std::string& message) {
  lastCode_ = code;
  lastError_ = message;
}

bool SqlConnection::open(const std::string& path, int flags) {
  close();
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
  if (rc != SQLITE_OK) {
    // SQLite usually hands back a handle even when opening fails, and the detailed reason must be
    // read from it before it is closed.
    noteError(db ? sqlite3_extended_errcode(db) : rc, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    sqlite3_close(db);
    return false;
  }
  // Makes step and exec return extended codes; flush needs them to tell a primary key clash from
  // other constraint errors.
  sqlite3_extended_result_codes(db, 1);
  db_ = db;
  noteError(SQLITE_OK, "");
  return true;
}

void SqlConnection::close() {
  if (!db_) return;
  // Statements are finalised by their owners first; close_v2 only guards a stray one.
  sqlite3_close_v2(db_);
  db_ = nullptr;
}

bool SqlConnection::exec(const std::string& sql) {
  if (!db_) {
    noteError(SQLITE_MISUSE, "connection not open");
    return false;
  }
  char* message = nullptr;
  int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message);
  if (rc != SQLITE_OK) {
    noteError(sqlite3_extended_errcode(db_), message ? message : sqlite3_errstr(rc));
    sqlite3_free(message);
    return false;
  }
  return true;
}

bool SqlConnection::queryText(const std::string& sql, std::string& out) {
  out.clear();
  if (!db_) {
    noteError(SQLITE_MISUSE, "connection not open");
    return false;
  }
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(stmt, 0);
      if (text) out = reinterpret_cast<const char*>(text);
      // One row is enough, so it counts as finished; a NULL column leaves out empty and still
      // succeeds.
      rc = SQLITE_DONE;
    }
  }
  if (rc != SQLITE_DONE) noteError(sqlite3_extended_errcode(db_), sqlite3_errmsg(db_));
  sqlite3_finalize(stmt);
  return rc == SQLITE_DONE;
}

bool SqlConnection::quickCheck() {
  std::string result;
  if (!queryText("PRAGMA quick_check", result)) return false;
  if (result != "ok") {
    noteError(SQLITE_CORRUPT, "quick_check: " + result);
    return false;
  }
  return true;
}

sqlite3_stmt* SqlStatement::ready(SqlConnection& db) {
  if (stmt_ && preparedOn_ != db.handle()) finalize();
  if (!stmt_) {
    if (!db.isOpen()) return nullptr;
    int rc = sqlite3_prepare_v2(db.handle(), sql_.c_str(), -1, &stmt_, nullptr);
    if (rc != SQLITE_OK) {
      db.noteError(sqlite3_extended_errcode(db.handle()), sqlite3_errmsg(db.handle()));
      sqlite3_finalize(stmt_);
      stmt_ = nullptr;
      return nullptr;
    }
    preparedOn_ = db.handle();
    return stmt_;
  }
  // Reset comes first, because SQLite refuses new bindings on a statement in mid-run.
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
  return stmt_;
}

void SqlStatement::finalize() {
  if (stmt_) sqlite3_finalize(stmt_);
  stmt_ = nullptr;
  preparedOn_ = nullptr;
}
