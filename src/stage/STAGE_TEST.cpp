/*
 * Runs a stage in which items taken from a desk are dropped on one of two figures, and the item
 * and its target choose what follows. Taps reach the tap methods through onTap, which hand out the
 * items; the drops registered in _start either show a paper for a while or start an ending through
 * endWith. While a paper is being shown, miseringFlg bars both drops and the taking of items,
 * until onGame sees the clip near its end and calls paperBack. Once all three papers are held,
 * callBackItemGet turns them into a single item.
 */
#include "stage/STAGE_TEST.h"

#include "stage/PlainEnding.h"
#include "stage/StageRegistry.h"
#include "tessel/utility/McUtil.h"

void STAGE_TEST::_start() {
  PuzzleStage::_start();
  fetchClips();

  prepare({pipoMiseru, tomoMiserareru, pipoClear, tomoClear, pipoBad1, tomoBad1, senseiBad1, pipoBad2, tomoBad2,
           senseiBad2, pipoBad3, tomoBad3, senseiBad3});
  registerForPause({poster});
  hold({poster});  // shown under the papers until revealed
  picturesTapsOff(this);
  // The two figures' areas serve only as drop targets here. With taps left on, they could swallow
  // those meant for something beneath them.
  tessel::McUtil::disableTap(pipoAtari.get());
  tessel::McUtil::disableTap(tomoAtari.get());

  tapArea(scissorsAtari, BTN_SCISSORS);
  tapArea(paperAtari, BTN_PAPER);
  tapArea(pencaseAtari, BTN_PENCASE);

  // Each drop below asks this first. While a paper is being shown the two resting figures are
  // hidden and the paper is out until paperBack, and an ending started then would run on top of
  // that.
  auto notShowing = [this] { return miseringFlg == 0; };
  for (int n = ITEM_PAPER_1; n <= ITEM_PAPER_3; ++n) onDrop(n, pipoAtari, [this, n] { showPaper(n); }, notShowing);
  onDrop(ITEM_POSTER, pipoAtari, [this] {
    playSE("SE_PAPER_OP");
    endWith({pipoClear, tomoClear}, 1, plainEnding("CLEAR1", 5, 7));
  }, notShowing);
  // For this item pipoAtari is registered before tomoAtari, the reverse of the scissors below, so
  // here the protagonist comes first where the two overlap.
  onDrop(ITEM_PENCASE, pipoAtari, [this] {
    playSE("SE_PAKA");
    endWith({pipoBad2, tomoBad2, senseiBad2}, 1, plainEnding("BAD2", 3, 7));
  }, notShowing);
  // Given straight to the friend, the clips start at frame 15 instead of 1 and the opening sound
  // is left out. The cues of tomoBad2 at 18, 52 and 123 lie after that start and still sound.
  onDrop(ITEM_PENCASE, tomoAtari, [this] {
    endWith({pipoBad2, tomoBad2, senseiBad2}, 15, plainEnding("BAD2", 3, 7));
  }, notShowing);
  onDrop(ITEM_PAPERS, pipoAtari, [this] {
    playSE("SE_PAPER_OP");
    endWith({pipoBad1, tomoBad1, senseiBad1}, 1, plainEnding("BAD1", 2, 7));
  }, notShowing);
  // The scissors go to the friend first where the two overlap.
  onDrop(ITEM_SCISSORS, tomoAtari, [this] {
    endWith({pipoBad3, tomoBad3, senseiBad3}, 15, plainEnding("BAD3", 4, 10));
  }, notShowing);
  onDrop(ITEM_SCISSORS, pipoAtari, [this] {
    playSE("SE_PAKA");
    endWith({pipoBad3, tomoBad3, senseiBad3}, 1, plainEnding("BAD3", 4, 10));
  }, notShowing);

  setSoundCues({
      {"tomoClear", 16, "SE_KIDUKU"},
      {"tomoClear", 38, "SE_KIRARIN"},
      {"tomoBad1", 15, "SE_KIDUKU"},
      {"tomoBad1", 36, "SE_WARA"},
      {"tomoBad1", 117, "SE_KIDUKU"},
      {"tomoBad2", 18, "SE_WRITING2"},
      {"tomoBad2", 52, "SE_WARA"},
      {"tomoBad2", 123, "SE_KIDUKU"},
      {"tomoBad3", 70, "SE_PAPER_OP"},
      {"tomoBad3", 90, "SE_KIRARIN"},
      {"tomoBad3", 217, "SE_KIDUKU"},
      {"pipoBad3", 25, "SE_CHOKI"},
      {"pipoBad3", 32, "SE_CHOKI"},
      {"pipoBad3", 36, "SE_CHOKI"},
      {"pipoBad3", 42, "SE_CHOKI"},
      {"pipoBad3", 48, "SE_CHOKI"},
      {"tomoMiserareru", 22, "SE_KIDUKU"},
  });

  startMusic(Music::MainOnNext);
  _step = STEP_OP;
}

