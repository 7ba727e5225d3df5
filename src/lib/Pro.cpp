// Stage states, the recording of an ending, stickers, hints and the batched flush.
#include "lib/Pro.h"

#include <algorithm>

#include "Tables.h"
#include "common/MyUtil.h"
#include "system/BaseSharedObject.h"
#include "system/Utils/SysUtil.h"

Pro::Pro(BaseSharedObject& store, Tables& stageTables)
    : so(store),
      tables(stageTables),
      STAGE_STAT_ARR(SLOT_COUNT, 0),
      HINT_KAIHO_ARR(SLOT_COUNT, std::array<int, 4>{}),
      STICKER_KAIHO_ARR(SLOT_COUNT, std::array<int, STICKER_STAGE_MAX + 1>{}),
      STICKER_ARR(1) {
  BONAS_STAGE_LEVEL = {0, 2, 2, 2};
  tables.setStageTableParsedHook([this] { addToPlayData(); });
}

// The hook captures this object, so it is taken out before the tables could call into a destroyed
// Pro.
Pro::~Pro() { tables.setStageTableParsedHook(nullptr); }

// Gives 0 for a stage outside the table or a slot outside 1 to 50, so the result can index the
// per-stage lists without a further test. Writers have to treat 0 as "no such stage".
int Pro::slotOf(int stage) {
  if (stage < 1 || stage > tables.getStageNum()) return 0;
  int slot = tables.getSaveKanriNo(stage);
  return validSlot(slot) ? slot : 0;
}

// ---- stage states ----

int Pro::checkStageStat(int stage) { return STAGE_STAT_ARR[slotOf(stage)]; }

// Takes the number as the slot itself, without asking the stage table as checkStageStat does.
int Pro::getStageState(int stage) const { return validSlot(stage) ? STAGE_STAT_ARR[stage] : 0; }

bool Pro::isCleared(int stage) {
  int state = checkStageStat(stage);
  return state == Tables::STEP_CLEAR_TAIKI || state == Tables::STEP_CLEAR;
}

// States only move forward: MIKAIHO, KAIHO_TAIKI, then NEW or straight to TAIKI, CLEAR_TAIKI,
// CLEAR. Any other request is dropped silently, so setStageSelectNo can ask for TAIKI on a cleared
// stage without undoing the clear. The flush is requested even when the change is refused.
void Pro::changeStageStat(int stage, int wanted) {
  soFlushFlg = 1;
  int slot = slotOf(stage);
  if (slot == 0) return;
  int& state = STAGE_STAT_ARR[slot];
  bool allowed = (state == Tables::STEP_MIKAIHO && wanted == Tables::STEP_KAIHO_TAIKI) ||
                 (state == Tables::STEP_KAIHO_TAIKI && (wanted == Tables::STEP_NEW || wanted == Tables::STEP_TAIKI)) ||
                 (state == Tables::STEP_NEW && wanted == Tables::STEP_TAIKI) ||
                 (state == Tables::STEP_TAIKI && wanted == Tables::STEP_CLEAR_TAIKI) ||
                 (state == Tables::STEP_CLEAR_TAIKI && wanted == Tables::STEP_CLEAR);
  if (!allowed) return;
  state = wanted;
  if (wanted == Tables::STEP_CLEAR) {
    // The clear mark has been shown: store it at once so that it never plays twice.
    writeList("stageStatArr", slot, wanted);
    so.flush();
  }
}

void Pro::setStageSelectNo(int stage) {
  stageSelectNo = stage;
  lastStageNo = stage;
  value("lastStageNo") = stage;
  changeStageStat(stage, Tables::STEP_TAIKI);
  soFlushFlg = 1;
}

bool Pro::setNextStageSelectNo() {
  if (stageSelectNo >= tables.getStageNum()) return true;
  if (checkStageStat(stageSelectNo + 1) == Tables::STEP_MIKAIHO) return false;
  setStageSelectNo(stageSelectNo + 1);
  return true;
}

int Pro::getLastStageNo() {
  if (lastStageNo == 0) lastStageNo = 1;
  return lastStageNo;
}

// Opens just the first regular stage still locked, whichever stage was cleared: with 1 to 5 open,
// stage 6 opens. The bonus stages follow once the last regular stage is cleared; CLEAR_TAIKI
// already counts, so the caller must record the clear before calling.
void Pro::unlockNextStage() {
  for (int n = 1; n <= NOMAL_STAGE_MAX; ++n) {
    if (checkStageStat(n) == Tables::STEP_MIKAIHO) {
      changeStageStat(n, Tables::STEP_KAIHO_TAIKI);
      break;
    }
  }
  if (isCleared(NOMAL_STAGE_MAX)) {
    for (int bonus : {32, 36, 40})
      if (checkStageStat(bonus) == Tables::STEP_MIKAIHO) changeStageStat(bonus, Tables::STEP_KAIHO_TAIKI);
  }
}

