// Sending this device's save and cancelling a sent one, against the loopback server:
// what goes out, what comes back, and every way it can fail.
#ifdef PIPO_HAVE_HTTPLIB

#include "support/text_pattern.h"
#include "system/OneSQL.h"
#include "system/SaveTransfer.h"
#include "system/SaveTransferBase64.h"
#include "transfer_fixture.h"

using platform::Value;
using transfertest::TransferTest;

namespace {

// The fixture adds nothing of its own. The tests put progress in so with play(), run send() or
// cancel(), and compare the answer with what the fake maker or server recorded and with the rows
// on disk.
class TransferSend : public TransferTest {};

TEST_F(TransferSend, FirstSendMakesAUserIdAndTheNextReusesIt) {
  play(so, "A");
  auto first = send();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->ok, 1);
  // The id is read only after the first send, because that send creates it. The last check reads
  // the database file, so an id kept only in memory would fail.
  const std::string uid = so->data["qz_user_id"].toString();
  EXPECT_TRUE(testsupport::matchesPattern(uid, "[a-zA-Z]{16}")) << uid;
  auto second = send();
  ASSERT_TRUE(second);
  // The maker notes one user id per send. The size is asserted first because the next two checks
  // index into the list.
  ASSERT_EQ(maker.userIds().size(), 2u);
  EXPECT_EQ(maker.userIds()[0], uid);
  EXPECT_EQ(maker.userIds()[1], uid);
  EXPECT_EQ(savetest::rowsOf(userDb())["qz_user_id"].first, uid);
}

TEST_F(TransferSend, UploadsTheBackupWithUnsavedChangesAndTheNewKey) {
  play(so, "A");
  // This is set without a flush, so it can reach the uploaded file only if sending writes out
  // pending changes first.
  so->data["unsaved"] = "made just before sending";
  auto answer = send();
  ASSERT_TRUE(answer);
  ASSERT_EQ(answer->ok, 1);
  EXPECT_EQ(answer->key, "KY000001");
  EXPECT_EQ(answer->id, "1001");
  EXPECT_EQ(so->data["savekey"], Value("KY000001"));
  EXPECT_EQ(so->data["rand_id"], Value("1001"));

  auto upload = maker.upload("KY000001");
  ASSERT_TRUE(upload);
  // The upload is a whole database file as base64 text. It is decoded and written to disk so that
  // rowsOf can open it like any other save.
  auto bytes = savetransfer::base64Decode(upload->jsonStr);
  ASSERT_TRUE(bytes);
  savetest::writeFile(root + "/uploaded.db", *bytes);
  auto rows = savetest::rowsOf(root + "/uploaded.db");
  EXPECT_EQ(rows["unsaved"].first, "made just before sending");
  // The key is inside the uploaded copy too, so it has to be stored in the save before the backup
  // is taken.
  EXPECT_EQ(rows["savekey"].first, "KY000001");
  EXPECT_EQ(rows["player"].first, "A");
  // The form carries the fields the server expects.
  for (const auto& r : server.received()) {
    // Received paths start with a slash, while route() and countOf() take them without one. The
    // key request is skipped here.
    if (r.path != "/ikou_ver2/save_json.php") continue;
    // at() throws when a field is absent, so a missing field fails the test just as a wrong value
    // does.
    EXPECT_EQ(r.form.at("savekey"), "KY000001");
    EXPECT_EQ(r.form.at("rand_id"), "1001");
    EXPECT_EQ(r.form.at("app_id"), "196");
  }
  expectNotLogged({"KY000001"});
}

TEST_F(TransferSend, AnswerCarriesTheKeyAndIdOfTheUploadReply) {
  // Only the upload's route is replaced. The key request still gets the maker's own pair, so an
  // answer of UPLOADK1 and 9999 can only come from the upload reply.
  server.route("ikou_ver2/save_json.php", [](const nettest::Received&) {
    return nettest::Reply{200, "res_stat=ok&savekey=UPLOADK1&rand_id=9999"};
  });
  play(so, "A");
  auto answer = send();
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->ok, 1);
  EXPECT_EQ(answer->key, "UPLOADK1");
  EXPECT_EQ(answer->id, "9999");
}

