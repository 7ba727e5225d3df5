// Start-up checks, the one automatic recovery, the recovery button, the backup copy
// and the statement runner of the database layer.
#include "system/OneSQL.h"

#include <ctime>

#include "save_test_support.h"
#include "system/OneSQLFiles.h"
#include "system/SaveErrorMessages.h"

using platform::Value;
using savetest::rowsOf;
using savetest::SaveFolderTest;
using savetest::setModified;
using savetest::writeFile;

namespace {
// A SQLite file starts with a fixed header text, so 4096 times the letter x cannot be read as a
// database.
const std::string kGarbage(4096, 'x');

// The tm fields count years from 1900 and months from 0, so March 2024 is stored as 124 and 2. The
// -1 leaves it to the library to find out whether summer time applies.
time_t localTime(int year, int month, int day, int hour, int minute, int second) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  t.tm_isdst = -1;
  return std::mktime(&t);
}
}  // namespace

class OneSQLStart : public SaveFolderTest {
 protected:
  // A first run that stores one key and backs it up.
  void seedSave(const std::string& value) {
    MySqlLite* so = open();
    so->data["stage"] = value;
    // The flush must come before the backup, since backupEXE copies only when something has been
    // written.
    ASSERT_TRUE(so->flush());
    so->backupEXE();
    // Ends the run, so the next open() goes through the start-up checks again.
    MySqlLite::shutdown();
  }
};

TEST_F(OneSQLStart, FreshStartCreatesDatabaseTableAndBackup) {
  MySqlLite* so = open();
  OneSQL& layer = so->layer();
  EXPECT_FALSE(layer.isHalted());
  EXPECT_EQ(layer.firstFLg(), 1);
  EXPECT_TRUE(std::filesystem::exists(userDb()));
  EXPECT_TRUE(std::filesystem::exists(backupDb()));
  EXPECT_TRUE(std::filesystem::exists(masterDb())) << "the desktop creates a missing master";
  EXPECT_TRUE(so->data.empty());
  // SQLite lists its tables in sqlite_master, so one row proves that the table was created and not
  // just the file.
  so->selectAction("select name from sqlite_master where name = ?", {"etc_data_pipo"});
  EXPECT_EQ(so->getResultLength(), 1);
  EXPECT_TRUE(view->shown.empty());
}

// The limit is inclusive: exactly 50,000,000 bytes will do, one byte less will not.
TEST_F(OneSQLStart, FreeSpaceLimitIsFiftyMillionBytes) {
  freeBytes = 50000000;
  EXPECT_FALSE(open()->layer().isHalted());
  MySqlLite::shutdown();
  // Clears what the first run created; otherwise the check that no user database exists would find
  // the old file.
  std::filesystem::remove_all(folder);

  freeBytes = 49999999;
  MySqlLite* so = open();
  EXPECT_EQ(so->layer().openErrFlg(), OneSQL::ERR_PANEL);
  ASSERT_EQ(view->shown.size(), 1u);
  EXPECT_EQ(view->shown[0].first,
            "空き容量が不足しています。<br>50MB 以上の空き容量が必要です<br>残容量：49,999,999 byte");
  EXPECT_EQ(view->shown[0].second, "");
  EXPECT_FALSE(std::filesystem::exists(userDb())) << "nothing is opened";
  // Values can still be set on a halted store, but the flush reports false and writes nothing.
  so->data["x"] = 1;
  EXPECT_FALSE(so->flush());
}

// Once halted, the store answers harmlessly: flush gives false, the backup creates no file, the
// result length is 0 and fetchRow is empty.
TEST_F(OneSQLStart, MissingMasterOnAPhoneHaltsTheStore) {
  AppStorage::setMasterCreatedWhenMissing(false);
  MySqlLite* so = open();
  EXPECT_TRUE(so->layer().isHalted());
  ASSERT_EQ(view->shown.size(), 1u);
  EXPECT_EQ(view->shown[0].first, "マスターデータが存在しません");
  so->data["x"] = 1;
  EXPECT_FALSE(so->flush());
  so->backupEXE();
  EXPECT_FALSE(std::filesystem::exists(userDb()));
  EXPECT_EQ(so->getResultLength(), 0);
  EXPECT_FALSE(so->fetchRow().has_value());
}