void Pro::setEndFlg(const std::string& endTag) {
  std::string word = endTag;
  Tables::NumberMatch number = Tables::numberExp(endTag);
  // A positive number is cut out of the tag, so that the comparison below sees the word alone.
  if (number.found() && number.value > 0) word.erase(number.position, number.length);

  if (word == "CLEAR") {
    interClearFlg = 1;
    // Only a stage still in TAIKI is a first clear. Replaying a cleared one sets interClearFlg but
    // sends no event and unlocks nothing.
    if (checkStageStat(stageSelectNo) == Tables::STEP_TAIKI) {
      SysUtil::sendStageClearEvent(stageSelectNo, false);
      firstClearFlg = 1;
      changeStageStat(stageSelectNo, Tables::STEP_CLEAR_TAIKI);
      unlockNextStage();
      soFlushFlg = 1;
    }
  }

  // Stickers reached in the play are granted for any end tag, not just a clear.
  if (RESULT_STICKER_ARR.empty()) return;
  int slot = slotOf(stageSelectNo);
  for (int serial : RESULT_STICKER_ARR) {
    int local = getStickerLocalNo(serial);
    if (slot == 0 || local < 1 || local > STICKER_STAGE_MAX) continue;
    // Owned stickers are skipped, so the event goes out once for each sticker.
    if (STICKER_KAIHO_ARR[slot][local] == Tables::STICKER_STEP_KAIHO) continue;
    SysUtil::sendEvent("StickerGet", serial);
    STICKER_KAIHO_ARR[slot][local] = Tables::STICKER_STEP_KAIHO;
    writeNested("stickerKaihoArr", slot, local, Tables::STICKER_STEP_KAIHO);
  }
  soFlushFlg = 1;
}

void Pro::tutorialEnd() {
  if (isTutorial != 0) return;
  isTutorial = 1;
  value("tutorial") = 1;
  setEndFlg("CLEAR");
  soFlushFlg = 1;
}

// ---- stickers ----

void Pro::setStickerStatGameScene(int local) {
  // Turns the local number into a serial by searching the index, then only notes the sticker as
  // reached; ownership is granted later by setEndFlg.
  int slot = slotOf(stageSelectNo);
  int serial = 0;
  for (int s = 1; s <= STICKER_MAX; ++s) {
    if (STICKER_ARR[s].slot == slot && STICKER_ARR[s].local == local) {
      serial = s;
      break;
    }
  }
  if (serial == 0 || slot == 0) return;
  // Keeps the list sorted and free of duplicates, so reaching a sticker twice in one play lists it
  // once.
  auto addSorted = [](std::vector<int>& list, int s) {
    if (std::find(list.begin(), list.end(), s) == list.end()) list.push_back(s);
    std::sort(list.begin(), list.end());
  };
  addSorted(RESULT_STICKER_ARR, serial);
  if (STICKER_KAIHO_ARR[slot][local] == Tables::STICKER_STEP_KAIHO) return;
  newgetFlg = true;
  addSorted(RESULT_NEW_STICKER_ARR, serial);
  soFlushFlg = 1;
}

// Reading clears the flag: a second call returns false until another unowned sticker is reached.
bool Pro::getnewflg() {
  bool flg = newgetFlg;
  newgetFlg = false;
  return flg;
}

int Pro::getStickerStat(int serial) const {
  if (serial < 1 || serial > STICKER_MAX) return 0;
  const StickerEntry& e = STICKER_ARR[serial];
  return STICKER_KAIHO_ARR[e.slot][e.local];
}

int Pro::getStickerStatLocal(int stage, int local) {
  int slot = tables.getSaveKanriNo(stage);
  if (slot < 0 || slot > STAGE_MAX || !validSlot(slot)) return 0;
  // A number above the stage's own sticker count reads as 0, although the row has room for it.
  if (local < 0 || local > tables.getStickerNum(stage) || local > STICKER_STAGE_MAX) return 0;
  return STICKER_KAIHO_ARR[slot][local];
}

int Pro::getStickerLocalNo(int serial) const {
  return (serial >= 1 && serial <= STICKER_MAX) ? STICKER_ARR[serial].local : 0;
}

std::string Pro::getStickerTag(int serial) const {
  return (serial >= 1 && serial <= STICKER_MAX) ? STICKER_ARR[serial].tag : "";
}

