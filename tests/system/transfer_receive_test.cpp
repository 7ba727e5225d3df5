// Receiving a save from the server: the good case, and every way the download, the
// received file or its check can fail, each leaving the save on this device whole
// and still saving.
#ifdef PIPO_HAVE_HTTPLIB
#include <functional>
#include <set>

#include "system/OneSQL.h"
#include "system/SaveTransfer.h"
#include "system/SaveTransferBase64.h"
#include "transfer_fixture.h"

using platform::Value;
using transfertest::makeSaveFile;
using transfertest::TransferTest;
using transfertest::vars;

namespace {

// Shared by the rows of the good file and by the place it gets on the server, so the two agree
// unless a test changes one of them.
const std::string kKey = "KY000001";
const std::string kId = "1001";

class TransferReceive : public TransferTest {
 protected:
  void SetUp() override {
    TransferTest::SetUp();
    // The player here is "B" and in the received file "A", so a single row tells which save is in
    // place.
    play(so, "B");
    // Taken from the file after the flush and before any transfer. The failure cases compare the
    // database with it afterwards.
    rowsBefore = savetest::rowsOf(userDb());
  }
  // The stage number 12 differs from the 7 that play() writes, so old and new progress cannot be
  // mistaken for each other.
  std::map<std::string, std::string> goodRows() const {
    return {{"savekey", kKey}, {"rand_id", kId}, {"player", "A"}, {"lastStageNo", "12"}, {"qz_user_id", "abcdefghijABCDEF"}};
  }
  // The statements in extra are run on top of the good rows, which lets a test spoil one property
  // and keep the rest valid.
  std::string goodFile(const std::vector<std::string>& extra = {}) { return makeSaveFile(root, goodRows(), extra); }
  void putGood() { maker.put(kKey, kId, goodFile()); }
  // Replaces the answer of one path and leaves the others to the maker. The reply is captured by
  // value because the route is called long after this function has returned.
  void replyTo(const std::string& path, nettest::Reply reply) {
    server.route(path, [reply](const nettest::Received&) { return reply; });
  }
  // A download reply carrying the given file.
  void downloadGives(const std::string& fileBytes) {
    // The maker wraps the bytes in its normal, successful reply, so whatever fails afterwards
    // fails because of the file.
    maker.put(kKey, kId, fileBytes);
  }
  // A complete successful reply, for tests that answer the download themselves, to hold it back
  // for instance. The cast is needed because goodFile() is not const.
  std::string goodDownloadBody() const {
    return vars({{"res_stat", "ok"}, {"savekey", kKey}, {"rand_id", kId}, {"jsonStr", savetransfer::base64Encode(
                                                                                          const_cast<TransferReceive*>(this)->goodFile())}});
  }

