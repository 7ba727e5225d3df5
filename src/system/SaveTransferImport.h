// The received save database is never put in place as it came: it must hold the save
// table and nothing else, its rows are read out, and a fresh database is built from
// them, which then replaces the user database in one rename.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace savetransfer {

struct SaveRow {
  std::string key;
  std::optional<std::string> value;
  std::optional<std::string> type;
};

// Reads the save rows of a received database file. Accepted only when the file is a
// sound SQLite database whose schema is exactly the table `table` (columns key,
// value, type; key the primary key) with its automatic key index, whose values are
// texts or nulls, and whose "savekey" row holds expectedKey. Otherwise none, and
// reason says why (it never repeats the key).
std::optional<std::vector<SaveRow>> readReceivedSave(const std::string& path, const std::string& table,
                                                     const std::string& expectedKey, std::string& reason);

// Writes a fresh database with the save table and rows at path (replacing it), synced
// to disk. False with the reason on failure, the file then removed.
bool writeSaveDatabase(const std::string& path, const std::string& table, const std::vector<SaveRow>& rows,
                       std::string& reason);

// Whether the database file's "savekey" row holds key.
bool holdsSaveKey(const std::string& path, const std::string& table, const std::string& key);

// Renames source over dest and syncs the folder: dest is the old file or the whole new one.
bool replaceFile(const std::string& source, const std::string& dest, std::string& reason);

}  // namespace savetransfer
