// The bonus-game records (items won, best scores, chosen levels, levels cleared),
// the episode numbers, and the prompts that other scenes ask the progress for.
#include <algorithm>

#include "Main.h"
#include "Tables.h"
#include "lib/Pro.h"
#include "system/BaseSharedObject.h"
#include "system/Utils/SysUtil.h"

namespace {
bool isBonusNo(int b) { return b >= 1 && b <= 3; }
}  // namespace

// The bonus game of a stage by its tag: the sixth character, "BONAS1" to "BONAS3".
int Pro::bonusNoFromTag(int stage) {
  // A tag "BONAS2" gives '2' - '0' = 2. A tag shorter than six characters, or one without a digit
  // there, gives 0, which isBonusNo rejects.
  std::string tag = tables.getStageTag(stage);
  if (tag.size() < 6 || tag[5] < '0' || tag[5] > '9') return 0;
  return tag[5] - '0';
}

int Pro::BonasStegeNumSet(int stage) {
  switch (stage) {
    case 32: return 1;
    case 36: return 2;
    case 40: return 3;
    default: return stage;
  }
}

// Closes the gaps that stages 32, 36 and 40 leave in the numbering, so the other stages count on
// without a break: 31 stays 31, 33 becomes 32, 37 becomes 35 and 41 becomes 38. Stages 32, 36 and
// 40 themselves come back unchanged.
int Pro::StegeNumSet(int stage) {
  if (stage >= 41) return stage - 3;
  if (stage >= 37 && stage <= 39) return stage - 2;
  if (stage >= 33 && stage <= 35) return stage - 1;
  return stage;
}

std::array<int, 4> Pro::GetItem(int stage) {
  std::array<int, 4> owned{};
  int b = bonusNoFromTag(stage);
  if (!isBonusNo(b)) return owned;
  // The records lie flat, three to a bonus game and counted from 1: item 3 of game 2 is at (2 - 1)
  // * 3 + 3 = 6. Entry 0 of the result stays 0.
  for (int item = 1; item <= BONAS_STAGE_ITEM_MAX; ++item) owned[item] = BONAS_STAGE_ITEM[(b - 1) * 3 + item];
  return owned;
}

void Pro::SetPlusStage(int stage, int item) {
  if (item < 1 || item > BONAS_STAGE_ITEM_MAX) return;
  int b = bonusNoFromTag(stage);
  // An item opens the stage that many places after the bonus stage, so item 2 of stage 32 opens
  // 34. A stage past STEP_MIKAIHO is left alone, which makes a repeated call harmless.
  if (!isBonusNo(b) || checkStageStat(stage + item) != Tables::STEP_MIKAIHO) return;
  changeStageStat(stage + item, Tables::STEP_KAIHO_TAIKI);
  BONAS_STAGE_ITEM[(b - 1) * 3 + item] = 1;
  soFlushFlg = 1;
  newItemFlg = true;
}

int Pro::GetScore(int stage) {
  int b = bonusNoFromTag(stage);
  return isBonusNo(b) ? BONAS_STAGE_SCORE[b] : 0;
}

void Pro::SetScore(int stage, int score) {
  int b = bonusNoFromTag(stage);
  // Only a strictly higher score counts: equalling the best leaves the record alone and clears
  // scoreFlag.
  if (isBonusNo(b) && score > BONAS_STAGE_SCORE[b]) {
    BONAS_STAGE_SCORE[b] = score;
    soFlushFlg = 1;
    scoreFlag = true;
  } else {
    scoreFlag = false;
  }
}

int Pro::GetBonasLevel(int stage) const {
  int b = BonasStegeNumSet(stage);
  return isBonusNo(b) ? BONAS_STAGE_LEVEL[b] : 0;
}

void Pro::SetBonasLevel(int level) {
  int b = BonasStegeNumSet(getLastStageNo());
  if (!isBonusNo(b) || level < 1 || level > 3) return;
  BONAS_STAGE_LEVEL[b] = level;
  writeList("bonasStageLEVEL", b, level);
  so.flush();
}

void Pro::setBonasState() {
  int stage = getLastStageNo();
  int b = BonasStegeNumSet(stage);
  int level = GetBonasLevel(stage);
  if (!isBonusNo(b) || level < 1 || level > 3) return;
  int index = (b - 1) * 3 + level;
  // Stops here when this level was cleared before, so the write, the flush and the event happen on
  // the first clear only.
  if (BONAS_STAGE_STAT[index] == 1) return;
  BONAS_STAGE_STAT[index] = 1;
  writeList("bonasStageSTAT", index, 1);
  so.flush();
  if (level == 3) SysUtil::sendEventUnique("BONUS_HARD_CLEAR-" + std::to_string(b));
}

bool Pro::GetBonasHardClear(int stage) const {
  int b = BonasStegeNumSet(stage);
  return isBonusNo(b) && BONAS_STAGE_STAT[(b - 1) * 3 + 3] == 1;
}

void Pro::addEventClear(int stage, int item) {
  if (item == 4) item = 3;
  if (item < 1 || item > BONAS_STAGE_ITEM_MAX) return;
  // An owned item sends nothing, so this has to run before SetPlusStage marks the same item as
  // won.
  if (GetItem(stage)[item] == 1) return;
  int last = getLastStageNo();
  int b = BonasStegeNumSet(last);
  SysUtil::sendEventUnique("BONUS" + std::to_string(b) + "_CLARE_ITEM-" + std::to_string(item) + "-LEVEL-" +
                           std::to_string(GetBonasLevel(last)));
}

// ---- prompts ----

int Pro::clearedStageCount() {
  int cleared = 0;
  for (int n = 1; n <= tables.getStageNum(); ++n)
    if (isCleared(n)) ++cleared;
  return cleared;
}

bool Pro::checkInterConditions(int limit) { return clearedStageCount() >= limit; }

// Asks at most twice, as reviewFlg moves on: at 5 cleared stages while it is 0, then at 26
// including NOMAL_STAGE_MAX while it is 1. Other values end the asking.
bool Pro::getReviewTiming() {
  if (reviewFlg == 0) return clearedStageCount() >= 5;
  if (reviewFlg == 1) return clearedStageCount() >= 26 && isCleared(NOMAL_STAGE_MAX);
  return false;
}

void Pro::setReviewFlg(int v) {
  reviewFlg = v;
  value("reviewFlg") = v;
  soFlushFlg = 1;
}

bool Pro::getadpopOpenTiming() { return isAdpop == 0 && clearedStageCount() >= 3; }

void Pro::endAnmEnd() {
  if (isEndAnm != 0) return;
  isEndAnm = 1;
  value("endAnm") = 1;
  soFlushFlg = 1;
}

int Pro::_MarginCorrection() const {
  const Main* app = Main::getInstance();
  int stageHeight = app ? app->stageHeight : 1120;
  int displayHeight = app ? app->displayHeight : 1120;
  int displayHeightMax = app ? app->displayHeightMax : 1270;
  // The larger margin wins, so a display taller than displayHeightMax is treated as that height.
  // With a stage of 1120, a display of 1400 and a maximum of 1270, the margins are -140 and -75,
  // and -75 is returned.
  return std::max((stageHeight - displayHeight) / 2, (stageHeight - displayHeightMax) / 2);
}
