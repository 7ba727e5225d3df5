/*
 * Answers questions about the save files and replaces a database file in one step. A copy travels
 * from the source connection into a ".part" file beside the destination, is closed, synced and
 * checked, and only then renamed into place. That order matters: the rename must publish nothing
 * that is incomplete or refused by the check. A failure on the way deletes the part file and
 * leaves its reason in error.
 */
#include "system/OneSQLFiles.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "system/OneSQLConnection.h"

namespace savefiles {

namespace {

// "/data/a.db" gives "/data", "/a.db" gives "/" and a bare "a.db" gives ".", so the result can
// always be opened as a folder.
std::string folderOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string sqliteError(sqlite3* db, int rc) {
  return std::to_string(db ? sqlite3_extended_errcode(db) : rc) + " " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
}

}  // namespace

bool syncToDisk(const std::string& path, bool folder) {
  int fd = ::open(path.c_str(), folder ? (O_RDONLY | O_DIRECTORY) : O_RDONLY);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

bool renameOver(const std::string& sourcePath, const std::string& destPath, std::string& error) {
  // A journal left beside the old file would be played back into the new one.
  removeJournals(destPath);
  if (::rename(sourcePath.c_str(), destPath.c_str()) != 0) {
    error = std::string("rename: ") + std::strerror(errno);
    return false;
  }
  // The new name is an entry of the folder, so the folder is synced too, or a power cut could
  // bring the old entry back. The result does not change the outcome, as the rename has already
  // happened.
  syncToDisk(folderOf(destPath), true);
  return true;
}

bool exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

long long size(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return 0;
  return static_cast<long long>(st.st_size);
}

std::optional<long long> modifiedAt(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  // Nanoseconds tell apart two writes within one second: 2 s and 5 ns become 2000000005.
  return static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
}

std::string fileDateToString(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return "";
  std::tm local {};
  time_t seconds = st.st_mtim.tv_sec;
  localtime_r(&seconds, &local);
  char text[96];
  // tm_year counts from 1900 and tm_mon from 0, so 124 and 2 print as 2024 and 3.
  std::snprintf(text, sizeof text, "%d年%d月%d日 %d時%d分%d秒", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                local.tm_hour, local.tm_min, local.tm_sec);
  return text;
}

std::string whyNotWritable(const std::string& dbPath) {
  // SQLite writes a journal beside the file, so the folder must take new files too.
  const std::string folder = folderOf(dbPath);
  if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) return folder + ": " + std::strerror(errno);
  // A missing file is no obstacle, since the folder was just found to take new files. AT_EACCESS
  // tests the effective user, the one that opening the file would use.
  if (::faccessat(AT_FDCWD, dbPath.c_str(), W_OK, AT_EACCESS) != 0 && errno != ENOENT) {
    return dbPath + ": " + std::strerror(errno);
  }
  return "";
}

std::string whyNotReadable(const std::string& dbPath) {
  const std::string folder = folderOf(dbPath);
  // Reaching a file by its path needs only the search right on the folder, so write permission is
  // not asked for here.
  if (::faccessat(AT_FDCWD, folder.c_str(), X_OK, AT_EACCESS) != 0) return folder + ": " + std::strerror(errno);
  if (::faccessat(AT_FDCWD, dbPath.c_str(), R_OK, AT_EACCESS) != 0 && errno != ENOENT) {
    return dbPath + ": " + std::strerror(errno);
  }
  return "";
}

// A file that is already gone counts as removed, so callers need not look first.
bool remove(const std::string& path) { return ::unlink(path.c_str()) == 0 || errno == ENOENT; }

void removeJournals(const std::string& dbPath) {
  for (const char* suffix : {"-journal", "-wal", "-shm"}) remove(dbPath + suffix);
}

bool copyDatabaseOver(SqlConnection& source, const std::string& destPath, std::string& error, const CopyCheck& check) {
  if (!source.isOpen()) {
    error = "source not open";
    return false;
  }
  const std::string part = destPath + ".part";
  // An interrupted copy may have left a part file or its journals; the new copy must not start on
  // top of them.
  remove(part);
  removeJournals(part);

  sqlite3* dest = nullptr;
  int rc = sqlite3_open_v2(part.c_str(), &dest, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  bool ok = rc == SQLITE_OK;
  if (ok) {
    // A fresh file made whole by the rename below needs no journal of its own.
    sqlite3_exec(dest, "PRAGMA journal_mode=OFF", nullptr, nullptr, nullptr);
    sqlite3_backup* backup = sqlite3_backup_init(dest, "main", source.handle(), "main");
    if (!backup) {
      error = sqliteError(dest, rc);
      ok = false;
    } else {
      // -1 copies all pages in one call, so success is SQLITE_DONE, not SQLITE_OK. Finish runs
      // either way, because it releases the backup object.
      rc = sqlite3_backup_step(backup, -1);
      int finish = sqlite3_backup_finish(backup);
      if (rc != SQLITE_DONE || finish != SQLITE_OK) {
        error = sqliteError(dest, rc != SQLITE_DONE ? rc : finish);
        ok = false;
      }
    }
  } else {
    error = sqliteError(dest, rc);
  }
  // Closed before the sync and the check, so that both see the final file. An earlier error keeps
  // its own message.
  if (sqlite3_close(dest) != SQLITE_OK && ok) {
    error = "cannot close the copy";
    ok = false;
  }
  if (ok && !syncToDisk(part)) {
    error = std::string("fsync: ") + std::strerror(errno);
    ok = false;
  }
  if (ok && check) {
    error = check(part);
    ok = error.empty();
  }
  if (ok) ok = renameOver(part, destPath, error);
  if (!ok) {
    remove(part);
    return false;
  }
  return true;
}

bool copyDatabaseFileOver(const std::string& sourcePath, const std::string& destPath, std::string& error,
                          const CopyCheck& check) {
  SqlConnection source;
  if (!source.open(sourcePath, SQLITE_OPEN_READONLY)) {
    error = source.lastError();
    return false;
  }
  return copyDatabaseOver(source, destPath, error, check);
}

}  // namespace savefiles
