// Where the application keeps its files on this desktop build: the private storage
// folder (the --data-dir option, else a per-user data folder) and the install folder
// that holds the master database. Also the free-space reader, replaceable in tests.
#pragma once

#include <functional>
#include <string>

class AppStorage {
 public:
  using FreeSpaceReader = std::function<long long(const std::string& folder)>;

  // $XDG_DATA_HOME/pipo, else ~/.local/share/pipo.
  static std::string defaultFolder();
  static std::string folder();
  static void setFolder(const std::string& path);  // empty goes back to the default

  // The storage folder's install/ subfolder unless set.
  static std::string installFolder();
  static void setInstallFolder(const std::string& path);

  // As on Windows: a missing master is created and it is opened for writing.
  static bool masterCreatedWhenMissing();
  static void setMasterCreatedWhenMissing(bool created);

  // Free bytes in the folder's file system; -1 when it cannot be read.
  static long long freeSpace(const std::string& folder);
  static void setFreeSpaceReader(FreeSpaceReader reader);  // empty goes back to statvfs

  // Creates the folder and its parents when missing; false when that failed.
  static bool ensureFolder(const std::string& path);

  // Folder path joined with a file name.
  static std::string join(const std::string& folder, const std::string& file);
};
