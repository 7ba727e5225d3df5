// Thin owners of an SQLite connection and of a prepared statement, so that every
// statement is finalised before its connection closes.
#pragma once

#include <sqlite3.h>

#include <string>

class SqlConnection {
 public:
  SqlConnection() = default;
  ~SqlConnection() { close(); }
  SqlConnection(const SqlConnection&) = delete;
  SqlConnection& operator=(const SqlConnection&) = delete;

  // Opens with sqlite3_open_v2 flags; on failure the connection stays closed and
  // lastError says why.
  bool open(const std::string& path, int flags);
  void close();
  bool isOpen() const { return db_ != nullptr; }
  sqlite3* handle() const { return db_; }

  // Runs SQL without results; false on failure (see lastError).
  bool exec(const std::string& sql);
  // The first column of the first row as text ("" when there is none); false on failure.
  bool queryText(const std::string& sql, std::string& out);
  // Whether the file reads as a sound database ("PRAGMA quick_check" says ok).
  bool quickCheck();

  int lastCode() const { return lastCode_; }
  const std::string& lastError() const { return lastError_; }
  void noteError(int code, const std::string& message);

 private:
  sqlite3* db_ = nullptr;
  int lastCode_ = SQLITE_OK;
  std::string lastError_;
};

// A statement kept across calls. It is prepared on first use and finalised when its
// connection is about to close, then prepared again on the next use.
class SqlStatement {
 public:
  explicit SqlStatement(std::string sql) : sql_(std::move(sql)) {}
  ~SqlStatement() { finalize(); }
  SqlStatement(const SqlStatement&) = delete;
  SqlStatement& operator=(const SqlStatement&) = delete;

  const std::string& sql() const { return sql_; }
  // The prepared statement on db, reset with its bindings cleared; null on failure.
  sqlite3_stmt* ready(SqlConnection& db);
  void finalize();

 private:
  std::string sql_;
  sqlite3_stmt* stmt_ = nullptr;
  sqlite3* preparedOn_ = nullptr;
};