std::string Pro::hoseiStickerNo(int number) {
  std::string digits = std::to_string(number);
  // 7 becomes "No.007", while 1234 stays whole. The size test also keeps the unsigned subtraction
  // from wrapping.
  if (static_cast<int>(digits.size()) < STICKER_NO_KETA_MAX) digits.insert(0, STICKER_NO_KETA_MAX - digits.size(), '0');
  return "No." + digits;
}

// Stickers with only their hint opened are not counted.
int Pro::getStickerGetMAX() {
  int owned = 0;
  for (int s = 1; s <= STICKER_MAX; ++s)
    if (getStickerStat(s) == Tables::STICKER_STEP_KAIHO) ++owned;
  return owned;
}

void Pro::setStickerHintKaiho(int serial) {
  if (serial < 1 || serial > STICKER_MAX) return;
  const StickerEntry& e = STICKER_ARR[serial];
  // Reading a sticker's hint never takes away a sticker already owned.
  if (STICKER_KAIHO_ARR[e.slot][e.local] == Tables::STICKER_STEP_KAIHO) return;
  STICKER_KAIHO_ARR[e.slot][e.local] = Tables::STICKER_STEP_HINT_KAIHO;
  writeNested("stickerKaihoArr", e.slot, e.local, Tables::STICKER_STEP_HINT_KAIHO);
  // Paid for with a video, and the album never runs the batched flush: store it at once.
  so.flush();
}

// Grants sticker 1 of the last regular stage directly, without the result lists or the StickerGet
// event.
void Pro::getLastSticker() {
  int slot = slotOf(NOMAL_STAGE_MAX);
  if (slot == 0) return;
  STICKER_KAIHO_ARR[slot][1] = Tables::STICKER_STEP_KAIHO;
  writeNested("stickerKaihoArr", slot, 1, Tables::STICKER_STEP_KAIHO);
  soFlushFlg = 1;
}

// Overwrites a hint-opened state too, and sends no event.
void Pro::setStickerStat(int serial) {
  if (serial < 1 || serial > STICKER_MAX) return;
  const StickerEntry& e = STICKER_ARR[serial];
  STICKER_KAIHO_ARR[e.slot][e.local] = Tables::STICKER_STEP_KAIHO;
  writeNested("stickerKaihoArr", e.slot, e.local, Tables::STICKER_STEP_KAIHO);
  soFlushFlg = 1;
}

// Numbers the stickers by stage, then by local number: if stage 1 has three, the first of stage 2
// is serial 4. Entry 0 is a filler so that a serial is also the index. The list is rebuilt from
// scratch, so a repeated call adds no duplicates.
void Pro::buildStickerIndex() {
  STICKER_ARR.assign(1, StickerEntry());
  for (int n = 1; n <= STAGE_MAX; ++n) {
    int slot = slotOf(n);
    std::string tag = tables.getStageTag(n);
    // Capped at the row length of STICKER_KAIHO_ARR, which the stored local number later indexes.
    int count = std::min(tables.getStickerNum(n), STICKER_STAGE_MAX);
    for (int local = 1; local <= count; ++local)
      STICKER_ARR.push_back({STICKER_TAG + tag + "_" + std::to_string(local), slot, local});
  }
  // The filler entry is not a sticker.
  STICKER_MAX = static_cast<int>(STICKER_ARR.size()) - 1;
}

// ---- hints ----

int Pro::getHintKaihoFlg(int slot, int hint) const {
  if (!validSlot(slot) || hint < 1 || hint > 3) return 0;
  return HINT_KAIHO_ARR[slot][hint];
}

void Pro::setHintKaihoFlg(int slot, int hint) {
  if (!validSlot(slot) || hint < 1 || hint > 3) return;
  HINT_KAIHO_ARR[slot][hint] = 1;
  writeNested("hintKaihoArr", slot, hint, 1);
  SysUtil::sendEventUnique("hint-" + MyUtil::formatZero(slot, 3), hint);
  // Paid for with a video: store it at once.
  so.flush();
}

// ---- batched flush ----

void Pro::_loop() {
  // Stage states other than CLEAR have changed in memory only, so the lists are copied into the
  // map before the flush. However many changes set the flag since the last call, they cost one
  // flush.
  if (soFlushFlg == 0) return;
  // STAGE_MAX is a public field that can be changed, so the second test keeps the index inside the
  // list.
  for (int n = 1; n <= STAGE_MAX && n < SLOT_COUNT; ++n) writeList("stageStatArr", n, STAGE_STAT_ARR[n]);
  for (int i = 1; i <= 9; ++i) writeList("bonasStageItem", i, BONAS_STAGE_ITEM[i]);
  for (int b = 1; b <= 3; ++b) writeList("bonasStageScore", b, BONAS_STAGE_SCORE[b]);
  so.flush();
  soFlushFlg = 0;
}
