// The save map as the game uses it: what survives a restart, what a flush writes,
// and the flush faults that must not lose or misreport a player's progress.
#include "system/MySqlLite.h"

#include "platform/runtime.h"

#include "save_test_support.h"

using platform::Value;
using savetest::rowsOf;
using savetest::SaveFolderTest;

// Exercises the save map against a real database file. A test changes so->data, calls flush(), and
// then checks the outcome either with rowsOf(userDb()), which gives each key's stored text and
// type, or with restart(), which reads the file into a new map. flush() compares the map with a
// snapshot of what was last stored and writes only the differences. After a restart the old
// pointer must not be used, so the tests take the new one from restart().
class SaveStore : public SaveFolderTest {};

TEST_F(SaveStore, ValuesComeBackAfterARestartAsTheStoredTextReadsThem) {
  MySqlLite* so = open();
  so->data["lastStageNo"] = 12;
  so->data["bgmVol"] = 0.35;
  so->data["flag"] = "true";
  so->data["tutorial"] = true;
  // Value() stands for an unset element. It is stored as empty text, so it comes back as "" and
  // not as undefined.
  so->data["stageStatArr"] = Value::array({Value(), 3, 5});
  so->data["hintKaihoArr"] = Value::array({Value(), Value::array({Value(), 0, 1, 0})});
  ASSERT_TRUE(so->flush());

  so = restart();
  // The stored text carries no number type: 12 comes back as the text "12" and only toInt() makes
  // it a number again. The words true and false are the exception, so the text "true" and the
  // boolean both return as a boolean.
  EXPECT_EQ(so->data["lastStageNo"], Value("12"));
  EXPECT_EQ(so->data["lastStageNo"].toInt(), 12);
  EXPECT_EQ(so->data["bgmVol"].toNumber(), 0.35);
  EXPECT_EQ(so->data["flag"], Value(true));
  EXPECT_EQ(so->data["tutorial"], Value(true));
  EXPECT_EQ(so->data["stageStatArr"], Value::array({"", "3", "5"}));
  EXPECT_EQ(so->data["hintKaihoArr"].at(1), Value::array({"", "0", "1", "0"}));
  // An array of arrays has a type of its own in the type column; without it the inner arrays could
  // not be rebuilt.
  EXPECT_EQ(rowsOf(userDb())["hintKaihoArr"].second, "AA");
}

TEST_F(SaveStore, GetLocalOpensEachPrefixOnce) {
  MySqlLite* so = open();
  so->data["unflushed"] = 1;
  EXPECT_EQ(open(), so);
  EXPECT_EQ(MySqlLite::getInstance(), so);
  EXPECT_EQ(so->data["unflushed"], Value(1)) << "the database is not read again";
}

TEST_F(SaveStore, NullDeletesTheRowButRemovingTheKeyDoesNot) {
  MySqlLite* so = open();
  so->data["gone"] = 1;
  so->data["kept"] = 2;
  ASSERT_TRUE(so->flush());
  so->data["gone"] = Value::null();
  // Erasing only takes the key out of memory. The flush does not see it as a deletion, so the row
  // comes back at the next restart.
  so->data.erase("kept");
  ASSERT_TRUE(so->flush());
  auto rows = rowsOf(userDb());
  EXPECT_EQ(rows.count("gone"), 0u);
  EXPECT_EQ(rows.count("kept"), 1u);
  EXPECT_TRUE(so->data["gone"].isNull()) << "the key stays in the map with null";
  so = restart();
  // Uses count() because data["gone"] would itself create the key.
  EXPECT_EQ(so->data.count("gone"), 0u);
  EXPECT_EQ(so->data["kept"], Value("2"));
}

// A key left at null is deleted once; later flushes write nothing for it and so do
// not make every scene change copy the backup again.
TEST_F(SaveStore, KeyLeftAtNullIsDeletedOnceThenForgotten) {
  MySqlLite* so = open();
  so->data["noad"] = 1;
  ASSERT_TRUE(so->flush());
  so->data["noad"] = Value::null();
  ASSERT_TRUE(so->flush());
  // The backup sets the flag to 0; from here on it turns to 1 as soon as a flush writes something.
  so->backupEXE();
  EXPECT_EQ(so->layer().backUpupdFlg(), 0);
  ASSERT_TRUE(so->flush());
  ASSERT_TRUE(so->flush());
  EXPECT_EQ(so->layer().backUpupdFlg(), 0);
  so->data["never"] = Value::null();
  ASSERT_TRUE(so->flush());
  EXPECT_EQ(so->layer().backUpupdFlg(), 0) << "a null that was never stored writes nothing";
}

