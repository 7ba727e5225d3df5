// The progress on the real save store: what one run writes, the next run reads back.
#include <gtest/gtest.h>

#include <memory>

#include "LibTestSupport.h"
#include "Tables.h"
#include "lib/Pro.h"
#include "lib/TextManager.h"
#include "system/AppStorage.h"
#include "system/MySqlLite.h"

namespace {

class ProOnSaveStore : public ::testing::Test {
 protected:
  void SetUp() override {
    root = libtest::freshFolder("pro-store");
    AppStorage::setFolder((root / "data").string());
    AppStorage::setInstallFolder((root / "install").string());
    AppStorage::setMasterCreatedWhenMissing(true);
    for (const auto& name : TextManager::dataFileNames()) text.addFile(name);
  }
  void TearDown() override {
    pro.reset();
    tables.reset();
    MySqlLite::shutdown();
    AppStorage::setFolder("");
    AppStorage::setInstallFolder("");
  }

  // One start of the program up to its first scene.
  // Stage 3 cleared with one of its stickers, and a hint of stage 4 opened.
  static void earnAClearAndAHint(Pro& run) {
    run.setStageSelectNo(3);
    run.setStickerStatGameScene(3);
    run.setEndFlg("CLEAR1");
    run._loop();
    run.setHintKaihoFlg(4, 1);
  }
  Pro& startRun() {
    pro.reset();
    tables.reset();
    MySqlLite::shutdown();
    MySqlLite* store = MySqlLite::getLocal("pipo");
    tables = std::make_unique<Tables>(text);
    pro = std::make_unique<Pro>(*store, *tables);
    pro->createPlayData();
    tables->getStageNum();
    return *pro;
  }

  std::filesystem::path root;
  TextManager text{libtest::shippedFolder()};
  std::unique_ptr<Tables> tables;
  std::unique_ptr<Pro> pro;
};

// The first run also earns what a fresh save never holds, so a save lost between the
// runs cannot pass for a kept one.
TEST_F(ProOnSaveStore, AFreshFolderGetsTheOpeningStagesAndTheFirstStickerAndKeepsThem) {
  Pro& first = startRun();
  first.setStickerStat(5);
  first.setStageSelectNo(2);
  first._loop();
  Pro& second = startRun();
  for (int n = 1; n <= 43; ++n) EXPECT_EQ(second.checkStageStat(n), n <= 5 ? 3 : 0) << n;
  EXPECT_EQ(second.getStickerStat(1), 100);
  EXPECT_EQ(second.getStickerStat(2), 1);
  EXPECT_EQ(second.GetBonasLevel(40), 2);
  EXPECT_EQ(second.getStickerStat(5), 100);
  EXPECT_EQ(second.getLastStageNo(), 2);
}

TEST_F(ProOnSaveStore, AClearRecordedInOneRunIsThereInTheNext) {
  earnAClearAndAHint(startRun());
  Pro& second = startRun();
  EXPECT_EQ(second.checkStageStat(3), 4);
  EXPECT_EQ(second.checkStageStat(6), 1);
  EXPECT_EQ(second.getStickerStatLocal(3, 3), 100);
  EXPECT_EQ(second.getHintKaihoFlg(4, 1), 1);
  EXPECT_EQ(second.getLastStageNo(), 3);
}

// A save whose marks of the stages' first set-up were lost (the list gone, one mark
// damaged to 0, the opening stages' mark gone) keeps what those stages' records hold:
// only a stage without records gets its first values.
TEST_F(ProOnSaveStore, StageRecordsOutliveALostSetUpMark) {
  struct Case {
    const char* name;
    void (*loseMarks)(BaseSharedObject& store);
  };
  const Case cases[] = {
      {"list gone", [](BaseSharedObject& store) { store.data["initDataFlgArr"] = platform::Value::null(); }},
      {"marks at 0",
       [](BaseSharedObject& store) {
         for (int slot : {3, 4, 6}) store.data["initDataFlgArr"][static_cast<size_t>(slot)] = 0;
       }},
      {"opening mark gone", [](BaseSharedObject& store) { store.data["iniStage"] = 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::error_code ec;
    std::filesystem::remove_all(root / "data", ec);
    earnAClearAndAHint(startRun());
    c.loseMarks(*MySqlLite::getLocal("pipo"));
    MySqlLite::getLocal("pipo")->flush();

    Pro& second = startRun();
    EXPECT_EQ(second.checkStageStat(3), 4);
    EXPECT_EQ(second.checkStageStat(6), 1);
    EXPECT_EQ(second.checkStageStat(1), 3);
    EXPECT_EQ(second.getStickerStatLocal(3, 3), 100);
    EXPECT_EQ(second.getHintKaihoFlg(4, 1), 1);
    EXPECT_EQ(second.getStickerStatLocal(20, 1), 1) << "a stage without records gets its first values";
  }
}

}  // namespace