TEST_F(OneSQLStart, UnreadableMasterShowsErrorThree) {
  // No start has run yet in this test, so the folder for the master is made by hand.
  std::filesystem::create_directories(root + "/install");
  writeFile(masterDb(), kGarbage);
  MySqlLite* so = open();
  EXPECT_TRUE(so->layer().isHalted());
  ASSERT_EQ(view->shown.size(), 1u);
  EXPECT_TRUE(view->shown[0].first == saveerror::masterUnreadable(3));
  EXPECT_NE(view->shown[0].first.find("エラーコード：3\u3000マスターデータ"), std::string::npos);
  // The master has no backup to offer, so this panel comes without a button.
  EXPECT_FALSE(so->layer().panel().hasButton());
}

TEST_F(OneSQLStart, DamagedSaveNotNewerThanBackupIsReplacedSilently) {
  seedSave("kept");
  writeFile(userDb(), kGarbage);
  // The modification times decide the route. With the save at 1000000 and the backup at 2000000,
  // the backup holds nothing older than the save, so it is used without asking.
  setModified(userDb(), 1000000);
  setModified(backupDb(), 2000000);

  MySqlLite* so = open();
  EXPECT_FALSE(so->layer().isHalted());
  EXPECT_TRUE(view->shown.empty());
  EXPECT_EQ(so->layer().autoRekabari(), 1);
  EXPECT_EQ(so->data["stage"], Value("kept"));
  so->data["more"] = 2;
  EXPECT_TRUE(so->flush()) << "the restored file takes writes";

  // The recovery runs once per run: a second failure shows the save panel.
  so->_close();
  writeFile(userDb(), kGarbage);
  // The save is older than the backup again, so the dates alone would allow another silent
  // recovery. The panel shows that the one automatic attempt was already spent.
  setModified(userDb(), 1000000);
  so->_open();
  EXPECT_TRUE(so->layer().isHalted());
  ASSERT_EQ(view->shown.size(), 1u);
  EXPECT_EQ(view->shown[0].second, "バックアップデータを使う");
}

TEST_F(OneSQLStart, DamagedSaveNewerThanBackupAsksBeforeUsingTheBackup) {
  seedSave("from backup");
  writeFile(userDb(), kGarbage);
  // Built from local time because the panel prints the date in local time; a fixed number of
  // seconds would read differently in another time zone.
  const time_t backupTime = localTime(2024, 3, 5, 9, 7, 0);
  setModified(backupDb(), backupTime);
  // A save 60 s newer than the backup may hold progress that the backup lacks, so the player must
  // decide.
  setModified(userDb(), backupTime + 60);

  MySqlLite* so = open();
  OneSQL& layer = so->layer();
  EXPECT_TRUE(layer.isHalted());
  ASSERT_EQ(view->shown.size(), 1u);
  // Both connections fail on a damaged file; the read connection, tried last, names the code.
  EXPECT_TRUE(view->shown[0].first ==
              saveerror::saveUnreadable(1, "2024年3月5日 9時7分0秒", saveerror::causeBroken(userDb())));
  EXPECT_NE(view->shown[0].first.find("エラーコード：1\u3000\tセーブデータ"), std::string::npos);
  EXPECT_NE(view->shown[0].first.find("バックアップは  【2024年3月5日 9時7分0秒】 までの"), std::string::npos);
  EXPECT_TRUE(so->data.empty());

  layer.panel().pressButton();
  ASSERT_EQ(view->shown.size(), 2u);
  EXPECT_EQ(view->shown[1].first, "バックアップデータからの復旧に成功しました。<br>アプリを再起動してください。");
  EXPECT_FALSE(layer.panel().hasButton());
  EXPECT_TRUE(layer.isHalted()) << "only a restart leaves the panel";

  // The button is gone by now, so the recovery is called directly to imitate a second press.
  layer._backup();
  EXPECT_EQ(view->shown.size(), 2u) << "a second press does nothing";

  so = restart();
  EXPECT_FALSE(so->layer().isHalted());
  EXPECT_EQ(so->data["stage"], Value("from backup"));
}

