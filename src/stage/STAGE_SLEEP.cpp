/*
 * Runs a stage in which the devil's clip acts as a clock against what the player puts in the
 * hero's hands. _start binds the clips and ties tap areas and drops to handlers; the drops that
 * end the stage only mark badFlg or clearflg, and onGame turns the mark into a running ending.
 * onGame also watches the devil and begins the first bad ending if nothing is marked by then.
 * bookflg is shared by taps, drops and onGame and also picks one ending's picture and another's
 * length. Once the clear is under way, stepClear moves clearflg on from the ending's own per-frame
 * call.
 */
#include "stage/STAGE_SLEEP.h"

#include <algorithm>

#include "Main.h"
#include "stage/StageRegistry.h"
#include "tessel/utility/McUtil.h"

void STAGE_SLEEP::_start() {
  PuzzleStage::_start();
  clearflg = CLEAR_NONE;
  bookflg = true;
  randFlg = 0;

  afterScene = clip("afterScene");
  kesigomu = clip("kesigomu");
  mob_migi = clip("mob_migi");
  mob_hidari_kesigomu = clip("mob_hidari_kesigomu");
  mob_hidari = clip("mob_hidari");
  pipo_clear = clip("pipo_clear");
  pipo_bad4 = clip("pipo_bad4");
  pipo_bad1 = clip("pipo_bad1");
  pipo_bad3 = clip("pipo_bad3");
  pipo_bad2_1 = clip("pipo_bad2_1");
  pipo_bad2_2 = clip("pipo_bad2_2");
  pipo_normal = clip("pipo_normal");
  chalk = clip("chalk");
  rand = clip("rand");
  mob_back = clip("mob_back");
  devil = clip("devil");
  fade = clip("fade");
  normalBook = clip("pipo_normal.book");
  bad1Book = clip("pipo_bad1.book");
  bad3Book = clip("pipo_bad3.book");
  bad4Book = clip("pipo_bad4.book");
  clearPipo = clip("pipo_clear.pipo");
  atari_rand = clip("atari_rand");
  atari_book = clip("atari_book");
  atari_kesi = clip("atari_kesi");
  atari_chalk = clip("atari_chalk");
  atari_pipo = clip("atari_pipo");

  prepare({afterScene, kesigomu, mob_migi, mob_hidari_kesigomu, mob_hidari, pipo_clear, pipo_bad4, pipo_bad1, pipo_bad3,
           pipo_bad2_1, pipo_bad2_2, pipo_normal, chalk, rand, mob_back, devil});
  for (auto* c : {afterScene.get(), kesigomu.get(), mob_migi.get(), mob_hidari_kesigomu.get(), mob_hidari.get(),
                  pipo_clear.get(), pipo_bad4.get(), pipo_bad1.get(), pipo_bad3.get(), pipo_bad2_1.get(),
                  pipo_bad2_2.get(), pipo_normal.get(), chalk.get(), rand.get(), mob_back.get(), devil.get()})
    c->gotoAndStop(1);
  for (auto* c : {mob_migi.get(), mob_hidari.get(), pipo_normal.get(), devil.get(), mob_back.get()}) MovieClipStert(c);
  show({rand, kesigomu, chalk});
  hide({fade});
  picturesTapsOff(this);

  tapArea(atari_rand, BTN_BAG, Live::FromPlay);
  tapArea(atari_book, BTN_BOOK, Live::FromPlay);
  tapArea(atari_kesi, BTN_ERASER, Live::FromPlay);
  tapArea(atari_chalk, BTN_CHALK, Live::FromPlay);
  // The book has to stand still here: onTap refuses to hand it over while its clip is playing.
  normalBook->gotoAndStop(BOOK_REST_FRAME);

  // The hero takes nothing once his desk figure has gone (an ending under way).
  auto atDesk = [this] { return pipo_normal->visible; };
  onDrop(ITEM_CHALK, atari_pipo, [this] { itemEnding(3, pipo_bad3); }, atDesk);
  onDrop(ITEM_COMIC, atari_pipo, [this] { itemEnding(4, pipo_bad4); }, atDesk);
  onDrop(ITEM_HIDDEN_COMIC, atari_pipo,
         [this] {
           MovieClipStert(pipo_clear.get());
           clearflg = CLEAR_GIVEN;
           playSE("SE_PAKA");
         },
         atDesk);
  onDrop(ITEM_BREAD, atari_pipo,
         [this] {
           // The bread ending has two pictures, and the choice is made at the drop: pipo_bad2_2
           // while bookflg is set, pipo_bad2_1 once the book has been taken.
           Clip shown = bookflg ? pipo_bad2_2 : pipo_bad2_1;
           MovieClipStert(shown.get());
           badFlg = 2;
         },
         atDesk);
  onDrop(ITEM_BOOK, atari_pipo,
         [this] {
           bookflg = true;
           normalBook->gotoAndPlay(1);
           // A returned book must be taken again before it can go into the comic.
           if (ITEM_GET_ARR.size() > ITEM_BOOK) ITEM_GET_ARR[ITEM_BOOK] = 0;
           playSE("SE_PAKA");
         },
         atDesk);

  // Chewing every fourth frame (2, 6, 10, ...) and the after-scene's every sixth (3, 9, ...).
  auto chewing = [](const Clip& c, auto within) {
    // The frame test picks the beat and within cuts out the stretches that chew. For
    // pipo_bad2_1.c, f < 24 leaves 2, 6, ... 22; for pipo_bad2_2.c the sounds fall on 2 to 30 and
    // again on 58 to 78, since 34 and 82 fit the beat but lie outside the ranges.
    return [c, within] {
      const int f = c->currentFrame();
      return within(f) && (f + 6) % 4 == 0;
    };
  };
  Clip bad21c = clip("pipo_bad2_1.c");
  Clip bad22c = clip("pipo_bad2_2.c");
  Clip afterP = clip("afterScene.p");
  setSoundCues({
      {"pipo_normal.book", 42, "SE_PAKA", CueIf::Shown},
      {"pipo_bad2_2.book", 23, "SE_PAKA", CueIf::Shown},
      {"pipo_bad3.p", 20, "SE_CHALK_DRAW3"},
      {"pipo_bad3.p", 62, "SE_PAKA"},
      {"pipo_clear.pipo", 55, "SE_CHIME_SHORT"},
      {"mob_hidari_kesigomu", 24, "SE_GATA"},
      {"pipo_bad4.c", 57, "SE_KAZEKIRI"},
      {"pipo_bad4.c", 65, "SE_BISI_2"},
      {"pipo_bad2_1.c", 11, "SE_KAZEKIRI"},
      {"pipo_bad2_1.c", 25, "SE_BISI_2"},
      {"pipo_bad2_2.c", 74, "SE_KAZEKIRI"},
      {"pipo_bad2_2.c", 82, "SE_BISI_2"},
      {"pipo_bad1.p", 33, "SE_KAZEKIRI"},
      {"pipo_bad1.p", 41, "SE_BISI_2"},
      {"pipo_bad2_1.c", CueAt::from(1), "SE_PAKU", CueIf::Always, chewing(bad21c, [](int f) { return f < 24; })},
      {"pipo_bad2_2.c", CueAt::from(1), "SE_PAKU", CueIf::Always,
       chewing(bad22c, [](int f) { return f < 34 || (f >= 58 && f <= 81); })},
      {"devil", 48, "SE_MOKUMOKU"},
      {"devil", 168, "SE_MOKUMOKU"},
      {"devil", 288, "SE_MOKUMOKU"},
      {"devil", 408, "SE_MOKUMOKU"},
      {"afterScene.p", CueAt::from(1), "SE_PAKU", CueIf::Always,
       [this, afterP] { return _step == STEP_CLEAR && (afterP->currentFrame() + 9) % 6 == 0; }},
  });

  _step = STEP_OP;
}