void STAGE_TEST::fetchClips() {
  pipoNor = clip("pipoNor");
  tomoNor = clip("tomoNor");
  pipoMiseru = clip("pipoMiseru");
  tomoMiserareru = clip("tomoMiserareru");
  paper = clip("paper");
  poster = clip("poster");
  scissors = clip("scissors");
  pencase = clip("pencase");
  itemMax = clip("itemMax");
  pipoClear = clip("pipoClear");
  tomoClear = clip("tomoClear");
  pipoBad1 = clip("pipoBad1");
  tomoBad1 = clip("tomoBad1");
  senseiBad1 = clip("senseiBad1");
  pipoBad2 = clip("pipoBad2");
  tomoBad2 = clip("tomoBad2");
  senseiBad2 = clip("senseiBad2");
  pipoBad3 = clip("pipoBad3");
  tomoBad3 = clip("tomoBad3");
  senseiBad3 = clip("senseiBad3");
  scissorsAtari = clip("scissorsAtari");
  paperAtari = clip("paperAtari");
  pencaseAtari = clip("pencaseAtari");
  pipoAtari = clip("pipoAtari");
  tomoAtari = clip("tomoAtari");
}

void STAGE_TEST::onTap(int button) {
  switch (button) {
    case BTN_SCISSORS: tapScissors(); break;
    case BTN_PAPER: tapDesk(); break;
    case BTN_PENCASE: tapPencase(); break;
    default: break;
  }
}

void STAGE_TEST::tapScissors() {
  if (full()) {
    itemsFullNotice();
    return;
  }
  if (miseringFlg != 0 || ITEM_GET_ARR[ITEM_SCISSORS] != 0) return;
  getItem(ITEM_SCISSORS);
  hide({scissors});
  ++ownedItemNum;
}

// The papers in turn, then the poster beneath them.
void STAGE_TEST::tapDesk() {
  if (full()) {
    itemsFullNotice();
    return;
  }
  if (miseringFlg != 0) return;
  int next = 0;
  for (int n = ITEM_PAPER_1; n <= ITEM_PAPER_3 && next == 0; ++n)
    if (ITEM_GET_ARR[n] == 0) next = n;
  // The area is closed before anything is handed out and opens again after 12 frames. posterGetFlg
  // is read when that time is up, not now, so the tap that reveals the poster leaves the desk
  // closed.
  setLive(paperAtari, false);
  guardTaps(REPEAT_GUARD_FRAMES, [this] {
    if (posterGetFlg == 0) setLive(paperAtari, true);
  });
  if (next != 0) {
    getItem(next);
    // The stack starts on frame 1 and the number is raised before use, so the three papers leave
    // it on frames 2, 3 and 4.
    paper->gotoAndStop(++paperNum);
    ++ownedItemNum;
    return;
  }
  // The poster is only revealed here. With the flag at 1, onGame waits for its frame 49, and
  // posterOut then hands it over and counts it.
  posterGetFlg = 1;
  poster->gotoAndPlay(1);
  playSE("SE_PAPER_OP");
}