// Neither file holds a save to go on with: the player is told so, and only the player's
// choice starts a new save, the broken files kept beside it.
TEST_F(OneSQLStart, NoUsableBackupIsToldAndANewSaveStartsOnlyByChoice) {
  struct Case {
    const char* name;
    bool backupBroken;  // else there is none
  };
  for (Case c : {Case{"broken backup", true}, Case{"no backup", false}}) {
    SCOPED_TRACE(c.name);
    // Each round starts from an empty folder, so no file of the previous case, such as a
    // ".damaged" copy, can satisfy the checks.
    std::filesystem::remove_all(folder);
    seedSave("lost");
    writeFile(userDb(), kGarbage);
    // The added "b" makes the two broken files differ, which lets the checks below notice if they
    // were swapped when set aside.
    if (c.backupBroken) writeFile(backupDb(), kGarbage + "b");
    else std::filesystem::remove(backupDb());
    // The older save would lead to the silent recovery if the backup were usable, so the panel
    // must come from the state of the backup.
    setModified(userDb(), 1000000);
    if (c.backupBroken) setModified(backupDb(), 2000000);
    view->shown.clear();

    MySqlLite* so = open();
    EXPECT_TRUE(so->layer().isHalted());
    ASSERT_EQ(view->shown.size(), 1u);
    const std::string backupState =
        c.backupBroken ? saveerror::backupBroken(backupDb()) : saveerror::backupMissing();
    EXPECT_EQ(view->shown[0].first, saveerror::nothingToRecover(saveerror::causeBroken(userDb()), backupState));
    EXPECT_EQ(view->shown[0].second, saveerror::nothingToRecoverButton());
    EXPECT_EQ(savetest::readBytes(userDb()), kGarbage) << "nothing is touched before the choice";

    so->layer().panel().pressButton();
    EXPECT_EQ(view->shown.back().first, saveerror::startedAnew());
    // The broken files leave their places, so the next start finds none and creates a new save.
    // Their bytes live on under the ".damaged" names.
    EXPECT_FALSE(std::filesystem::exists(userDb()));
    EXPECT_FALSE(std::filesystem::exists(backupDb()));
    EXPECT_EQ(savetest::readBytes(userDb() + ".damaged"), kGarbage);
    if (c.backupBroken) {
      EXPECT_EQ(savetest::readBytes(backupDb() + ".damaged"), kGarbage + "b");
    }

    so = restart();
    EXPECT_TRUE(view->shown.empty());
    EXPECT_FALSE(so->layer().isHalted());
    EXPECT_TRUE(so->data.empty()) << "a new save";
    MySqlLite::shutdown();
  }
}

TEST_F(OneSQLStart, BackupCopiesOnlyAfterAWrite) {
  MySqlLite* so = open();
  OneSQL& layer = so->layer();
  so->data["a"] = 1;
  ASSERT_TRUE(so->flush());
  // The flag goes to 1 with a write and back to 0 with a finished copy; backupEXE goes by it.
  EXPECT_EQ(layer.backUpupdFlg(), 1);
  so->backupEXE();
  EXPECT_EQ(layer.backUpupdFlg(), 0);
  EXPECT_EQ(rowsOf(backupDb())["a"].first, "1");

  // An old, known date marks the file: a copy would replace it with the current time.
  setModified(backupDb(), 1000000);
  ASSERT_TRUE(so->flush());  // nothing changed
  so->backupEXE();
  // modifiedAt counts in nanoseconds, so the 1000000 s set above are multiplied by 1000000000.
  EXPECT_EQ(*savefiles::modifiedAt(backupDb()), 1000000LL * 1000000000LL) << "no write, no copy";

  so->data["a"] = 2;
  ASSERT_TRUE(so->flush());
  so->backupEXE();
  EXPECT_EQ(rowsOf(backupDb())["a"].first, "2");
  EXPECT_TRUE(so->layer().isWriteOpen()) << "the store stays usable after a copy";
  so->data["a"] = 3;
  EXPECT_TRUE(so->flush());
}

