// A save that opens but is damaged, met by the whole game at its start: whatever was
// done to the save, the next run holds at least the backup's progress, the backup after
// a scene change still passes the check and holds no less, and a panel that is shown
// names the cause. The player's part on the panel is the backup button and a restart.
//
// The flipped-byte case runs a seeded sample of offsets across every page of a real
// save; PIPO_FLIP_SWEEP=all runs every offset with both patterns and prints a summary
// (scripts/flip-sweep.sh).
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>

#include "SelectScene.h"
#include "Tables.h"
#include "lib/Pro.h"
#include "main_fixture.h"
#include "support/unprivileged_child.h"
#include "system/MySqlLite.h"
#include "system/OneSQL.h"
#include "system/SaveCheck.h"
#include "system/SaveErrorMessages.h"
#include "system/SaveProgress.h"

using namespace maintest;
using testsupport::inUnprivilegedChild;
using testsupport::Report;

namespace {

const char* const kTable = "etc_data_pipo";

std::string bytesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}
void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}
void setModified(const std::string& path, time_t seconds) {
  struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
  utimensat(AT_FDCWD, path.c_str(), times, 0);
}
void runSql(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  char* error = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) ADD_FAILURE() << sql << ": " << error;
  sqlite3_free(error);
  sqlite3_close(db);
}

// What happened to one damaged save, for the sweep's summary.
enum class Outcome { Unnoticed, RecoveredSilently, RecoveredByChoice };

class MainSaveDamageTest : public MainTest {
 protected:
  OneSQL& layer() { return dynamic_cast<MySqlLite&>(*main->so).layer(); }

  // A run that earns a clear, backed up; the program then ends.
  void earn() {
    earnAClear();
    stopGame();
    savedUser = bytesOf(userDb());
    savedBackup = bytesOf(backupDb());
    const SaveCheck backup = SaveCheck::ofFile(backupDb(), kTable);
    ASSERT_TRUE(backup.holdsSave()) << backup.detail;
    backedUp = backup.progress;
  }
  // What of the earned progress the running game lacks; "" when it has it all.
  std::string missingInGame() {
    std::string missing;
    if (!pro().isCleared(3)) missing += "stage 3 not cleared; ";
    if (pro().checkStageStat(6) < Tables::STEP_KAIHO_TAIKI) missing += "stage 6 not opened; ";
    if (pro().getStickerStatLocal(3, 3) < Tables::STICKER_STEP_KAIHO) missing += "sticker lost; ";
    return missing;
  }
  // Both files as earn() left them, the user database then set older or newer than
  // the backup, as a save written after the last scene change is.
  void restoreFiles(bool userNewer) {
    for (const char* leftover : {"-journal", ".part", ".damaged"}) {
      std::filesystem::remove(userDb() + leftover);
      std::filesystem::remove(backupDb() + leftover);
    }
    writeBytes(userDb(), savedUser);
    writeBytes(backupDb(), savedBackup);
    setModified(backupDb(), 2000000);
    setModified(userDb(), userNewer ? 2000060 : 1999940);
  }

  // Starts the game on the damaged save and plays the player's part: every panel with
  // the backup button is answered with it and a restart. What was shown is kept in told.
  Outcome startAndSettle() {
    lines.clear();
    startGame();
    framesUntilStarted();
    Outcome outcome = linesWith("was replaced by its backup") ? Outcome::RecoveredSilently : Outcome::Unnoticed;
    for (int answer = 0; answer < 2 && layer().panel().isShown() && layer().panel().hasButton(); ++answer) {
      told.push_back(layer().panel().message());
      EXPECT_EQ(layer().panel().buttonLabel(), saveerror::saveUnreadableButton()) << told.back();
      layer().panel().pressButton();
      EXPECT_EQ(layer().panel().message(), saveerror::recoverySucceeded());
      stopGame();
      startGame();
      framesUntilStarted();
      outcome = Outcome::RecoveredByChoice;
    }
    return outcome;
  }
  // The run goes on to a scene change, which backs the save up; a save that refused
  // that flush is answered as at the start.
  Outcome playOnToASceneChange(Outcome outcome) {
    if (layer().panel().isShown()) return outcome;
    goTo(SelectScene::sceneClass());
    if (layer().panel().isShown() && layer().panel().hasButton()) {
      told.push_back(layer().panel().message());
      layer().panel().pressButton();
      EXPECT_EQ(layer().panel().message(), saveerror::recoverySucceeded());
      stopGame();
      startAndSettle();
      outcome = Outcome::RecoveredByChoice;
      if (!layer().panel().isShown()) goTo(SelectScene::sceneClass());
    }
    return outcome;
  }
  // The player keeps what the backup held, and the backup stays whole and no lower.
  void expectKept(const std::string& what) {
    EXPECT_FALSE(layer().panel().isShown()) << what << ": " << layer().panel().message();
    EXPECT_EQ(missingInGame(), "") << what;
    stopGame();
    const SaveCheck user = SaveCheck::ofFile(userDb(), kTable);
    EXPECT_TRUE(user.passes()) << what << ": " << user.detail;
    EXPECT_EQ(user.progress.lossAgainst(backedUp), "") << what;
    const SaveCheck backup = SaveCheck::ofFile(backupDb(), kTable);
    EXPECT_TRUE(backup.holdsSave()) << what << ": " << backup.detail;
    EXPECT_EQ(backup.progress.lossAgainst(backedUp), "") << what;
    startGame();
  }

