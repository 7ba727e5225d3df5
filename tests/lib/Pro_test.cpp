/*
 * Runs the game's progress logic against an in-memory save map, checking what it reports, what it
 * leaves in the map and which analytics events it sends. A test builds a save map, passes it
 * through start(), drives the progress as the scenes would, and then looks at three places: the
 * getters, the stored map, and the flush count or event list. Changes may wait in memory until
 * _loop() writes them, so tests call _loop() before restart() when pending work must survive. The
 * event list belongs to a service shared by the whole process, which is why the fixture empties it
 * around its tests.
 */
#include "lib/Pro.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "LibTestSupport.h"
#include "Main.h"
#include "Tables.h"
#include "lib/TextManager.h"
#include "platform/system_services.h"
#include "system/Utils/SysUtil.h"
#include "support/unstarted_main.h"

namespace {

using platform::Value;
using Data = BaseSharedObject::Data;
using Kind = platform::AnalyticsEvent::Kind;
using Events = std::vector<platform::AnalyticsEvent>;
// The size of the shipped stage table. The new-save test compares it with STAGE_MAX, so a longer
// table fails there, and savedGame() has to grow with it.
constexpr int kStages = 43;

// One run of the game on a save map: the store, the tables and the progress, set up
// as start-up and the first scene do it.
struct Game {
  // The map is filled after pro has been constructed, so the save contents can first be read in
  // createPlayData(), not in the constructor of Pro.
  Game(const TextManager& text, Data data) : tables(text), pro(store, tables) { store.data = std::move(data); }
  // The declaration order matters: pro is constructed from store and tables, so both must come
  // before it and are destroyed after it.
  libtest::MemoryStore store;
  Tables tables;
  Pro pro;

  // Both overloads read the store's map instead of asking pro, which lets a test tell a value
  // still waiting in memory from one already written. The numbers may be held as texts after a
  // restart, hence the conversion.
  int mapInt(const std::string& key, int index) { return static_cast<int>(store.data[key].at(index).toInt()); }
  int mapInt(const std::string& key, int slot, int index) {
    return static_cast<int>(store.data[key].at(slot).at(index).toInt());
  }
  // The serial of a stage's sticker by its local number, from the sticker pictures.
  int serialOf(const std::string& tag, int local) {
    // Serials count from 1. For OUDAN and 1 the loop looks for the tag STICKER_BMP_OUDAN_1 and
    // returns the first serial that carries it.
    for (int s = 1; s <= pro.getStickerMAX(); ++s)
      if (pro.getStickerTag(s) == "STICKER_BMP_" + tag + "_" + std::to_string(local)) return s;
    // 0 lies outside the serials, and getStickerStat(0) gives 0, so a mistyped tag shows up as a
    // failed expectation of 1 or 100.
    return 0;
  }
};

// Holds the loaded text files and the current run. GoogleTest makes a new fixture object for each
// test, so progress from one test does not reach another through these members.
class ProTest : public ::testing::Test {
 protected:
  // The files are loaded before a Game exists because its Tables are built from text. The events
  // are cleared here as well as in the destructor, since tests outside this fixture may have used
  // the same service.
  ProTest() : text(libtest::shippedFolder()) {
    for (const auto& name : TextManager::dataFileNames()) text.addFile(name);
    platform::headlessServices().clearAnalyticsEvents();
  }
  ~ProTest() override { platform::headlessServices().clearAnalyticsEvents(); }

  // Replaces the current run, so a reference returned by an earlier start() or restart() dangles
  // after this call. The data is taken by value, which keeps it alive while the old store is
  // destroyed.
  Game& start(Data data = {}) {
    run.reset();
    run = std::make_unique<Game>(text, std::move(data));
    run->pro.createPlayData();
    run->tables.getStageNum();  // the first stage accessor builds the per-stage records
    return *run;
  }
  // The next start of the application on what the store holds now.
  Game& restart() { return start(libtest::reloaded(run->store.data)); }

  // A save as a later run finds it: every marker set, the given stage states (stage 1
  // first, the rest locked), all sticker hints readable, as texts like the store gives them.
  static Data savedGame(const std::vector<int>& states) {
    // Stored lists are indexed by stage number from 1, so slot 0 is a filler. For states {5, 3}
    // the stage list becomes "", "5", "3" and then "0" up to stage 43.
    Data d;
    for (const char* key : {"ini", "updateIni", "initupdate3_0_0", "iniupStage", "iniStage", "tutorial"}) d[key] = "1";
    d["soundFlg"] = "0";
    d["reviewFlg"] = "0";
    d["lastStageNo"] = "0";
    d["endAnm"] = "0";
    d["isAdpop"] = "0";
    Value stat = Value::array({""}), init = Value::array({""}), hints = Value::array({Value::array()}),
          stickers = Value::array({Value::array()});
    // Stages beyond the given states get 0, locked. Three hint slots and ten sticker slots are
    // written for every stage, even one with fewer stickers; the value 1 means the sticker's hint
    // is readable but the sticker is not owned.
    for (int n = 1; n <= kStages; ++n) {
      stat.push(std::to_string(n <= static_cast<int>(states.size()) ? states[n - 1] : 0));
      init.push("1");
      hints.push(Value::array({"", "0", "0", "0"}));
      Value s = Value::array({""});
      for (int k = 1; k <= 10; ++k) s.push("1");
      stickers.push(s);
    }
    d["stageStatArr"] = stat;
    d["initDataFlgArr"] = init;
    d["hintKaihoArr"] = hints;
    d["stickerKaihoArr"] = stickers;
    d["kaihoStageNoStock"] = Value::array();
    d["bonasStageItem"] = Value::array();
    d["bonasStageScore"] = Value::array();
    // One level for each of the three bonus games, again after a filler slot: slot 1 goes with
    // stage 32, slot 2 with stage 36 and slot 3 with stage 40.
    d["bonasStageLEVEL"] = Value::array({"", "2", "2", "2"});
    d["bonasStageSTAT"] = Value::array();
    return d;
  }
  // Builds the states for savedGame(): cleared(30, 1) gives thirty 5s and then one 3, so stage 31
  // is playable and the later ones stay locked.
  static std::vector<int> cleared(int upTo, int thenPlayable = 0) {
    std::vector<int> s(upTo, 5);
    for (int i = 0; i < thenPlayable; ++i) s.push_back(3);
    return s;
  }
  Events events() const { return platform::headlessServices().analyticsEvents().list(); }