TEST_F(OneSQLStart, BackupReplacesADamagedBackupFile) {
  MySqlLite* so = open();
  // The backup is broken while the store is open, after the start-up checks, so only the copy
  // itself can repair it.
  writeFile(backupDb(), kGarbage);
  so->data["a"] = "x";
  ASSERT_TRUE(so->flush());
  so->backupEXE();
  EXPECT_EQ(so->layer().backUpupdFlg(), 0);
  EXPECT_EQ(rowsOf(backupDb())["a"].first, "x");
}

TEST_F(OneSQLStart, FileDateIsLocalTimeWithoutLeadingZeros) {
  std::filesystem::create_directories(folder);
  writeFile(folder + "/f", "x");
  // Month, day, hour, minute and second all have one digit here, so a padded zero would show in
  // any of them.
  setModified(folder + "/f", localTime(2024, 3, 5, 9, 7, 0));
  EXPECT_EQ(OneSQL::fileDateToString(folder + "/f"), "2024年3月5日 9時7分0秒");
}

TEST_F(OneSQLStart, FilePlacesFollowThePrefix) {
  MySqlLite* so = open();
  EXPECT_EQ(so->getUserDB_PATH(), userDb());
  // The temporary path is the user path with "tmp" put straight behind it, without a dot.
  EXPECT_EQ(so->layer().getTmpDB_PATH(), userDb() + "tmp");
  EXPECT_EQ(so->getbackupDB_PATH(), backupDb());
  EXPECT_EQ(so->getMsterDB_PATH(), masterDb());
  EXPECT_EQ(so->getDBSize(), static_cast<long long>(std::filesystem::file_size(userDb())));
  EXPECT_EQ(so->getSpaceSIze(), freeBytes);
}

class OneSQLStatements : public SaveFolderTest {};

TEST_F(OneSQLStatements, RunnerBindsPositionalParametersAndCountsRows) {
  MySqlLite* so = open();
  so->execute("CREATE TABLE t (a TEXT, b INTEGER)");
  // The text contains a quote and a DROP statement. Bound through a question mark it stays plain
  // data, so it comes back unchanged and table t still exists for the query.
  so->execute("INSERT INTO t VALUES (?, ?)", {"x'); DROP TABLE t; --", 2});
  so->selectAction("SELECT * FROM t WHERE b = ?", {2});
  ASSERT_EQ(so->getResultLength(), 1);
  auto row = so->fetchRow();
  ASSERT_TRUE(row.has_value());
  EXPECT_EQ((*row)["a"], Value("x'); DROP TABLE t; --"));
  EXPECT_EQ((*row)["b"], Value(2));
  // fetchRow moves on one row per call and returns an empty optional after the last.
  EXPECT_FALSE(so->fetchRow().has_value());
  so->selectAction("SELECT * FROM t WHERE b = ?", {99});
  EXPECT_EQ(so->getResultLength(), 0);
}

TEST_F(OneSQLStatements, BuildersWriteInTheirOwnTransactionAndMarkTheBackup) {
  MySqlLite* so = open();
  so->execute("CREATE TABLE t (k TEXT, v TEXT, at TEXT)");
  // Clears the backup flag first, so that the 1 checked below can only come from the insert.
  so->backupEXE();
  // getNow() gives a marker which the builder turns into an SQL expression instead of binding it.
  // Three columns therefore leave only two question marks.
  so->insertAction("t", {{"k", "a"}, {"v", "1"}, {"at", so->getNow()}});
  EXPECT_EQ(so->layer().lastSQL(), "INSERT INTO t  ( k,v,at)  VALUES ( ?,?,datetime('now', 'localtime'))  ");
  EXPECT_EQ(so->layer().backUpupdFlg(), 1);
  // The new values are bound before those of the condition: "2" fills the first question mark and
  // "a" the second.
  so->updateAction("t", {{"v", "2"}}, "k = ?", {"a"});
  EXPECT_EQ(so->layer().lastSQL(), "UPDATE t SET  v = ? WHERE k = ?");
  so->selectAction("SELECT v, at FROM t");
  ASSERT_EQ(so->getResultLength(), 1);
  auto row = *so->fetchRow();
  EXPECT_EQ(row["v"], Value("2"));
  // A date with time such as 2024-03-05 09:07:00 has 10 + 1 + 8 = 19 characters.
  EXPECT_EQ(row["at"].toString().size(), 19u) << "the marker became the SQL time";
  so->deleteAction("t", "k = ?", {"a"});
  so->selectAction("SELECT * FROM t");
  EXPECT_EQ(so->getResultLength(), 0);
}