  std::map<std::string, std::pair<std::string, std::string>> rowsBefore;
};

TEST_F(TransferReceive, GoodSaveIsInPlaceAndTheStoreWaitsForARestart) {
  putGood();
  EXPECT_EQ(receive(kKey, kId), 1);
  EXPECT_TRUE(so->torikomiSaikidou);
  auto rows = savetest::rowsOf(userDb());
  EXPECT_EQ(rows["player"].first, "A");
  EXPECT_EQ(rows["savekey"].first, kKey);
  // Five rows and no more: the save is replaced and not merged. A row such as "stageStatArr",
  // which play() wrote and the received file lacks, must be gone.
  EXPECT_EQ(rows.size(), goodRows().size());
  EXPECT_FALSE(std::filesystem::exists(userDb() + "tmp"));
  EXPECT_FALSE(std::filesystem::exists(userDb() + ".import"));
  // The old map must not overwrite the received save.
  so->data["player"] = "B again";
  // While the store waits for a restart, flush() refuses to write, and the next line checks on
  // disk that nothing slipped through.
  EXPECT_FALSE(so->flush());
  EXPECT_EQ(savetest::rowsOf(userDb())["player"].first, "A");
  // The store's connections are open on the new file: a read raises no error panel.
  so->selectAction("select * from etc_data_pipo");
  EXPECT_EQ(so->getResultLength(), static_cast<int>(goodRows().size()));
  EXPECT_TRUE(view->shown.empty());
  // The server was told that the transfer is complete.
  EXPECT_EQ(server.countOf("ikou_ver2/save_comp.php"), 1u);
  EXPECT_TRUE(maker.upload(kKey)->completed);
  expectNotLogged({kKey, kId});

  // The restart reads the received file into the map and ends the waiting state, so saving is
  // possible again.
  so = restart();
  EXPECT_EQ(so->data["player"], Value("A"));
  EXPECT_FALSE(so->torikomiSaikidou);
}

// A save from a device that keeps its database in WAL form: reading it leaves no -wal
// or -shm file, so the folder holds the save and its backup and nothing else.
TEST_F(TransferReceive, ASaveInWalFormLeavesNothingButTheSave) {
  const std::string wal = goodFile({"PRAGMA journal_mode=WAL"});
  // Byte 18 of an SQLite header is the write version: 1 for a rollback journal, 2 for WAL. Without
  // this check the test could pass on an ordinary file and prove nothing.
  ASSERT_EQ(wal.at(18), 2) << "the file is in WAL form";
  maker.put(kKey, kId, wal);
  EXPECT_EQ(receive(kKey, kId), 1);
  // A set, because a directory is listed in no particular order. Comparing all the names also
  // catches leftovers nobody thought to look for.
  std::set<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) files.insert(entry.path().filename().string());
  EXPECT_EQ(files, (std::set<std::string>{"pipoDB.db", "pipoDB_BACKUP.db"}));
  so = restart();
  EXPECT_EQ(so->data["player"], Value("A"));
}

TEST_F(TransferReceive, KeyAndIdOfTheDownloadReplyAreUsedFromThere) {
  putGood();
  // The server finds the save under the typed key and answers with its own spelling.
  server.route("ikou_ver2/save_get.php", [this](const nettest::Received&) {
    // The body carries "KY000001" although "ky000001" was asked for, and the savekey row in the
    // file has the same spelling as the body.
    return nettest::Reply{200, goodDownloadBody()};
  });
  EXPECT_EQ(receive("ky000001", "1001"), 1);
  // The download must ask with the key as typed, while the check and the completion must use the
  // spelling the server answered with.
  for (const auto& r : server.received()) {
    if (r.path == "/ikou_ver2/save_check.php" || r.path == "/ikou_ver2/save_comp.php") {
      EXPECT_EQ(r.form.at("savekey"), kKey);
      EXPECT_EQ(r.form.at("app_id"), "196");
    }
    if (r.path == "/ikou_ver2/save_get.php") {
      EXPECT_EQ(r.form.at("savekey"), "ky000001");
    }
  }
}

TEST_F(TransferReceive, TemporaryFileThatCannotBeDeletedStillCompletes) {
  putGood();
  // The check's reply waits; meanwhile the temporary file becomes a folder that
  // cannot be removed as a file.
  server.route("ikou_ver2/save_check.php", [](const nettest::Received&) { return nettest::Reply{200, "res_stat=ok", 0, true}; });
  std::vector<int> got;
  so->getSaveData(kKey, kId, [&](int ok) { got.push_back(ok); });
  // Once the check request is at the server, the temporary file has been written and the received
  // save is not yet in place. The swap below has to happen in that gap.
  ASSERT_TRUE(nettest::stepUntil(*runtime, [&] { return server.countOf("ikou_ver2/save_check.php") == 1; }));
  std::filesystem::remove(userDb() + "tmp");
  // A folder with something in it cannot be removed by a plain delete, so the clean-up step is
  // bound to fail.
  std::filesystem::create_directories(userDb() + "tmp/blocker");
  server.releaseHeld();
  ASSERT_TRUE(nettest::stepUntil(*runtime, [&] { return !got.empty(); }));
  // The completion request is waited for separately, as the callback alone does not show that the
  // server was told.
  ASSERT_TRUE(nettest::stepUntil(*runtime, [&] { return server.countOf("ikou_ver2/save_comp.php") == 1; }));
  EXPECT_EQ(got, std::vector<int>{1});
  EXPECT_TRUE(so->torikomiSaikidou);
  EXPECT_TRUE(logged("The temporary file could not be deleted"));
  // Needs remove_all for the same reason: the folder is not empty.
  std::filesystem::remove_all(userDb() + "tmp");
}

