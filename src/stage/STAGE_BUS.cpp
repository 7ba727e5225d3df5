/*
 * Plays a puzzle scene in which taps and drops swap clips until one of them starts an ending.
 * _start finds the clips and binds tap areas, drop targets and sound cues; onOpening hands over to
 * play once the opening clip passes its run check. The start item put into the case's right part
 * frees the ticket, and whoever receives the ticket decides between the clear and a bad ending.
 * The bad endings count from the moment they begin, while the clear first waits for a lead-in held
 * in leftCnt, which beforeSteps advances.
 */
#include "stage/STAGE_BUS.h"

#include "stage/PlainEnding.h"
#include "stage/StageRegistry.h"
#include "tessel/utility/McUtil.h"

void STAGE_BUS::_start() {
  PuzzleStage::_start();
  pipo_op = clip("pipo_op");
  pipo_giveme = clip("pipo_giveme");
  bus_nomal = clip("bus_nomal");
  bus_clear = clip("bus_clear");
  bus_bad1 = clip("bus_bad1");
  bus_bad2 = clip("bus_bad2");
  bus_bad3 = clip("bus_bad3");
  bagCase_futa = clip("bagCase_futa");
  bagCase_normal = clip("bagCase_normal");
  bagCase_normal_p = clip("bagCase_normal.p");
  bagCase_carry = clip("bagCase_carry");
  bagCase_carry_b = clip("bagCase_carry.b");
  bagCase = clip("bagCase");
  key = clip("key");
  atari_bagCase_l = clip("atari_bagCase_l");
  atari_bagCase_r = clip("atari_bagCase_r");
  atari_futa_clouse = clip("atari_futa_clouse");
  atari_key = clip("atari_key");
  atari_drive = clip("atari_drive");
  atari_pipo = clip("atari_pipo");
  atari_friend = clip("atari_friend");

  prepare({pipo_op, pipo_giveme, bus_nomal, bus_clear, bus_bad1, bus_bad2, bus_bad3, bagCase_futa, bagCase_normal,
           bagCase_carry, key});
  tessel::McUtil::disableTap(bagCase.get());
  show({pipo_op, bagCase_futa});
  for (auto& c : {bus_nomal, bagCase_normal, key}) MovieClipStert(c.get());
  // This clip's visibility is the sole record that the start item lies in the left part.
  // tapCaseLeft reads it, so it has to start hidden.
  hide({bagCase_normal_p});

  arrowsOff();
  tapArea(atari_bagCase_l, BTN_CASE_LEFT);
  tapArea(atari_futa_clouse, BTN_LID);
  tapArea(atari_key, BTN_KEY);
  tapArea(atari_drive, BTN_DRIVE);
  // The right part is a drop target only; both parts open in the first frame of play.
  tessel::McUtil::disableTap(atari_bagCase_r.get());
  for (auto& a : {atari_pipo, atari_friend}) tessel::McUtil::disableTap(a.get());
  // onGame shows both areas again, once, when the lid clip passes MovieClipRunCheck.
  hide({atari_bagCase_l, atari_bagCase_r});

  onDrop(ITEM_TICKET, atari_pipo, [this] { ticketToPipo(); });
  onDrop(ITEM_TICKET, atari_friend, [this] { ticketToFriend(); });
  onDrop(ITEM_KEY, atari_pipo, [this] { keyToPipo(); });
  onDrop(ITEM_START, atari_bagCase_l, [this] { startItemInLeft(); });
  onDrop(ITEM_START, atari_bagCase_r, [this] { startItemInRight(); });

  setSounds();
  tessel::McUtil::playAllMovieClips(pipo_op.get());
  startItem(ITEM_START);
  _step = STEP_OP;
}

