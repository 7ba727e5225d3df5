// The share sheet: the game suspended as the program's own suspension while the sheet
// is up and resumed when it closes, the window's activation ignored meanwhile, a
// sheet that cannot be asked resuming at once, and the desktop sheet's log line.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "service_test_support.h"
#include "system/AppStorage.h"
#include "system/MyShare.h"
#include "system/Utils/SysUtil.h"

using namespace svctest;

namespace {

// Keeps one line per accepted share, as text, image and url parted by bars, so a text alone reads
// "text||". The sheet stays up until the test calls close(), which lets a test look at the game in
// between.
class FakeSheet : public MyShareFacility {
 public:
  bool supported = true;
  bool fails = false;
  bool instagram = false;
  std::vector<std::string> shared;

  std::string version() override { return "fake"; }
  bool isSupported() override { return supported; }
  void share(const std::string& text, const platform::BitmapDataPtr& image, const std::string& url) override {
    // Throws before recording, so a failed share leaves shared untouched.
    if (fails) throw std::runtime_error("no sheet today");
    shared.push_back(text + "|" + (image ? "image" : "") + "|" + url);
  }
  void shareFile(const std::string& path, const std::string&, const std::string&, const FileOptions& o) override {
    shared.push_back("file:" + path + "|" + o.packageName + "|" + o.uti);
  }
  // This knows the app by its Android package alone. The iPhone case depends on that as well: it
  // passes because MyShare asks with this package there too, although the file is then shared with
  // com.instagram.ios.
  bool isAppInstalled(const std::string& package, const std::string&) override {
    return instagram && package == "com.instagram.android";
  }
  // A cancelled sheet reports twice, first the outcome and then the closing. The game must come
  // out of both resumed exactly as it was.
  void close() {
    dispatchEvent(MyShareEvent(MyShareEvent::CANCELLED, "x"));
    dispatchEvent(MyShareEvent(MyShareEvent::CLOSED, "x"));
  }
};

class ShareTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    shori().init();
  }
  void TearDown() override {
    // The flag is static, and a test may end with the sheet still up, as the Instagram one does.
    // Left set, it would make the next test start in a program suspension.
    MainShori::chudanSystemFlg = false;
    ServiceTest::TearDown();
  }
  MyShare& withSheet() {
    // The object goes into shori() because SysUtil::openShare takes no sheet and has to find it
    // there. The test keeps its own hold on the fake to inspect and close it.
    shori().share = std::make_unique<MyShare>("", "", false, sheet);
    return *shori().share;
  }
  void windowActivate() {
    runtime->postInput(platform::Runtime::InputKind::Activate);
    runtime->pump();
  }

  std::shared_ptr<FakeSheet> sheet = std::make_shared<FakeSheet>();
};

}  // namespace

TEST_F(ShareTest, TheGameIsSuspendedWhileTheSheetIsUp) {
  withSheet();
  SysUtil::openShare("ステージ 3 をクリア!");
  EXPECT_EQ(sheet->shared, std::vector<std::string>{"ステージ 3 をクリア!||"}) << "the text alone";
  EXPECT_EQ(main->chudanFlg, 1);
  // chudanFlg says that the game is suspended, and this flag that the program did it. That is how
  // the activation below can be told from one that should resume the game.
  EXPECT_TRUE(MainShori::chudanSystemFlg);
  EXPECT_EQ(runtime->stage().frameRate, 0);
  windowActivate();
  EXPECT_EQ(main->chudanFlg, 1) << "the window's activation does not end the program's own suspension";
  sheet->close();
  EXPECT_EQ(main->chudanFlg, 0);
  EXPECT_FALSE(MainShori::chudanSystemFlg);
  EXPECT_EQ(runtime->stage().frameRate, 24);
}

