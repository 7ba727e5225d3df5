// The result pictures: one for every ending a stage can reach, each showing the stage
// and the ending it stands for, placed inside the result panel's picture frame.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "clips_fixture.h"
#include "platform/geom.h"

using platform::Library;
using platform::MovieClip;
using platform::MovieClipPtr;

namespace {

// Endings per stage: clear endings 1..clears, bad endings 1..bads.
struct StageEndings {
  int no;
  // Middle part of the class name, between ClearMC_ or BadMC_ and the ending's number. It must be
  // unique to its stage, or two stages would ask for the same picture.
  const char* tag;
  // Must match the start of the caption drawn in the picture character for character, full-width
  // signs included.
  const char* title;
  // Endings are numbered from 1 without gaps, so a count is enough to name them all. A count of 0
  // yields no names.
  int clears;
  int bads;
};

// The counts add up to 50 clear and 136 bad endings, the 186 pictures the first test expects. A
// new ending needs its count raised here, a picture in the art pack and that total changed.
const StageEndings kEndings[] = {
    {1, "TENKOUSEI", "ヤベーやつきた", 1, 0},
    {2, "OUDAN", "ピポ横断", 1, 1},
    {3, "SKETCH", "ピポスケッチ", 2, 2},
    {4, "CURRY", "給食のカレー", 1, 3},
    {5, "FURO", "お風呂めんどくさい", 1, 3},
    {6, "BELL", "非常ベルの誘惑", 1, 1},
    {7, "WANI", "ワニがパニック", 1, 3},
    {8, "IMAGE", "空想の友だち", 1, 3},
    {9, "TRASH", "ゴミを捨てよう", 1, 3},
    {10, "DOCTOR", "ピポドクター", 1, 3},
    {11, "TEST", "元気出してよ", 1, 3},
    {12, "CINEMA", "ピポシネマ", 1, 2},
    {13, "COOK", "ピポック", 1, 5},
    {14, "OTUKAI", "はじめてのおつかい", 1, 3},
    {15, "CUT", "ピポカット", 1, 5},
    {16, "EGG", "たまごくださいな", 1, 3},
    {17, "GHOST", "サ〇コVSピポ", 1, 3},
    {18, "BRAVE", "盾がほしいな", 1, 7},
    {19, "INSECT", "虫とり大会", 1, 8},
    {20, "WORK", "8月31日", 1, 2},
    {21, "DELIVER", "ピポデリバリー", 1, 4},
    {22, "WANKO", "たくさんお食べ", 1, 2},
    {23, "HALLOWEEN", "やりすぎハロウィン", 1, 3},
    {24, "CHRISTMAS", "メリクリピポ", 1, 7},
    {25, "SUSHI", "わがもの回転寿司", 1, 3},
    {26, "THIEF", "ドロボーVSピポ", 1, 3},
    {27, "ONI", "ルール無用の鬼ごっこ", 1, 5},
    {28, "IMAGE2", "空想の友だち2", 1, 2},
    {29, "COOK2", "ほろ苦バレンタイン", 1, 3},
    {30, "TANPURE", "ピポーの日", 1, 3},
    {31, "PIPO", "ピポ個展へご案内", 0, 0},  // records its clear itself, no result popup
    {32, "BONAS1", "モリモリ！みのりの森", 4, 1},
    {33, "KARIMONO", "借り物競争", 1, 3},
    {34, "KENKA", "ケンカしないで", 1, 3},
    {35, "SUIKA", "ピポ割り", 1, 4},
    {36, "BONAS2", "ゴゴゴゴ！どうくつ探検", 3, 1},
    {37, "SLEEP", "ねむい授業", 1, 4},
    {38, "PET", "ペット自慢", 1, 4},
    {39, "RYOSIN", "リョウシンはどこ？", 1, 2},
    {40, "BONAS3", "バレない？しゃべらナイト！", 3, 4},
    {41, "BUS", "ピポバス乗車", 1, 3},
    {42, "ROKURO", "ろくろ体験", 1, 4},
    {43, "SANPAI", "ピポ参拝", 1, 5},
};

struct Picture {
  std::string className;
  std::string caption;  // what the player reads: stage title and end tag
};

// Derives class name and caption from the same row and number, so they cannot drift apart. SKETCH
// with clear number 2 gives ClearMC_SKETCH_2 and the caption "ピポスケッチ CLEAR2".
std::vector<Picture> allPictures() {
  std::vector<Picture> out;
  for (const auto& s : kEndings) {
    for (int n = 1; n <= s.clears; ++n)
      out.push_back({"ClearMC_" + std::string(s.tag) + "_" + std::to_string(n),
                     std::string(s.title) + " CLEAR" + std::to_string(n)});
    for (int n = 1; n <= s.bads; ++n)
      out.push_back({"BadMC_" + std::string(s.tag) + "_" + std::to_string(n),
                     std::string(s.title) + " BAD" + std::to_string(n)});
  }
  return out;
}

// The result panel's picture frame, as the pictures are drawn for it.
constexpr platform::Rect kPictureFrame{0, 0, 500, 400};

// Plays a clip and every clip nested in it, as the result popup does once its
// opening animation is over.
void playAll(platform::DisplayObject& obj) {
  // An object that is no clip is not played itself, but the walk still goes into it below, so
  // clips inside plain containers are reached too.
  if (MovieClip* clip = obj.asMovieClip()) clip->play();
  if (auto* container = obj.asContainer())
    for (auto& child : container->children()) playAll(*child);
}

// Placement a picture gives itself, and the frame it rests on (0: it loops).
struct Placement {
  const char* className;
  double x, y, scaleX, scaleY;
  int stopFrame;
};

// Offsets are large because the artwork lies far from its own origin. For BadMC_CHRISTMAS_6, an
// unrotated point x lands at -750 + 1.3 * x, so only artwork between about 577 and 961 across
// falls within the frame's 0 to 500. BadMC_CUT_4 stops on 1 and so rests from the start, which is
// not the same as 0.
const Placement kPlacements[] = {
    {"BadMC_CHRISTMAS_6", -750, -800, 1.3, 1.3, 0},
    {"BadMC_CHRISTMAS_7", -750, -800, 1.3, 1.3, 0},
    {"BadMC_CUT_1", -375, -560, 1, 1, 77},
    {"BadMC_CUT_2", -375, -560, 1, 1, 75},
    {"BadMC_CUT_3", -375, -560, 1, 1, 73},
    {"BadMC_CUT_4", -375, -560, 1, 1, 1},
    {"BadMC_CUT_5", -375, -560, 1, 1, 62},
    {"BadMC_FURO_3", -500, -800, 1, 1, 195},
    {"BadMC_TEST_1", -500, -450, 1, 1, 0},
    {"BadMC_TEST_2", -500, -450, 1, 1, 0},
    {"BadMC_TEST_3", -500, -450, 1, 1, 0},
    {"ClearMC_CUT_1", -25, -325, 1.2, 1.2, 12},
    {"ClearMC_FURO_1", -150, -650, 1.2, 1.2, 0},
    {"ClearMC_IMAGE2_1", -150, -325, 1.3, 1.3, 0},
};

void expectPlaced(const MovieClip& clip, const Placement& p, const std::string& when) {
  EXPECT_DOUBLE_EQ(clip.x, p.x) << p.className << " " << when;
  EXPECT_DOUBLE_EQ(clip.y, p.y) << p.className << " " << when;
  EXPECT_DOUBLE_EQ(clip.scaleX, p.scaleX) << p.className << " " << when;
  EXPECT_DOUBLE_EQ(clip.scaleY, p.scaleY) << p.className << " " << when;
}

// Searches direct children only and returns the first whose symbol has this class, or null. The
// pointer does not own the clip, so it is good only while the picture keeps that child.
MovieClip* innerClipOf(MovieClip& picture, const std::string& className) {
  for (auto& child : picture.children()) {
    MovieClip* clip = child->asMovieClip();
    if (clip && clip->symbol() && clip->symbol()->className == className) return clip;
  }
  return nullptr;
}

class ResultPicturesTest : public ClipsTest {
 protected:
  // The picture frame holds one picture at a time, at its origin with scale 1.
  MovieClipPtr show(const std::string& className) {
    // Without this the previous picture would stay in the frame under the new one.
    holder()->removeChildren();
    return ready(className);
  }
};

TEST_F(ResultPicturesTest, EveryEndingOfEveryStageHasAPictureNamingIt) {
  std::set<std::string> expected;
  for (const auto& pic : allPictures()) {
    // A set, so a tag used twice would collapse into one entry and make the total below come out
    // short.
    expected.insert(pic.className);
    platform::DisplayObjectPtr obj;
    ASSERT_NO_THROW(obj = Library::global().create(pic.className)) << pic.className;
    MovieClip* clip = obj->asMovieClip();
    ASSERT_TRUE(clip) << pic.className << " is not a clip";
    // Has to hold before front() is called, which is undefined on an empty list.
    ASSERT_FALSE(clip->symbol()->boxes.empty()) << pic.className << " draws nothing";
    EXPECT_EQ(clip->symbol()->boxes.front().caption, pic.caption) << pic.className;
  }
  EXPECT_EQ(expected.size(), 186u);
  // No picture that no ending asks for (a misspelt tag would never be shown).
  for (const auto& name : Library::global().classNames()) {
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    bool isPicture = name.rfind("ClearMC_", 0) == 0 || name.rfind("BadMC_", 0) == 0;
    if (isPicture) {
      EXPECT_TRUE(expected.count(name)) << name << " belongs to no ending";
    }
  }
}

TEST_F(ResultPicturesTest, AMissingPictureIsAnErrorNamingIt) {
  // Each name is just outside the table: stage 31 has no clear, stage 1 has no bad ending, SKETCH
  // has 2 clears, INSECT has 8 bads, BONAS1 has 4 clears, and numbering starts at 1, not 0.
  const char* missing[] = {"ClearMC_PIPO_1", "BadMC_TENKOUSEI_1", "ClearMC_SKETCH_3", "BadMC_INSECT_9",
                           "ClearMC_BONAS1_5", "BadMC_COOK2_0"};
  for (const char* name : missing) {
    try {
      Library::global().create(name);
      // Reached only when create() did not throw.
      ADD_FAILURE() << name << " was created";
    } catch (const platform::UnknownSymbolError& e) {
      EXPECT_EQ(e.className(), name);
      EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
    }
  }
}

TEST_F(ResultPicturesTest, EveryPictureStaysInsideThePictureFrame) {
  for (const auto& pic : allPictures()) {
    auto clip = show(pic.className);
    // Measured in the holder's coordinates, so the picture's own position and scale are included.
    // Only frame 1 is measured.
    platform::Rect b = clip->getBounds(holder().get());
    // An empty rectangle could pass the four edge checks while showing nothing.
    EXPECT_FALSE(b.isEmpty()) << pic.className;
    EXPECT_GE(b.left(), kPictureFrame.left()) << pic.className;
    EXPECT_GE(b.top(), kPictureFrame.top()) << pic.className;
    EXPECT_LE(b.right(), kPictureFrame.right()) << pic.className;
    EXPECT_LE(b.bottom(), kPictureFrame.bottom()) << pic.className;
  }
}

TEST_F(ResultPicturesTest, PicturesPlaceThemselvesAndRestOnTheirStopFrame) {
  for (const auto& p : kPlacements) {
    auto clip = show(p.className);
    expectPlaced(*clip, p, "on frame 1");
    if (p.stopFrame == 0) {
      // A full round from frame 1 ends on frame 1 again, where the script places the picture a
      // second time. Placement must set fixed values, because an offset added on each pass would
      // have doubled by now.
      frames(clip->totalFrames());
      EXPECT_EQ(clip->currentFrame(), 1) << p.className << " loops";
      EXPECT_TRUE(clip->isPlaying()) << p.className;
      expectPlaced(*clip, p, "after a loop");
      continue;
    }
    // Frame 1 is already showing, so one step fewer is needed: 11 for a stop on 12, and none for
    // BadMC_CUT_4.
    frames(p.stopFrame - 1);
    EXPECT_EQ(clip->currentFrame(), p.stopFrame) << p.className;
    EXPECT_FALSE(clip->isPlaying()) << p.className;
    frames(10);
    EXPECT_EQ(clip->currentFrame(), p.stopFrame) << p.className << " holds its stop";
    expectPlaced(*clip, p, "on the stop frame");
  }
}

// The popup plays everything once its opening is over, also a picture that already
// rests: it runs again from frame 1 and comes back to rest, placed as before.
TEST_F(ResultPicturesTest, AStoppedPictureReplaysToItsStopInPlace) {
  for (const auto& p : kPlacements) {
    if (p.stopFrame == 0) continue;
    auto clip = show(p.className);
    frames(p.stopFrame - 1);
    ASSERT_FALSE(clip->isPlaying()) << p.className;
    clip->x = 0;  // moved meanwhile: frame 1 places it again
    playAll(*clip);
    // play() goes on from the resting frame, so this step leaves the stop, or wraps to 1 if the
    // stop is the last frame. A picture that is still stopped here would pass the later checks
    // without having replayed.
    frames(1);
    EXPECT_TRUE(clip->isPlaying()) << p.className << " plays on after play-all";
    int total = clip->totalFrames();
    // After the step above, at most total - 1 frames remain until the stop comes round again, by
    // way of frame 1 and its placing. The 5 extra frames show that it holds.
    frames(total + 5);
    EXPECT_EQ(clip->currentFrame(), p.stopFrame) << p.className;
    EXPECT_FALSE(clip->isPlaying()) << p.className;
    expectPlaced(*clip, p, "after the replay");
  }
}

TEST_F(ResultPicturesTest, TheCutPictureWithFrameOneStopRunsOnceThroughOnReplay) {
  auto clip = show("BadMC_CUT_4");
  // With a single frame the replay below would prove nothing.
  ASSERT_GT(clip->totalFrames(), 1);
  frames(3);
  EXPECT_EQ(clip->currentFrame(), 1);
  clip->play();
  // The stop on frame 1 is already behind the playhead, so the whole length plays before the wrap
  // brings it back to that stop.
  frames(clip->totalFrames() - 1);
  EXPECT_EQ(clip->currentFrame(), clip->totalFrames());
  EXPECT_TRUE(clip->isPlaying());
  frames(1);
  EXPECT_EQ(clip->currentFrame(), 1);
  EXPECT_FALSE(clip->isPlaying());
}

TEST_F(ResultPicturesTest, BellBadPictureHoldsItsSelfPlacingClip) {
  auto picture = show("BadMC_BELL_1");
  MovieClip* inner = innerClipOf(*picture, "ベルバッドリザルト用mc_133");
  ASSERT_TRUE(inner);
  const Placement p{"ベルバッドリザルト用mc_133", 25, 200, 1.2, 1.2, 25};
  expectPlaced(*inner, p, "on frame 1");
  frames(24);
  EXPECT_EQ(inner->currentFrame(), 25);
  EXPECT_FALSE(inner->isPlaying());
  frames(30);  // the picture itself loops on; its inner clip stays and rests
  // The same object must survive the picture's own loop. A clip made anew would start over from
  // frame 1, and the pointer used below would no longer be the one in the picture.
  ASSERT_EQ(innerClipOf(*picture, "ベルバッドリザルト用mc_133"), inner);
  EXPECT_EQ(inner->currentFrame(), 25);
  expectPlaced(*inner, p, "on the stop frame");
  inner->x = 0;  // placement is set again on the replay's frame 1
  playAll(*picture);
  frames(1);
  // A single step from 25 arrives on 1, so the inner clip's stop is also its last frame.
  EXPECT_EQ(inner->currentFrame(), 1);
  expectPlaced(*inner, p, "on the replay's frame 1");
  frames(24);
  EXPECT_EQ(inner->currentFrame(), 25);
  EXPECT_FALSE(inner->isPlaying());
}

TEST_F(ResultPicturesTest, ClearCutPictureHoldsItsScissors) {
  auto picture = show("ClearMC_CUT_1");
  EXPECT_TRUE(picture->getChildByName("hasamiMC"));
  // The picture stops on 12, so 20 frames leave it at rest. The scissors must still be there under
  // their name, and showing, after the run.
  frames(20);
  EXPECT_TRUE(picture->getChildByName("hasamiMC"));
  EXPECT_TRUE(picture->getChildByName("hasamiMC")->visible);
}

}  // namespace