void STAGE_BUS::setSounds() {
  std::vector<SoundCue> cues = {
      {"bus_clear", 12, "SE_KIDUKU"},
      {"bus_clear", 116, "SE_BUS_CLOUSE"},
      {"bus_clear", 122, "SE_ENGINE"},
      {"bus_clear", 159, "SE_BUS_RUN"},
      {"bus_bad1.d", 80, "SE_RUN"},
      {"bus_bad1.d", 100, "SE_GASI"},
      {"bus_bad3.p", 6, "SE_PAKU", CueIf::Always, [this] { return _step == STEP_BAD; }},
      {"bus_bad3", 60, "SE_BUS_CLOUSE"},
      {"bus_bad3", 70, "SE_ENGINE"},
      {"bus_bad3", 102, "SE_BUS_RUN"},
      {"bus_bad3", 126, "SE_BISI_2"},
      {"bus_bad3", 142, "SE_KIDUKU"},
      {"bus_bad3", 154, "SE_KIDUKU"},
      {"bus_bad2", 7, "SE_BUS_CLOUSE"},
      {"bus_bad2", 16, "SE_ENGINE"},
      {"bus_bad2", 36, "SE_BISI_2"},
      {"bus_bad2", 48, "SE_BUS_RUN"},
      {"bagCase_carry", 4, "SE_NUNOZURE"},
      {"bagCase_carry", 26, "SE_SUTON"},
      {"bagCase_carry", 34, "SE_NUNO"},
      {"pipo_giveme", 6, "SE_KIDUKU"},
  };
  // The horn: a long blast, then seven short ones of four frames each.
  auto horn = [&cues](int frame, CueDo action) {
    cues.push_back({"bus_bad1.p", frame, "SE_BUS_HORN", CueIf::Always, nullptr, action});
  };
  // Plays pair with the stops below: 22 to 24 is a two-frame toot, 26 to 48 the long blast, then
  // 60 to 64, 66 to 70 and so on up to 96 to 100, with two silent frames between the short ones.
  // Moving a start means moving its stop too.
  for (int f : {22, 26}) horn(f, CueDo::Play);
  for (int f = 60; f <= 96; f += 6) horn(f, CueDo::Play);
  for (int f : {24, 48}) horn(f, CueDo::Stop);
  for (int f = 64; f <= 100; f += 6) horn(f, CueDo::Stop);
  setSoundCues(cues);
}

// ---- the opening: every start, a retry too ----

void STAGE_BUS::onOpening() {
  if (!MovieClipRunCheck(pipo_op.get())) return;
  rightBtnOnFlg = 1;
  beginPlay();
}

// ---- taps ----

void STAGE_BUS::onTap(int button) {
  switch (button) {
    case BTN_CASE_LEFT: tapCaseLeft(); break;
    case BTN_LID:
      tessel::McUtil::playAllMovieClips(bagCase_futa.get());
      // The area goes with the first tap, so the lid clip and its sound can't be started a second
      // time.
      hide({atari_futa_clouse});
      playSE("SE_ELEVATOR_OP");
      break;
    case BTN_KEY: tapKey(); break;
    case BTN_DRIVE: tapDrive(); break;
    default: break;
  }
}

// The start item lies either in the left part (taken back) or has gone into the right
// part for good (then the ticket comes out of the left), never both.
void STAGE_BUS::tapCaseLeft() {
  if (bagCase_normal_p->visible) {
    getItem(ITEM_START);
    hide({bagCase_normal_p});
    return;
  }
  // A tap before the carry clip reaches frame 36 does nothing, and neither does one while the
  // inner clip still stands on frame 1.
  if (atOrPast(bagCase_carry, CARRY_DONE_FRAME) && bagCase_carry_b->currentFrame() != 1) {
    bagCase_carry_b->gotoAndStop(CARRY_TAKEN_FRAME);
    // Without its area the left part can't be tapped again, so the ticket is handed out once.
    hide({atari_bagCase_l});
    getItem(ITEM_TICKET);
    givemeFlag = true;
  }
}

void STAGE_BUS::tapKey() {
  // Called directly, so taking the key wins the seal at once, whereas the ticket goes through
  // givemeFlag and waits for tile 1.
  startGiveme();
  getItem(ITEM_KEY);
  hide({key, atari_key});
}

void STAGE_BUS::tapDrive() {
  hide({pipo_op, pipo_giveme, bus_nomal});
  MovieClipStert(bus_bad1.get());
  beginEnding(ending("BAD1", STICKER_DRIVE, BAD1_SECONDS, false));
}

// Seen asking for something: the seal, reported with every ending from now on.
void STAGE_BUS::startGiveme() {
  sealFlg = true;
  earnSticker(STICKER_SEAL);
  hide({pipo_op});
  MovieClipStert(pipo_giveme.get());
}

// ---- play ----

void STAGE_BUS::onGame() {
  // visFlg makes this a one-time step. Repeated on later frames, it would bring back the left area
  // that tapCaseLeft hides when the ticket is taken.
  if (!visFlg && MovieClipRunCheck(bagCase_futa.get())) {
    show({atari_bagCase_l, atari_bagCase_r});
    visFlg = true;
  }
  // With the ticket out of the case he asks for it as soon as he is seen again.
  if (givemeFlag && !pipo_giveme->visible && x == 0) startGiveme();
}

