// Setting up the progress: the first-run keys, the upgrades of old saves, loading
// the records into memory, and the check that opens the bonus games for old saves.
#include <algorithm>

#include "Main.h"
#include "Tables.h"
#include "lib/Pro.h"
#include "system/BaseSharedObject.h"
#include "tessel/core/Log.h"

using platform::Value;

namespace {
const char* kProgressLists[] = {"stageStatArr", "hintKaihoArr", "stickerKaihoArr", "initDataFlgArr"};

// A stage's hint or sticker record that holds anything above its first value of 0.
bool holdsProgress(const Value& record) {
  if (!record.isArrayKind()) return false;
  for (const Value& element : record.elements()) {
    if (element.toInt() > 0) return true;
  }
  return false;
}
}

void Pro::createPlayData() {
  if (readInt("ini") == 0) {
    // A new save. Only missing keys get their first-run value, so a save that lost
    // just its marker keeps the progress it holds.
    for (const char* key : kProgressLists) {
      auto it = so.data.find(key);
      if (it != so.data.end() && it->second.length() > 0) {
        tessel::Log::logWarning("Pro", "createPlayData() @ ini is missing but " + std::string(key) +
                                           " holds records; keeping them");
        break;
      }
    }
    value("ini") = 1;
    setDefault("soundFlg", 0);
    setDefault("tutorial", 0);
    setDefault("reviewFlg", 0);
    setDefault("lastStageNo", 0);
    setDefault("endAnm", 0);
    for (const char* key : kProgressLists) setDefault(key, Value::array());
    setDefault("kaihoStageNoStock", Value::array());
    setDefault("updateIni", 1);
    setDefault("bonasStageItem", Value::array());
    setDefault("bonasStageScore", Value::array());
    setDefault("initupdate3_0_0", 1);
    setDefault("bonasStageLEVEL", Value::array());
    setDefault("bonasStageSTAT", Value::array());
    setDefault("isAdpop", 0);
    so.flush();
  } else {
    // Saves from before the bonus games, then from before their levels. These reach
    // the store with the set-up's flush at the first use of the stage table.
    if (readInt("updateIni") == 0) {
      value("updateIni") = 1;
      setDefault("bonasStageItem", Value::array());
      setDefault("bonasStageScore", Value::array());
    }
    if (readInt("initupdate3_0_0") == 0) {
      value("initupdate3_0_0") = 1;
      setDefault("bonasStageLEVEL", Value::array());
      setDefault("bonasStageSTAT", Value::array());
    }
  }

  isTutorial = readInt("tutorial");
  reviewFlg = readInt("reviewFlg");
  lastStageNo = readInt("lastStageNo");
  isEndAnm = readInt("endAnm");
  isAdpop = readInt("isAdpop");
  if (Main* app = Main::getInstance()) app->soundFlg = readInt("soundFlg");
  for (int b = 1; b <= 3; ++b) {
    BONAS_STAGE_LEVEL[b] = readListInt("bonasStageLEVEL", b);
    for (int level = 1; level <= 3; ++level) {
      int index = (b - 1) * 3 + level;
      BONAS_STAGE_STAT[index] = readListInt("bonasStageSTAT", index);
    }
  }

  if (TUTORIAL_OFF > 0 && isTutorial == 0) {
    lastStageNo = 1;
    value("lastStageNo") = 1;
    isTutorial = 1;
    value("tutorial") = 1;
    so.flush();
  }
}