TEST_F(TransferReceive, ASecondReceiveWhileOneIsOutIsNotStarted) {
  putGood();
  server.route("ikou_ver2/save_get.php", [this](const nettest::Received&) {
    return nettest::Reply{200, goodDownloadBody(), 0, true};
  });
  std::vector<int> first, second;
  so->getSaveData(kKey, kId, [&](int ok) { first.push_back(ok); });
  // The first download is now held at the server, so the second call surely falls into the time
  // when one is out.
  ASSERT_TRUE(nettest::stepUntil(*runtime, [&] { return server.count() == 1; }));
  so->getSaveData(kKey, kId, [&](int ok) { second.push_back(ok); });
  server.releaseHeld();
  ASSERT_TRUE(nettest::stepUntil(*runtime, [&] { return !first.empty(); }));
  runtime->runFrames(5);
  EXPECT_EQ(first, std::vector<int>{1});
  // The second caller gets no answer at all, not even a 0. Code that waits for this callback has
  // to know that.
  EXPECT_TRUE(second.empty());
  EXPECT_EQ(server.countOf("ikou_ver2/save_get.php"), 1u);
}

// Declared ahead because the two types need each other: ReceiveFailure names the class in its
// function types, and the class takes ReceiveFailure as its parameter.
class TransferReceiveFailure;

struct ReceiveFailure {
  const char* name;
  std::function<void(TransferReceiveFailure&)> arrange;
  // Needed by a case whose arrangement leaves something on disk. The default lets the others leave
  // it out, and the test checks for it before the call.
  std::function<void(TransferReceiveFailure&)> cleanup = nullptr;
};

// The functions in the table are not members, so they cannot reach the protected helpers. The
// using lines and the two accessors below open up just what they need.
class TransferReceiveFailure : public TransferReceive, public ::testing::WithParamInterface<ReceiveFailure> {
 public:
  using TransferReceive::downloadGives;
  using TransferReceive::goodFile;
  using TransferReceive::goodRows;
  using TransferReceive::putGood;
  using TransferReceive::replyTo;
  std::string folderRoot() const { return root; }
  std::string tmpPath() const { return userDb() + "tmp"; }
};

TEST_P(TransferReceiveFailure, AnswersZeroAndTheOldSaveStays) {
  GetParam().arrange(*this);
  EXPECT_EQ(receive(kKey, kId), 0);
  // Lets go of replies still held by the timeout cases, whose requests have been given up by now.
  server.releaseHeld();
  // Has to come before the last check, which expects no temporary file and would otherwise trip
  // over what the case itself put there.
  if (GetParam().cleanup) GetParam().cleanup(*this);
  expectNotLogged({kKey, kId});
  expectSaveIntactAndWorking(rowsBefore);
}

using F = TransferReceiveFailure;

