// The save under damage: files found broken, missing or unwritable at a start, a disk
// that fills during a flush, and a second copy of the game on the same folder. In
// every case the player's progress is kept.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <random>

#include "platform/runtime.h"
#include "save_test_support.h"
#include "system/DataFolderLock.h"
#include "system/OneSQL.h"
#include "system/SaveErrorMessages.h"
#include "support/unprivileged_child.h"

using platform::Value;
using savetest::readBytes;
using savetest::rowsOf;
using savetest::SaveFolderTest;
using savetest::setModified;
using savetest::writeFile;
using testsupport::inUnprivilegedChild;
using testsupport::Report;

namespace {

using Rows = std::map<std::string, std::pair<std::string, std::string>>;

const char* const kButton = "バックアップデータを使う";

// What a player has earned, as the progress keys store it.
void play(MySqlLite* so, int lastStage) {
  so->data["lastStageNo"] = lastStage;
  so->data["stageStatArr"] = Value::array({Value(), 5, 5, 4, 3, 3, 1});
  so->data["stickerKaihoArr"] = Value::array({Value(), Value::array({Value(), 100, 100, 1})});
  so->data["bgmVol"] = 0.4;
}

std::string randomBytes(size_t n) {
  std::mt19937 random(17);
  std::string bytes(n, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xff);
  return bytes;
}

// A file-size limit on the whole process, as a full disk would refuse the writes;
// it binds root as well. The signal is ignored so a refused write only fails.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &before_);
    oldHandler_ = signal(SIGXFSZ, SIG_IGN);
    rlimit limit = before_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() { lift(); }
  void lift() {
    if (lifted_) return;
    lifted_ = true;
    setrlimit(RLIMIT_FSIZE, &before_);
    signal(SIGXFSZ, oldHandler_);
  }

 private:
  rlimit before_{};
  sighandler_t oldHandler_ = SIG_DFL;
  bool lifted_ = false;
};

}  // namespace