// One row of the failure table. The name becomes the suffix of the test's name, so it must be
// unique and made of letters, digits or underscores.
struct SendFailure {
  const char* name;
  const char* path;  // the route that fails
  nettest::Reply reply;
  bool keyStaysEmpty;  // the failure came before a key was issued
};

class TransferSendFailure : public TransferTest, public ::testing::WithParamInterface<SendFailure> {};

TEST_P(TransferSendFailure, AnswersZeroAndTheSaveStays) {
  const SendFailure& c = GetParam();
  // The handler captures the row by value, so it owns the reply it gives.
  server.route(c.path, [c](const nettest::Received&) { return c.reply; });
  play(so, "A");
  auto answer = send();
  // A failure must still call the handler. No answer at all is a different result from an answer
  // with ok 0.
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->ok, 0);
  EXPECT_EQ(answer->key, "");
  EXPECT_EQ(answer->id, "");
  // When the upload fails, a key has already been issued, so these two fields are left unchecked
  // for those rows.
  if (c.keyStaysEmpty) {
    EXPECT_EQ(so->data["savekey"], Value(""));
    EXPECT_EQ(so->data["rand_id"], Value(""));
  }
  // The timeout rows hold their reply back. It is let go only after the answer was checked, and
  // before the save is tested further.
  server.releaseHeld();
  auto rows = savetest::rowsOf(userDb());
  expectSaveIntactAndWorking(rows);
}

// The last two values of a timeout reply are a number and the flag that holds it back. Both server
// error rows carry a body that says ok, and the key request's even has a full key and id, so the
// status alone must make them fail. KeyRequestWithoutKey is the reverse: status and res_stat are
// good, but there is no key to go on with.
INSTANTIATE_TEST_SUITE_P(
    Table, TransferSendFailure,
    ::testing::Values(SendFailure{"KeyRequestTimeout", "ikou_ver2/get_savekey.php", {200, "res_stat=ok", 0, true}, true},
                      SendFailure{"KeyRequestServerError", "ikou_ver2/get_savekey.php",
                                  {500, "res_stat=ok&savekey=KY000001&rand_id=1001"}, true},
                      SendFailure{"KeyRequestRefused", "ikou_ver2/get_savekey.php", {200, "res_stat=ng"}, true},
                      SendFailure{"KeyRequestGarbage", "ikou_ver2/get_savekey.php", {200, "<html>oops</html>"}, true},
                      SendFailure{"KeyRequestWithoutKey", "ikou_ver2/get_savekey.php", {200, "res_stat=ok"}, true},
                      SendFailure{"UploadTimeout", "ikou_ver2/save_json.php", {200, "res_stat=ok", 0, true}, false},
                      SendFailure{"UploadServerError", "ikou_ver2/save_json.php", {503, "res_stat=ok"}, false},
                      SendFailure{"UploadRefused", "ikou_ver2/save_json.php", {200, "res_stat=ng"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TransferSend, NothingIsUploadedWhenTheBackupCannotBeRefreshed) {
  play(so, "A");
  // The backup is written beside itself first; a folder in that place stops it.
  std::filesystem::create_directories(backupDb() + ".part/blocker");
  // The blocker inside keeps the .part folder from being empty, so a plain remove cannot clear it
  // out of the way.
  auto answer = send();
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->ok, 0);
  EXPECT_EQ(server.countOf("ikou_ver2/save_json.php"), 0u);
  // The folder has to go before the save is checked, or it would block later backups as well.
  std::filesystem::remove_all(backupDb() + ".part");
  auto rows = savetest::rowsOf(userDb());
  expectSaveIntactAndWorking(rows);
}

TEST_F(TransferSend, NoServerAnswersZeroAtOnceWithOneLine) {
  platform::net::setServerSetting("");
  play(so, "A");
  std::vector<transfertest::SendAnswer> got;
  const size_t before = lines.size();
  // This calls sendSaveData directly instead of send(), so that exactly one step passes before the
  // answer is due. The log size is taken after play(), whose own lines must not count.
  so->sendSaveData([&](int ok, const std::string& k, const std::string& i) { got.push_back({ok, k, i}); });
  runtime->step();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].ok, 0);
  EXPECT_EQ(lines.size(), before + 1);
  EXPECT_EQ(server.count(), 0u);
}