  TextManager text;
  std::unique_ptr<Game> run;
};

// ---- new save and later runs ----

TEST_F(ProTest, ANewSaveOpensTheFirstFiveStagesAndOwnsTheFirstSticker) {
  // An empty map stands for the first start on a device. The expected values here are the baseline
  // that the later tests built on start() rely on.
  Game& r = start();
  for (int n = 1; n <= kStages; ++n) EXPECT_EQ(r.pro.checkStageStat(n), n <= 5 ? 3 : 0) << n;
  EXPECT_EQ(r.pro.STAGE_MAX, kStages);
  EXPECT_EQ(r.pro.getStickerMAX(), r.tables.getStickerMax());
  EXPECT_EQ(r.pro.getStickerStat(1), Tables::STICKER_STEP_KAIHO);
  EXPECT_EQ(r.pro.getStickerTag(1), "STICKER_BMP_TENKOUSEI_1");
  // ASSERT stops at the first wrong sticker, so a broken table gives one message and not one for
  // every serial.
  for (int s = 2; s <= r.pro.getStickerMAX(); ++s) ASSERT_EQ(r.pro.getStickerStat(s), Tables::STICKER_STEP_HINT_KAIHO);
  EXPECT_EQ(r.pro.getStickerGetMAX(), 1);
  for (int b : {32, 36, 40}) EXPECT_EQ(r.pro.GetBonasLevel(b), 2);
  for (int n = 1; n <= kStages; ++n)
    for (int h = 1; h <= 3; ++h) ASSERT_EQ(r.pro.getHintKaihoFlg(n, h), 0);
  EXPECT_TRUE(r.pro.getTutorialFlg());
  EXPECT_EQ(r.pro.getLastStageNo(), 1);
  EXPECT_FALSE(r.pro.checkInterConditions());
  // Everything is in the store's map and was flushed.
  EXPECT_GE(r.store.flushes, 1);
  for (const char* key : {"ini", "updateIni", "initupdate3_0_0", "iniupStage", "iniStage"})
    EXPECT_EQ(r.store.data[key].toInt(), 1) << key;
  EXPECT_EQ(r.mapInt("stageStatArr", 5), 3);
  EXPECT_EQ(r.mapInt("stageStatArr", 6), 0);
  EXPECT_EQ(r.mapInt("stickerKaihoArr", 1, 1), 100);
  EXPECT_EQ(r.mapInt("bonasStageLEVEL", 2), 2);
}

// What the first run earned (a clear, a sticker, a hint, a bonus level) is what the second
// run finds, next to what a new save already had.
TEST_F(ProTest, ASecondRunKeepsWhatTheFirstStored) {
  // Several kinds of progress are changed before a single _loop(), so the check covers the whole
  // pending batch. SetBonasLevel() takes no stage and works on the selected one, so stage 36 has
  // to be chosen first.
  Game& first = start();
  first.pro.setStageSelectNo(2);
  first.pro.setEndFlg("CLEAR1");
  first.pro.setStickerStat(3);
  first.pro.setHintKaihoFlg(4, 2);
  first.pro.setStageSelectNo(36);
  first.pro.SetBonasLevel(3);
  first.pro._loop();
  // restart() sees the store's map and nothing that waits in the old Pro, so a pending flush at
  // this point would make the expectations below meaningless.
  ASSERT_FALSE(first.pro.isFlushPending());

  Game& r = restart();
  EXPECT_EQ(r.pro.checkStageStat(2), Tables::STEP_CLEAR_TAIKI) << "cleared, its stamp still to come";
  for (int n : {1, 3, 4, 5}) EXPECT_EQ(r.pro.checkStageStat(n), 3) << n;
  EXPECT_EQ(r.pro.getStickerStat(1), Tables::STICKER_STEP_KAIHO);
  EXPECT_EQ(r.pro.getStickerStat(3), Tables::STICKER_STEP_KAIHO);
  EXPECT_EQ(r.pro.getStickerStat(2), Tables::STICKER_STEP_HINT_KAIHO);
  EXPECT_EQ(r.pro.getHintKaihoFlg(4, 2), 1);
  EXPECT_EQ(r.pro.getHintKaihoFlg(4, 1), 0);
  EXPECT_EQ(r.pro.GetBonasLevel(36), 3);
  EXPECT_EQ(r.pro.GetBonasLevel(32), 2);
}

TEST_F(ProTest, TheSoundSettingIsHandedToTheApplication) {
  // Registers itself as the application instance for the length of the test and withdraws in its
  // destructor, so later tests do not find a pointer to a dead object. It must exist before
  // start(), because loading the save is what hands the sound setting over.
  struct App : testsupport::UnstartedMain {
    App() : UnstartedMain() { _instance = this; }
    ~App() { _instance = nullptr; }
  } app;
  Data d = savedGame({3});
  d["soundFlg"] = "1";
  start(d);
  EXPECT_EQ(app.soundFlg, 1);
}

// ---- the stage state machine ----

struct Move {
  // States run from 0 to 5: 0 is locked, 1 and 2 are opened but not yet playable, 3 is playable, 4
  // is cleared with its stamp still to come, and 5 is fully cleared.
  int from, wanted;
  bool allowed;
};

class StageMoves : public ProTest, public ::testing::WithParamInterface<Move> {};

// Stage 7 is put into the starting state and asked to move once. A refused request must leave the
// state alone and yet still mark a flush.
TEST_P(StageMoves, OnlyTheAllowedStepsChangeTheState) {
  const Move m = GetParam();
  std::vector<int> states(7, 3);
  states[6] = m.from;
  Game& r = start(savedGame(states));
  // Writes whatever start-up left pending, so the flush count taken next is a steady base for the
  // comparison.
  r.pro._loop();
  int flushes = r.store.flushes;
  r.pro.changeStageStat(7, m.wanted);
  EXPECT_EQ(r.pro.checkStageStat(7), m.allowed ? m.wanted : m.from);
  EXPECT_TRUE(r.pro.isFlushPending());  // every request marks a flush
  // The step from 4 to 5 is the one move stored immediately: the map shows 5 and the count rises
  // by one before _loop() runs. The other allowed moves, such as 3 to 4, leave the old value in
  // the map until then.
  bool storedAtOnce = m.allowed && m.wanted == 5;
  EXPECT_EQ(r.store.flushes, flushes + (storedAtOnce ? 1 : 0));
  EXPECT_EQ(r.mapInt("stageStatArr", 7), storedAtOnce ? 5 : m.from);
  r.pro._loop();
  EXPECT_EQ(r.mapInt("stageStatArr", 7), m.allowed ? m.wanted : m.from);
}

// Produces all 36 pairs of states, six of them allowed. Skipping ahead, as from 0 to 3, going
// back, and asking for the current state are all listed as refused.
std::vector<Move> allMoves() {
  const std::set<std::pair<int, int>> allowed = {{0, 1}, {1, 2}, {1, 3}, {2, 3}, {3, 4}, {4, 5}};
  std::vector<Move> moves;
  for (int from = 0; from <= 5; ++from)
    for (int wanted = 0; wanted <= 5; ++wanted) moves.push_back({from, wanted, allowed.count({from, wanted}) > 0});
  return moves;
}

// Gives readable test names such as From4To5. GoogleTest accepts letters, digits and underscores
// here and needs the names to be unique.
INSTANTIATE_TEST_SUITE_P(Pro, StageMoves, ::testing::ValuesIn(allMoves()), [](const auto& info) {
  return "From" + std::to_string(info.param.from) + "To" + std::to_string(info.param.wanted);
});

TEST_F(ProTest, ChoosingAStageRemembersItAndMakesItPlayable) {
  // Stages 6, 7 and 8 stand at 1, 2 and 5, and stage 9 is locked because the list ends before it,
  // so one save covers each starting state that the calls below meet.
  std::vector<int> states = {3, 3, 3, 3, 3, 1, 2, 5};
  Game& r = start(savedGame(states));
  r.pro.setStageSelectNo(6);
  EXPECT_EQ(r.pro.checkStageStat(6), 3);  // chosen before its unlock animation
  r.pro.setStageSelectNo(7);
  EXPECT_EQ(r.pro.checkStageStat(7), 3);
  r.pro.setStageSelectNo(8);
  EXPECT_EQ(r.pro.checkStageStat(8), 5);  // a cleared stage stays cleared
  r.pro.setStageSelectNo(9);
  EXPECT_EQ(r.pro.checkStageStat(9), 0);  // a locked stage stays locked
  EXPECT_EQ(r.pro.getStageSelectNo(), 9);
  EXPECT_EQ(r.pro.getLastStageNo(), 9);
  // Read before a _loop(), this shows that choosing a stage puts its number into the map directly.
  EXPECT_EQ(r.store.data["lastStageNo"].toInt(), 9);
  r.pro.setStageSelectNo(43);
  // At the last stage the call still succeeds but the selection stays at 43; there is no wrap to
  // stage 1.
  EXPECT_TRUE(r.pro.setNextStageSelectNo());
  EXPECT_EQ(r.pro.getStageSelectNo(), 43);
  r.pro.setStageSelectNo(4);
  EXPECT_TRUE(r.pro.setNextStageSelectNo());
  EXPECT_EQ(r.pro.getStageSelectNo(), 5);
  r.pro.setStageSelectNo(8);
  // A refusal must leave both the selection and the remembered last stage at 8.
  EXPECT_FALSE(r.pro.setNextStageSelectNo()) << "the next stage is locked";
  EXPECT_EQ(r.pro.getStageSelectNo(), 8);
  EXPECT_EQ(r.pro.getLastStageNo(), 8);
}

// ---- recording an ending ----

TEST_F(ProTest, AFirstClearOpensTheLowestLockedStageOnce) {
  // Stages 1 to 5 are open on a new save, so the lowest locked one is stage 6. It goes to 1,
  // waiting for its unlock animation, while the cleared stage 2 goes from 3 to 4.
  Game& r = start();
  r.pro.setStageSelectNo(2);
  r.pro.setEndFlg("CLEAR1");
  EXPECT_EQ(r.pro.checkStageStat(2), 4);
  EXPECT_EQ(r.pro.checkStageStat(6), 1);
  EXPECT_EQ(r.pro.checkStageStat(7), 0);
  EXPECT_EQ(r.pro.getFirstClearFlg(), 1);
  EXPECT_EQ(r.pro.getInterClearFlg(), 1);
  EXPECT_EQ(events(), (Events{{Kind::StageFirst, "Stage-First-002-Clear"},
                              {Kind::Ordinary, "Stage-Total-002-Clear"}}));
  // The game scene goes on calling it every frame: nothing more happens.
  r.pro.resetFirstClearFlg();
  // Stage 2 is now at 4, so these calls are not a first clear. If they were counted, stage 7 would
  // open and the event list would grow past two.
  for (int frame = 0; frame < 3; ++frame) r.pro.setEndFlg("CLEAR1");
  EXPECT_EQ(r.pro.checkStageStat(7), 0);
  EXPECT_EQ(r.pro.getFirstClearFlg(), 0);
  EXPECT_EQ(events().size(), 2u);
}

TEST_F(ProTest, ARepeatClearOpensNothingButCountsForTheInterstitial) {
  // Stage 1 starts at 5, so this clear is a repeat: stage 6 stays locked and no event is sent, but
  // the flag for the interstitial is raised.
  Game& r = start(savedGame({5, 3, 3, 3, 3}));
  r.pro.setStageSelectNo(1);
  r.pro.setEndFlg("CLEAR1");
  EXPECT_EQ(r.pro.checkStageStat(1), 5);
  EXPECT_EQ(r.pro.checkStageStat(6), 0);
  EXPECT_EQ(r.pro.getInterClearFlg(), 1);
  EXPECT_EQ(r.pro.getFirstClearFlg(), 0);
  EXPECT_TRUE(events().empty());
}

TEST_F(ProTest, ABadEndingKeepsTheStageButGrantsItsStickers) {
  // The sticker passes through two steps: the scene reports it by its local number, which puts its
  // serial in the result lists, and recording the ending then turns its state from 1 to 100.
  Game& r = start();
  r.pro.setStageSelectNo(2);
  int police = r.serialOf("OUDAN", 1);
  r.pro.setStickerStatGameScene(1);
  EXPECT_EQ(r.pro.RESULT_STICKER_ARR, (std::vector<int>{police}));
  EXPECT_EQ(r.pro.RESULT_NEW_STICKER_ARR, (std::vector<int>{police}));
  // Reading the flag also clears it, so two identical calls in a row give true and then false.
  EXPECT_TRUE(r.pro.getnewflg());
  EXPECT_FALSE(r.pro.getnewflg());
  EXPECT_EQ(r.pro.getStickerStat(police), 1);  // owned only once the ending is recorded
  r.pro.setEndFlg("BAD1");
  EXPECT_EQ(r.pro.checkStageStat(2), 3);
  EXPECT_EQ(r.pro.getStickerStat(police), 100);
  EXPECT_EQ(r.pro.getStickerStatLocal(2, 1), 100);
  EXPECT_EQ(r.mapInt("stickerKaihoArr", 2, 1), 100);
  EXPECT_EQ(events(), (Events{{Kind::Ordinary, SysUtil::eventName("StickerGet", police, 3)}}));
  // The sticker is owned by now, so recording the same ending again must not send a second event.
  r.pro.setEndFlg("BAD1");
  EXPECT_EQ(events().size(), 1u);
  r.pro._loop();
  EXPECT_EQ(restart().pro.getStickerStat(police), 100);
}

TEST_F(ProTest, StickerReportsKeepOneEntryEachAndSkipOwnedOnes) {
  // Two lists are compared: one takes the reported stickers whether owned or not, the other just
  // those that are new to the player.
  Game& r = start();
  r.pro.setStageSelectNo(1);
  r.pro.setStickerStatGameScene(1);  // owned from the first run
  EXPECT_EQ(r.pro.RESULT_STICKER_ARR, (std::vector<int>{1}));
  EXPECT_TRUE(r.pro.RESULT_NEW_STICKER_ARR.empty());
  EXPECT_FALSE(r.pro.getnewflg());
  r.pro.setStickerStatGameScene(2);  // stage 1 has one sticker
  EXPECT_EQ(r.pro.RESULT_STICKER_ARR, (std::vector<int>{1}));

  // The new-sticker list is still empty here, so the general list is the one that needs clearing
  // before the next stage.
  r.pro.RESULT_STICKER_ARR.clear();
  r.pro.setStageSelectNo(5);
  int s3 = r.serialOf("FURO", 3), s1 = r.serialOf("FURO", 1);
  // Sticker 3 is reported before sticker 1 and then once more. The expected order s1, s3 shows
  // that the lists are kept sorted and without duplicates.
  r.pro.setStickerStatGameScene(3);
  r.pro.setStickerStatGameScene(1);
  r.pro.setStickerStatGameScene(3);
  EXPECT_EQ(r.pro.RESULT_STICKER_ARR, (std::vector<int>{s1, s3}));
  EXPECT_EQ(r.pro.RESULT_NEW_STICKER_ARR, (std::vector<int>{s1, s3}));
}

TEST_F(ProTest, SeveralStickersOfOneEndingAreGrantedTogether) {
  std::vector<int> states = cleared(23, 1);  // stage 24 playable
  Game& r = start(savedGame(states));
  r.pro.setStageSelectNo(24);
  for (int k : {2, 5, 6}) r.pro.setStickerStatGameScene(k);
  r.pro.setEndFlg("CLEAR1");
  for (int k : {2, 5, 6}) EXPECT_EQ(r.pro.getStickerStatLocal(24, k), 100) << k;
  EXPECT_EQ(r.pro.getStickerStatLocal(24, 1), 1);
  int stickerEvents = 0;
  // rfind with position 0 can match only at the start of the name, so this adds 1 for names that
  // begin with StickerGet- and skips the stage events.
  for (const auto& e : events()) stickerEvents += e.name.rfind("StickerGet-", 0) == 0;
  EXPECT_EQ(stickerEvents, 3);
}

TEST_F(ProTest, TheFinaleOpensTheThreeBonusGames) {
  // Stages 1 to 30 are cleared, so no main stage is left to open. The three bonus games go to 1
  // together, and the sampled prize stages behind them stay locked until an item is won.
  Game& r = start(savedGame(cleared(30, 1)));
  r.pro.setStageSelectNo(31);
  r.pro.getLastSticker();
  r.pro.setEndFlg("CLEAR");
  EXPECT_EQ(r.pro.checkStageStat(31), 4);
  for (int b : {32, 36, 40}) EXPECT_EQ(r.pro.checkStageStat(b), 1) << b;
  for (int n : {33, 34, 35, 37, 41}) EXPECT_EQ(r.pro.checkStageStat(n), 0) << n;
  EXPECT_EQ(r.pro.getStickerStatLocal(31, 1), 100);
  EXPECT_EQ(r.mapInt("stickerKaihoArr", 31, 1), 100);
}

TEST_F(ProTest, TheFinaleAlsoOpensALockedMainStage) {
  // With stage 12 locked, the same ending has two effects at once: it opens the lowest locked
  // stage as an ordinary first clear does, and it also opens the bonus games.
  std::vector<int> states = cleared(30, 1);
  states[11] = 0;  // stage 12 still locked
  Game& r = start(savedGame(states));
  r.pro.setStageSelectNo(31);
  r.pro.setEndFlg("CLEAR");
  EXPECT_EQ(r.pro.checkStageStat(12), 1);
  for (int b : {32, 36, 40}) EXPECT_EQ(r.pro.checkStageStat(b), 1) << b;
}

// Ending the tutorial acts like CLEAR1 on stage 1: the stage goes to 4, stage 6 opens and two
// events are sent. The second call must not open stage 7.
TEST_F(ProTest, TheTutorialEndIsTheFirstClearOfStageOne) {
  Game& r = start();
  r.pro.setStageSelectNo(1);
  r.pro.tutorialEnd();
  EXPECT_FALSE(r.pro.getTutorialFlg());
  EXPECT_EQ(r.store.data["tutorial"].toInt(), 1);
  EXPECT_EQ(r.pro.checkStageStat(1), 4);
  EXPECT_EQ(r.pro.checkStageStat(6), 1);
  EXPECT_EQ(r.pro.getStickerGetMAX(), 1);  // no sticker for the tutorial
  EXPECT_EQ(events().size(), 2u);
  r.pro.tutorialEnd();
  EXPECT_EQ(r.pro.checkStageStat(7), 0);
  r.pro._loop();
  EXPECT_FALSE(restart().pro.getTutorialFlg());
}

// ---- stickers and hints ----

TEST_F(ProTest, StickerLookupsOutsideTheTableGiveNothing) {
  // Covers serials on both sides of the table, a stage that does not exist and a local number
  // beyond the stickers of stage 2. The number label is padded to three digits but longer numbers
  // are not cut.
  Game& r = start();
  EXPECT_EQ(r.pro.getStickerStat(0), 0);
  EXPECT_EQ(r.pro.getStickerStat(r.pro.getStickerMAX() + 1), 0);
  EXPECT_EQ(r.pro.getStickerStatLocal(99, 1), 0);
  EXPECT_EQ(r.pro.getStickerStatLocal(2, 4), 0);
  EXPECT_EQ(r.pro.getStickerTag(0), "");
  EXPECT_EQ(Pro::hoseiStickerNo(7), "No.007");
  EXPECT_EQ(Pro::hoseiStickerNo(123), "No.123");
  EXPECT_EQ(Pro::hoseiStickerNo(1234), "No.1234");
}

// Sticker 4 of WANI belongs to stage 7, so it is found at slot 7, 4 of the nested list. The grant
// reaches the map before _loop(), while the flush itself is still pending.
TEST_F(ProTest, AStickerHintOrGrantIsStoredInTheMap) {
  Game& r = start();
  int s = r.serialOf("WANI", 4);
  r.pro.setStickerHintKaiho(s);
  EXPECT_EQ(r.pro.getStickerStat(s), 1);
  r.pro.setStickerStat(s);
  EXPECT_EQ(r.pro.getStickerStat(s), 100);
  EXPECT_EQ(r.mapInt("stickerKaihoArr", 7, 4), 100);
  // Reading the hint again never takes the sticker away.
  r.pro.setStickerHintKaiho(s);
  EXPECT_EQ(r.pro.getStickerStat(s), 100);
  EXPECT_TRUE(r.pro.isFlushPending());
}

// A hint is flushed inside the call, so the restart at the end needs no _loop() before it. Hint 1
// of the same stage stays closed.
TEST_F(ProTest, AnUnlockedHintIsStoredAtOnceAndCountedOnce) {
  Game& r = start();
  int flushes = r.store.flushes;
  r.pro.setHintKaihoFlg(12, 2);
  EXPECT_EQ(r.pro.getHintKaihoFlg(12, 2), 1);
  EXPECT_EQ(r.pro.getHintKaihoFlg(12, 1), 0);
  EXPECT_EQ(r.mapInt("hintKaihoArr", 12, 2), 1);
  EXPECT_EQ(r.store.flushes, flushes + 1);
  EXPECT_EQ(events(), (Events{{Kind::Unique, "hint-012-002"}}));
  EXPECT_EQ(restart().pro.getHintKaihoFlg(12, 2), 1);
}

// ---- the batched flush ----

TEST_F(ProTest, TheBatchedFlushWritesStatesItemsAndScoresOnce) {
  // The first _loop() clears what start-up left pending. After that, a score, an item and the
  // stage opened by the item are collected and must cost a single flush together.
  Game& r = start(savedGame(cleared(31)));
  r.pro._loop();
  int flushes = r.store.flushes;
  r.pro._loop();
  EXPECT_EQ(r.store.flushes, flushes);  // nothing pending, nothing written
  r.pro.setStageSelectNo(32);
  r.pro.SetScore(32, 40);
  r.pro.SetPlusStage(32, 1);
  EXPECT_EQ(r.mapInt("stageStatArr", 33), 0);  // memory only until the flush
  r.pro._loop();
  EXPECT_EQ(r.store.flushes, flushes + 1);
  EXPECT_FALSE(r.pro.isFlushPending());
  EXPECT_EQ(r.mapInt("stageStatArr", 33), 1);
  EXPECT_EQ(r.mapInt("bonasStageItem", 1), 1);
  EXPECT_EQ(r.mapInt("bonasStageScore", 1), 40);
}

// ---- bonus games ----

struct Prize {
  // The stage opened is the game's own number plus the item's: item 2 of stage 36 opens stage 38.
  int stage, item, opens;
};

class BonusPrizes : public ProTest, public ::testing::WithParamInterface<Prize> {};

TEST_P(BonusPrizes, AnItemWonOpensTheStageAfterItsGame) {
  const Prize p = GetParam();
  std::vector<int> states = cleared(31);
  // Each resize fills the gap with locked stages before the bonus game is made playable. From 31
  // cleared stages the list grows to 32, 36 and 40 entries, with a 3 at those stages and 0 between
  // them.
  for (int b : {32, 36, 40}) states.resize(b, 0), states[b - 1] = 3;
  Game& r = start(savedGame(states));
  r.pro.SetPlusStage(p.stage, p.item);
  EXPECT_EQ(r.pro.checkStageStat(p.opens), 1);
  EXPECT_TRUE(r.pro.newItemFlg);
  auto owned = r.pro.GetItem(p.stage);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(owned[i], i == p.item ? 1 : 0);
  // The same item again changes nothing.
  r.pro.newItemFlg = false;
  r.pro.SetPlusStage(p.stage, p.item);
  EXPECT_FALSE(r.pro.newItemFlg);
  r.pro._loop();
  EXPECT_EQ(restart().pro.GetItem(p.stage)[p.item], 1);
}

INSTANTIATE_TEST_SUITE_P(Pro, BonusPrizes,
                         ::testing::Values(Prize{32, 1, 33}, Prize{32, 2, 34}, Prize{32, 3, 35}, Prize{36, 1, 37},
                                           Prize{36, 2, 38}, Prize{36, 3, 39}, Prize{40, 1, 41}, Prize{40, 2, 42},
                                           Prize{40, 3, 43}),
                         [](const auto& info) {
                           // Stage and item together keep the names unique, for example
                           // Stage36Item2.
                           return "Stage" + std::to_string(info.param.stage) + "Item" + std::to_string(info.param.item);
                         });

// A bonus game has items 1 to 3; 4 stands for an ending without an item, so nothing opens and the
// new-item flag stays down.
TEST_F(ProTest, TheEndingWithoutANewItemOpensNothing) {
  Game& r = start(savedGame(cleared(32)));
  r.pro.SetPlusStage(32, 4);
  EXPECT_FALSE(r.pro.newItemFlg);
  for (int n = 33; n <= 35; ++n) EXPECT_EQ(r.pro.checkStageStat(n), 0);
}

// The flag tells whether the latest score was a new best: 10 raises it, a second 10 does not
// because a tie is no improvement, and 9 neither raises it nor lowers the stored 10.
TEST_F(ProTest, BestScoresOnlyRise) {
  Game& r = start(savedGame(cleared(31)));
  r.pro.SetScore(36, 10);
  EXPECT_TRUE(r.pro.scoreFlag);
  r.pro.SetScore(36, 10);
  EXPECT_FALSE(r.pro.scoreFlag);
  r.pro.SetScore(36, 9);
  EXPECT_FALSE(r.pro.scoreFlag);
  EXPECT_EQ(r.pro.GetScore(36), 10);
  EXPECT_EQ(r.pro.GetScore(32), 0);
  EXPECT_EQ(r.pro.GetScore(1), 0);  // stage 1's tag has no digit in its sixth place
  EXPECT_EQ(r.pro.GetItem(1), (std::array<int, 4>{}));
}

// The order of calls matters. addEventClear() reports an item that is not owned yet, so it has to
// run before SetPlusStage() grants that item; once owned, the same call sends nothing.
TEST_F(ProTest, ClearEventsCountNewItemsAndTheFirstHardClear) {
  Game& r = start(savedGame(cleared(32)));
  r.pro.setStageSelectNo(32);
  r.pro.SetBonasLevel(3);
  EXPECT_EQ(r.mapInt("bonasStageLEVEL", 1), 3);
  r.pro.addEventClear(32, 4);  // the ending without an item counts as item 3
  r.pro.SetPlusStage(32, 3);
  int flushes = r.store.flushes;
  // Recording the clear at level 3 flushes at once and sends the hard-clear event. The repeat
  // below finds it already recorded, so neither the flush count nor the event list grows.
  r.pro.setBonasState();
  EXPECT_EQ(r.store.flushes, flushes + 1);
  EXPECT_TRUE(r.pro.GetBonasHardClear(32));
  EXPECT_EQ(r.mapInt("bonasStageSTAT", 3), 1);
  r.pro.addEventClear(32, 3);  // owned now
  r.pro.setBonasState();       // cleared at this level already
  EXPECT_EQ(r.store.flushes, flushes + 1);
  EXPECT_EQ(events(), (Events{{Kind::Unique, "BONUS1_CLARE_ITEM-3-LEVEL-3"},
                              {Kind::Unique, "BONUS_HARD_CLEAR-1"}}));
  EXPECT_FALSE(r.pro.GetBonasHardClear(36));
  EXPECT_TRUE(restart().pro.GetBonasHardClear(32));
}

// The cases show that stage 32 opens once the finale is at 4 or 5, but the popup needs 5. A finale
// still at 3 opens nothing, and a stage 32 that is already past locked keeps its state without a
// popup.
TEST_F(ProTest, AnOldSaveGetsTheFirstBonusGameAtTheSelectScreen) {
  struct Case {
    int finale;
    int stage32;
    int expected32;
    bool popup;
  };
  for (const auto& c : std::vector<Case>{{5, 0, 1, true}, {4, 0, 1, false}, {3, 0, 0, false}, {5, 2, 2, false}}) {
    // Joins the two states into one number for the failure message: finale 5 with stage 32 at 2
    // appears as 52.
    SCOPED_TRACE(c.finale * 10 + c.stage32);
    std::vector<int> states = cleared(30);
    states.push_back(c.finale);
    states.push_back(c.stage32);
    Game& r = start(savedGame(states));
    r.pro.bonasCheck();
    EXPECT_EQ(r.pro.checkStageStat(32), c.expected32);
    EXPECT_EQ(r.pro.bonasPopFlg, c.popup);
  }
}

// The prize stages continue the episode count as if the bonus games were not there: 33 becomes 32,
// 37 becomes 35 and 43 becomes 40, one less for each bonus game passed. The second function
// numbers the bonus games 1 to 3 and returns other stages unchanged.
TEST(ProNumbers, EpisodeNumbersSkipTheBonusGames) {
  struct Case {
    int stage, episode, bonus;
  };
  for (const auto& c : std::vector<Case>{{1, 1, 1},
                                         {31, 31, 31},
                                         {32, 32, 1},
                                         {33, 32, 33},
                                         {35, 34, 35},
                                         {36, 36, 2},
                                         {37, 35, 37},
                                         {39, 37, 39},
                                         {40, 40, 3},
                                         {41, 38, 41},
                                         {43, 40, 43},
                                         {7, 7, 7}}) {
    EXPECT_EQ(Pro::StegeNumSet(c.stage), c.episode) << c.stage;
    EXPECT_EQ(Pro::BonasStegeNumSet(c.stage), c.bonus) << c.stage;
  }
}

// ---- prompts ----

struct ReviewCase {
  // In the cases below, state 0 asks after five clears, and state 1 asks after 26 clears provided
  // the finale is among them. The other states tried, 7 and 100, do not ask.
  int reviewFlg;
  int cleared;  // stages 1 to 30 cleared from the first
  bool finaleCleared;
  bool due;
};

class ReviewTiming : public ProTest, public ::testing::WithParamInterface<ReviewCase> {};

TEST_P(ReviewTiming, FollowsTheReviewStateAndTheClears) {
  const auto c = GetParam();
  // Covers stages 1 to 31, with the finale at index 30. It is set to 4 when cleared, so a clear
  // whose stamp is still to come has to count.
  std::vector<int> states(31, 3);
  for (int n = 0; n < c.cleared; ++n) states[n] = 5;
  states[30] = c.finaleCleared ? 4 : 3;
  Data d = savedGame(states);
  d["reviewFlg"] = std::to_string(c.reviewFlg);
  EXPECT_EQ(start(d).pro.getReviewTiming(), c.due);
}

INSTANTIATE_TEST_SUITE_P(Pro, ReviewTiming,
                         ::testing::Values(ReviewCase{0, 4, false, false}, ReviewCase{0, 5, false, true},
                                           ReviewCase{1, 25, true, true},  // 25 and the finale: 26 cleared
                                           ReviewCase{1, 24, true, false}, ReviewCase{1, 30, false, false},
                                           ReviewCase{100, 30, true, false}, ReviewCase{7, 30, true, false}));

// Two clears are not enough and the third tips both prompts. The optional argument replaces the
// threshold, so with three clears 3 passes and 4 does not.
TEST_F(ProTest, InterstitialAndAdPopupNeedThreeClears) {
  Game& r = start();
  for (int n = 1; n <= 2; ++n) {
    r.pro.setStageSelectNo(n);
    r.pro.setEndFlg("CLEAR1");
  }
  EXPECT_FALSE(r.pro.checkInterConditions());
  EXPECT_FALSE(r.pro.getadpopOpenTiming());
  r.pro.setStageSelectNo(3);
  r.pro.setEndFlg("CLEAR1");
  EXPECT_TRUE(r.pro.checkInterConditions());
  EXPECT_TRUE(r.pro.checkInterConditions(3));
  EXPECT_FALSE(r.pro.checkInterConditions(4));
  EXPECT_TRUE(r.pro.getadpopOpenTiming());
  // This value switches the popup off although the number of clears still qualifies.
  r.pro.isAdpop = 100;
  EXPECT_FALSE(r.pro.getadpopOpenTiming());
}

TEST_F(ProTest, ReviewStateAndEndingAnimationAreStored) {
  Game& r = start();
  r.pro.setReviewFlg(1);
  EXPECT_EQ(r.pro.getReviewFlg(), 1);
  EXPECT_TRUE(r.pro.getEndAnmFlg());
  r.pro.endAnmEnd();
  // The second call guards against a toggle, which would turn the ending animation back on.
  r.pro.endAnmEnd();
  EXPECT_FALSE(r.pro.getEndAnmFlg());
  r.pro._loop();
  Game& again = restart();
  EXPECT_EQ(again.pro.getReviewFlg(), 1);
  EXPECT_FALSE(again.pro.getEndAnmFlg());
  EXPECT_EQ(again.pro.getPageMax(), 10);
}

// The margin is half of 1120 minus the display height: 1200 gives -40 and 1000 gives 60. The cap
// is reached at 1270 with -75, so 1400 gives the same value.
TEST(ProMargin, HalfTheHeightDifferenceCappedByTheTallestDisplay) {
  struct App : testsupport::UnstartedMain {
    App() : UnstartedMain() { _instance = this; }
    ~App() { _instance = nullptr; }
  } app;
  // The application object is declared before these, so it is still registered while they are used
  // and destroyed.
  libtest::MemoryStore store;
  TextManager text(libtest::shippedFolder());
  Tables tables(text);
  Pro pro(store, tables);
  for (auto [display, margin] : std::vector<std::pair<int, int>>{{1120, 0}, {1200, -40}, {1270, -75}, {1400, -75},
                                                                 {1000, 60}}) {
    app.displayHeight = display;
    EXPECT_EQ(pro._MarginCorrection(), margin) << display;
    EXPECT_EQ(pro.getStdY(), margin) << display;
  }
}

// ---- old saves ----

TEST_F(ProTest, ASaveFromBeforeTheBonusGamesGetsBothUpgrades) {
  // Removing the markers together with the bonus lists imitates a save that has seen neither
  // upgrade. Both must run, and the stage states from before must come through unchanged.
  Data d = savedGame({5, 5, 3, 3, 3});
  for (const char* key : {"updateIni", "initupdate3_0_0", "iniupStage", "bonasStageItem", "bonasStageScore",
                          "bonasStageLEVEL", "bonasStageSTAT"})
    d.erase(key);
  Game& r = start(d);
  EXPECT_EQ(r.store.data["updateIni"].toInt(), 1);
  EXPECT_EQ(r.store.data["initupdate3_0_0"].toInt(), 1);
  EXPECT_TRUE(r.store.data["bonasStageItem"].isArray());
  for (int b : {32, 36, 40}) EXPECT_EQ(r.pro.GetBonasLevel(b), 2);
  EXPECT_EQ(r.pro.checkStageStat(1), 5);
  EXPECT_EQ(r.pro.checkStageStat(3), 3);
}

TEST_F(ProTest, ASaveWithItemsButNoLevelsKeepsItsItems) {
  // The updateIni marker stays in place, so the earlier upgrade counts as done and just the later
  // one is due. It has to add the missing levels, at 2, without resetting items 1 and 3.
  Data d = savedGame(cleared(32));
  d.erase("initupdate3_0_0");
  d.erase("iniupStage");
  d.erase("bonasStageLEVEL");
  d.erase("bonasStageSTAT");
  d["bonasStageItem"] = Value::array({"", "1", "0", "1"});
  Game& r = start(d);
  EXPECT_EQ(r.pro.GetItem(32), (std::array<int, 4>{0, 1, 0, 1}));
  EXPECT_EQ(r.pro.GetBonasLevel(32), 2);
  EXPECT_TRUE(r.store.data["bonasStageSTAT"].isArray());
}

TEST_F(ProTest, StagesAddedToTheTableAppearLockedWithReadableStickerHints) {
  std::vector<int> states = cleared(31);
  Data d = savedGame(states);
  // A save made when the table ended at stage 40, with stage 41 waiting to be opened.
  for (int n = 41; n <= kStages; ++n) {
    // Empty texts and empty arrays are how the store gives back slots that were not filled, so
    // stages 41 to 43 look as if they had not been set up.
    d["initDataFlgArr"][n] = "";
    d["stageStatArr"][n] = "";
    d["hintKaihoArr"][n] = Value::array();
    d["stickerKaihoArr"][n] = Value::array();
  }
  // Stage 41 is waiting in the stock of stages to open. It should come out at 1 instead of locked,
  // and the stock should be empty afterwards so that it is not opened again.
  d["kaihoStageNoStock"] = Value::array({"41"});
  Game& r = start(d);
  EXPECT_EQ(r.pro.checkStageStat(31), 5);
  EXPECT_EQ(r.pro.checkStageStat(41), 1);
  EXPECT_EQ(r.pro.checkStageStat(42), 0);
  EXPECT_EQ(r.pro.checkStageStat(43), 0);
  EXPECT_EQ(r.pro.getHintKaihoFlg(43, 1), 0);
  for (int k = 1; k <= r.tables.getStickerNum(43); ++k) EXPECT_EQ(r.pro.getStickerStatLocal(43, k), 1);
  EXPECT_EQ(r.store.data["kaihoStageNoStock"].length(), 0u);
  EXPECT_EQ(r.mapInt("initDataFlgArr", 43), 1);
}

TEST_F(ProTest, ASaveThatLostItsMarkerKeepsItsProgress) {
  Data d = savedGame(cleared(10, 1));
  // Without this marker the save resembles a new one. A fresh set-up would lock stages 10 and 11
  // again, so their states show that the existing records were respected.
  d.erase("ini");
  Game& r = start(d);
  EXPECT_EQ(r.pro.checkStageStat(10), 5);
  EXPECT_EQ(r.pro.checkStageStat(11), 3);
  EXPECT_FALSE(r.pro.getTutorialFlg());
  EXPECT_EQ(r.store.data["ini"].toInt(), 1);
}

TEST_F(ProTest, AValueThatIsNotAListIsStartedAfresh) {
  Data d = savedGame({3, 3, 3, 3, 3});
  // A plain text sits where a list is expected. Loading must survive it, and the next score must
  // be written into a proper list at slot 1, the place of stage 32.
  d["bonasStageScore"] = "garbage";
  Game& r = start(d);
  r.pro.SetScore(32, 5);
  r.pro._loop();
  EXPECT_TRUE(r.store.data["bonasStageScore"].isArray());
  EXPECT_EQ(r.mapInt("bonasStageScore", 1), 5);
}

TEST_F(ProTest, TestSwitchesOpenStagesAndStickers) {
  // start() cannot be used here, because it calls createPlayData() straight after construction and
  // the switches have to be set between those two steps.
  run = std::make_unique<Game>(text, Data{});
  run->pro.TEST_MODE = 4;
  run->pro.TUTORIAL_OFF = 1;
  run->pro.createPlayData();
  EXPECT_FALSE(run->pro.getTutorialFlg());
  EXPECT_EQ(run->pro.getLastStageNo(), 1);
  EXPECT_EQ(run->pro.checkStageStat(25), 5);
  EXPECT_EQ(run->pro.checkStageStat(26), 3);
  EXPECT_EQ(run->pro.checkStageStat(31), 0);
  EXPECT_EQ(run->pro.getStickerGetMAX(), run->pro.getStickerMAX());
}

}  // namespace
