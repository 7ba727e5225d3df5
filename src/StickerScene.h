// The sticker album: every sticker of the game in numbered cells, sixteen to a page,
// with the number collected and the number still missing. The player pages with the
// footer's arrows or its page dots; a tap on a collected sticker opens the viewer,
// from which the share popup is asked for, and a tap on one not collected opens its
// hint popup, from which its stage can be started. With every sticker collected a
// trophy icon opens the trophy popup. The back button (and the back key, handled by
// the application object) leads to the stage select.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "mc/StickerListMC.h"
#include "platform/event_dispatcher.h"
#include "platform/movie_clip.h"
#include "system/IFScene.h"
#include "system/SceneClass.h"

class FooterMC;
class Main;
class SharePop;
class StickerHintPop;
class StickerPop;
class TrophyPop;

class StickerScene : public platform::MovieClip, public IFScene {
 public:
  static inline const std::string ART_CLASS = "StickerSceneMc";
  // The album's own footer art, laid out by the select screen's footer class.
  static inline const std::string FOOTER_ART_CLASS = "StickerFooterMc";
  // Latched page requests.
  static constexpr int MOVE_PREV = 1;
  static constexpr int MOVE_NEXT = 2;
  static constexpr int MOVE_BACK = 3;
  // An arrow step brings the incoming page from this far beside the rest position.
  static constexpr double ARROW_SLIDE_FROM = 760;

  StickerScene();
  ~StickerScene() override;

  static const SceneClass& sceneClass();
  // Pages for a sticker total: sixteen to a page, at least one.
  static int pageCount(int total);

  void _start() override;
  void play_loop(platform::Event& event) override;
  void _remove() override;
  void _delete() override;
  void _taiki() override;
  void _fukki() override;
  void _chudan() override;
  void _active() override;

  Main* main = nullptr;
  int pageNo = 1;
  int listMax = 1;
  std::vector<std::shared_ptr<StickerListMC>> pages;  // index = page number, 0 unused
  int defaultPageX = 320;
  int moveFlg = 0;
  int moveFlgOld = 0;
  double moveSpeedX = 0;
  int pageMoveFlg = 0;
  int pageJumpFlg = 0;
  int stickerMax = 0;

  bool isLooping() const { return loopId_ != 0; }
  StickerListMC* page(int n) const;
  StickerPop* stickerPop() const { return stickerPop_.get(); }
  StickerHintPop* stickerHintPop() const { return stickerHintPop_.get(); }
  SharePop* sharePop() const { return sharePop_.get(); }
  FooterMC* footer() const { return footer_.get(); }
  platform::MovieClip* leftBtn() const { return leftBtn_.get(); }
  platform::MovieClip* rightBtn() const { return rightBtn_.get(); }
  TrophyPop* trophyPop() const { return trophyPop_.get(); }

 private:
  void findParts();
  void makeSharePop();
  void registerButtons();
  void showCounts();
  void makePages();
  void showTrophy();
  void raiseToTop(platform::DisplayObject* obj);

  void openTrophyPop();
  void followViewer();
  void openSticker(int serial);
  void startSlide(int target, double startX);
  void stepSlide();
  bool slideRuns() const { return moveFlg != 0; }

  void addLoop();
  void removeLoop();
  void closeAds();

  platform::ListenerId loopId_ = 0;
  std::shared_ptr<FooterMC> footer_;
  std::shared_ptr<platform::MovieClip> leftBtn_, rightBtn_, backBtn_, compMC_, trophyIcon_, trophyText_;
  std::shared_ptr<StickerPop> stickerPop_;
  std::shared_ptr<StickerHintPop> stickerHintPop_;
  std::shared_ptr<SharePop> sharePop_;
  std::shared_ptr<TrophyPop> trophyPop_;
};
