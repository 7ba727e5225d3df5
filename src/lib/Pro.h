// The player's progress: stage states and unlocks, stickers, hints, the bonus-game
// records, a few flags carried between scenes and the prompts that depend on them.
// It is held in memory and written to the save store under fixed keys; stage states,
// bonus items and scores reach the store's map with the batched flush (_loop), every
// other record at the moment it changes.
//
// Every per-stage record is indexed by the stage's save slot (the stage table's `no`,
// equal to the stage number); the lists have room for 50 stages, entry 0 unused.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/value.h"

class BaseSharedObject;
class Tables;

class Pro {
 public:
  static constexpr int SELECT_PAGE_MAX = 10;
  static constexpr int STICKER_STAGE_MAX = 10;   // sticker entries per stage in the save
  static constexpr int STICKER_NO_KETA_MAX = 3;  // digits of a shown sticker number
  static constexpr int BONAS_STAGE_MAX = 3;
  static constexpr int BONAS_STAGE_ITEM_MAX = 3;
  static constexpr int SLOT_COUNT = 51;
  // The bitmap cache's prefix of sticker pictures.
  static inline const std::string STICKER_TAG = "STICKER_BMP_";

  // Takes the save store and the tables; the first parse of the stage table runs the
  // per-stage set-up (addToPlayData).
  Pro(BaseSharedObject& so, Tables& tables);
  ~Pro();
  Pro(const Pro&) = delete;
  Pro& operator=(const Pro&) = delete;

  // Fields that other parts read and write (run only).
  int STAGE_MAX = 50;
  int NOMAL_STAGE_MAX = 31;
  std::vector<int> RESULT_STICKER_ARR;      // stickers reached in this play, by serial
  std::vector<int> RESULT_NEW_STICKER_ARR;  // of those, the ones not owned when reached
  int isAdpop = 0;
  bool bonasPopFlg = false;
  bool newItemFlg = false;
  bool scoreFlag = false;
  int BonasScore = 0;
  int GetBonasItem = 0;
  std::array<int, 3> bonas1RetryFood{};
  bool sealCmpFlg = true;
  int TEST_MODE = 0;
  int TUTORIAL_OFF = 0;

  // Set-up (ProSetup.cpp).
  void createPlayData();
  void addToPlayData();
  void bonasCheck();

  // Stage choice and states.
  int checkStageStat(int stage);
  int getStageState(int stage) const;
  bool isCleared(int stage);
  void changeStageStat(int stage, int wanted);
  void setStageSelectNo(int stage);
  int getStageSelectNo() const { return stageSelectNo; }
  // Chooses the stage after the current one, the way setStageSelectNo does; the last
  // stage stays chosen. False, choosing nothing, while that stage is still locked (a
  // bonus prize opens only the stage it names).
  bool setNextStageSelectNo();
  int getLastStageNo();
  void setEndFlg(const std::string& endTag);
  bool getTutorialFlg() const { return isTutorial == 0; }
  void tutorialEnd();

  // Stickers: serial over the whole sticker table, local number within the stage.
  void setStickerStatGameScene(int local);
  bool getnewflg();
  int getStickerStat(int serial) const;
  int getStickerStatLocal(int stage, int local);
  int getStickerLocalNo(int serial) const;
  std::string getStickerTag(int serial) const;
  static std::string hoseiStickerNo(int number);
  int getStickerMAX() const { return STICKER_MAX; }
  int getStickerGetMAX();
  void setStickerHintKaiho(int serial);
  void getLastSticker();
  void setStickerStat(int serial);

  // Hints, by save slot and hint 1 to 3.
  int getHintKaihoFlg(int slot, int hint) const;
  void setHintKaihoFlg(int slot, int hint);

