// One copy of the game per data folder: the folder itself is locked (flock) for as
// long as the lock object lives, so a second copy started on it sees the folder in
// use and leaves the first one's save alone. Other folders are not affected.
#pragma once

#include <string>

class DataFolderLock {
 public:
  enum class Result { Locked, InUse, Failed };

  DataFolderLock() = default;
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  // Takes the lock without waiting. InUse: another process holds it. Failed: the
  // folder cannot be opened or locked at all (error says why).
  Result acquire(const std::string& folder, std::string& error);
  void release();

 private:
  int fd_ = -1;
};
