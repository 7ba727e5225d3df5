// File facts and file moves for the save databases: sizes, modification times, and
// the atomic replacement of a database file by a fully written, synced twin.
#pragma once

#include <ctime>
#include <functional>
#include <optional>
#include <string>

class SqlConnection;

namespace savefiles {

bool exists(const std::string& path);
// Bytes of the file, 0 when it does not exist.
long long size(const std::string& path);
// Modification time in nanoseconds since the epoch.
std::optional<long long> modifiedAt(const std::string& path);
// Local modification time as 2024年3月5日 9時7分0秒; "" when the file is missing.
std::string fileDateToString(const std::string& path);
bool remove(const std::string& path);
// Why the database file (when it exists) or its folder cannot be written: the path and
// the system's reason; "" when both can be.
std::string whyNotWritable(const std::string& dbPath);
// Why the database file (when it exists) cannot be opened for reading: the path and the
// system's reason; "" when it can be.
std::string whyNotReadable(const std::string& dbPath);
// The journal files SQLite may leave beside a database.
void removeJournals(const std::string& dbPath);

// Flushes a file (or, with folder true, a folder's entries) to the disk.
bool syncToDisk(const std::string& path, bool folder = false);
// Renames a fully written, synced file over destPath and syncs the folder, so destPath
// is always either the old file or the whole new one. error says why on failure.
bool renameOver(const std::string& sourcePath, const std::string& destPath, std::string& error);

// Looks at a finished copy before it replaces anything: "" when it may, else why not.
using CopyCheck = std::function<std::string(const std::string& copyPath)>;

// Copies the open source database into a temporary file beside destPath through the
// online backup API, syncs it, checks it (when check is given) and renames it over
// destPath, so destPath is always either the old file or the whole new one. error says
// why on failure.
bool copyDatabaseOver(SqlConnection& source, const std::string& destPath, std::string& error,
                      const CopyCheck& check = {});
// The same, reading the source from a database file.
bool copyDatabaseFileOver(const std::string& sourcePath, const std::string& destPath, std::string& error,
                          const CopyCheck& check = {});

}  // namespace savefiles