void Pro::addToPlayData() {
  if (readInt("iniupStage") == 0) {
    value("iniupStage") = 1;
    for (int b = 1; b <= 3; ++b) {
      BONAS_STAGE_LEVEL[b] = 2;
      writeList("bonasStageLEVEL", b, 2);
      for (int level = 1; level <= 3; ++level) {
        int index = (b - 1) * 3 + level;
        writeList("bonasStageSTAT", index, BONAS_STAGE_STAT[index]);
      }
    }
    value("initupdate3_0_0") = 1;
    so.flush();
  }
  if (playDataAdded) return;
  playDataAdded = true;

  int stageNum = tables.getStageNum();
  if (stageNum > SLOT_COUNT - 1) {
    tessel::Log::logError("Pro", "addToPlayData() @ " + std::to_string(stageNum) + " stages; the progress keeps " +
                                     std::to_string(SLOT_COUNT - 1));
    stageNum = SLOT_COUNT - 1;
  }
  STAGE_MAX = stageNum;

  for (int n = 1; n <= STAGE_MAX; ++n) {
    int slot = slotOf(n);
    if (slot == 0 || readListInt("initDataFlgArr", slot) > 0) continue;
    writeList("initDataFlgArr", slot, 1);
    // A stage opened before it existed in this save (kaihoStageNoStock) starts unlocked.
    int state = Tables::STEP_MIKAIHO;
    Value& stock = list("kaihoStageNoStock");
    auto& waiting = stock.elements();
    auto it = std::find_if(waiting.begin(), waiting.end(), [n](const Value& v) { return v.toInt() == n; });
    if (it != waiting.end()) {
      waiting.erase(it);
      state = Tables::STEP_KAIHO_TAIKI;
    }
    // A mark lost to a damaged save must not take back what the stage's records hold:
    // only records that hold nothing get their first values.
    writeList("stageStatArr", slot, std::max(state, readListInt("stageStatArr", slot)));
    Value& hints = list("hintKaihoArr")[static_cast<size_t>(slot)];
    if (!holdsProgress(hints)) hints = Value::array({Value(), 0, 0, 0});
    int stickerStart = Tables::STICKER_STEP_HINT_KAIHO;
    if (TEST_MODE == 4 || TEST_MODE == 5) stickerStart = Tables::STICKER_STEP_KAIHO;
    Value stickers = Value::array({Value()});
    for (int local = 1; local <= STICKER_STAGE_MAX; ++local) stickers.push(stickerStart);
    if (TEST_MODE == 5 && n == 43) stickers[1] = Tables::STICKER_STEP_HINT_KAIHO;
    Value& held = list("stickerKaihoArr")[static_cast<size_t>(slot)];
    if (!holdsProgress(held)) held = stickers;
  }

  if (readInt("iniStage") == 0) {
    value("iniStage") = 1;
    // The opening states only ever raise a stage: a save that lost this mark keeps its clears.
    const auto open = [this](int n, int state) {
      writeList("stageStatArr", slotOf(n), std::max(state, readListInt("stageStatArr", slotOf(n))));
    };
    if (TEST_MODE > 0) {
      for (int n = 1; n <= std::min(25, STAGE_MAX); ++n) open(n, Tables::STEP_CLEAR);
      for (int n = 26; n <= std::min(30, STAGE_MAX); ++n) open(n, Tables::STEP_TAIKI);
    } else {
      for (int n = 1; n <= std::min(5, STAGE_MAX); ++n) open(n, Tables::STEP_TAIKI);
    }
    writeNested("stickerKaihoArr", slotOf(1), 1, Tables::STICKER_STEP_KAIHO);
  }
  so.flush();

  for (int n = 1; n <= STAGE_MAX; ++n) {
    int slot = slotOf(n);
    if (slot == 0) continue;
    STAGE_STAT_ARR[slot] = readListInt("stageStatArr", slot);
    for (int h = 1; h <= 3; ++h) HINT_KAIHO_ARR[slot][h] = readNestedInt("hintKaihoArr", slot, h);
    int count = std::min(tables.getStickerNum(n), STICKER_STAGE_MAX);
    for (int local = 1; local <= count; ++local)
      STICKER_KAIHO_ARR[slot][local] = readNestedInt("stickerKaihoArr", slot, local);
  }
  for (int i = 1; i <= 9; ++i) BONAS_STAGE_ITEM[i] = readListInt("bonasStageItem", i);
  for (int b = 1; b <= 3; ++b) BONAS_STAGE_SCORE[b] = readListInt("bonasStageScore", b);
  buildStickerIndex();
}

void Pro::bonasCheck() {
  if (checkStageStat(32) != Tables::STEP_MIKAIHO) return;
  int finale = checkStageStat(NOMAL_STAGE_MAX);
  if (finale == Tables::STEP_CLEAR) {
    bonasPopFlg = true;
  } else if (finale == Tables::STEP_CLEAR_TAIKI) {
    bonasPopFlg = false;
  } else {
    return;
  }
  changeStageStat(32, Tables::STEP_KAIHO_TAIKI);
  so.flush();
}