TEST_F(TransferSend, ASecondOperationWhileOneIsOutIsNotStarted) {
  // The held reply keeps the send unfinished for as long as the test needs.
  server.route("ikou_ver2/get_savekey.php", [](const nettest::Received&) {
    return nettest::Reply{200, "res_stat=ok&savekey=KY000009&rand_id=1009", 0, true};
  });
  play(so, "A");
  std::vector<int> sends, cancels;
  so->sendSaveData([&](int ok, const std::string&, const std::string&) { sends.push_back(ok); });
  // The cancel may start only once the key request has reached the server; otherwise the test
  // would not prove that the two overlap.
  ASSERT_TRUE(nettest::stepUntil(*runtime, [&] { return server.count() == 1; }));
  so->sendSaveCan("KY000009", "1009", [&](int ok) { cancels.push_back(ok); });
  server.releaseHeld();
  ASSERT_TRUE(nettest::stepUntil(*runtime, [&] { return !sends.empty(); }));
  // A few more frames give a late cancel time to show up. Its handler must not be called at all,
  // not even with 0.
  runtime->runFrames(5);
  EXPECT_TRUE(cancels.empty());
  EXPECT_EQ(server.countOf("ikou_ver2/save_can.php"), 0u);
}

TEST_F(TransferSend, CancelAnswersOneForAWithdrawnSaveAndZeroOtherwise) {
  play(so, "A");
  auto sent = send();
  ASSERT_TRUE(sent && sent->ok == 1);
  // A wrong id must leave the upload in place, which the successful cancel on the next line
  // proves.
  EXPECT_EQ(cancel("KY000001", "0000"), 0);  // wrong id
  EXPECT_EQ(cancel("KY000001", "1001"), 1);
  EXPECT_FALSE(maker.upload("KY000001"));
  EXPECT_EQ(cancel("KY000001", "1001"), 0);  // already gone
  auto got = server.received().back();
  EXPECT_EQ(got.form.at("savekey"), "KY000001");
  EXPECT_EQ(got.form.at("app_id"), "196");
}

struct CancelFailure {
  const char* name;
  nettest::Reply reply;
};

class TransferCancelFailure : public TransferTest, public ::testing::WithParamInterface<CancelFailure> {};

TEST_P(TransferCancelFailure, AnswersZero) {
  // GetParam() is static, so the handler needs no capture.
  server.route("ikou_ver2/save_can.php", [](const nettest::Received&) { return GetParam().reply; });
  EXPECT_EQ(cancel("KY000001", "1001"), 0);
  server.releaseHeld();
}

// ServerError has a body that says ok, so the 500 has to decide. Garbage is not valid
// percent-encoding and has no res_stat.
INSTANTIATE_TEST_SUITE_P(Table, TransferCancelFailure,
                         ::testing::Values(CancelFailure{"Timeout", {200, "res_stat=ok", 0, true}},
                                           CancelFailure{"ServerError", {500, "res_stat=ok"}},
                                           CancelFailure{"Refused", {200, "res_stat=ng"}},
                                           CancelFailure{"Garbage", {200, "%%%"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TransferSend, CancelHandlerThatFailsIsStillAnsweredOnlyOnce) {
  server.route("ikou_ver2/save_can.php", [](const nettest::Received&) { return nettest::Reply{200, "res_stat=ok"}; });
  std::vector<int> got;
  // The call is recorded before the throw, so got counts each call even though the handler fails.
  // A second call, for example with 0 after the exception, would make the list longer than {1}.
  so->sendSaveCan("KY000001", "1001", [&](int ok) {
    got.push_back(ok);
    throw std::runtime_error("popup failed");
  });
  ASSERT_TRUE(nettest::stepUntil(*runtime, [&] { return !got.empty(); }));
  runtime->runFrames(5);
  EXPECT_EQ(got, std::vector<int>{1});
  EXPECT_TRUE(logged("<ERROR> sendSaveCan() @ The answer's handler failed"));
}

}  // namespace
#endif