  // Flags between scenes, never stored.
  void setRetryFlg(int flg) { isRetryFlg = flg; }
  int getRetryFlg() const { return isRetryFlg; }
  void setNextFlg(int flg) { isNextFlg = flg; }
  int getNextFlg() const { return isNextFlg; }
  void setChangeBGMFlg(int flg) { isChangeBGMFlg = flg; }
  int getChangeBGMFlg() const { return isChangeBGMFlg; }
  void setSceneChangeTimingFlg(const std::string& tag) { isSceneChangeTimingFlg = tag; }
  const std::string& getSceneChangeTimingFlg() const { return isSceneChangeTimingFlg; }

  // The batched flush, at most once a frame.
  void _loop();
  bool isFlushPending() const { return soFlushFlg != 0; }

  // Bonus games (ProBonus.cpp); stage is 32, 36 or 40.
  std::array<int, 4> GetItem(int stage);  // entries 1 to 3
  void SetPlusStage(int stage, int item);
  int GetScore(int stage);
  void SetScore(int stage, int score);
  int GetBonasLevel(int stage) const;
  void SetBonasLevel(int level);
  void setBonasState();
  bool GetBonasHardClear(int stage) const;
  void addEventClear(int stage, int item);
  static int BonasStegeNumSet(int stage);
  // The episode number the player sees: the bonus games are not counted.
  static int StegeNumSet(int stage);

  // Prompts and layout values (ProBonus.cpp).
  bool checkInterConditions(int limit = 3);
  int getInterClearFlg() const { return interClearFlg; }
  void resetInterClearFlg() { interClearFlg = 0; }
  int getFirstClearFlg() const { return firstClearFlg; }
  void resetFirstClearFlg() { firstClearFlg = 0; }
  bool getReviewTiming();
  int getReviewFlg() const { return reviewFlg; }
  void setReviewFlg(int value);
  bool getadpopOpenTiming();
  bool getEndAnmFlg() const { return isEndAnm == 0; }
  void endAnmEnd();
  int getPageMax() const { return SELECT_PAGE_MAX; }
  int _MarginCorrection() const;
  int getStdY() const { return _MarginCorrection(); }

 private:
  struct StickerEntry {
    std::string tag;  // picture name
    int slot = 0;
    int local = 0;
  };

  int slotOf(int stage);
  bool validSlot(int slot) const { return slot >= 1 && slot < SLOT_COUNT; }
  void unlockNextStage();
  int clearedStageCount();
  int bonusNoFromTag(int stage);
  void buildStickerIndex();

  // The save map (ProSaveMap.cpp).
  platform::Value& value(const std::string& key);
  int readInt(const std::string& key) const;
  int readListInt(const std::string& key, int index) const;
  int readNestedInt(const std::string& key, int slot, int index) const;
  platform::Value& list(const std::string& key);
  void writeList(const std::string& key, int index, int v);
  void writeNested(const std::string& key, int slot, int index, int v);
  void setDefault(const std::string& key, const platform::Value& v);

  BaseSharedObject& so;
  Tables& tables;

  std::vector<int> STAGE_STAT_ARR;
  std::vector<std::array<int, 4>> HINT_KAIHO_ARR;
  std::vector<std::array<int, STICKER_STAGE_MAX + 1>> STICKER_KAIHO_ARR;
  std::vector<StickerEntry> STICKER_ARR;  // by serial, entry 0 unused
  int STICKER_MAX = 0;

  std::array<int, 10> BONAS_STAGE_ITEM{};
  std::array<int, 4> BONAS_STAGE_SCORE{};
  std::array<int, 4> BONAS_STAGE_LEVEL{};
  std::array<int, 10> BONAS_STAGE_STAT{};

  int stageSelectNo = 0;
  int lastStageNo = 0;
  int isTutorial = 0;
  int reviewFlg = 0;
  int isEndAnm = 0;
  int soFlushFlg = 0;
  int interClearFlg = 0;
  int firstClearFlg = 0;
  bool newgetFlg = false;
  int isRetryFlg = 0;
  int isNextFlg = 0;
  int isChangeBGMFlg = 0;
  std::string isSceneChangeTimingFlg;
  bool playDataAdded = false;
};