  std::string savedUser, savedBackup;
  SaveProgress backedUp;
  std::vector<std::string> told;
};

// Each way a save can open and still be damaged: cause is the panel's cause line when
// the player is asked first, "" when the backup comes back without a word.
TEST_F(MainSaveDamageTest, EachDamageKeepsTheBackupsProgressAndNamesItsCause) {
  struct Case {
    const char* name;
    std::function<void(const std::string& user)> damage;
    std::string (*cause)(const std::string& user);
  };
  const Case cases[] = {
      {"cut one byte short", [](const std::string& u) { std::filesystem::resize_file(u, std::filesystem::file_size(u) - 1); },
       saveerror::causeBroken},
      {"a one-byte file", [](const std::string& u) { writeBytes(u, "S"); }, nullptr},
      {"table emptied", [](const std::string& u) { runSql(u, "DELETE FROM etc_data_pipo"); }, nullptr},
      {"table dropped", [](const std::string& u) { runSql(u, "DROP TABLE etc_data_pipo"); }, nullptr},
      {"progress rows deleted",
       [](const std::string& u) {
         std::string keys;
         for (const std::string& key : SaveProgress::keys()) keys += (keys.empty() ? "'" : ",'") + key + "'";
         runSql(u, "DELETE FROM etc_data_pipo WHERE key IN (" + keys + ")");
       },
       nullptr},
      {"another database in its place",
       [](const std::string& u) {
         std::filesystem::remove(u);
         runSql(u, "CREATE TABLE notes (text TEXT); INSERT INTO notes VALUES ('hello')");
       },
       nullptr},
      {"read-only header",
       [](const std::string& u) {
         std::string bytes = bytesOf(u);
         bytes[18] = 3;  // a write version this library does not know
         writeBytes(u, bytes);
       },
       saveerror::causeRefusesWrites},
      {"a column renamed",
       [](const std::string& u) {
         runSql(u,
                "PRAGMA writable_schema=ON; UPDATE sqlite_master SET sql = replace(sql, 'value  TEXT', 'valuf  TEXT') "
                "WHERE name = 'etc_data_pipo'; PRAGMA writable_schema=OFF; PRAGMA schema_version = 99");
       },
       saveerror::causeWrongColumns},
  };
  ASSERT_NO_FATAL_FAILURE(earn());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restoreFiles(true);
    c.damage(userDb());
    setModified(userDb(), 2000060);
    told.clear();
    const Outcome outcome = playOnToASceneChange(startAndSettle());
    if (c.cause) {
      EXPECT_EQ(outcome, Outcome::RecoveredByChoice);
      ASSERT_FALSE(told.empty());
      EXPECT_EQ(told[0], saveerror::saveUnreadable(OneSQL::ERR_WRITE, savefiles::fileDateToString(backupDb()), c.cause(userDb())))
          << "the panel names the cause and the backup's date";
    } else {
      EXPECT_EQ(outcome, Outcome::RecoveredSilently) << "nothing in it is newer than the backup";
      EXPECT_TRUE(told.empty()) << told[0];
    }
    expectKept(c.name);
    stopGame();
  }
}

