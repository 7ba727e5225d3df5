// A result popup after a play of a stage: the stage chosen and opened, the stickers of
// the play reported and the ending recorded as the game scene does it, then the
// popup made, filled and opened. Stand-ins for the two popups it hosts record what
// they are asked.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/movie_clip.h"
#include "popup_test_support.h"
#include "pop/ResultGuestPops.h"
#include "pop/ResultPop.h"

namespace poptest {

struct ViewerStandIn : platform::MovieClip, IFStickerViewer {
  static inline ViewerStandIn* last = nullptr;
  ViewerStandIn() { last = this; }
  ~ViewerStandIn() override {
    if (last == this) last = nullptr;
  }
  void setStickerArr(const std::vector<int>* l, const std::vector<int>* n) override {
    list = l ? *l : std::vector<int>{};
    hasNewList = n != nullptr;
    newList = n ? *n : std::vector<int>{};
  }
  void _open(int serial) override { opened.push_back(serial); }
  void _loop() override { ++loops; }
  int getOpenShareFlg() const override { return openShareFlg; }
  void setOpenShareFlg(int serial) override { openShareFlg = serial; }
  void setCallBackFunction(std::function<void()> f) override { callback = std::move(f); }
  void _remove() override { removed = true; }

  std::vector<int> list, newList;
  bool hasNewList = false;
  std::vector<int> opened;
  int loops = 0;
  int openShareFlg = 0;
  std::function<void()> callback;
  bool removed = false;
};

struct LineAtStandIn : platform::MovieClip, IFLineAtPop {
  static inline int made = 0;
  LineAtStandIn() { ++made; }
  void _open() override { ++opens; }
  void _loop() override { ++loops; }
  void setCallBackFunction(std::function<void()> f) override { callback = std::move(f); }
  void _remove() override {}
  int opens = 0, loops = 0;
  std::function<void()> callback;
};

class ResultTest : public PopupTest {
 public:
  void SetUp() override {
    PopupTest::SetUp();
    platform::Library::global().registerClass<ViewerStandIn>("StickerPop");
    platform::Library::global().registerClass<LineAtStandIn>("LineAtPop");
    LineAtStandIn::made = 0;
  }

  // Opens the stage if it is locked and makes it the one played.
  int choose(const std::string& tag) {
    int stage = stageOf(tag);
    main->pro->changeStageStat(stage, Tables::STEP_KAIHO_TAIKI);
    main->pro->changeStageStat(stage, Tables::STEP_TAIKI);
    main->pro->setStageSelectNo(stage);
    return stage;
  }
  // A play of the stage that reached these stickers (local numbers) and this ending,
  // recorded as the game scene records it.
  int play(const std::string& tag, const std::string& endTag, std::initializer_list<int> stickers = {}) {
    int stage = choose(tag);
    for (int k : stickers) main->pro->setStickerStatGameScene(k);
    main->pro->setEndFlg(endTag);
    return stage;
  }
  // A play whose result has been seen already: the stickers are owned, the lists empty.
  void playedBefore(const std::string& tag, const std::string& endTag, std::initializer_list<int> stickers) {
    play(tag, endTag, stickers);
    main->pro->RESULT_STICKER_ARR.clear();
    main->pro->RESULT_NEW_STICKER_ARR.clear();
    main->pro->getnewflg();
  }

  ResultPop& showResult(const std::string& endTag) {
    result = place(std::make_shared<ResultPop>(), [this] { result->_loop(); });
    result->_set(endTag);
    result->_open();
    return *result;
  }
  // Frames until the step is reached (at most `limit`), counted from now.
  int framesUntilStep(int step, int limit = 400) {
    for (int n = 1; n <= limit; ++n) {
      frames(1);
      if (result->animStat == step) return n;
    }
    return -1;
  }
  void untilButtons() { ASSERT_GT(framesUntilStep(ResultPop::ANIM_BUTTONS), 0); }
  std::shared_ptr<platform::MovieClip> panelPart(const std::string& name) {
    return result->panel()->part(name);
  }
  std::shared_ptr<platform::MovieClip> stickerPart(const std::string& name) {
    return result->stickerFrame()->getChild<platform::MovieClip>(name);
  }
  std::shared_ptr<platform::MovieClip> checkMark(int k) {
    return panelPart("_stickerBox")->getChild<platform::MovieClip>("_sealCheck" + std::to_string(k) + "MC");
  }

  std::shared_ptr<ResultPop> result;
};

}  // namespace poptest
