// A child process flushes the save store in a loop and is killed at random moments.
// After every kill the store must open as it is, the file must pass SQLite's integrity
// check, and it must hold the last commit the child reported or the one after it
// (committed but not yet reported) — never a mix of two flushes.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "save_test_support.h"
#include "system/SaveCheck.h"

using platform::Value;
using savetest::SaveFolderTest;

namespace {

constexpr int kKeys = 20;
constexpr int kKills = 200;
constexpr long long kOpened = -1;

std::string keyName(int i) { return "key" + std::to_string(i); }
long long valueOf(long long generation, int i) { return generation * 1000 + i; }

// The generation every row agrees on; -1 for an empty table, -2 for a mix.
long long generationOf(const std::map<std::string, std::pair<std::string, std::string>>& rows) {
  if (rows.empty()) return -1;
  if (rows.size() != kKeys + 1) return -2;
  long long generation = std::stoll(rows.at(keyName(0)).first) / 1000;
  for (int i = 0; i < kKeys; ++i) {
    if (rows.at(keyName(i)).first != std::to_string(valueOf(generation, i))) return -2;
  }
  std::string g = std::to_string(generation);
  if (rows.at("list").first != g + "\n" + g + "\n") return -2;
  return generation;
}

std::string integrityOf(const std::string& path) {
  sqlite3* db = nullptr;
  std::string result = "cannot open";
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
      result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return result;
}

[[noreturn]] void flushForever(int out, long long generation) {
  MySqlLite* so = MySqlLite::getLocal("pipo");
  long long opened = kOpened;
  if (so->layer().isHalted() || write(out, &opened, sizeof opened) != sizeof opened) _exit(2);
  for (int round = 0;; ++round, ++generation) {
    for (int i = 0; i < kKeys; ++i) so->data[keyName(i)] = valueOf(generation, i);
    so->data["list"] = Value::array({generation, generation});
    if (!so->flush()) _exit(3);
    if (write(out, &generation, sizeof generation) != sizeof generation) _exit(4);
    if (round % 3 == 2) so->backupEXE();
  }
}

// Flushes a rising best score and brings the backup up to date after every flush.
[[noreturn]] void backUpForever(int out, long long generation) {
  MySqlLite* so = MySqlLite::getLocal("pipo");
  long long opened = kOpened;
  if (so->layer().isHalted() || write(out, &opened, sizeof opened) != sizeof opened) _exit(2);
  for (;; ++generation) {
    for (int i = 0; i < kKeys; ++i) so->data[keyName(i)] = valueOf(generation, i);
    so->data["list"] = Value::array({generation, generation});
    so->data["bonasStageScore"] = Value::array({Value(), generation});
    if (!so->flush()) _exit(3);
    so->backupEXE();
    if (so->layer().backUpupdFlg() != 0) _exit(4);
  }
}

// Reads one report of the child; false when none came within a second.
bool readReport(int in, long long& report) {
  pollfd p{in, POLLIN, 0};
  if (poll(&p, 1, 1000) <= 0) return false;
  return read(in, &report, sizeof report) == sizeof report;
}

}  // namespace

class SaveCrash : public SaveFolderTest {};