void STAGE_SLEEP::onTap(int button) {
  switch (button) {
    case BTN_BAG: tapBag(); break;
    case BTN_BOOK:
      // The book can be taken only while the hero has it and its return animation is not running,
      // so a returned book needs a moment before it can be taken again.
      if (!bookflg || normalBook->isPlaying()) break;
      bookflg = false;
      getItem(ITEM_BOOK);
      break;
    case BTN_ERASER:
      tessel::McUtil::playAllMovieClips(kesigomu.get());
      hide({mob_hidari});
      MovieClipStert(mob_hidari_kesigomu.get());
      // The area must go after one use: a second tap would start the classmate's clip again, and
      // tapBag reads that clip's frame to decide whether the bag opens.
      dropOff(atari_kesi);
      playSE("SE_CHARATAP");
      break;
    case BTN_CHALK:
      getItem(ITEM_CHALK);
      hide({chalk});
      dropOff(atari_chalk);
      break;
    default: break;
  }
}

// The bag opens only once the left classmate has stirred, and gives its two things one
// at a time; emptied, it only shuts and opens again.
void STAGE_SLEEP::tapBag() {
  // Until the eraser is tapped this clip stands on frame 1, where _start put it, so the bag stays
  // shut.
  if (!atOrPast(mob_hidari_kesigomu, CLASSMATE_STIRRED_FRAME)) return;
  // Once an ending is marked the bag gives nothing more, even before onGame has begun that ending.
  if (badFlg != 0 || clearflg != CLEAR_NONE) return;
  // randFlg and the bag's frame move together. Successive taps show frames 2, 3, 4, 1, 4, 1 and so
  // on, while randFlg runs 1, 2, 3, 4, 3, 4. Reopening goes to frame 4, the emptied bag, and never
  // back to a state that hands something out.
  switch (randFlg) {
    case 0:
      playSE("SE_PAKA");
      rand->gotoAndStop(2);
      randFlg = 1;
      break;
    case 1:
      rand->gotoAndStop(3);
      getItem(ITEM_BREAD);
      randFlg = 2;
      break;
    case 2:
      rand->gotoAndStop(4);
      getItem(ITEM_COMIC);
      randFlg = 3;
      break;
    case 3:
      playSE("SE_PAKA");
      rand->gotoAndStop(1);
      randFlg = 4;
      break;
    case 4:
      playSE("SE_PAKA");
      rand->gotoAndStop(4);
      randFlg = 3;
      break;
    default: break;
  }
}

