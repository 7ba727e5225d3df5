// Whether a save database can be trusted, looked at before anything is read from it:
// the file is whole (integrity_check, which also holds the key index against the
// table), its save table has the columns the store writes, and a connection opened for
// writing can write it. Also what it holds: the rows of the save table and the
// player's progress in them.
#pragma once

#include <string>

#include "system/OneSQLFiles.h"
#include "system/SaveProgress.h"

class SqlConnection;

struct SaveCheck {
  enum class Fault {
    None,
    Unreadable,     // the file is there but may not be read (rights)
    Damaged,        // SQLite finds the file broken, or it is no database at all
    WrongColumns,   // the save table is not the one the store writes
    RefusesWrites,  // the file itself takes no writes (a read-only header)
  };

  Fault fault = Fault::None;
  std::string detail;  // what was found, for the log
  bool hasTable = false;
  long long rows = 0;
  SaveProgress progress;

  bool passes() const { return fault == Fault::None; }
  // A save that passes and has rows to give back.
  bool holdsSave() const { return passes() && rows > 0; }

  // Why this save would lose something if it took the place of backup: it holds no
  // save while the backup does, or less progress somewhere; "" when it would not.
  std::string lossAgainst(const SaveCheck& backup) const;

  // The database open on conn; writable: conn was opened for writing and must take writes.
  static SaveCheck of(SqlConnection& conn, const std::string& table, bool writable);
  // The database file at path, opened read-only for the check. A missing or empty file
  // passes and holds nothing.
  static SaveCheck ofFile(const std::string& path, const std::string& table);
  // For a copy of source: it may replace its target only when it passes the check and
  // holds what source holds.
  static savefiles::CopyCheck copyHolding(const SaveCheck& source, const std::string& table);
};