// Its item once; after that it only opens and closes.
void STAGE_TEST::tapPencase() {
  if (pencaseState != 0) {
    // The state swaps between 1 and 2 and the frame is one higher: from 1 it goes to 2 and frame
    // 3, then back to 1 and frame 2. Frame 1 is left behind once the item is taken.
    pencaseState = pencaseState == 1 ? 2 : 1;
    pencase->gotoAndStop(pencaseState + 1);
    playSE("SE_BAG_OP");
    return;
  }
  if (full()) {
    itemsFullNotice();
    return;
  }
  if (miseringFlg != 0 || ITEM_GET_ARR[ITEM_PENCASE] != 0) return;
  getItem(ITEM_PENCASE);
  pencaseState = 1;
  pencase->gotoAndStop(2);
  ++ownedItemNum;
}

void STAGE_TEST::itemsFullNotice() { itemMax->gotoAndPlay(1); }

// Both watches test "at or past" their frame, so that a pause landing on the frame
// neither keeps the paper nor loses the poster.
void STAGE_TEST::onGame() {
  if (miseringFlg == 1 && atOrPast(pipoMiseru, pipoMiseru->totalFrames() - 2)) paperBack();
  // posterGetFlg stays at 1, so it is the hiding in posterOut that keeps the poster from being
  // granted again in the next frame.
  if (posterGetFlg == 1 && poster->visible && atOrPast(poster, POSTER_GRANT_FRAME))
    posterOut();
}

void STAGE_TEST::showPaper(int n) {
  sticker1GetFlg = 1;
  earnSticker(1);
  playSE("SE_PAPER_OP");
  hide({pipoNor, tomoNor});
  showAndPlay(pipoMiseru);
  showAndPlay(tomoMiserareru);
  useItem(n);
  // Item 4 is stored as 2, and paperBack turns it back with 3 + 2 - 1 = 4, so the same paper
  // returns.
  handOverFlg = n - ITEM_PAPER_1 + 1;
  miseringFlg = 1;
  --ownedItemNum;
}

// The shown paper comes back without the popup.
void STAGE_TEST::paperBack() {
  show({pipoNor, tomoNor});
  hide({pipoMiseru, tomoMiserareru});
  getItem(ITEM_PAPER_1 + handOverFlg - 1, true);
  miseringFlg = 0;
}

void STAGE_TEST::posterOut() {
  hide({poster});
  getItem(ITEM_POSTER);
  ++ownedItemNum;
}

void STAGE_TEST::callBackItemGet(int itemNo) {
  STAGE_BASE::callBackItemGet(itemNo);
  if (ITEM_GET_ARR[ITEM_PAPERS] != 0) return;
  // One paper at 0 or below is enough to stop: 3 and 4 held without 5 make nothing.
  for (int n = ITEM_PAPER_1; n <= ITEM_PAPER_3; ++n)
    if (ITEM_GET_ARR[n] <= 0) return;
  ITEM_GET_ARR[ITEM_PAPERS] = 1;
  // Each paper at its own number's place; 1 and 2 stay empty.
  GOSEI_ARR = std::vector<int>{ITEM_PAPERS, 0, 0, ITEM_PAPER_1, ITEM_PAPER_1 + 1, ITEM_PAPER_3};
  ownedItemNum = 1;
}

void STAGE_TEST::endWith(std::initializer_list<Clip> clips, int from, StageEnding ending) {
  hide({pipoNor, tomoNor});
  for (const Clip& c : clips) showAndPlay(c, from);
  beginEnding(ending);
}

// A Clip added to the class has to be added to this list too.
void STAGE_TEST::_remove() {
  PuzzleStage::_remove();
  for (Clip* c : {&pipoNor, &tomoNor, &pipoMiseru, &tomoMiserareru, &paper, &poster, &scissors, &pencase, &itemMax,
                  &pipoClear, &tomoClear, &pipoBad1, &tomoBad1, &senseiBad1, &pipoBad2, &tomoBad2, &senseiBad2,
                  &pipoBad3, &tomoBad3, &senseiBad3, &scissorsAtari, &paperAtari, &pencaseAtari, &pipoAtari,
                  &tomoAtari})
    c->reset();
}

PIPO_STAGE_CLASS(STAGE_TEST)