// ---- drops ----

void STAGE_BUS::ticketToPipo() {
  hide({pipo_op, pipo_giveme, bus_nomal});
  MovieClipStert(bus_bad3.get());
  beginEnding(ending("BAD3", STICKER_OWN_USE, BAD3_SECONDS, true));
}

// The bus leaves on tile 1: from tile 2 the view is brought there first.
void STAGE_BUS::ticketToFriend() {
  hide({pipo_op, pipo_giveme, bus_nomal});
  // The clip is shown but not started here; stepLeadIn plays it when the bus is due to leave.
  show({bus_clear});
  // Away from tile 1 the count runs from 0, so the view moves at 12 and the clip plays at 24. On
  // tile 1 it begins at 24, and the first lead-in step plays the clip.
  leftCnt = x != 0 ? 0 : LEAD_LEAVE_AT;
  StageEnding e = ending("CLEAR1", STICKER_CLEAR, CLEAR_SECONDS, false);
  e.countWhen = [this] { return leftCnt == LEAD_IDLE; };
  // Replaces the handler that ending() installed, because here the case must stay in view until
  // the lead-in is over and not vanish with the drop.
  e.eachFrame = [this] {
    arrowsOff();
    if (leftCnt == LEAD_IDLE) hideCase();
  };
  beginEnding(e);
  playSE("SE_PAKA");
}

void STAGE_BUS::keyToPipo() {
  hide({pipo_op, pipo_giveme, bus_nomal});
  MovieClipStert(bus_bad2.get());
  playSE("SE_KIDUKU");
  beginEnding(ending("BAD2", STICKER_KEY, BAD2_SECONDS, true));
}

void STAGE_BUS::startItemInLeft() {
  show({bagCase_normal_p});
  playSE("SE_PAKA");
}

void STAGE_BUS::startItemInRight() {
  // The carry clip's position doubles as progress: tapCaseLeft compares it with CARRY_DONE_FRAME
  // before it gives the ticket.
  MovieClipStert(bagCase_carry.get());
  hide({bagCase_normal});
}

// ---- endings ----

// The lead-in runs ahead of the ending's count, so the frame the bus leaves is the
// first frame of its nine seconds.
void STAGE_BUS::beforeSteps() {
  if (_step == STEP_CLEAR && leftCnt != LEAD_IDLE) stepLeadIn();
}

void STAGE_BUS::stepLeadIn() {
  // The move is requested on a single frame. Stepping past 12 in the same call keeps the request
  // from being repeated.
  if (leftCnt == LEAD_MOVE_AT) {
    leftMoveFlg = 1;
    ++leftCnt;
    return;
  }
  if (leftCnt < LEAD_LEAVE_AT) {
    ++leftCnt;
    return;
  }
  tessel::McUtil::playAllMovieClips(bus_clear.get());
  // LEAD_IDLE does three things at once: it stops further lead-in steps, lets the ending's count
  // run through countWhen, and allows the case to be hidden.
  leftCnt = LEAD_IDLE;
}

// Builds a plain ending that also keeps both arrows off on each frame. caseGoes is true for the
// two drops on the protagonist, which take the case out of view, and false for the driving
// position.
StageEnding STAGE_BUS::ending(const std::string& endTag, int sticker, int seconds, bool caseGoes) {
  StageEnding e = plainEnding(endTag, sticker, seconds);
  e.eachFrame = [this, caseGoes] {
    arrowsOff();
    if (caseGoes) hideCase();
  };
  return e;
}

void STAGE_BUS::hideCase() { hide({bagCase_carry, bagCase_futa, bagCase_normal, bagCase}); }

void STAGE_BUS::arrowsOff() {
  rightBtnOffFlg = 1;
  leftBtnOffFlg = 1;
}

void STAGE_BUS::_remove() {
  PuzzleStage::_remove();
  // Each clip looked up in _start is released here, so a new one has to be added in both places.
  for (Clip* c : {&pipo_op, &pipo_giveme, &bus_nomal, &bus_clear, &bus_bad1, &bus_bad2, &bus_bad3, &bagCase_futa,
                  &bagCase_normal, &bagCase_normal_p, &bagCase_carry, &bagCase_carry_b, &bagCase, &key,
                  &atari_bagCase_l, &atari_bagCase_r, &atari_futa_clouse, &atari_key, &atari_drive, &atari_pipo,
                  &atari_friend})
    c->reset();
}

PIPO_STAGE_CLASS(STAGE_BUS)
