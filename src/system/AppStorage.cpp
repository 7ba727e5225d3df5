/*
 * Decides where the application keeps its data and how much room is left there. Paths and switches
 * live in one shared settings object, and an empty path means the default is worked out at each
 * call. The install folder follows the data folder unless it is set itself, so changing the latter
 * moves both.
 */
#include "system/AppStorage.h"

#include <sys/statvfs.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

struct Settings {
  std::string folder;
  std::string installFolder;
  bool masterCreatedWhenMissing = true;
  AppStorage::FreeSpaceReader freeSpaceReader;
};

// Built on first use, so setters work even during static initialisation.
Settings& settings() {
  static Settings s;
  return s;
}

// Free blocks times block size, as 1000 * 4096 = 4096000 bytes; -1 when the query fails.
long long statvfsFreeSpace(const std::string& folder) {
  struct statvfs info {};
  if (statvfs(folder.c_str(), &info) != 0) return -1;
  return static_cast<long long>(info.f_bavail) * static_cast<long long>(info.f_frsize);
}

}  // namespace

std::string AppStorage::defaultFolder() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // An empty variable counts as unset.
  if (xdg && *xdg) return join(xdg, "pipo");
  const char* home = std::getenv("HOME");
  return join(join(home && *home ? home : ".", ".local/share"), "pipo");
}

std::string AppStorage::folder() {
  return settings().folder.empty() ? defaultFolder() : settings().folder;
}

void AppStorage::setFolder(const std::string& path) { settings().folder = path; }

std::string AppStorage::installFolder() {
  return settings().installFolder.empty() ? join(folder(), "install") : settings().installFolder;
}

void AppStorage::setInstallFolder(const std::string& path) { settings().installFolder = path; }

bool AppStorage::masterCreatedWhenMissing() { return settings().masterCreatedWhenMissing; }
void AppStorage::setMasterCreatedWhenMissing(bool created) { settings().masterCreatedWhenMissing = created; }

long long AppStorage::freeSpace(const std::string& folder) {
  const auto& reader = settings().freeSpaceReader;
  return reader ? reader(folder) : statvfsFreeSpace(folder);
}

void AppStorage::setFreeSpaceReader(FreeSpaceReader reader) { settings().freeSpaceReader = std::move(reader); }

bool AppStorage::ensureFolder(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  // The folder's existence decides, since create_directories also returns false for one already
  // there.
  return std::filesystem::is_directory(path, ec);
}

std::string AppStorage::join(const std::string& folder, const std::string& file) {
  if (folder.empty()) return file;
  if (folder.back() == '/') return folder + file;
  return folder + "/" + file;
}