// A sheet that threw will send no closing event, so nothing else would ever lift the suspension.
// The resume has to be done by the time the call returns.
TEST_F(ShareTest, ASheetThatCannotBeAskedResumesAtOnce) {
  withSheet();
  sheet->fails = true;
  shori().share->shareStrImage("text", std::make_shared<platform::BitmapData>(4, 4), "https://example.invalid/");
  EXPECT_EQ(main->chudanFlg, 0);
  EXPECT_EQ(linesWith("[MyShare] <ERROR> toShare でERROR発生"), 1);
  EXPECT_EQ(linesWith("[MyShare] <ERROR> no sheet today"), 1);
}

TEST_F(ShareTest, WithoutASheetNothingIsSuspended) {
  sheet->supported = false;
  withSheet();
  shori().share->share("text");
  EXPECT_EQ(main->chudanFlg, 0);
  EXPECT_TRUE(sheet->shared.empty());
  // The two lines cover building the MyShare and the refused call together.
  EXPECT_EQ(linesWith("[MyShare] この端末はサポートされていません。"), 2);
}

// The suspension is visible right after the call and gone after one step, so the desktop takes the
// same suspend and resume path as a real sheet.
TEST_F(ShareTest, TheDesktopSheetLogsTheTextAndClosesOnTheNextTurn) {
  shori().share = std::make_unique<MyShare>();
  shori().share->share("クリアしたよ\n#ピポロン", std::make_shared<platform::BitmapData>(640, 480));
  EXPECT_EQ(main->chudanFlg, 1);
  EXPECT_EQ(linesWith("[MyShare] 共有シート: クリアしたよ\n#ピポロン [画像 640x480]"), 1);
  runtime->step();
  EXPECT_EQ(main->chudanFlg, 0);
}

// The first three calls each miss one condition: the desktop and Android have the app but are the
// wrong device, and the iPhone is right but lacks the app. The last call meets both.
TEST_F(ShareTest, InstagramIsOnlyForAnIphoneWithTheApp) {
  withSheet();
  sheet->instagram = true;
  auto picture = std::make_shared<platform::BitmapData>(8, 8, false, 0xff336699);
  shori().share->shareInstagram(picture);  // the desktop
  setDevice(platform::DeviceFacts::android());
  shori().share->shareInstagram(picture);
  EXPECT_TRUE(sheet->shared.empty());
  EXPECT_EQ(main->chudanFlg, 0);
  setDevice(platform::DeviceFacts::iphone());
  sheet->instagram = false;
  shori().share->shareInstagram(picture);
  EXPECT_TRUE(sheet->shared.empty());

  // The process id keeps test runs going on side by side out of each other's folder.
  const auto folder = std::filesystem::temp_directory_path() / ("pipo-share-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  AppStorage::setFolder(folder.string());
  sheet->instagram = true;
  shori().share->shareInstagram(picture);
  const auto file = folder / "image.igo";
  ASSERT_EQ(sheet->shared, std::vector<std::string>{"file:" + file.string() + "|com.instagram.ios|com.instagram.exclusivegram"});
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_GT(bytes.size(), 2u);
  // A JPEG starts with the bytes ff d8, so the picture is encoded as one whatever the .igo ending
  // suggests.
  EXPECT_EQ(bytes.substr(0, 2), "\xff\xd8") << "a JPEG";
  EXPECT_EQ(main->chudanFlg, 1);
  AppStorage::setFolder("");
  std::filesystem::remove_all(folder);
}

// With no server a link would have no host: the message leaves it out.
TEST_F(ShareTest, TheAppLinkMessageCarriesTheNameAndTheStoreLinkWhenThereIsOne) {
  withSheet();
  for (auto [server, want] : {std::pair{"maker.example", "ピポロン\n遊んでね\nアプリ→https://maker.example/qz-pipo||"},
                              std::pair{"", "ピポロン\n遊んでね||"}}) {
    main->domain = server;
    // Emptied so that index 0 is this round's message. The sheet is not closed in between, and the
    // second share still goes through while the game is suspended.
    sheet->shared.clear();
    shori().share->_send_for_image("遊んでね", nullptr);
    ASSERT_EQ(sheet->shared.size(), 1u) << server;
    EXPECT_EQ(sheet->shared[0], want) << server;
  }
}
