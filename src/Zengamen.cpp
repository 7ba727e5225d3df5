/*
 * Shows one web page inside a framed, dimmed clip and ends it by a close press, a time-out or a
 * load error. _start hands the box position to the page object, brings the clip to the front,
 * starts the load and then the timer. The page object answers through _complete or _error, which
 * set stat and pass the result to the owner's callbacks. call_zengamen_stop is the common way out
 * for the close button and the time-out.
 */
#include "Zengamen.h"

#include "Main.h"
#include "common/AdZengamen.h"
#include "common/HouseAdArt.h"
#include "platform/mouse_event.h"
#include "tessel/core/ArtPieces.h"

Zengamen::Zengamen(Main* main, const std::string& host, int appId, const std::string& vNo,
                   const std::string& lang)
    : platform::MovieClip(HouseAdArt::artOf(ART, "the house ad")), language(lang), main_(main) {
  // The page is told the display's size in stage units, not bounded like the game's.
  const auto [w, h] = HouseAdArt::displaySize();
  dispW_ = static_cast<int>(w);
  dispH_ = static_cast<int>(h);

  haikei_ = tessel::pieceOf(*this, "mc_haikei");
  adFrame_ = tessel::pieceOf(*this, "mc_adFrame");
  adDummy_ = tessel::pieceOf(*this, "mc_adDummy");
  loading_ = tessel::pieceOf(*this, "anim_loading");
  closeButton_ = tessel::pieceOf(*adFrame_, "button_close");

  // The frame sits at the middle of the stage; the page box and the animation move with it.
  const double shift = Main::stageHeight / 2.0 - adFrame_->y;
  // With stageHeight 1136 and the frame at y 500 the shift is 68, so a box at y 450 moves to 518
  // and keeps its place within the frame.
  adFrame_->y += shift;
  adDummy_->y += shift;
  loading_->y += shift;
  haikei_->y = Main::stageHeight / 2.0;

  adFrame_->gotoAndStop(language == "ja" ? 1 : 2);
  adFrame_->visible = false;
  closeId_ = closeButton_->addEventListener(platform::MouseEvent::MOUSE_DOWN,
                                            [this](platform::Event&) { call_zengamen_stop(0); });
  park();
  // The height goes before the width here, in the order the page object's constructor takes them.
  adZengamen_ = std::make_unique<AdZengamen>(*this, main, host, appId, vNo, dispH_, dispW_, language);
  loading_->stop();
}

Zengamen::~Zengamen() {
  disarmTimer();
  // The listener captures this, so it must not outlive the clip. After _remove closeId_ is 0 and
  // nothing is removed twice.
  if (closeButton_ && closeId_) closeButton_->removeEventListener(platform::MouseEvent::MOUSE_DOWN, closeId_);
}

void Zengamen::park() {
  x = PARK;
  y = PARK;
}

bool Zengamen::isStart() const { return adZengamen_ && adZengamen_->startFlg == 1; }

void Zengamen::set_alpha(double value) { haikei_->alpha = value; }

void Zengamen::armTimer() {
  disarmTimer();
  timerFlg = 1;
  timer_ = platform::setTimeout(lifetime_.bind([this] {
    // The id is cleared before onTimeout runs, so the disarmTimer reached through
    // call_zengamen_stop does not clear a timer that has already fired.
    timer_ = 0;
    timerFlg = 0;
    onTimeout();
  }), TIMEOUT_MS);
}

void Zengamen::disarmTimer() {
  if (timer_) platform::clearTimer(timer_);
  timer_ = 0;
  timerFlg = 0;
}

void Zengamen::_start() {
  // The page must have its position before it starts, because placing the web view uses these
  // values. The casts drop fractions: 80.7 becomes 80.
  adZengamen_->_set(static_cast<int>(adDummy_->x), static_cast<int>(adDummy_->y));
  visible = true;
  adFrame_->visible = false;
  loading_->visible = true;
  loading_->play();
  if (main_) {
    if (!parent()) main_->addChild(self());
    main_->setChildIndex(this, main_->numChildren() - 1);
  }
  // A view whose load once failed stays parked for good.
  if (stat == STAT_FAILURE) return;
  x = 0;
  y = 0;
  adZengamen_->_start();
  armTimer();
}

void Zengamen::onTimeout() {
  // _start arms the timer after starting the page, which may already have reported completion, so
  // the timer can fire with the outcome known.
  if (stat == STAT_SUCCESS || stat == STAT_FAILURE) return;
  try {
    call_zengamen_stop(0);
  } catch (const std::exception&) {
    stat = STAT_FAILURE;
    _remove();
  }
}

void Zengamen::call_zengamen_stop(int flag) {
  // Leaving the parent or running the callback may drop the last other owner, so this reference
  // keeps the clip alive until the method returns.
  auto keep = weak_from_this().lock();
  if (auto* owner = parent()) owner->removeChild(this);
  visible = false;
  park();
  loading_->stop();
  disarmTimer();
  adZengamen_->_stop();
  adZengamen_->compFlg = 0;
  if (stopCallback_) {
    // The callback runs from a copy, because it may call _remove, which empties stopCallback_
    // while the function is still running.
    auto callback = stopCallback_;
    callback(flag);
  }
}

void Zengamen::_complete() {
  adFrame_->visible = true;
  disarmTimer();
  loading_->visible = false;
  loading_->stop();
  stat = STAT_SUCCESS;
  x = 0;
  y = 0;
  if (completeCallback_) {
    auto callback = completeCallback_;
    callback();
  }
}

void Zengamen::_error() {
  stat = STAT_FAILURE;
  disarmTimer();
  park();
  adZengamen_->_stop();
  if (failedCallback_) {
    auto callback = failedCallback_;
    callback();
  }
}

// Final teardown: the callbacks are dropped, so no result reaches the owner afterwards, and the
// close button stops responding.
void Zengamen::_remove() {
  if (closeButton_ && closeId_) closeButton_->removeEventListener(platform::MouseEvent::MOUSE_DOWN, closeId_);
  closeId_ = 0;
  disarmTimer();
  if (auto* owner = parent()) owner->removeChild(this);
  adZengamen_->_stop();
  completeCallback_ = nullptr;
  failedCallback_ = nullptr;
  stopCallback_ = nullptr;
}

void Zengamen::_chudan() { adZengamen_->_chudan(); }

void Zengamen::_onActive() { adZengamen_->_onActive(); }

void Zengamen::releaseWebView() { adZengamen_->_deleteWebView(); }
