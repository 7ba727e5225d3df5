/*
 * Takes the rows out of a received SQLite file after a chain of checks, and builds a new database
 * from such rows. The reading side goes from the header bytes to the guarded open, the integrity
 * check, the schema, the columns and at last the rows; the first check to fail sets reason and
 * ends the chain. The writing side runs its steps under one ok flag and removes its file on
 * failure. Every function opens and closes its own connection. Table names are joined into the SQL
 * unquoted, so callers must pass a plain word.
 */
#include "system/SaveTransferImport.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "system/OneSQLFiles.h"

namespace savetransfer {

namespace {

// A received save never needs more; anything larger is not this game's save.
constexpr int kMaxRows = 20000;
// 1,048,576 bytes, set below as SQLite's own limit, which holds for a single text or blob and for
// a whole row.
constexpr int kMaxTextBytes = 1 << 20;

std::string lower(std::string s) {
  // The cast to unsigned char matters: tolower is undefined for negative values, which bytes above
  // 127 can be in a plain char.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A name read from a received file, fit for a log line.
std::string printable(const unsigned char* text) {
  std::string out;
  for (const unsigned char* p = text; p && *p && out.size() < 40; ++p) out += std::isprint(*p) ? static_cast<char>(*p) : '?';
  return out;
}

// The length comes from SQLite, not from a terminator, so a text with a zero byte inside is kept
// whole. NULL and an empty text both come back as ""; a caller that must tell them apart has to
// look at the column type.
std::string columnText(sqlite3_stmt* stmt, int column) {
  const unsigned char* t = sqlite3_column_text(stmt, column);
  return t ? std::string(reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_column_bytes(stmt, column))) : "";
}

// The path as a file: address, for the URI parameters below.
std::string fileUri(const std::string& path) {
  // These three characters have a meaning in a URI: "a?b" left as it is would end the path at "a"
  // and read "b" as parameters. It becomes "file:a%3fb".
  std::string uri = "file:";
  for (char c : path) {
    if (c == '%') uri += "%25";
    else if (c == '?') uri += "%3f";
    else if (c == '#') uri += "%23";
    else uri += c;
  }
  return uri;
}

// Read-only, with the schema treated as untrusted: no triggers, no views, no
// functions called from the schema, corrupt cells caught. Immutable, since nothing else
// writes the received file: a save sent in WAL form then leaves no -wal or -shm beside it.
sqlite3* openUntrusted(const std::string& path, std::string& reason) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2((fileUri(path) + "?immutable=1").c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) !=
      SQLITE_OK) {
    // A failed open mostly still hands back a handle, which carries the message and has to be
    // closed. Closing null does nothing.
    reason = std::string("does not open: ") + (db ? sqlite3_errmsg(db) : "no memory");
    sqlite3_close(db);
    return nullptr;
  }
  // SQLite does not parse the schema until a statement needs it, so settings made here, ahead of
  // any query, are in force before the file's content is read.
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
  sqlite3_limit(db, SQLITE_LIMIT_LENGTH, kMaxTextBytes);
  sqlite3_limit(db, SQLITE_LIMIT_SQL_LENGTH, 100000);
  sqlite3_exec(db, "PRAGMA cell_size_check=ON", nullptr, nullptr, nullptr);
  sqlite3_exec(db, "PRAGMA mmap_size=0", nullptr, nullptr, nullptr);
  return db;
}

bool hasSqliteHeader(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char header[16] = {};
  in.read(header, sizeof header);
  // The 16th byte compared is the literal's terminating zero, which is part of the file header. A
  // missing or shorter file fails on gcount.
  return in.gcount() == 16 && std::memcmp(header, "SQLite format 3", 16) == 0;
}

