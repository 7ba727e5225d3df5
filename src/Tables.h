// The game's fixed data: the stage table (43 stages in play order), hints, stickers,
// the bonus prize names and the layouts of the three bonus games, each read from its
// data file when it is first needed, plus the state constants every part compares
// against and the pattern that finds the number in an end tag.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "common/MyUtil.h"

class TextManager;

class Tables {
 public:
  // Stage states.
  static constexpr int STEP_MIKAIHO = 0;      // locked
  static constexpr int STEP_KAIHO_TAIKI = 1;  // unlocked, unlock animation not yet shown
  static constexpr int STEP_NEW = 2;          // unlocked and shown as new
  static constexpr int STEP_TAIKI = 3;        // playable, not yet cleared
  static constexpr int STEP_CLEAR_TAIKI = 4;  // cleared, clear mark not yet shown
  static constexpr int STEP_CLEAR = 5;        // cleared and clear mark shown
  // Sticker states.
  static constexpr int STICKER_STEP_MIKAIHO = 0;     // hidden, hint locked
  static constexpr int STICKER_STEP_HINT_KAIHO = 1;  // not owned, hint readable
  static constexpr int STICKER_STEP_KAIHO = 100;     // owned

  // Where the number of an end tag stands: at the first digit, two digits when that
  // digit is 1 to 9 and another digit follows, else one ("BAD12" gives 12, "CLEAR" none).
  struct NumberMatch {
    size_t position = std::string::npos;
    size_t length = 0;
    int value = 0;
    bool found() const { return position != std::string::npos; }
  };
  static NumberMatch numberExp(const std::string& text);

  explicit Tables(const TextManager& textManager);

  // Run once, right after the stage table has been parsed: the progress builds its
  // per-stage records from it.
  void setStageTableParsedHook(std::function<void()> hook) { stageTableParsedHook = std::move(hook); }

  // Stage table; stage numbers from 1 to getStageNum().
  int getSaveKanriNo(int stage);
  std::string getStageTag(int stage);
  std::string getStageName(int stage);
  int getStageTile(int stage);
  int getStageTileStandard(int stage);
  bool getStageIsMoveBtn(int stage);
  int getStageIsUpDownBtn(int stage);
  int getStageIsStartBtn(int stage);
  int getClearPosX(int stage);
  int getClearPosY(int stage);
  int getStageTileRetry(int stage);
  int getChangeLogo(int stage);
  int tileL120(int stage);
  int getNewPosX(int stage);
  int getNewPosY(int stage);
  int getStageNum();
  // The number of stages without parsing anything: 0 until the stage table is parsed.
  int getMaximumStageNum() const { return stageNum; }
  int MAXIMUM_STAGE_NUM() const { return stageNum; }

  // Hints: the stage's hint count (0 to 3) and the text of hint 1 to 3.
  int getHintNum(int stage);
  std::string getHintContent(int stage, int hintNo);

  // Stickers by serial (1 to getStickerMax()) and by stage.
  int getStickerStageNo(int serial);
  int getStickerNum(int stage);
  std::string getStickerName(int serial);
  std::string getStickerHint(int serial);
  int getStickerRarity(int serial);
  int getStickerMax();

  // Bonus data: prize j (1 to 3) of bonus stage 32, 36 or 40, and the three layouts,
  // read afresh at every call so that every play starts from the file's values.
  std::string GetItemName(int stage, int itemID);
  std::vector<std::vector<int>> GetBonasStage1_bigData() const;
  std::vector<int> GetBonas2StageData() const;
  std::vector<int> GetBonas3StageData() const;

  // The number with zeros in front up to `digits` digits.
  static std::string convertNum(int num, int digits);
  // Not the number the player sees; the episode number is Pro::StegeNumSet.
  [[deprecated("2026/12/27: use Pro::StegeNumSet")]] int getDispStageNo(int stage);

 private:
  struct Sticker {
    int stage = 0;
    std::string title;
    std::string hint;
    int rarity = 0;
  };

  // The file's rows, or nothing (and an error line, once) when the file was not read.
  bool readTable(const std::string& fileName, MyUtil::Table& rows) const;
  bool ensureStageTable();
  bool ensureHintTable();
  bool ensureItemNames();
  void parseStickerTable();
  const std::string& stageCell(int stage, int column);
  int stageInt(int stage, int column);

  const TextManager& text;
  std::function<void()> stageTableParsedHook;
  mutable std::set<std::string> reportedFiles;

  bool stageParsed = false;
  MyUtil::Table stageRows;
  int stageNum = 0;

  bool hintParsed = false;
  MyUtil::Table hintRows;
  std::vector<int> hintCounts;  // by row number

  MyUtil::Table stickerRows;
  std::vector<Sticker> stickers;   // by serial, entry 0 unused
  std::vector<int> stickerCounts;  // by stage number
  int stickerMax = 0;

  bool itemNamesParsed = false;
  MyUtil::Table itemNameRows;
};