// SQL cannot bind table or column names as parameters, so they go into the statement text and must
// be plain identifiers. A refused call writes one of the log lines below and leaves the store
// running, unlike a statement that fails in SQLite.
TEST_F(OneSQLStatements, BuildersRefuseNamesThatAreNotIdentifiers) {
  MySqlLite* so = open();
  so->execute("CREATE TABLE t (k TEXT)");
  so->insertAction("t; DROP TABLE t", {{"k", "a"}});
  so->insertAction("t", {{"k) VALUES ('b'); --", "a"}});
  so->deleteAction("t where 1=1; --", "1=1");
  so->updateAction("t", {{"k = 'z', k", "a"}}, "1=1");
  EXPECT_TRUE(logged("[OneSQL] <ERROR> insertAction() @ Not a table name"));
  EXPECT_TRUE(logged("[OneSQL] <ERROR> insertAction() @ Not a column name"));
  EXPECT_TRUE(logged("[OneSQL] <ERROR> deleteAction() @ Not a table name"));
  EXPECT_TRUE(logged("[OneSQL] <ERROR> updateAction() @ Not a column name"));
  EXPECT_FALSE(so->layer().isHalted());
  // An empty table shows that neither insert got through, and a query that works shows that the
  // table was not dropped.
  so->selectAction("SELECT * FROM t");
  EXPECT_EQ(so->getResultLength(), 0);
}

TEST_F(OneSQLStatements, FailingStatementShowsTheSqlPanelAndHalts) {
  MySqlLite* so = open();
  so->selectAction("SELECT * FROM missing_table");
  EXPECT_TRUE(so->layer().isHalted());
  ASSERT_EQ(view->shown.size(), 1u);
  // Searching backwards from position 0 can only match at the start, so this tests the beginning
  // of the message and leaves the rest open.
  EXPECT_EQ(view->shown[0].first.rfind("SQLエラー<br>-------------------<br><br>1<br>no such table: missing_table<br>", 0), 0u)
      << view->shown[0].first;
  so->data["x"] = 1;
  EXPECT_FALSE(so->flush());
}

TEST_F(OneSQLStatements, FullDiskShowsTheWriteFailurePanel) {
  MySqlLite* so = open();
  // Set after the start, so the free-space check does not stop the store; from here on the number
  // only feeds the panel text.
  freeBytes = 1234567;
  so->execute("CREATE TABLE big (v TEXT)");
  so->selectAction("PRAGMA page_count");
  // The limit becomes the size the database has now, with the new table included. The file cannot
  // grow, so a text of 100000 bytes finds no room.
  so->execute("PRAGMA max_page_count = " + (*so->fetchRow())["page_count"].toString());
  so->insertAction("big", {{"v", std::string(100000, 'z')}});
  EXPECT_TRUE(so->layer().isHalted());
  ASSERT_FALSE(view->shown.empty());
  EXPECT_EQ(view->shown.back().first,
            "データの書き込みに失敗しました。<br>ストレージの空き容量が不足している可能性があります。<br>残容量：1,234,567 byte");
}

TEST(SaveErrorPanel, LatestPanelOwnsTheButton) {
  SaveErrorPanel panel;
  int first = 0, second = 0;
  // Each show() replaces the previous action, even when it brings none; an old button must never
  // run under a newer message.
  panel.show("one", "A", [&] { ++first; });
  panel.show("two", "B", [&] { ++second; });
  panel.pressButton();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  panel.show("three");
  panel.pressButton();
  EXPECT_EQ(second, 1) << "a panel without a button runs nothing";
  EXPECT_TRUE(panel.isShown());
}

TEST(SaveErrorMessages, GroupsDigitsByThree) {
  EXPECT_EQ(saveerror::groupDigits(0), "0");
  EXPECT_EQ(saveerror::groupDigits(999), "999");
  EXPECT_EQ(saveerror::groupDigits(1000), "1,000");
  // The minus sign is not counted as a digit, so the groups still start from the right.
  EXPECT_EQ(saveerror::groupDigits(-1234567), "-1,234,567");
}
