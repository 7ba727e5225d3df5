// A save moved from one device to another: device A sends, device B (another data
// folder) receives with the key and id, and after B's restart its progress is A's.
#ifdef PIPO_HAVE_HTTPLIB
#include "system/AppStorage.h"
#include "transfer_fixture.h"

using platform::Value;
using transfertest::TransferTest;

namespace {

class TransferRoundTrip : public TransferTest {};

TEST_F(TransferRoundTrip, DeviceBReceivesDeviceAsProgress) {
  // Device A plays and sends.
  play(so, "A");
  so->data["stickerKaihoArr"] = Value::array({Value(), 100, 1, 0});
  so->data["bgmVol"] = 0.4;
  auto sent = send();
  ASSERT_TRUE(sent);
  ASSERT_EQ(sent->ok, 1);
  so = restart();
  const BaseSharedObject::Data progressOfA = so->data;

  // Device B, with a progress of its own, in another folder.
  MySqlLite::shutdown();
  AppStorage::setFolder(root + "/deviceB");
  so = open();
  play(so, "B");
  so->data["onlyOnB"] = "gone after the transfer";
  ASSERT_TRUE(so->flush());
  ASSERT_EQ(receive(sent->key, sent->id), 1);
  EXPECT_TRUE(so->torikomiSaikidou);
  EXPECT_FALSE(so->flush());

  so = restart();
  EXPECT_EQ(so->data, progressOfA);
  EXPECT_EQ(so->data["player"], Value("A"));
  EXPECT_EQ(so->data.count("onlyOnB"), 0u);
  // B saves normally from then on.
  so->data["afterTransfer"] = 1;
  EXPECT_TRUE(so->flush());
  EXPECT_EQ(savetest::rowsOf(root + "/deviceB/pipoDB.db")["afterTransfer"].first, "1");
  expectNotLogged({sent->key, sent->id});
}

TEST_F(TransferRoundTrip, CancelledSaveCannotBeReceived) {
  play(so, "A");
  auto sent = send();
  ASSERT_TRUE(sent && sent->ok == 1);
  ASSERT_EQ(cancel(sent->key, sent->id), 1);
  MySqlLite::shutdown();
  AppStorage::setFolder(root + "/deviceB");
  so = open();
  play(so, "B");
  auto rows = savetest::rowsOf(root + "/deviceB/pipoDB.db");
  EXPECT_EQ(receive(sent->key, sent->id), 0);
  EXPECT_EQ(savetest::rowsOf(root + "/deviceB/pipoDB.db"), rows);
  EXPECT_FALSE(so->torikomiSaikidou);
}

}  // namespace
#endif