// A save the player may not read (mode 0200) beside a good backup: the panel gives the
// path and the reason and offers no button that would put the older backup over it;
// once it can be read the next run goes on with it. Run as an ordinary user, since
// root reads any file.
TEST_F(MainSaveDamageTest, ASaveReadableByNobodyIsToldWithItsCauseAndKept) {
  stopGame();
  const std::string report = inUnprivilegedChild([&]() -> std::string {
    Report r;
    unsetenv("PIPO_TEST_TMP");  // the build folder is root's: the child works below the system's
    root = testsupport::makeTempFolder("main-unreadable");
    AppStorage::setFolder(root + "/data");
    AppStorage::setInstallFolder(root + "/install");
    startGame();
    earn();
    r.expect(!savedUser.empty() && !backedUp.empty(), "no save to start from");
    setModified(userDb(), 2000060);
    const std::string userBefore = bytesOf(userDb()), backupBefore = bytesOf(backupDb());
    chmod(userDb().c_str(), 0200);

    startGame();
    framesUntilStarted();
    r.expect(access(userDb().c_str(), R_OK) != 0, "the save can still be read: the case checks nothing");
    const std::string where = userDb() + ": " + std::strerror(EACCES);
    r.expect(layer().panel().message() == saveerror::saveNotReadable(where),
             "panel: " + (layer().panel().isShown() ? layer().panel().message() : std::string("none")));
    r.expect(!layer().panel().hasButton(), "the panel offers to put the backup over the save");
    controller().toScene(SelectScene::sceneClass());
    frames(30);
    stopGame();
    chmod(userDb().c_str(), 0600);
    r.expect(bytesOf(userDb()) == userBefore, "the save was changed");
    r.expect(bytesOf(backupDb()) == backupBefore, "the backup was changed");

    startGame();
    framesUntilStarted();
    r.expect(!layer().panel().isShown(), "a panel once the save can be read: " + layer().panel().message());
    r.expect(missingInGame().empty(), "the progress is lost: " + missingInGame());
    stopGame();
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
    return r.text;
  });
  EXPECT_EQ(report, "");
  startGame();
}

// One byte of a real save flipped: a seeded sample of offsets on every page, each
// with one of two patterns; with PIPO_FLIP_SWEEP=all every offset with both.
TEST_F(MainSaveDamageTest, AFlippedByteKeepsOrRecoversTheProgress) {
  ASSERT_NO_FATAL_FAILURE(earn());
  // "all": every offset; a number: that offset alone, to replay what the sweep found.
  const std::string sweep = std::getenv("PIPO_FLIP_SWEEP") ? std::getenv("PIPO_FLIP_SWEEP") : "";
  const size_t pageSize = 4096, pages = (savedUser.size() + pageSize - 1) / pageSize;
  ASSERT_GE(pages, 2u) << "a save of one page shows little";
  const unsigned char patterns[] = {0xff, 0x01};
  struct Flip {
    size_t offset;
    unsigned char pattern;
  };
  std::vector<Flip> flips;
  if (sweep == "all") {
    for (size_t offset = 0; offset < savedUser.size(); ++offset) {
      for (unsigned char pattern : patterns) flips.push_back({offset, pattern});
    }
  } else if (!sweep.empty()) {
    const size_t offset = std::stoul(sweep);
    ASSERT_LT(offset, savedUser.size());
    for (unsigned char pattern : patterns) flips.push_back({offset, pattern});
  } else {
    std::mt19937 random(24);
    for (size_t page = 0; page < pages; ++page) {
      const size_t begin = page * pageSize, length = std::min(pageSize, savedUser.size() - begin);
      // The page header and the cell pointers that follow it, then anywhere in the page.
      for (int i = 0; i < 12; ++i) {
        const size_t within = i < 4 ? random() % std::min<size_t>(length, 112) : random() % length;
        flips.push_back({begin + within, patterns[i % 2]});
      }
    }
  }

  std::map<Outcome, int> outcomes;
  int toldWithoutCause = 0;
  for (size_t n = 0; n < flips.size(); ++n) {
    const Flip& flip = flips[n];
    SCOPED_TRACE("offset " + std::to_string(flip.offset) + " xor " + std::to_string(flip.pattern));
    restoreFiles(n % 2 == 1);
    std::string bytes = savedUser;
    bytes[flip.offset] = static_cast<char>(bytes[flip.offset] ^ flip.pattern);
    writeBytes(userDb(), bytes);
    setModified(userDb(), n % 2 == 1 ? 2000060 : 1999940);
    told.clear();
    ++outcomes[playOnToASceneChange(startAndSettle())];
    for (const std::string& message : told) {
      const bool namesCause = message.find("原因：") != std::string::npos && message.find(userDb()) != std::string::npos;
      toldWithoutCause += !namesCause;
      EXPECT_TRUE(namesCause) << message;
    }
    expectKept("flip");
    stopGame();
    if (HasFatalFailure()) return;
  }
  std::printf("flipped bytes: %zu tried over %zu pages; %d unnoticed and kept, %d recovered silently, %d recovered by "
              "the player's choice; %d panels without their cause; %s\n",
              flips.size(), pages, outcomes[Outcome::Unnoticed], outcomes[Outcome::RecoveredSilently],
              outcomes[Outcome::RecoveredByChoice], toldWithoutCause,
              HasFailure() ? "SOME LOST PROGRESS OR A BACKUP" : "all kept their progress");
  if (flips.size() > 2) {
    EXPECT_GT(outcomes[Outcome::RecoveredSilently] + outcomes[Outcome::RecoveredByChoice], 0)
        << "no flip was found: the sample checks nothing";
  }
}

}  // namespace
