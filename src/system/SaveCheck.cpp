/*
 * Judges a save database in stages and stops at the first fault: integrity, columns, writability,
 * then the row count and the progress. ofFile runs the same stages over its own read-only
 * connection, after dealing with an empty file and one that may not be read. copyHolding packs
 * that into a callback which compares a copy with the check of its source. lossAgainst only
 * compares two results, so both checks must have been made before it is called.
 */
#include "system/SaveCheck.h"

#include <sqlite3.h>
#include <strings.h>

#include <cstdlib>

#include "system/OneSQLConnection.h"
#include "system/OneSQLFiles.h"

namespace {

bool sameWord(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

// The table as the store creates it: key TEXT NOT NULL, value TEXT, type TEXT, key the
// primary key. Sets hasTable; "" when it matches or is missing.
std::string columnsFault(SqlConnection& conn, const std::string& table, bool& hasTable) {
  hasTable = false;
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(conn.handle(), ("PRAGMA table_info(" + table + ")").c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
    std::string why = sqlite3_errmsg(conn.handle());
    sqlite3_finalize(stmt);
    return "the columns do not read: " + why;
  }
  struct Column {
    const char* name;
    bool notNull;
    int key;
  };
  // In table_info the last field is the column's 1-based place in the primary key, 0 outside it;
  // 1, 0, 0 therefore asks for key alone as the primary key.
  const Column expected[] = {{"key", true, 1}, {"value", false, 0}, {"type", false, 0}};
  int count = 0;
  std::string fault;
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const auto text = [&](int c) {
      const unsigned char* t = sqlite3_column_text(stmt, c);
      return std::string(t ? reinterpret_cast<const char*>(t) : "");
    };
    // Only the first mismatch is kept. The bound on count stops a fourth column from reading past
    // expected, while the loop still counts it for the test on the total.
    if (count < 3 && fault.empty()) {
      const Column& want = expected[count];
      if (!sameWord(text(1), want.name) || !sameWord(text(2), "TEXT") ||
          (sqlite3_column_int(stmt, 3) != 0) != want.notNull || sqlite3_column_int(stmt, 5) != want.key) {
        fault = "column " + std::to_string(count + 1) + " is \"" + text(1) + " " + text(2) + "\", not " + want.name;
      }
    }
    ++count;
  }
  if (rc != SQLITE_DONE) fault = std::string("the columns do not read: ") + sqlite3_errmsg(conn.handle());
  sqlite3_finalize(stmt);
  // table_info gives no rows for a table that does not exist, and no error either, so a count of 0
  // means missing.
  hasTable = count > 0;
  if (fault.empty() && hasTable && count != 3) fault = "the save table has " + std::to_string(count) + " columns";
  return fault;
}

}  // namespace

SaveCheck SaveCheck::of(SqlConnection& conn, const std::string& table, bool writable) {
  SaveCheck check;
  std::string result;
  // The argument 1 ends the report at the first problem; a whole database answers with the single
  // row "ok".
  if (!conn.queryText("PRAGMA integrity_check(1)", result) || result != "ok") {
    check.fault = Fault::Damaged;
    check.detail = "integrity_check: " + (result.empty() ? conn.lastError() : result);
    return check;
  }
  const std::string columns = columnsFault(conn, table, check.hasTable);
  if (!columns.empty()) {
    check.fault = Fault::WrongColumns;
    check.detail = columns;
    return check;
  }
  // Known once the header has been read (by the check above): a write version the
  // library does not know leaves the file read-only.
  if (writable && sqlite3_db_readonly(conn.handle(), "main") == 1) {
    check.fault = Fault::RefusesWrites;
    check.detail = "the file is read-only to SQLite (its header)";
    return check;
  }
  // A database without the save table passes with rows at 0, so holdsSave is false for it.
  if (!check.hasTable) return check;
  std::string count;
  auto progress = SaveProgress::read(conn, table);
  if (!conn.queryText("SELECT count(*) FROM " + table, count) || !progress) {
    check.fault = Fault::Damaged;
    check.detail = "the save table does not read: " + conn.lastError();
    return check;
  }
  check.rows = std::atoll(count.c_str());
  check.progress = std::move(*progress);
  return check;
}

std::string SaveCheck::lossAgainst(const SaveCheck& backup) const {
  if (!backup.holdsSave()) return "";
  if (rows == 0) return "it holds no save while the backup does";
  const std::string loss = progress.lossAgainst(backup.progress);
  return loss.empty() ? "" : "it holds less progress than the backup: " + loss;
}

SaveCheck SaveCheck::ofFile(const std::string& path, const std::string& table) {
  SaveCheck check;
  if (savefiles::size(path) == 0) return check;
  const std::string unreadable = savefiles::whyNotReadable(path);
  if (!unreadable.empty()) {
    check.fault = Fault::Unreadable;
    check.detail = unreadable;
    return check;
  }
  SqlConnection conn;
  if (!conn.open(path, SQLITE_OPEN_READONLY)) {
    check.fault = Fault::Damaged;
    check.detail = "does not open: " + conn.lastError();
    return check;
  }
  return of(conn, table, false);
}

savefiles::CopyCheck SaveCheck::copyHolding(const SaveCheck& source, const std::string& table) {
  // source and table are captured by value, so the callback does not depend on the caller's
  // objects staying alive.
  return [source, table](const std::string& copyPath) -> std::string {
    const SaveCheck copy = ofFile(copyPath, table);
    if (!copy.passes()) return "the copy does not pass the check: " + copy.detail;
    const std::string loss = copy.progress.lossAgainst(source.progress);
    // The row count must match exactly: 11 rows against 12 is refused even when no progress is
    // missing.
    if (copy.rows != source.rows || !loss.empty()) return "the copy does not hold what its source holds " + loss;
    return "";
  };
}