TEST_F(SaveStore, OnlyRealChangesAreWritten) {
  MySqlLite* so = open();
  so->data["n"] = 5;
  so->data["b"] = "1";
  so->data["arr"] = Value::array({5});
  ASSERT_TRUE(so->flush());
  so = restart();  // now the snapshot holds texts
  // Clears the flag left by earlier writes, so that it shows only what the next flushes do.
  so->backupEXE();
  so->data["n"] = 5;
  so->data["b"] = true;
  ASSERT_TRUE(so->flush());
  EXPECT_EQ(so->layer().backUpupdFlg(), 0) << "5 equals \"5\", true equals \"1\"";
  // The comparison is looser for single values than for arrays: 5 matches the stored "5", but
  // inside an array the same pair counts as a change and the row is written again.
  so->data["arr"] = Value::array({5});
  ASSERT_TRUE(so->flush());
  EXPECT_EQ(so->layer().backUpupdFlg(), 1) << "the array of 5 differs from the array of \"5\"";
}

TEST_F(SaveStore, ChangesMadeInPlaceToAnArrayAreWritten) {
  MySqlLite* so = open();
  so->data["stageStatArr"] = Value::array({0, 0});
  ASSERT_TRUE(so->flush());
  // Copying a Value that holds an array copies a reference to it. The snapshot therefore needs an
  // array of its own; if it shared this one, the change would appear on both sides and never be
  // written.
  Value shared = so->data["stageStatArr"];
  shared[1] = 5;  // the map shares this array
  ASSERT_TRUE(so->flush());
  // Each element is followed by a line break, the last one included.
  EXPECT_EQ(rowsOf(userDb())["stageStatArr"].first, "0\n5\n");
}

TEST_F(SaveStore, FlushIsRefusedWhileAnImportAwaitsRestart) {
  MySqlLite* so = open();
  so->data["a"] = 1;
  ASSERT_TRUE(so->flush());
  auto sizeBefore = std::filesystem::file_size(userDb());
  // From here on flush() must leave the file alone, or the old map would overwrite the imported
  // data before the restart reads it.
  so->torikomiSaikidou = true;
  so->data["a"] = 2;
  EXPECT_FALSE(so->flush());
  EXPECT_EQ(rowsOf(userDb())["a"].first, "1");
  EXPECT_EQ(std::filesystem::file_size(userDb()), sizeBefore);
}

TEST_F(SaveStore, FlushFailsWhileTheWriteConnectionIsClosed) {
  MySqlLite* so = open();
  so->_close();
  so->data["a"] = 1;
  EXPECT_FALSE(so->flush());
  so->_open();
  // The failed flush left the snapshot unchanged, so the value still counts as a difference and is
  // written now.
  EXPECT_TRUE(so->flush()) << "statements are prepared again on the new connection";
  EXPECT_EQ(rowsOf(userDb())["a"].first, "1");
}

// A statement failing in the middle rolls back the whole flush; the snapshot keeps
// the old values. The player is shown the SQL error, the flush is tried again a few
// seconds later, and the first one that goes through writes everything and takes the
// panel away.
TEST_F(SaveStore, FailedFlushRollsBackIsToldAndIsTriedAgainLater) {
  // The later attempt is driven by frames, so this test needs a runtime that can run them.
  platform::Runtime runtime;
  MySqlLite* so = open();
  so->data["a"] = 1;
  ASSERT_TRUE(so->flush());
  // In SQLite, RAISE(ABORT) undoes only the failing statement and leaves the transaction open. The
  // update of "a" made before it disappears only because flush() rolls back.
  so->execute(
      "CREATE TEMP TRIGGER refuse BEFORE INSERT ON etc_data_pipo WHEN NEW.key = 'b' "
      "BEGIN SELECT RAISE(ABORT, 'refused for the test'); END");
  so->data["a"] = 2;
  so->data["b"] = 3;
  EXPECT_FALSE(so->flush());
  EXPECT_TRUE(logged("[OneSQL] <ERROR> flush() @ Rolled back"));
  EXPECT_FALSE(so->layer().isHalted());
  ASSERT_EQ(view->shown.size(), 1u);
  EXPECT_EQ(view->shown[0].first.rfind("SQLエラー<br>", 0), 0u) << view->shown[0].first;
  EXPECT_NE(view->shown[0].first.find("refused for the test"), std::string::npos);
  EXPECT_EQ(view->shown[0].second, "") << "no button";
  auto rows = rowsOf(userDb());
  EXPECT_EQ(rows["a"].first, "1") << "the update before the failure was rolled back";
  EXPECT_EQ(rows.count("b"), 0u);
  // The snapshot has to stay with the database: had it taken over the 2, the next flush would see
  // no difference and the value would never be stored.
  EXPECT_EQ(so->dataLast().at("a"), Value(1));
  EXPECT_EQ(so->dataLast().count("b"), 0u);

  so->execute("DROP TRIGGER refuse");
  EXPECT_FALSE(so->flush()) << "not before the retry is due";
  // 24 * 5 + 1 = 121 frames. No flush() is called here; the waiting retry runs by itself and
  // writes both keys.
  runtime.runFrames(24 * 5 + 1);
  EXPECT_FALSE(so->layer().panel().isShown());
  EXPECT_EQ(view->shown.size(), 1u);
  rows = rowsOf(userDb());
  EXPECT_EQ(rows["a"].first, "2");
  EXPECT_EQ(rows["b"].first, "3");
}