class SaveDamage : public SaveFolderTest {
 protected:
  // In an unprivileged child: a data folder of its own below the system's temporary
  // folder, since the build folder is root's.
  void useChildFolder() {
    unsetenv("PIPO_TEST_TMP");
    root = savetest::makeTempFolder();
    folder = root + "/data";
    AppStorage::setFolder(folder);
    AppStorage::setInstallFolder(root + "/install");
  }
  void removeChildFolder() {
    MySqlLite::shutdown();
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  // A player's save, backed up at a scene change; then a little more play that only
  // the user database holds.
  void seed() {
    MySqlLite* so = open();
    play(so, 7);
    ASSERT_TRUE(so->flush());
    so->backupEXE();
    backedUp = rowsOf(backupDb());
    so->data["lastStageNo"] = 9;
    ASSERT_TRUE(so->flush());
    MySqlLite::shutdown();
    latest = rowsOf(userDb());
    ASSERT_EQ(backedUp.at("lastStageNo").first, "7");
    ASSERT_EQ(latest.at("lastStageNo").first, "9");
  }
  void userNewerThanBackup() {
    setModified(backupDb(), 2000000);
    setModified(userDb(), 2000060);
  }
  int logLinesWith(const std::string& part) const {
    int n = 0;
    for (const auto& line : lines) n += line.find(part) != std::string::npos;
    return n;
  }

  Rows backedUp, latest;
};

// A save found broken at a start is recovered from the backup: at once when it holds
// nothing newer (gone or empty), after the player's choice when it might.
TEST_F(SaveDamage, ADamagedSaveIsRecoveredFromTheBackupAndTheBackupIsNeverLost) {
  struct Case {
    const char* name;
    std::function<void(const std::string& user)> damage;
    bool asksFirst;
  };
  const Case cases[] = {
      {"empty", [](const std::string& user) { writeFile(user, ""); }, false},
      {"missing", [](const std::string& user) { std::filesystem::remove(user); }, false},
      {"truncated", [](const std::string& user) { std::filesystem::resize_file(user, std::filesystem::file_size(user) / 2); },
       true},
      {"zero-filled", [](const std::string& user) { writeFile(user, std::string(std::filesystem::file_size(user), '\0')); },
       true},
      {"random bytes", [](const std::string& user) { writeFile(user, randomBytes(std::filesystem::file_size(user))); },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(folder);
    ASSERT_NO_FATAL_FAILURE(seed());
    view->shown.clear();
    const std::string backupBefore = readBytes(backupDb());
    c.damage(userDb());
    if (c.asksFirst) userNewerThanBackup();

    MySqlLite* so = open();
    if (c.asksFirst) {
      ASSERT_EQ(view->shown.size(), 1u);
      EXPECT_EQ(view->shown[0].second, kButton);
      EXPECT_EQ(readBytes(backupDb()), backupBefore) << "nothing touches the backup before the choice";
      so->layer().panel().pressButton();
      EXPECT_EQ(view->shown.back().first, saveerror::recoverySucceeded());
      so = restart();
    }
    EXPECT_TRUE(view->shown.empty()) << "recovered without a word: " << (view->shown.empty() ? "" : view->shown[0].first);
    EXPECT_FALSE(so->layer().isHalted());
    EXPECT_EQ(rowsOf(userDb()), backedUp);
    EXPECT_EQ(so->data["lastStageNo"], Value("7"));

    // The start writes its defaults and the first scene change backs the save up: the
    // backup keeps the player's progress.
    so->data["ini"] = 1;
    EXPECT_TRUE(so->flush());
    so->backupEXE();
    Rows backup = rowsOf(backupDb());
    EXPECT_EQ(backup["lastStageNo"].first, "7");
    EXPECT_EQ(backup["stageStatArr"], backedUp["stageStatArr"]);
    MySqlLite::shutdown();
  }
}

// A save emptied while the game runs is not copied over the backup at a scene change.
TEST_F(SaveDamage, AnEmptiedSaveNeverReplacesTheBackup) {
  ASSERT_NO_FATAL_FAILURE(seed());
  MySqlLite* so = open();
  so->backupEXE();  // nothing written yet: no copy
  so->execute("DELETE FROM etc_data_pipo");
  EXPECT_EQ(so->layer().backUpupdFlg(), 1);
  so->backupEXE();
  EXPECT_EQ(rowsOf(backupDb()), backedUp);
  EXPECT_EQ(so->layer().backUpupdFlg(), 1) << "the copy waits until the save holds something again";
}

// An intact save that cannot be written or read: the player is told what and why, and
// neither file is touched; no button offers the older backup.
TEST_F(SaveDamage, ASaveTheGameMayNotUseIsToldAsSuchAndLeftAsItIs) {
  struct Case {
    const char* name;
    bool folder;  // the folder's mode changes, else the file's
    mode_t mode;
    std::string (*panel)(const std::string& where);
    const char* logLine;
  };
  const Case cases[] = {
      {"read-only file", false, 0444, [](const std::string& w) { return saveerror::saveUnwritable(w, false); },
       "The save cannot be written: "},
      {"read-only folder", true, 0555, [](const std::string& w) { return saveerror::saveUnwritable(w, false); },
       "The save cannot be written: "},
      {"file readable by nobody", false, 0200, saveerror::saveNotReadable, "The save cannot be read: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string report = inUnprivilegedChild([&]() -> std::string {
      Report r;
      useChildFolder();
      seed();
      if (latest.empty()) return "no save to start from";
      userNewerThanBackup();
      const std::string userBefore = readBytes(userDb()), backupBefore = readBytes(backupDb());
      const std::string locked = c.folder ? folder : userDb();
      chmod(locked.c_str(), c.mode);
      view->shown.clear();

      MySqlLite* so = open();
      const std::string where = locked + ": " + std::strerror(EACCES);
      r.expect(so->layer().isHalted(), "the store goes on as if it could use the save");
      r.expect(view->shown.size() == 1 && view->shown[0].first == c.panel(where),
               "panel: " + (view->shown.empty() ? std::string("none") : view->shown[0].first));
      r.expect(!so->layer().panel().hasButton(), "the panel offers a button");
      r.expect(logLinesWith(c.logLine + where) == 1, "the log does not name the path and reason");
      so->data["lastStageNo"] = 10;
      so->flush();
      so->backupEXE();
      MySqlLite::shutdown();
      chmod(locked.c_str(), c.folder ? 0755 : 0644);
      r.expect(readBytes(userDb()) == userBefore, "the save was changed");
      r.expect(readBytes(backupDb()) == backupBefore, "the backup was changed");

      so = restart();
      r.expect(view->shown.empty() && rowsOf(userDb()) == latest, "the save is not whole once it can be used");
      r.expect(so->data["lastStageNo"] == Value("9"), "the latest progress is lost");
      removeChildFolder();
      return r.text;
    });
    EXPECT_EQ(report, "");
  }
}

// The folder stops taking writes while the game runs: the panel says what is true, that
// saving goes on by itself, and it does once the folder can be written again.
TEST_F(SaveDamage, AFolderThatStopsTakingWritesIsToldAndSavingGoesOnByItself) {
  std::string report = inUnprivilegedChild([&]() -> std::string {
    Report r;
    useChildFolder();
    platform::Runtime runtime;
    seed();
    MySqlLite* so = open();
    chmod(folder.c_str(), 0555);
    so->data["lastStageNo"] = 12;
    r.expect(!so->flush(), "the flush went through a read-only folder");
    const std::string where = folder + ": " + std::strerror(EACCES);
    r.expect(view->shown.size() == 1 && view->shown[0].first == saveerror::saveUnwritable(where, true),
             "panel: " + (view->shown.empty() ? std::string("none") : view->shown[0].first));
    const std::string shown = view->shown.empty() ? "" : view->shown[0].first;
    r.expect(shown.find("保存は自動で再開されます") != std::string::npos && shown.find("再起動してください") == std::string::npos,
             "the panel does not say that saving goes on by itself: " + shown);
    r.expect(!so->layer().isHalted(), "the store stopped trying");
    chmod(folder.c_str(), 0755);
    runtime.runFrames(24 * 6);
    r.expect(!so->layer().panel().isShown(), "the panel stays once saving works again");
    r.expect(rowsOf(userDb())["lastStageNo"].first == "12", "the progress did not go in by itself");
    removeChildFolder();
    return r.text;
  });
  EXPECT_EQ(report, "");
}

// The save stops taking writes of itself while the game runs (its header turned
// read-only, a column of its table renamed): the failed flush offers the intact backup
// instead of an SQL error that would stand at every start, and the backup's progress
// comes back with the button. A full disk stays the write-failure panel (below).
TEST_F(SaveDamage, ASaveThatRefusesWritesOfItselfOffersTheBackup) {
  struct Case {
    const char* name;
    void (*damage)(const std::string& path);
    std::string (*cause)(const std::string& path);
  };
  const Case cases[] = {
      {"read-only header",
       [](const std::string& path) {
         std::string bytes = readBytes(path);
         bytes[18] = 3;  // a write version this library does not know
         bytes[27] = static_cast<char>(bytes[27] + 1);  // the change counter, so the running game reads the header again
         writeFile(path, bytes);
       },
       saveerror::causeRefusesWrites},
      {"a column renamed",
       [](const std::string& path) {
         sqlite3* db = nullptr;
         sqlite3_open(path.c_str(), &db);
         sqlite3_exec(db,
                      "PRAGMA writable_schema=ON; UPDATE sqlite_master SET sql = replace(sql, 'value  TEXT', 'valuf  TEXT') "
                      "WHERE name = 'etc_data_pipo'; PRAGMA writable_schema=OFF;",
                      nullptr, nullptr, nullptr);
         sqlite3_exec(db, "PRAGMA schema_version = 99", nullptr, nullptr, nullptr);
         sqlite3_close(db);
       },
       saveerror::causeWrongColumns},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(folder);
    ASSERT_NO_FATAL_FAILURE(seed());
    MySqlLite* so = open();
    view->shown.clear();
    c.damage(userDb());
    so->data["lastStageNo"] = 12;
    EXPECT_FALSE(so->flush());
    EXPECT_TRUE(so->layer().isHalted()) << "a save that refuses every write is not tried again for ever";
    ASSERT_EQ(view->shown.size(), 1u);
    EXPECT_EQ(view->shown[0].first,
              saveerror::saveUnreadable(2, OneSQL::fileDateToString(backupDb()), c.cause(userDb())));
    EXPECT_EQ(view->shown[0].second, kButton);
    so->layer().panel().pressButton();
    EXPECT_EQ(view->shown.back().first, saveerror::recoverySucceeded());
    so = restart();
    EXPECT_TRUE(view->shown.empty());
    EXPECT_EQ(so->data["lastStageNo"], Value("7"));
    so->data["lastStageNo"] = 13;
    EXPECT_TRUE(so->flush()) << "the recovered save takes writes";
    MySqlLite::shutdown();
  }
}

// The disk fills while the game runs: the player sees the write-failure panel once,
// what was saved before stays, the flush is tried again every few seconds, and once
// the disk takes writes the unsaved progress goes in and the panel goes away.
TEST_F(SaveDamage, AFullDiskDuringAFlushIsToldAndTheFlushIsTriedAgain) {
  platform::Runtime runtime;
  ASSERT_NO_FATAL_FAILURE(seed());
  MySqlLite* so = open();
  so->data["stickerKaihoArr"][1][3] = 100;
  so->data["lastStageNo"] = 11;
  FileSizeLimit full(0);

  EXPECT_FALSE(so->flush());
  EXPECT_FALSE(so->layer().isHalted()) << "the store keeps trying";
  ASSERT_EQ(view->shown.size(), 1u);
  EXPECT_EQ(view->shown[0].first, saveerror::writeFailed(freeBytes));
  EXPECT_EQ(rowsOf(userDb()), latest);

  // Flushes asked for meanwhile (one a frame) wait for the retry.
  for (int f = 0; f < 24; ++f) {
    so->flush();
    runtime.step();
  }
  EXPECT_EQ(logLinesWith("flush() @ Rolled back"), 1);
  runtime.runFrames(24 * 5);
  EXPECT_EQ(logLinesWith("flush() @ Rolled back"), 2) << "tried again after five seconds";
  EXPECT_EQ(view->shown.size(), 1u) << "told once";
  EXPECT_TRUE(so->layer().panel().isShown());

  full.lift();
  runtime.runFrames(24 * 6);
  EXPECT_FALSE(so->layer().panel().isShown());
  EXPECT_EQ(view->hidden, 1);
  EXPECT_EQ(rowsOf(userDb())["lastStageNo"].first, "11");
  so = restart();
  EXPECT_EQ(so->data["stickerKaihoArr"].at(1), Value::array({"", "100", "100", "100"}));
}

// A second copy of the game finds the folder in use; other folders are free, and the
// lock goes with the process that held it.
TEST_F(SaveDamage, ASecondCopyOfTheGameFindsTheFolderInUse) {
  ASSERT_NO_FATAL_FAILURE(seed());
  const std::string other = root + "/other";
  std::filesystem::create_directories(other);
  int ready[2], release[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(release), 0);
  pid_t first = fork();
  ASSERT_GE(first, 0);
  if (first == 0) {
    DataFolderLock lock;
    std::string error;
    char state = lock.acquire(folder, error) == DataFolderLock::Result::Locked ? 'L' : 'x';
    (void)!write(ready[1], &state, 1);
    (void)!read(release[0], &state, 1);
    _exit(0);
  }
  char state = 0;
  ASSERT_EQ(read(ready[0], &state, 1), 1);
  ASSERT_EQ(state, 'L');

  DataFolderLock second;
  std::string error;
  EXPECT_EQ(second.acquire(folder, error), DataFolderLock::Result::InUse);
  EXPECT_NE(error.find(folder), std::string::npos);
  DataFolderLock elsewhere;
  EXPECT_EQ(elsewhere.acquire(other, error), DataFolderLock::Result::Locked);
  EXPECT_EQ(rowsOf(userDb()), latest);

  (void)!write(release[1], &state, 1);
  int status = 0;
  waitpid(first, &status, 0);
  EXPECT_EQ(second.acquire(folder, error), DataFolderLock::Result::Locked) << "free once the first copy has ended";
  for (int fd : {ready[0], ready[1], release[0], release[1]}) close(fd);
}