TEST_F(SaveCrash, KilledFlushLeavesTheLastCommitOrTheOneAfter) {
  std::mt19937 random(12345);
  long long stored = -1;  // generation held by the file after the previous kill
  double flushMicros = 2000;
  int midTransaction = 0, committedUnreported = 0;

  for (int kill = 0; kill < kKills; ++kill) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const long long start = stored + 1;
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      flushForever(fds[1], start);
    }
    close(fds[1]);

    long long report = 0, lastCommitted = stored;
    ASSERT_TRUE(readReport(fds[0], report) && report == kOpened) << "the store opens after kill " << kill;
    const int commitsToWait = static_cast<int>(random() % 3);
    auto waitStart = std::chrono::steady_clock::now();
    for (int c = 0; c < commitsToWait && readReport(fds[0], report); ++c) lastCommitted = report;
    if (commitsToWait > 0) {
      double took = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - waitStart).count();
      flushMicros = 0.8 * flushMicros + 0.2 * (took / commitsToWait);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(random() % static_cast<unsigned>(flushMicros * 1.5 + 1)));
    ::kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself: " << WEXITSTATUS(status);
    while (read(fds[0], &report, sizeof report) == sizeof report) lastCommitted = report;
    close(fds[0]);

    midTransaction += std::filesystem::exists(userDb() + "-journal");
    MySqlLite* so = open();
    ASSERT_FALSE(so->layer().isHalted()) << "kill " << kill;
    MySqlLite::shutdown();
    ASSERT_EQ(integrityOf(userDb()), "ok") << "kill " << kill;
    long long generation = generationOf(savetest::rowsOf(userDb()));
    ASSERT_TRUE(generation == lastCommitted || generation == lastCommitted + 1)
        << "kill " << kill << ": file holds " << generation << ", last commit reported " << lastCommitted;
    ASSERT_GE(generation, stored);
    committedUnreported += generation == lastCommitted + 1;
    stored = generation;

    if (std::filesystem::exists(backupDb())) {
      ASSERT_EQ(integrityOf(backupDb()), "ok") << "kill " << kill;
      ASSERT_GE(generationOf(savetest::rowsOf(backupDb())), -1) << "the backup is one whole flush";
    }
  }
  EXPECT_GT(stored, kKills / 2) << "the children got work done between kills";
  // How many kills fell inside a transaction or between its commit and its report.
  RecordProperty("killsMidTransaction", midTransaction);
  RecordProperty("killsAfterCommitBeforeReport", committedUnreported);
}

// A child backs the save up after every flush and is killed at a seeded moment of a
// copy (while the copy stands beside the backup, before it replaces it): the backup
// left behind always passes the check, holds one whole flush and never less than it
// held before the kill. How many kills fall inside a copy depends on the machine's
// load, so the kills go on until 21 have (at most 200 kills).
TEST_F(SaveCrash, KilledBackupCopyLeavesAWholeBackup) {
  constexpr int kKillsInsideACopy = 21;
  constexpr int kMostKills = 200;
  std::mt19937 random(2468);
  const std::string part = backupDb() + ".part";
  long long backedUp = -1;
  int interrupted = 0;
  for (int kill = 0; kill < kMostKills && interrupted < kKillsInsideACopy; ++kill) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      backUpForever(fds[1], backedUp + 1);
    }
    close(fds[1]);
    long long report = 0;
    ASSERT_TRUE(readReport(fds[0], report) && report == kOpened) << "the store opens after kill " << kill;
    // A few copies go through first, then the kill falls at a seeded point of the next.
    const int copiesFirst = static_cast<int>(random() % 3);
    int status = 0;
    for (int seen = 0; seen <= copiesFirst;) {
      // A busy machine may hold a flush's sync for long: only a child that stopped fails here.
      auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      // The copy may end between two looks at it: what counts is that one was seen.
      bool stopped = false;
      bool sawCopy = false;
      while (std::chrono::steady_clock::now() < give_up) {
        if ((sawCopy = std::filesystem::exists(part))) break;
        if ((stopped = waitpid(child, &status, WNOHANG) == child)) break;
        std::this_thread::yield();
      }
      ASSERT_FALSE(stopped) << "the child stopped before kill " << kill << " with " << WEXITSTATUS(status);
      ASSERT_TRUE(sawCopy) << "no copy under way before kill " << kill;
      if (++seen <= copiesFirst) {
        while (std::filesystem::exists(part) && std::chrono::steady_clock::now() < give_up) std::this_thread::yield();
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
    ::kill(child, SIGKILL);
    waitpid(child, &status, 0);
    close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself: " << WEXITSTATUS(status);
    interrupted += std::filesystem::exists(part);

    const SaveCheck backup = SaveCheck::ofFile(backupDb(), "etc_data_pipo");
    ASSERT_TRUE(backup.holdsSave()) << "kill " << kill << ": " << backup.detail;
    auto rows = savetest::rowsOf(backupDb());
    rows.erase("bonasStageScore");
    const long long generation = generationOf(rows);
    ASSERT_GE(generation, 0) << "kill " << kill << ": the backup is not one whole flush";
    ASSERT_GE(generation, backedUp) << "kill " << kill << ": the backup went back";
    backedUp = generation;
    MySqlLite* so = open();
    ASSERT_FALSE(so->layer().isHalted()) << "kill " << kill << ": " << so->layer().panel().message();
    MySqlLite::shutdown();
  }
  EXPECT_GE(interrupted, kKillsInsideACopy) << "too few kills fell inside a copy for the case to show anything";
  RecordProperty("killsInsideACopy", interrupted);
}