TEST_F(SaveStore, ValueTheFormatCannotHoldKeepsItsStoredValue) {
  MySqlLite* so = open();
  so->data["names"] = Value::array({"one", "two"});
  ASSERT_TRUE(so->flush());
  // The line break separates elements, so this single element would be stored exactly like {"one",
  // "two"} and come back as two. It is refused and the old row stays.
  so->data["names"] = Value::array({"one\ntwo"});
  so->data["other"] = 1;
  EXPECT_FALSE(so->flush()) << "not everything was saved";
  EXPECT_FALSE(so->flush());
  int warnings = 0;
  for (const auto& line : lines) warnings += line.find("<WARNING> flush() @ \"names\" not saved") != std::string::npos;
  EXPECT_EQ(warnings, 1) << "warned once, not at every flush";
  auto rows = rowsOf(userDb());
  EXPECT_EQ(rows["names"].first, "one\ntwo\n");
  // One refused key does not hold up the others, although flush() reports false.
  EXPECT_EQ(rows["other"].first, "1");
  so->data["names"] = Value::array({"three"});
  EXPECT_TRUE(so->flush());
  EXPECT_EQ(rowsOf(userDb())["names"].first, "three\n");
}

TEST_F(SaveStore, RowWrittenBehindTheMapsBackIsNotLost) {
  MySqlLite* so = open();
  // Writes the row directly, so neither the map nor the snapshot knows of it and the flush takes
  // "k" for a new key.
  so->insertAction("etc_data_pipo", {{"key", "k"}, {"value", "x"}, {"type", "P"}});
  so->data["k"] = "y";
  EXPECT_TRUE(so->flush()) << "the insert meets the row and updates it";
  EXPECT_EQ(rowsOf(userDb())["k"].first, "y");
  // The opposite case: the snapshot still has "k", so the flush tries an update although the row
  // is gone.
  so->deleteAction("etc_data_pipo", "key = ?", {"k"});
  so->data["k"] = "z";
  EXPECT_TRUE(so->flush()) << "the update finds no row and inserts it";
  EXPECT_EQ(rowsOf(userDb())["k"].first, "z");
}

TEST_F(SaveStore, RowOfUnknownTypeIsReadAsTextAndLeftAlone) {
  MySqlLite* so = open();
  so->insertAction("etc_data_pipo", {{"key", "odd"}, {"value", "1,2"}, {"type", "OBJ"}});
  so = restart();
  EXPECT_EQ(so->data["odd"], Value("1,2"));
  EXPECT_TRUE(logged("<WARNING> getLocal() @ \"odd\" has the unknown type \"OBJ\""));
  // Changing another key makes the flush really write. The odd row equals its snapshot and is
  // skipped, which keeps its type.
  so->data["other"] = 1;
  ASSERT_TRUE(so->flush());
  EXPECT_EQ(rowsOf(userDb())["odd"].second, "OBJ");
}

TEST_F(SaveStore, NeutralOperationsOfTheBase) {
  MySqlLite* so = open();
  so->data["a"] = 1;
  // These calls have no effect on a database store: -1 stands for an unknown size, and clear()
  // leaves the map with its one entry.
  EXPECT_EQ(so->size(), -1);
  so->clear();
  so->viewAlertMessage();
  EXPECT_EQ(so->data.size(), 1u);
  EXPECT_FALSE(so->isDebug());
  EXPECT_EQ(BaseSharedObject::spaceAvailable(), -1);
  EXPECT_EQ(so->getNow(), "#datetime('now', 'localtime')#");
  EXPECT_EQ(so->getTime(), "#strftime('%s', 'now')#");

  // The base class alone has no storage behind it, so a flush reports failure and a query has no
  // rows.
  BaseSharedObject base;
  EXPECT_FALSE(base.flush());
  EXPECT_EQ(base.getResultLength(), -1);
  EXPECT_FALSE(base.fetchRow().has_value());
}