bool integrityOk(sqlite3* db, std::string& reason) {
  sqlite3_stmt* stmt = nullptr;
  // The argument 1 stops the check at the first problem; a sound file answers with the single row
  // "ok". If the prepare fails, stmt stays null, which finalize accepts.
  bool ok = sqlite3_prepare_v2(db, "PRAGMA integrity_check(1)", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW && columnText(stmt, 0) == "ok";
  if (!ok) reason = std::string("is damaged: ") + sqlite3_errmsg(db);
  sqlite3_finalize(stmt);
  return ok;
}

bool schemaIsTheSaveTable(sqlite3* db, const std::string& table, std::string& reason) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT type, name, tbl_name, sql FROM sqlite_master", -1, &stmt, nullptr) != SQLITE_OK) {
    reason = std::string("schema does not read: ") + sqlite3_errmsg(db);
    return false;
  }
  // The name SQLite itself gives the index behind a text primary key: "sqlite_autoindex_save_1"
  // for a table "save". Such an index has NULL in its sql column, which one made by CREATE INDEX
  // does not.
  const std::string autoIndex = "sqlite_autoindex_" + table + "_1";
  bool tableSeen = false;
  bool ok = true;
  int rc;
  while (ok && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const std::string type = columnText(stmt, 0), name = columnText(stmt, 1), owner = columnText(stmt, 2);
    const bool hasSql = sqlite3_column_type(stmt, 3) != SQLITE_NULL;
    const std::string sql = lower(columnText(stmt, 3));
    // rfind from position 0 is a prefix test. It turns away virtual tables, which are also listed
    // with type "table" but whose sql begins with "create virtual table".
    if (type == "table" && name == table && !tableSeen && sql.rfind("create table", 0) == 0) {
      tableSeen = true;
    } else if (type == "index" && name == autoIndex && owner == table && !hasSql) {
      // the key's own index
    } else {
      reason = "holds " + printable(sqlite3_column_text(stmt, 0)) + " " + printable(sqlite3_column_text(stmt, 1)) +
               " beside the save table";
      ok = false;
    }
  }
  // With ok still true the loop ended on the step itself, so rc is set, and anything but
  // SQLITE_DONE is a read error, not the end of the list.
  if (ok && rc != SQLITE_DONE) {
    reason = std::string("schema does not read: ") + sqlite3_errmsg(db);
    ok = false;
  }
  sqlite3_finalize(stmt);
  if (ok && !tableSeen) {
    reason = "has no save table";
    ok = false;
  }
  return ok;
}

bool columnsAreKeyValueType(sqlite3* db, const std::string& table, std::string& reason) {
  sqlite3_stmt* stmt = nullptr;
  // The table name is checked as a plain word by the store; it is this game's own.
  if (sqlite3_prepare_v2(db, ("PRAGMA table_info(" + table + ")").c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
    reason = std::string("columns do not read: ") + sqlite3_errmsg(db);
    return false;
  }
  const char* expected[] = {"key", "value", "type"};
  int count = 0;
  bool ok = true;
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    const std::string name = lower(columnText(stmt, 1));
    const int pk = sqlite3_column_int(stmt, 5);
    // The names must also come in this order. count >= 3 is tested first to keep expected[count]
    // in range. pk is the 1-based place in the primary key, so "key" has to report 1.
    if (count >= 3 || name != expected[count] || (count == 0) != (pk == 1)) ok = false;
    ++count;
  }
  sqlite3_finalize(stmt);
  if (!ok || count != 3) {
    reason = "has other columns in its save table";
    return false;
  }
  return true;
}

}  // namespace

std::optional<std::vector<SaveRow>> readReceivedSave(const std::string& path, const std::string& table,
                                                     const std::string& expectedKey, std::string& reason) {
  if (!hasSqliteHeader(path)) {
    reason = "is not a database";
    return std::nullopt;
  }
  // A journal beside the file would be played into it on the first read.
  savefiles::removeJournals(path);
  sqlite3* db = openUntrusted(path, reason);
  if (!db) return std::nullopt;
  std::optional<std::vector<SaveRow>> result;
  // The order matters: the SELECT below names columns that only columnsAreKeyValueType has
  // confirmed.
  if (integrityOk(db, reason) && schemaIsTheSaveTable(db, table, reason) && columnsAreKeyValueType(db, table, reason)) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, ("SELECT key, value, type FROM " + table).c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
      reason = std::string("rows do not read: ") + sqlite3_errmsg(db);
    } else {
      std::vector<SaveRow> rows;
      bool ok = true;
      bool keyMatches = false;
      int rc;
      while (ok && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        // A declared column type does not bind SQLite, so a blob can sit in a TEXT column and
        // every row is tested. The types are read before any text is fetched, as a conversion
        // would leave them undefined.
        const int keyType = sqlite3_column_type(stmt, 0);
        const int valueType = sqlite3_column_type(stmt, 1);
        const int typeType = sqlite3_column_type(stmt, 2);
        if (keyType != SQLITE_TEXT || (valueType != SQLITE_TEXT && valueType != SQLITE_NULL) ||
            (typeType != SQLITE_TEXT && typeType != SQLITE_NULL)) {
          reason = "holds a row that is not text";
          ok = false;
          break;
        }
        // 20000 rows are accepted; the next one refuses the whole file instead of cutting it
        // short.
        if (rows.size() >= static_cast<size_t>(kMaxRows)) {
          reason = "holds too many rows";
          ok = false;
          break;
        }
        SaveRow row;
        row.key = columnText(stmt, 0);
        if (valueType == SQLITE_TEXT) row.value = columnText(stmt, 1);
        if (typeType == SQLITE_TEXT) row.type = columnText(stmt, 2);
        if (row.key == "savekey" && row.value && *row.value == expectedKey) keyMatches = true;
        rows.push_back(std::move(row));
      }
      if (ok && rc != SQLITE_DONE) {
        reason = std::string("rows do not read: ") + sqlite3_errmsg(db);
        ok = false;
      }
      if (ok && !keyMatches) {
        reason = "does not carry the transfer key";
        ok = false;
      }
      // The one place that fills result, so every failure above returns none and no partial rows.
      if (ok) result = std::move(rows);
    }
    // Must come before sqlite3_close, which refuses to close while a statement is open.
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return result;
}