// An area used once: hidden, and its tap handler gone.
void STAGE_SLEEP::dropOff(const Clip& area) {
  setLive(area, false);
  removeTapArea(area);
}

// Shows the ending's picture and leaves its number in badFlg; onGame picks that up and begins the
// ending. The bread does the same by hand, because its picture depends on the book.
void STAGE_SLEEP::itemEnding(int bad, const Clip& shown) {
  MovieClipStert(shown.get());
  badFlg = bad;
  playSE("SE_PAKA");
}

void STAGE_SLEEP::onGame() {
  // An item already marked wins over the devil: a drop made before this check leaves badFlg or
  // clearflg set, and the hero does not fall asleep. The devil is not stopped here, because ending
  // 1 waits for it to reach its later frame.
  if (atOrPast(devil, DEVIL_SLEEP_FRAME) && badFlg == 0 && clearflg == CLEAR_NONE) {
    badFlg = 1;
    beginEnding(badEnding(1));
  }
  // An item ending given this frame (the drop only marks it).
  if (badFlg >= 2 && _step == STEP_GAME) {
    // badFlg keeps its value after the ending begins, so the condition above also asks for the
    // game step.
    hide({pipo_normal});
    devil->stop();
    beginEnding(badEnding(badFlg));
  }
  if (clearflg == CLEAR_GIVEN) {
    hide({pipo_normal});
    devil->stop();
    // Moving on from CLEAR_GIVEN before the ending begins keeps this block from running twice.
    clearflg = CLEAR_PLAYING;
    beginEnding(clearEnding());
  }
  // The book is drawn separately inside four of the hero's pictures. Setting all of them here,
  // after the endings are begun, lets an ending's picture open with the right book state.
  for (auto& book : {bad1Book, bad4Book, bad3Book, normalBook}) book->visible = bookflg;
}

// From full opacity the devil is gone after five calls; the max stops the value from going below
// zero.
void STAGE_SLEEP::fadeDevil() { devil->alpha = std::max(0.0, devil->alpha - DEVIL_FADE_STEP); }

// Builds the ending for bad from 1 to 4, which is also its sticker number. The number indexes
// kSeconds directly, so entry 0 is only padding and a new ending needs its own entry. Ending 3
// lasts 7 seconds instead of 4 when the hero still has his book.
StageEnding STAGE_SLEEP::badEnding(int bad) {
  static constexpr int kSeconds[] = {0, 9, 4, 4, 4};
  StageEnding e;
  e.endTag = "BAD" + std::to_string(bad);
  e.stickers = {bad};
  e.seconds = bad == 3 && bookflg ? 7 : kSeconds[bad];
  if (bad == 1) {
    // The devil plays on, opaque, and the hero drops off when it is upon him.
    e.eachFrame = [this] {
      // This runs on each frame of the ending, so the picture's own visibility serves as the mark
      // that the hero has already dropped off. The ending begins at devil frame 406 and he drops
      // off at 443, which leaves 37 frames of the devil's clip with the hero still nodding.
      if (pipo_bad1->visible || !atOrPast(devil, DEVIL_DOZE_FRAME)) return;
      playSE("SE_DOWN_2");
      MovieClipStert(pipo_bad1.get());
      hide({mob_back, pipo_normal});
    };
  } else {
    e.eachFrame = [this] { fadeDevil(); };
  }
  return e;
}

