// Numbered pictures in the storage folder: a clip saved as picture n is a PNG kept as
// one serialised byte array in "pipo_n.png", recorded under "stageBitmapDataNo";
// deleting it removes the file and its entries; a failed write says so.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Main.h"
#include "common/MyFile.h"
#include "lib/Tutility.h"
#include "platform/runtime.h"
#include "platform/sprite.h"
#include "platform/trace.h"
#include "system/AppStorage.h"
#include "system/BaseSharedObject.h"
#include "support/unstarted_main.h"

namespace {

// Saves and deletes numbered pictures through Tutility and checks both the file on disk and the
// entries in the shared object. CountingStore replaces the real flush with a counter, so a test
// can tell how often the entries would have been written. The fixture gives each test its own
// temporary folder as the storage folder and hands the store to main by pointer. The failure test
// instead points storage at a path where no file can be created.
struct CountingStore : BaseSharedObject {
  int flushes = 0;
  bool flush() override {
    ++flushes;
    return true;
  }
};

struct PictureMain : testsupport::UnstartedMain {
  PictureMain() : UnstartedMain() {}
};

class TutilityPictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setTraceEcho(false);
    runtime = std::make_unique<platform::Runtime>();
    // An unset and an empty variable both fall back to the system's temporary directory.
    const char* base = std::getenv("PIPO_TEST_TMP");
    std::string root = base && *base ? base : std::filesystem::temp_directory_path().string();
    std::filesystem::create_directories(root);
    std::string pattern = root + "/picture-XXXXXX";
    // mkdtemp overwrites the XXXXXX in place, so it needs a writable, null-terminated copy of the
    // pattern. The folder name is read back from that buffer.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    ASSERT_NE(mkdtemp(buf.data()), nullptr);
    folder = buf.data();
    AppStorage::setFolder(folder);
    main = std::make_shared<PictureMain>();
    // main only points at the store, which this fixture owns. TearDown resets main, so its
    // reference is dropped before the store is destroyed.
    main->so = &store;
  }
  void TearDown() override {
    AppStorage::setFolder("");
    // With an error code, remove_all reports a failure instead of throwing out of TearDown.
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    main.reset();
    runtime.reset();
  }

  // The same drawing is built on every call, so a test can encode a second copy and compare it
  // byte for byte with the saved one.
  platform::BitmapDataPtr picture() {
    auto clip = std::make_shared<platform::Sprite>();
    clip->graphics.beginFill(0x3366cc);
    clip->graphics.drawRect(0, 0, 64, 32);
    clip->graphics.endFill();
    return Tutility::mcToBitmapData(*clip, 0, 0, 64, 32, 1);
  }

  std::unique_ptr<platform::Runtime> runtime;
  std::shared_ptr<PictureMain> main;
  CountingStore store;
  std::string folder;
};

TEST_F(TutilityPictureTest, ASavedClipIsAPngInTheStorageFolder) {
  ASSERT_TRUE(Tutility::bitmapDataSave(main.get(), *picture(), 3));
  std::string path = folder + "/pipo_3.png";
  ASSERT_TRUE(std::filesystem::exists(path));
  // The file holds a serialised value, not bare PNG bytes, so it has to be read through MyFile
  // before the signature can be checked.
  Amf3Value stored = MyFile("pipo_3.png").read();
  ASSERT_EQ(stored.type(), Amf3Value::Type::ByteArray);
  const auto& png = *stored.bytes();
  // Stops the test here if the array is too short, because the next check reads eight bytes from
  // its start.
  ASSERT_GE(png.size(), 8u);
  EXPECT_EQ(std::vector<uint8_t>(png.begin(), png.begin() + 8),
            (std::vector<uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'}));
  EXPECT_EQ(png, picture()->encodePng());
  const platform::Value& saved = store.data["stageBitmapDataNo"];
  ASSERT_TRUE(saved.isArray());
  // Picture n is recorded at index n, so saving number 3 into an empty record makes four entries,
  // and the unused ones read as 0.
  EXPECT_EQ(saved.length(), 4u);
  EXPECT_EQ(saved.at(3).toInt(), 3);
  EXPECT_EQ(saved.at(1).toInt(), 0);
  EXPECT_EQ(store.flushes, 1);
}

TEST_F(TutilityPictureTest, DeletingAPictureRemovesItsFileAndEntries) {
  ASSERT_TRUE(Tutility::bitmapDataSave(main.get(), *picture(), 2));
  store.data["album_maisu"] = platform::Value::array({"a", "b", "c", "d"});
  Tutility::bitmapDataDelete(main.get(), 2);
  EXPECT_FALSE(std::filesystem::exists(folder + "/pipo_2.png"));
  // The album entry at index 2 is taken out and later ones move up, so "d" goes from index 3 to 2.
  // The picture record keeps its length and only sets slot 2 to 0.
  EXPECT_EQ(store.data["album_maisu"], platform::Value::array({"a", "b", "d"}));
  EXPECT_EQ(store.data["stageBitmapDataNo"].at(2).toInt(), 0);
  // One flush comes from the save and one from the delete.
  EXPECT_EQ(store.flushes, 2);
}

TEST_F(TutilityPictureTest, DeletingAMissingPictureDoesNothing) {
  store.data["album_maisu"] = platform::Value::array({"a", "b"});
  Tutility::bitmapDataDelete(main.get(), 1);
  EXPECT_EQ(store.data["album_maisu"], platform::Value::array({"a", "b"}));
  EXPECT_EQ(store.flushes, 0);
}

TEST_F(TutilityPictureTest, AFailedWriteIsReportedAndRecordsNothing) {
  // The temporary stream closes at the end of the statement, leaving an ordinary file. Using it as
  // a folder makes the open fail whatever the user's permissions.
  std::ofstream(folder + "/blocker") << "a file where the folder should be";
  AppStorage::setFolder(folder + "/blocker");
  std::vector<std::string> lines;
  // The sink holds a reference to the local lines, so it is removed before they go out of scope.
  int sink = platform::addTraceSink([&](const std::string& line) { lines.push_back(line); });
  EXPECT_FALSE(Tutility::bitmapDataSave(main.get(), *picture(), 1));
  platform::removeTraceSink(sink);
  EXPECT_EQ(store.data.count("stageBitmapDataNo"), 0u);
  EXPECT_EQ(store.flushes, 0);
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find("[MyFile] <ERROR> write_new @ cannot open"), std::string::npos) << lines.back();
}

}  // namespace