bool writeSaveDatabase(const std::string& path, const std::string& table, const std::vector<SaveRow>& rows,
                       std::string& reason) {
  // CREATE TABLE below would fail on a file that already holds the table, and a journal left from
  // the old file could be played into the new one.
  savefiles::remove(path);
  savefiles::removeJournals(path);
  sqlite3* db = nullptr;
  bool ok = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK;
  // Reads the message at once, so it has to be called right after the failing call. Clearing ok
  // skips the later steps while finalize and close still run.
  auto fail = [&](const char* what) {
    reason = std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "no memory");
    ok = false;
  };
  if (!ok) fail("cannot create the imported save");
  // The same table the store creates for itself.
  if (ok && sqlite3_exec(db,
                         ("CREATE TABLE " + table +
                          " (key  TEXT NOT NULL, value  TEXT, type  TEXT, PRIMARY KEY (key ASC))").c_str(),
                         nullptr, nullptr, nullptr) != SQLITE_OK) {
    fail("cannot create the save table");
  }
  // One transaction for all the rows; without it each INSERT would commit and sync on its own.
  if (ok && sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) fail("cannot begin");
  sqlite3_stmt* insert = nullptr;
  if (ok && sqlite3_prepare_v2(db, ("INSERT INTO " + table + " (key,value,type) VALUES (?,?,?)").c_str(), -1, &insert,
                               nullptr) != SQLITE_OK) {
    fail("cannot prepare");
  }
  for (size_t i = 0; ok && i < rows.size(); ++i) {
    const SaveRow& row = rows[i];
    // A statement that has been stepped takes no new bindings until it is reset. Reset keeps the
    // old bindings, so missing values are bound as null explicitly; otherwise a row would inherit
    // the previous row's text.
    sqlite3_reset(insert);
    sqlite3_bind_text(insert, 1, row.key.data(), static_cast<int>(row.key.size()), SQLITE_TRANSIENT);
    if (row.value) sqlite3_bind_text(insert, 2, row.value->data(), static_cast<int>(row.value->size()), SQLITE_TRANSIENT);
    else sqlite3_bind_null(insert, 2);
    if (row.type) sqlite3_bind_text(insert, 3, row.type->data(), static_cast<int>(row.type->size()), SQLITE_TRANSIENT);
    else sqlite3_bind_null(insert, 3);
    // A key that comes twice breaks the primary key, fails here and ends the whole import.
    if (sqlite3_step(insert) != SQLITE_DONE) fail("cannot write a row");
  }
  sqlite3_finalize(insert);
  if (ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) fail("cannot commit");
  // After a failure no COMMIT was sent, and closing rolls the open transaction back. The test of
  // ok keeps the first reason from being overwritten.
  if (sqlite3_close(db) != SQLITE_OK && ok) {
    reason = "cannot close the imported save";
    ok = false;
  }
  if (ok && !savefiles::syncToDisk(path)) {
    reason = std::string("fsync: ") + std::strerror(errno);
    ok = false;
  }
  if (!ok) {
    savefiles::remove(path);
    savefiles::removeJournals(path);
  }
  return ok;
}

// False covers a file that cannot be opened or queried as well as a different key. Without the
// CREATE flag a missing file is not made by asking.
bool holdsSaveKey(const std::string& path, const std::string& table, const std::string& key) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return false;
  }
  sqlite3_stmt* stmt = nullptr;
  bool found = false;
  if (sqlite3_prepare_v2(db, ("SELECT value FROM " + table + " WHERE key = 'savekey'").c_str(), -1, &stmt, nullptr) ==
      SQLITE_OK) {
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      if (sqlite3_column_type(stmt, 0) == SQLITE_TEXT && columnText(stmt, 0) == key) found = true;
    }
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return found;
}

bool replaceFile(const std::string& source, const std::string& dest, std::string& reason) {
  return savefiles::renameOver(source, dest, reason);
}

}  // namespace savetransfer