// The clear's five seconds are counted around its black: not while it comes down or
// lifts, nor on the frame it starts.
StageEnding STAGE_SLEEP::clearEnding() {
  StageEnding e;
  e.endTag = "CLEAR1";
  e.stickers = {5};
  e.seconds = 5;
  e.countWhen = [this] {
    return clearflg == CLEAR_AFTER || (clearflg == CLEAR_PLAYING && clearPipo->currentFrame() < CLEAR_FADE_FRAME);
  };
  e.eachFrame = [this] {
    fadeDevil();
    stepClear();
  };
  return e;
}

// One call makes at most one change of clearflg. The order is picture, black rising, black
// lifting, after-scene; in CLEAR_AFTER nothing is left to do here and only the ending's seconds
// run.
void STAGE_SLEEP::stepClear() {
  constexpr double kFull = 1 - 1e-9;  // fifty steps of 0.02 make full black
  switch (clearflg) {
    case CLEAR_PLAYING:
      if (!atOrPast(clearPipo, CLEAR_FADE_FRAME)) return;
      clearflg = CLEAR_FADING_IN;
      // The alpha is cleared before the clip is shown, or the black would appear at its old
      // strength.
      fade->alpha = 0;
      fade->visible = true;
      break;
    case CLEAR_FADING_IN:
      fade->alpha += FADE_STEP;
      if (fade->alpha < kFull) return;
      fade->alpha = 1;
      clearflg = CLEAR_FADING_OUT;
      // The after-scene starts under full black, so the change of picture is not seen.
      MovieClipStert(afterScene.get());
      break;
    case CLEAR_FADING_OUT:
      fade->alpha -= FADE_STEP;
      // 1 - kFull is the same tiny tolerance at the lower end, so rounding cannot add a
      // fifty-first step.
      if (fade->alpha > 1 - kFull) return;
      fade->alpha = 1;
      fade->visible = false;
      clearflg = CLEAR_AFTER;
      break;
    default: break;
  }
}

// An item number beyond the end of the array counts as not held. n must not be negative.
int STAGE_SLEEP::itemCount(int n) const {
  return n < static_cast<int>(ITEM_GET_ARR.size()) ? ITEM_GET_ARR[n] : 0;
}

// The comic and the textbook, both in hand, become the hidden comic, once.
void STAGE_SLEEP::callBackItemGet(int itemNo) {
  PuzzleStage::callBackItemGet(itemNo);
  // It does not matter which of the two comes first: the check runs on each pickup and passes at
  // the second. A book given back has its entry cleared, so taking the comic then makes nothing
  // until the book is taken again.
  if (itemCount(ITEM_HIDDEN_COMIC) != 0 || itemCount(ITEM_COMIC) <= 0 || itemCount(ITEM_BOOK) <= 0) return;
  // No size check is needed: a positive count for ITEM_BOOK, entry 5, means the array also reaches
  // entry 3.
  ITEM_GET_ARR[ITEM_HIDDEN_COMIC] = 1;
  // Slot 0 holds the result and each ingredient sits at the index of its own number, giving {3, 0,
  // 2, 0, 0, 5}.
  std::vector<int> gosei(ITEM_BOOK + 1, 0);
  gosei[0] = ITEM_HIDDEN_COMIC;
  gosei[ITEM_COMIC] = ITEM_COMIC;
  gosei[ITEM_BOOK] = ITEM_BOOK;
  GOSEI_ARR = gosei;
}

// A clip bound in _start belongs in this list as well, including those inside other pictures, such
// as normalBook.
void STAGE_SLEEP::_remove() {
  PuzzleStage::_remove();
  for (auto* c : {&afterScene, &kesigomu, &mob_migi, &mob_hidari_kesigomu, &mob_hidari, &pipo_clear, &pipo_bad4,
                  &pipo_bad1, &pipo_bad3, &pipo_bad2_1, &pipo_bad2_2, &pipo_normal, &chalk, &rand, &mob_back, &devil,
                  &fade, &normalBook, &bad1Book, &bad3Book, &bad4Book, &clearPipo, &atari_rand, &atari_book,
                  &atari_kesi, &atari_chalk, &atari_pipo})
    c->reset();
}

PIPO_STAGE_CLASS(STAGE_SLEEP)
