// What the screens look up in the interface clips by name: the classes, the children
// under their instance names, and labels inside the frames their owners rely on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clip_actions.h"
#include "clips_fixture.h"

using platform::Library;
using platform::MovieClip;

namespace {

class InterfaceArtTest : public ClipsTest {};

struct ChildrenCase {
  const char* className;
  std::vector<const char*> clips;   // paths of child clips
  std::vector<const char*> others;  // paths of text fields and other parts
};

TEST_F(InterfaceArtTest, ChildrenTheOwnersLookUpExist) {
  const ChildrenCase cases[] = {
      {"セレクト枠ラストMC_3620",
       {"_stageNoMC", "_stageTitleMC", "_selectedWakuMC", "_unSelectedWakuMC", "_newMarkMC", "_clearMarkMC",
        "_sealMarkMC", "_stageSamuneMC", "_kaihoAnimMC", "_kaihoAnimMC/_kaihoAnimSamuneMC",
        "_kaihoAnimMC/_kaihoAnimSamuneMC/_stageSamuneMC", "_kaihoAnimMC/_kaihoAnimSamuneMC/_stageSamuneGreyMC",
        "_sealCheck1MC", "_sealCheck2MC", "_sealCheck3MC", "_sealCheck4MC", "_sealCheck5MC", "_sealCheck6MC",
        "_sealCheck1MC_select", "_sealCheck2MC_select", "_sealCheck3MC_select", "_sealCheck4MC_select",
        "_sealCheck5MC_select", "_sealCheck6MC_select"},
       {"_stageNoMC/_stageNoTxt"}},
      {"ボーナスセレクト枠_3627",
       {"_commonMC", "_kaihoAnimFudeMC", "_wakuOff", "_wakuOn", "_commonMC/bonasScore",
        "_commonMC/bonasScore/_bonasScoreWaku", "_commonMC/_item1", "_commonMC/_item2", "_commonMC/_item3",
        "_commonMC/medaru", "_commonMC/_stageTitleMC", "_commonMC/_selectedWakuMC", "_commonMC/_unSelectedWakuMC",
        "_commonMC/_newMarkMC", "_commonMC/_clearMarkMC", "_commonMC/_stageSamuneMC", "_commonMC/_kaihoAnimMC",
        "_commonMC/_kaihoAnimMC/_kaihoAnimSamuneMC/_stageSamuneMC",
        "_commonMC/_kaihoAnimMC/_kaihoAnimSamuneMC/_stageSamuneGreyMC"},
       {"_commonMC/bonasScore/_bonasScoretext"}},
      {"〇完成_チュートリアル_その1_1326", {"_haikeiMC", "t"}, {}},
      {"リザルトポップゲット_3794", {"geticon"}, {}},
      {"〇完成_カーテン_切る_閉ver___1055", {"kirehazi"}, {}},
      {"〇完成_カーテン_切る_開ver___1095", {"kirehazi"}, {}},
  };
  for (const auto& c : cases) {
    auto clip = Library::global().createClip(c.className);
    for (const char* path : c.clips) {
      auto child = childAt(*clip, path);
      ASSERT_TRUE(child) << c.className << ": " << path;
      EXPECT_TRUE(child->asMovieClip()) << c.className << ": " << path << " is not a clip";
    }
    for (const char* path : c.others) {
      EXPECT_TRUE(childAt(*clip, path)) << c.className << ": " << path;
    }
  }
}

// The marks inside a stage frame are the scripted marks themselves, and the parts a
// frame switches between looks have the two frames it sends them to.
TEST_F(InterfaceArtTest, StageFramePartsAreTheRightClips) {
  struct Case {
    const char* className;
    const char* path;
    const char* wantClass;  // nullptr: any
    int wantFrames;         // 0: any
  };
  const Case cases[] = {
      {"セレクト枠ラストMC_3620", "_newMarkMC", "new_3578", 0},
      {"セレクト枠ラストMC_3620", "_clearMarkMC", "クリア_3576", 0},
      {"セレクト枠ラストMC_3620", "_stageNoMC", nullptr, 2},
      {"セレクト枠ラストMC_3620", "_sealMarkMC", nullptr, 2},
      {"セレクト枠ラストMC_3620", "_sealCheck1MC", nullptr, 2},
      {"セレクト枠ラストMC_3620", "_sealCheck6MC_select", nullptr, 2},
      {"ボーナスセレクト枠_3627", "_commonMC/_newMarkMC", "new_3578", 0},
      {"ボーナスセレクト枠_3627", "_commonMC/_clearMarkMC", "クリア_3576", 0},
  };
  for (const auto& c : cases) {
    auto root = Library::global().createClip(c.className);
    auto child = childAt(*root, c.path);
    ASSERT_TRUE(child) << c.path;
    MovieClip* clip = child->asMovieClip();
    ASSERT_TRUE(clip) << c.path;
    if (c.wantClass) {
      ASSERT_TRUE(clip->symbol()) << c.path;
      EXPECT_EQ(clip->symbol()->className, c.wantClass) << c.path;
    }
    if (c.wantFrames) {
      EXPECT_EQ(clip->totalFrames(), c.wantFrames) << c.path;
    }
  }
}

// The two-look parts (number plate, sticker sign, ticks) show one look until the
// frame picks the other: a tick left unset must not blink between empty and filled.
TEST_F(InterfaceArtTest, TwoLookPartsHoldTheLookTheyAreGiven) {
  const char* parts[] = {"_stageNoMC", "_sealMarkMC", "_sealCheck1MC", "_sealCheck3MC_select"};
  for (const char* path : parts) {
    holder()->removeChildren();
    auto common = ready("セレクト枠ラストMC_3620");
    auto part = childAt(*common, path)->asMovieClip();
    ASSERT_TRUE(part) << path;
    frames(5);
    EXPECT_EQ(part->currentFrame(), 1) << path;
    part->gotoAndStop(2);
    frames(5);
    EXPECT_EQ(part->currentFrame(), 2) << path;
  }
  auto tick = childAt(*ready("セレクト枠ラストMC_3620"), "_sealCheck2MC")->asMovieClip();
  EXPECT_EQ(tick->numChildren(), 0) << "empty on its first look";
  tick->gotoAndStop(2);
  EXPECT_EQ(tick->numChildren(), 1) << "filled once collected";
}

// The unlock brush is hidden by its frame once it stands on its last frame, so it
// must have a run to play through.
TEST_F(InterfaceArtTest, UnlockBrushHasARun) {
  auto dialog = Library::global().createClip("ボーナスセレクト枠_3627");
  auto brush = dialog->getChild<MovieClip>("_kaihoAnimFudeMC");
  ASSERT_TRUE(brush);
  EXPECT_GT(brush->totalFrames(), 1);
}

struct LabelCase {
  const char* className;
  const char* label;
  int first, last;  // where the owner needs it
};

TEST_F(InterfaceArtTest, LabelsLieWhereTheirOwnersNeedThem) {
  const LabelCase cases[] = {
      {"枠_3668", "OPEN", 1, 13},
      {"枠_3668", "CLOSE", 14, 25},
      {"_セレクト_エンディング_アニメ_3614", "ENDING_ANM_END", 2, 32},
      {"_セレクト_エンディング_アニメ_3614", "CLOSE", 33, 43},
      {"_セレクト_エンディング_アニメ_3614", "OPEN", 44, 54},
      {"クリア_3576", "SE_PON", 2, 20},
      {"new_3578", "newmark", 1, 46},
      {"〇完成_new_3759", "newmark", 1, 31},
      {"リザルトポップゲット_3794", "newmark", 2, 19},
  };
  for (const auto& c : cases) {
    auto clip = Library::global().createClip(c.className);
    int f = clip->frameOfLabel(c.label);
    EXPECT_GE(f, c.first) << c.className << " " << c.label;
    EXPECT_LE(f, c.last) << c.className << " " << c.label;
  }
}

TEST_F(InterfaceArtTest, EveryInterfaceClipClassExists) {
  const char* classes[] = {
      "枠_3668", "_セレクト_エンディング_アニメ_3614", "セレクト枠ラストMC_3620", "ボーナスセレクト枠_3627",
      "クリア_3576", "new_3578", "〇完成_new_3759", "ゲームクリア吹き出し_906",
      "〇完成_pipo_スタートボタン_初回_1324", "〇完成_pipo_スタートボタン_帯_初回_1323",
      "〇完成_チュートリアル_その1_1326", "〇完成_チュートリアル_その2_1333", "〇完成_リザルト_ロゴ2_3751",
      "〇完成_リザルト_クリア_ピポ_だね_3784", "リザルトポップゲット_3794", "UI_アイテムがいっぱいです_1698",
      "AD合わせ_3741", "位置合わせ用ダミー完成_1", "背景合わせClear_522", "〇完成_カーテン_切る_閉ver___1055",
      "〇完成_カーテン_切る_開ver___1095"};
  for (const char* name : classes) {
    EXPECT_NO_THROW(Library::global().createClip(name)) << name;
  }
}

}  // namespace