// Swaps the statement that creates the table and keeps the good rows, so the shape of the table is
// all that differs from a valid save.
std::string withSaveTable(F& f, const std::string& tableSql, const std::vector<std::string>& extra = {}) {
  return makeSaveFile(f.folderRoot(), f.goodRows(), extra, tableSql);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TransferReceiveFailure,
    ::testing::Values(
        // The download itself.
        ReceiveFailure{"DownloadTimeout",
                       [](F& f) { f.replyTo("ikou_ver2/save_get.php", {200, "res_stat=ok", 0, true}); }},
        ReceiveFailure{"DownloadServerError",
                       [](F& f) {
                         f.putGood();
                         // The body claims success and carries key and id, so the status 500 is
                         // what must make the download fail.
                         f.replyTo("ikou_ver2/save_get.php", {500, "res_stat=ok&savekey=KY000001&rand_id=1001"});
                       }},
        ReceiveFailure{"DownloadRefused", [](F& f) { f.replyTo("ikou_ver2/save_get.php", {200, "res_stat=ng"}); }},
        ReceiveFailure{"DownloadGarbage", [](F& f) { f.replyTo("ikou_ver2/save_get.php", {200, "<html>503</html>"}); }},
        ReceiveFailure{"DownloadWithoutKey",
                       [](F& f) {
                         // The file is good and the result is ok, but without a key and an id the
                         // later requests would have nothing to name the save by.
                         f.replyTo("ikou_ver2/save_get.php",
                                   {200, vars({{"res_stat", "ok"}, {"jsonStr", savetransfer::base64Encode(f.goodFile())}})});
                       }},
        ReceiveFailure{"NotBase64",
                       [](F& f) {
                         // Four characters are a proper Base64 length, so it is the character
                         // itself, which is not in the alphabet, that has to be rejected.
                         f.replyTo("ikou_ver2/save_get.php",
                                   {200, vars({{"res_stat", "ok"}, {"savekey", "KY000001"}, {"rand_id", "1001"}, {"jsonStr", "@@@@"}})});
                       }},
        ReceiveFailure{"EmptyFile",
                       [](F& f) {
                         f.replyTo("ikou_ver2/save_get.php",
                                   {200, vars({{"res_stat", "ok"}, {"savekey", "KY000001"}, {"rand_id", "1001"}, {"jsonStr", ""}})});
                       }},
        ReceiveFailure{"ReplyPastTheSizeBound",
                       [](F& f) {
                         // 9 << 20 is 9437184 characters. Each is a valid Base64 letter, so the
                         // size is what is wrong with the reply and not its encoding.
                         f.replyTo("ikou_ver2/save_get.php",
                                   {200, "res_stat=ok&savekey=KY000001&rand_id=1001&jsonStr=" + std::string(9 << 20, 'A')});
                       }},
        ReceiveFailure{"DatabaseTooLarge",
                       [](F& f) {
                         // The length 16 takes in the closing zero byte after the 15 letters,
                         // which makes a genuine SQLite signature. The file is then 16 bytes over
                         // MAX_SAVE_BYTES and looks like a database at its start.
                         std::string big("SQLite format 3", 16);
                         big += std::string(SaveTransfer::MAX_SAVE_BYTES, '\0');
                         f.downloadGives(big);
                       }},
        ReceiveFailure{"TemporaryFileNotWritable",
                       [](F& f) {
                         f.putGood();
                         // A folder stands where the temporary file should go, so it cannot be
                         // opened for writing. The second function removes it again.
                         std::filesystem::create_directories(f.tmpPath() + "/blocker");
                       },
                       [](F& f) { std::filesystem::remove_all(f.tmpPath()); }},
        // The received file.
        ReceiveFailure{"NotADatabase", [](F& f) { f.downloadGives("this is not a database at all, only text"); }},
        ReceiveFailure{"HeaderOnly", [](F& f) { f.downloadGives(f.goodFile().substr(0, 100)); }},
        ReceiveFailure{"Truncated",
                       [](F& f) {
                         std::map<std::string, std::string> rows = f.goodRows();
                         // 400 rows of 100 characters add about 40000 bytes, so the file spans
                         // many pages. Cut in half it keeps a valid header but loses pages the
                         // header counts on.
                         for (int i = 0; i < 400; ++i) rows["filler" + std::to_string(i)] = std::string(100, 'x');
                         std::string file = makeSaveFile(f.folderRoot(), rows);
                         f.downloadGives(file.substr(0, file.size() / 2));
                       }},
        ReceiveFailure{"OtherSaveKey",
                       [](F& f) {
                         auto rows = f.goodRows();
                         // The file is sound and the reply names the requested key, but the row
                         // inside belongs to another save. The two must agree.
                         rows["savekey"] = "ZZ999999";
                         f.downloadGives(makeSaveFile(f.folderRoot(), rows));
                       }},
        ReceiveFailure{"NoSaveKeyRow",
                       [](F& f) {
                         auto rows = f.goodRows();
                         rows.erase("savekey");
                         f.downloadGives(makeSaveFile(f.folderRoot(), rows));
                       }},
        ReceiveFailure{"WithTrigger",
                       [](F& f) {
                         // The trigger would empty the table at the next insert, so a file that
                         // brings its own logic must be refused even though its rows are good.
                         f.downloadGives(f.goodFile(
                             {"CREATE TRIGGER wipe AFTER INSERT ON etc_data_pipo BEGIN DELETE FROM etc_data_pipo; END"}));
                       }},
        ReceiveFailure{"WithView",
                       [](F& f) { f.downloadGives(f.goodFile({"CREATE VIEW peek AS SELECT * FROM etc_data_pipo"})); }},
        ReceiveFailure{"ExtraTable", [](F& f) { f.downloadGives(f.goodFile({"CREATE TABLE extra (x TEXT)"})); }},
        ReceiveFailure{"ExtraIndex",
                       [](F& f) { f.downloadGives(f.goodFile({"CREATE INDEX by_value ON etc_data_pipo (value)"})); }},
        ReceiveFailure{"OtherColumns",
                       [](F& f) {
                         f.downloadGives(withSaveTable(
                             f, "CREATE TABLE etc_data_pipo (key TEXT NOT NULL, value TEXT, type TEXT, more TEXT, PRIMARY KEY (key))"));
                       }},
        ReceiveFailure{"KeyNotThePrimaryKey",
                       [](F& f) { f.downloadGives(withSaveTable(f, "CREATE TABLE etc_data_pipo (key TEXT, value TEXT, type TEXT)")); }},
        ReceiveFailure{"OtherTableName",
                       [](F& f) {
                         // The table is created in the right form and renamed afterwards, so the
                         // name is the one thing that does not fit.
                         f.downloadGives(withSaveTable(
                             f, "CREATE TABLE etc_data_pipo (key TEXT NOT NULL, value TEXT, type TEXT, PRIMARY KEY (key ASC))",
                             {"ALTER TABLE etc_data_pipo RENAME TO etc_data_other"}));
                       }},
        ReceiveFailure{"BlobValue",
                       [](F& f) { f.downloadGives(f.goodFile({"INSERT INTO etc_data_pipo VALUES ('picture', x'00ff00', 'S')"})); }},
        // The server's check of the file sent back.
        ReceiveFailure{"CheckTimeout",
                       [](F& f) {
                         // The download succeeds and the check gets no answer in time. A file that
                         // has not been confirmed must not replace the save.
                         f.putGood();
                         f.replyTo("ikou_ver2/save_check.php", {200, "res_stat=ok", 0, true});
                       }},
        ReceiveFailure{"CheckServerError",
                       [](F& f) {
                         f.putGood();
                         // As with the download, the status outweighs a body that says ok.
                         f.replyTo("ikou_ver2/save_check.php", {500, "res_stat=ok"});
                       }},
        ReceiveFailure{"CheckRefused",
                       [](F& f) {
                         f.putGood();
                         f.replyTo("ikou_ver2/save_check.php", {200, "res_stat=ng"});
                       }},
        ReceiveFailure{"NoServer",
                       [](F& f) {
                         f.putGood();
                         // With no server address set, the request has nowhere to go. The caller
                         // must still get its 0 and not wait for an answer.
                         platform::net::setServerSetting("");
                       }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
#endif
