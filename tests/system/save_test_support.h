// A private storage folder per test, a settable free-space reading, a panel view
// that records what it was asked to show, and the log lines written meanwhile.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/trace.h"
#include "system/AppStorage.h"
#include "system/MySqlLite.h"
#include "system/OneSQL.h"
#include "system/SaveErrorPanel.h"
#include "value_printer.h"

namespace savetest {

// Messages stay in `shown` in the order they came, as (message, button label). Hiding only counts
// and removes nothing, so a test clears `shown` itself before a new phase.
struct RecordingView : SaveErrorPanelView {
  std::vector<std::pair<std::string, std::string>> shown;
  int hidden = 0;
  void show(const std::string& message, const std::string& label) override { shown.emplace_back(message, label); }
  void hide() override { ++hidden; }
};

inline std::string makeTempFolder() {
  const char* base = std::getenv("PIPO_TEST_TMP");
  std::string root = base && *base ? base : std::filesystem::temp_directory_path().string();
  std::filesystem::create_directories(root);
  std::string pattern = root + "/save-XXXXXX";
  // mkdtemp writes the chosen name over the X's, so it needs a writable buffer ending in a zero
  // byte.
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  char* made = mkdtemp(buf.data());
  return made ? made : root;
}

// Rows of a database file read straight through SQLite: key -> (value, type).
inline std::map<std::string, std::pair<std::string, std::string>> rowsOf(const std::string& path,
                                                                        const std::string& table = "etc_data_pipo") {
  std::map<std::string, std::pair<std::string, std::string>> rows;
  sqlite3* db = nullptr;
  // Read-only, so looking at a missing file does not create it. A file that cannot be opened or
  // lacks the table gives an empty map, just like an empty table.
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, ("SELECT key, value, type FROM " + table).c_str(), -1, &stmt, nullptr) == SQLITE_OK) {
      while (sqlite3_step(stmt) == SQLITE_ROW) {
        // Copied at once, since SQLite's text pointer holds only until the next step; NULL becomes
        // "".
        auto text = [&](int c) {
          const unsigned char* t = sqlite3_column_text(stmt, c);
          return std::string(t ? reinterpret_cast<const char*>(t) : "");
        };
        rows[text(0)] = {text(1), text(2)};
      }
    }
    sqlite3_finalize(stmt);
  }
  // SQLite can hand out a handle even when the open failed, so it is closed on both paths.
  sqlite3_close(db);
  return rows;
}

inline std::string readBytes(const std::string& path) {
  // A missing file reads as an empty string.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

inline void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Sets a file's modification time to seconds since the epoch.
inline void setModified(const std::string& path, time_t seconds) {
  // The first entry is the access time, the second the modification time; both get the same value.
  struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
  utimensat(AT_FDCWD, path.c_str(), times, 0);
}

// SetUp points process-wide settings (folders, free-space reader, default view, trace sink) at
// this fixture, and TearDown takes them back, because two of the callbacks hold `this`. A test
// calls `open()` itself, so it can first damage or prepare files.
class SaveFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = makeTempFolder();
    folder = root + "/data";
    AppStorage::setFolder(folder);
    AppStorage::setInstallFolder(root + "/install");
    AppStorage::setMasterCreatedWhenMissing(true);
    // Asked anew at each call, so changing `freeBytes` in mid-test takes effect.
    AppStorage::setFreeSpaceReader([this](const std::string&) { return freeBytes; });
    view = std::make_shared<RecordingView>();
    SaveErrorPanel::setDefaultView(view);
    platform::setTraceEcho(false);
    sink = platform::addTraceSink([this](const std::string& line) { lines.push_back(line); });
  }

  void TearDown() override {
    // The store is shut down first, while its folder, view and log sink are still in place.
    MySqlLite::shutdown();
    platform::removeTraceSink(sink);
    SaveErrorPanel::setDefaultView(nullptr);
    AppStorage::setFreeSpaceReader(nullptr);
    AppStorage::setFolder("");
    AppStorage::setInstallFolder("");
    AppStorage::setMasterCreatedWhenMissing(true);
    std::error_code ec;
    // With an error code the removal reports failure instead of throwing out of TearDown.
    std::filesystem::remove_all(root, ec);
  }

  MySqlLite* open() { return MySqlLite::getLocal("pipo"); }
  // A new run of the program on the same folder.
  MySqlLite* restart() {
    MySqlLite::shutdown();
    // Cleared between shutdown and open, so `shown` then holds only what the new start displays;
    // `lines` and `hidden` run on across restarts.
    view->shown.clear();
    return open();
  }
  std::string userDb() const { return folder + "/pipoDB.db"; }
  std::string backupDb() const { return folder + "/pipoDB_BACKUP.db"; }
  std::string masterDb() const { return root + "/install/pipoDB_Master.db"; }
  bool logged(const std::string& part) const {
    for (const auto& line : lines) {
      if (line.find(part) != std::string::npos) return true;
    }
    return false;
  }

  std::string root, folder;
  // 2^40 bytes, 1 TiB, so space is plentiful unless a test lowers it.
  long long freeBytes = 1LL << 40;
  std::shared_ptr<RecordingView> view;
  std::vector<std::string> lines;
  int sink = 0;
};

}  // namespace savetest
