// MyFile on a private storage folder: the first object written comes back, appends
// leave it first, missing and damaged files read as null, and names that would
// reach outside the folder are refused.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/Amf3Reader.h"
#include "common/MyFile.h"
#include "platform/trace.h"
#include "system/AppStorage.h"

namespace {

// Gives each test a fresh folder and collects the trace lines written meanwhile. The storage
// folder and the trace sinks are global, so TearDown has to undo both.
class MyFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* base = std::getenv("PIPO_TEST_TMP");
    // An unset variable and an empty one both fall back to the system's temporary folder.
    std::string root = base && *base ? base : std::filesystem::temp_directory_path().string();
    std::filesystem::create_directories(root);
    std::string pattern = root + "/myfile-XXXXXX";
    // mkdtemp replaces the X's in place, so it needs a writable buffer ending in a null character.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    ASSERT_NE(mkdtemp(buf.data()), nullptr);
    parent = buf.data();
    // The storage folder lies one level below the private one, so a file written to "../" would
    // land in parent, where a test can see it and TearDown deletes it.
    folder = parent + "/data";
    AppStorage::setFolder(folder);
    platform::setTraceEcho(false);
    // The sink holds a pointer to this fixture and must be removed before the fixture is
    // destroyed.
    sink = platform::addTraceSink([this](const std::string& line) { lines.push_back(line); });
  }
  void TearDown() override {
    platform::removeTraceSink(sink);
    AppStorage::setFolder("");
    std::error_code ec;
    // The overload with an error code does not throw, so a failed cleanup cannot fail the test.
    std::filesystem::remove_all(parent, ec);
  }
  bool logged(const std::string& part) const {
    for (auto& line : lines)
      if (line.find(part) != std::string::npos) return true;
    return false;
  }
  // Reads the raw bytes without MyFile, so tests can see what lies behind the first object. A file
  // that can't be opened gives an empty list.
  Amf3Value::Bytes fileBytes(const std::string& name) const {
    std::ifstream in(folder + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  std::string parent, folder;
  std::vector<std::string> lines;
  int sink = 0;
};

// A missing file is a normal state: neither reading nor deleting it may write a trace line.
TEST_F(MyFileTest, AMissingFileReadsAsNullAndDeletesQuietly) {
  MyFile file("album.dat");
  EXPECT_EQ(file.fileUrl(), folder + "/album.dat");
  EXPECT_FALSE(file.exists());
  EXPECT_TRUE(file.read().isNull());
  file._delete();
  EXPECT_TRUE(lines.empty());
}

TEST_F(MyFileTest, WriteNewGivesBackAnEqualObjectAndReplacesTheOldOne) {
  MyFile file("album.dat");
  ASSERT_TRUE(file.write_new(Amf3Value::object({{"old", 1}})));
  Amf3Value object = Amf3Value::object({{"title", "第1話"}, {"pages", Amf3Value::array({1, 2, 3})}});
  ASSERT_TRUE(file.write_new(object));
  EXPECT_EQ(file.read(), object);
  // Exactly one object in the file.
  Amf3Value::Bytes bytes = fileBytes("album.dat");
  Amf3Reader reader(bytes);
  ASSERT_TRUE(reader.readObject());
  EXPECT_TRUE(reader.atEnd());
}

TEST_F(MyFileTest, AppendsComeAfterTheFirstObject) {
  MyFile file("log.dat");
  ASSERT_TRUE(file.write_append("first"));  // appending creates the file
  ASSERT_TRUE(file.write_append("second"));
  EXPECT_EQ(file.read(), Amf3Value("first"));
  Amf3Value::Bytes bytes = fileBytes("log.dat");
  Amf3Reader reader(bytes);
  // Read only to move past the first object; MyFile's own read gives just that one.
  reader.readObject();
  auto second = reader.readObject();
  ASSERT_TRUE(second);
  EXPECT_EQ(*second, Amf3Value("second"));
}

TEST_F(MyFileTest, DeleteRemovesTheFile) {
  MyFile file("gone.dat");
  ASSERT_TRUE(file.write_new(true));
  ASSERT_TRUE(file.exists());
  file._delete();
  EXPECT_FALSE(file.exists());
  EXPECT_FALSE(std::filesystem::exists(folder + "/gone.dat"));
}

TEST_F(MyFileTest, ADamagedFileReadsAsNullWithALogLine) {
  std::filesystem::create_directories(folder);
  // 06 7F announces a text of 63 bytes (127 halved), but five follow. The temporary stream closes
  // at the end of the statement, so the bytes are on disk before the read.
  std::ofstream(folder + "/bad.dat", std::ios::binary) << "\x06\x7f" << "short";
  EXPECT_TRUE(MyFile("bad.dat").read().isNull());
  EXPECT_TRUE(logged("[MyFile] <ERROR> read @ ")) << (lines.empty() ? "" : lines.back());
}

// A refused name leaves the URL empty, and every later call on that MyFile must fail or read as
// null.
TEST_F(MyFileTest, NamesThatReachOutsideTheFolderAreRefused) {
  for (const char* name : {"../outside.dat", "sub/inner.dat", "..", ""}) {
    SCOPED_TRACE(name);
    MyFile file(name);
    EXPECT_EQ(file.fileUrl(), "");
    EXPECT_FALSE(file.write_new(1));
    EXPECT_FALSE(file.exists());
    EXPECT_TRUE(file.read().isNull());
  }
  // This is where "../outside.dat" would have ended up.
  EXPECT_FALSE(std::filesystem::exists(parent + "/outside.dat"));
  EXPECT_TRUE(logged("[MyFile] <ERROR> MyFile @ not a plain file name"));
}

}  // namespace
