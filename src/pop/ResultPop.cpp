/*
 * Takes a finished stage from its end tag to the player's next choice. _set builds the clear or
 * bad panel, takes over the sticker lists of main->pro and parks the sticker frame to the right;
 * _open then starts the intro. Each _loop call runs the step held in animStat, in the order intro,
 * title, delay, buttons. A tap that goes through btnFlg is acted on only by a _loop in the buttons
 * step. The choice then changes the scene, opens a hosted popup or leaves a number in openFlg for
 * the owner.
 */
#include "pop/ResultPop.h"

#include <algorithm>
#include <map>
#include <set>

#include "ButtonManager.h"
#include "GameScene.h"
#include "Main.h"
#include "SelectScene.h"
#include "Tables.h"
#include "lib/BitmapDataMaster.h"
#include "lib/Pro.h"
#include "mc/StageBad.h"
#include "mc/StageClear.h"
#include "platform/bitmap.h"
#include "platform/library.h"
#include "platform/text/text_field.h"
#include "pop/PopServices.h"
#include "pop/ResultGuestPops.h"
#include "system/MyClickManager.h"
#include "system/SceneController.h"
#include "tessel/core/Log.h"
#include "tessel/utility/McUtil.h"

using tessel::McUtil;

namespace {

const std::string kStickerViewerClass = "StickerPop";
const std::string kLineAtClass = "LineAtPop";
constexpr int kLastFrame = 40;
constexpr int kStickerRow = 6;

// A display object made from the library by class name that is also one of the
// hosted popups; null (with a warning) when the class is missing or of another kind.
template <class Interface>
std::pair<platform::DisplayObjectPtr, Interface*> makeGuest(const std::string& className) {
  platform::DisplayObjectPtr obj;
  try {
    obj = platform::Library::global().create(className);
  } catch (const platform::UnknownSymbolError&) {
    tessel::Log::logWarning(ResultPop::CLASS_NAME, "no popup class " + className + "; its button does nothing");
    return {nullptr, nullptr};
  }
  // The cast goes sideways, from the display object to the interface its class also implements.
  // The raw pointer points into that same object and owns nothing, so a caller has to keep the
  // shared pointer for as long as it uses the interface.
  auto* guest = dynamic_cast<Interface*>(obj.get());
  if (!guest) {
    tessel::Log::logWarning(ResultPop::CLASS_NAME, className + " is not a popup this result popup can host");
    return {nullptr, nullptr};
  }
  return {obj, guest};
}

void showResultPart(const std::shared_ptr<platform::MovieClip>& clip, bool visible) {
  if (clip) clip->visible = visible;
}

}  // namespace

ResultPop::ResultPop() : BasePop(CLASS_NAME, Timeline::Own) {
  dialogMC_ = getChild<platform::MovieClip>("_dialogMC");
  adDummy_ = getChild<platform::MovieClip>("_adDummy");
  if (!dialogMC_) tessel::Log::logError(CLASS_NAME, "the art has no _dialogMC; the result cannot be shown");
  // Runs at both ends of the timeline: the popup rests on its first frame until _open plays it,
  // and rests again when the intro is over. The dummy only marks where the ad goes, so it is
  // hidden at both.
  auto hideAdDummyAndStop = [this] {
    if (adDummy_) adDummy_->visible = false;
    stop();
  };
  addFrameScript(1, hideAdDummyAndStop);
  // With art shorter than 40 frames the script lands on the real last frame: 30 frames give
  // min(40, 30) = 30.
  addFrameScript(std::min(kLastFrame, totalFrames()), hideAdDummyAndStop);
  auto [viewer, guest] = makeGuest<IFStickerViewer>(kStickerViewerClass);
  if (viewer) {
    viewer->name = "_stickerPop";
    viewer->visible = false;
    addChild(viewer);
    // Both pointers are kept: the shared one owns the viewer, the raw one is used to call it.
    stickerPopObj_ = viewer;
    stickerPop_ = guest;
  }
  // Waits counted in _loop calls. stepTitle replaces the clear value when a sticker slides in.
  btnDlyMaxClear = 72;
  btnDlyMaxBad = 24;
}

ResultPop::~ResultPop() = default;

std::pair<std::string, int> ResultPop::splitEndTag(const std::string& endTag) {
  Tables::NumberMatch match = Tables::numberExp(endTag);
  // Without a positive number the tag comes back whole. A bare "CLEAR" gives "CLEAR" and 0 and
  // still counts as a clear in _set, while "CLEAR0" keeps its digit, matches neither word there
  // and ends in the bad panel.
  if (!match.found() || match.value <= 0) return {endTag, 0};
  std::string word = endTag;
  word.erase(match.position, match.length);
  return {word, match.value};
}

bool ResultPop::usesSecondBadTitle(const std::string& stageTag, int endingNo) {
  // Endings whose picture needs the second title art; an empty set means every ending.
  static const std::map<std::string, std::set<int>> kSecondTitle = {
      {"FURO", {1}},      {"WANI", {2, 3}},      {"CUT", {3, 4}},   {"CINEMA", {2}},   {"IMAGE2", {}},
      {"TEST", {1, 2}},   {"BRAVE", {7}},        {"WORK", {1}},     {"GHOST", {2, 3}}, {"EGG", {2, 3}},
      {"OTUKAI", {3}},    {"HALLOWEEN", {2, 3}}, {"THIEF", {1, 3}}, {"BONAS1", {}},    {"BONAS2", {}},
      {"BONAS3", {}},     {"PET", {3}},          {"SLEEP", {1, 2, 4}}, {"RYOSIN", {2}}, {"BUS", {3}},
      {"ROKURO", {2, 3}}};
  // A stage not in the table and a stage with an empty set mean opposite things. FURO gives true
  // for ending 1 only, IMAGE2 for whatever ending, and a stage that is not listed gives false.
  auto it = kSecondTitle.find(stageTag);
  if (it == kSecondTitle.end()) return false;
  return it->second.empty() || it->second.count(endingNo) > 0;
}

std::shared_ptr<platform::MovieClip> ResultPop::panelPart(const std::string& name) const {
  // Null means no panel yet or a part the art lacks; the second case is logged. Callers have to
  // check the result before using it.
  if (!panel_) return nullptr;
  auto clip = panel_->part(name);
  if (!clip) tessel::Log::logError(CLASS_NAME, "the result panel has no " + name);
  return clip;
}

void ResultPop::registerButton(const std::shared_ptr<platform::MovieClip>& button, int number,
                               const std::string& sound) {
  if (!button) return;
  // Hidden before the manager check, so the button does not show early even when no listener can
  // be added. The panel's btnVisible is called at the end of the delay.
  button->visible = false;
  if (!main || !main->buttonManager) return;
  // The tap only stores the number; of two taps between two _loop calls the later one wins.
  main->buttonManager->addEventListenerDownUp(
      button.get(), [this, number](platform::MouseEvent&) { btnFlg = number; }, ButtonManager::PRESSED_SCALE);
  main->buttonManager->changeSoundEfect(button.get(), sound);
  // Remembered so that _remove can take the listener off again.
  buttons_.push_back(button);
}

void ResultPop::_set(const std::string& endTag) {
  // A non-zero stat lets _loop run; retry, toStageList and toNextStage set it back to 0.
  stat = 1;
  visible = false;
  gotoAndStop("ANIM_START");

  auto [word, number] = splitEndTag(endTag);
  _tagNo = number;
  if (word == "CLEAR") {
    panel_ = std::make_shared<StageClear>();
    isClear = 1;
  } else {
    // Anything but a clear gets the bad panel, so retry and the stage list stay in reach.
    if (word != "BAD") tessel::Log::logError(CLASS_NAME, "_set() @ end tag " + endTag + " is neither CLEAR nor BAD");
    panel_ = std::make_shared<StageBad>();
    isBad = 1;
  }
  if (dialogMC_) dialogMC_->addChild(panel_);

  stickerWakuMC_ = panelPart("_stickerWakuMC");
  stickerBox_ = panelPart("_stickerBox");
  showResultPart(stickerWakuMC_, false);
  registerButton(panelPart("_retryBtn"), BTN_RETRY, "");
  registerButton(panelPart("_stageBtn"), BTN_STAGE, "");

  int stageNo = main && main->pro ? main->pro->getStageSelectNo() : 0;
  // Has to be known before buildClear or buildBad, which put it into the name of the picture
  // class.
  stageTag = main && main->tables ? main->tables->getStageTag(stageNo) : "";

  if (isClear) buildClear();
  else buildBad();

  // Comes before showStickerFrame and showStickerRow, which read the lists copied here.
  takeStickers(stageNo);
  // The mark starts hidden and already running; showStickerFrame makes it visible when something
  // new was gained. Done after that call, this would hide it again.
  if (auto newMark = stickerWakuMC_ ? stickerWakuMC_->getChild<platform::MovieClip>("_newMarkMC") : nullptr) {
    newMark->visible = false;
    newMark->gotoAndPlay("newmark");
  }
  showResultPart(stickerBox_, false);
  // Bonus stages get neither the frame's contents nor the row, and stepTitle makes the same check
  // before the slide.
  if (!StageResultBase::isBonusStage(stageNo)) {
    showStickerFrame(stageNo);
    showStickerRow(stageNo);
  }
  if (stickerWakuMC_) {
    // The rest place is saved before the frame is moved. A frame drawn at x = 100 waits hidden at
    // 456, and stepTitle slides it back to 100.
    stickerEndPosX = stickerWakuMC_->x;
    stickerEndPosY = stickerWakuMC_->y;
    stickerWakuMC_->x += STICKER_SLIDE_X;
    stickerWakuMC_->visible = false;
  }
}

void ResultPop::putPicture(const std::string& className) {
  auto holder = panel_ ? panel_->shMC : nullptr;
  if (!holder) return;
  holder->removeChildren();
  try {
    picture_ = platform::Library::global().createClip(className);
  } catch (const platform::UnknownSymbolError&) {
    tessel::Log::logError(CLASS_NAME, "_set() @ no result picture " + className + "; the result shows none");
    // picture_ is null from here on, which resultPicture() passes on to its callers.
    picture_.reset();
    return;
  }
  picture_->x = 0;
  picture_->y = 0;
  holder->addChild(picture_);
}

void ResultPop::buildClear() {
  // Stage tag "FURO" with end tag "CLEAR1" asks for the class "ClearMC_FURO_1".
  putPicture("ClearMC_" + stageTag + "_" + std::to_string(_tagNo));
  title_ = panelPart("_titleMC");
  if (title_) {
    title_->gotoAndStop(2);
    // Frame 2 of the title art shows itself; it stays hidden until the intro ends.
    title_->visible = false;
  }
  registerButton(panelPart("_lineAtBtn"), BTN_LINE_AT, ButtonManager::DEFAULT_SOUND);
  registerButton(panelPart("_shareBtn"), BTN_SHARE, "");
  registerButton(panelPart("_nextBtn"), BTN_NEXT, "");
}

void ResultPop::buildBad() {
  putPicture("BadMC_" + stageTag + "_" + std::to_string(_tagNo));
  // For FURO, ending 1 takes "_titleMC2" and ending 2 takes "_titleMC". Both start hidden on frame
  // 1 and are played by stepIntro.
  title_ = panelPart(usesSecondBadTitle(stageTag, _tagNo) ? "_titleMC2" : "_titleMC");
  if (title_) {
    title_->gotoAndStop(1);
    title_->visible = false;
  }
  if (auto effect = panel_->effectMC) {
    effect->gotoAndStop(2);
    effect->visible = false;
  }
  if (panel_->shMC) panel_->shMC->visible = true;
  registerButton(panelPart("_hintBtn"), BTN_HINT, ButtonManager::DEFAULT_SOUND);
  registerButton(panelPart("levelSelBtn"), BTN_LEVEL, ButtonManager::DEFAULT_SOUND);
  // The sequel link opens at the tap itself, not in the next frame.
  if (auto pipoApp = panelPart("pipoApp")) {
    pipoApp->visible = false;
    if (main && main->buttonManager) {
      main->buttonManager->addEventListenerDownUp(
          pipoApp.get(),
          [](platform::MouseEvent&) { PopServices::current().openUrl(PopServices::storeRedirectUrl("pipo2")); },
          ButtonManager::PRESSED_SCALE);
      // This button bypasses registerButton because its tap does not go through btnFlg, so it has
      // to be added to the list by hand for _remove to find it.
      buttons_.push_back(pipoApp);
    }
  }
}

void ResultPop::takeStickers(int /*stageNo*/) {
  if (!main || !main->pro) return;
  // The lists are copied and then emptied at the source, so the next result does not show these
  // stickers again.
  resultStickerArr = main->pro->RESULT_STICKER_ARR;
  resultnewStickerArr = main->pro->RESULT_NEW_STICKER_ARR;
  main->pro->RESULT_STICKER_ARR.clear();
  main->pro->RESULT_NEW_STICKER_ARR.clear();
}

void ResultPop::showStickerFrame(int /*stageNo*/) {
  if (!main || !main->pro) return;
  bool gained = main->pro->getnewflg();
  if (gained) {
    // The new stickers first, ascending, then the ones owned before.
    std::vector<int> ordered = resultnewStickerArr;
    std::sort(ordered.begin(), ordered.end());
    // Serials already in the list are skipped. With new stickers {7, 3} and the full list {1, 3,
    // 7}, ordered starts as {3, 7}, only 1 is appended, and the result is {3, 7, 1}.
    for (int serial : resultStickerArr)
      if (std::find(ordered.begin(), ordered.end(), serial) == ordered.end()) ordered.push_back(serial);
    resultStickerArr = ordered;
  }
  if (!stickerWakuMC_) return;
  auto part = [&](const std::string& name) { return stickerWakuMC_->getChild<platform::MovieClip>(name); };
  showResultPart(part("_newMarkMC"), gained);
  // Passed after the reordering, and as pointers to the member lists rather than to the local one,
  // which ends with the block above.
  if (stickerPop_) stickerPop_->setStickerArr(&resultStickerArr, gained ? &resultnewStickerArr : nullptr);
  // Added even when the list turns out empty; openStickerViewer ignores the tap in that case.
  if (main->myClickManager)
    main->myClickManager->addEventListener(stickerWakuMC_.get(), [this](platform::MouseEvent&) { btnFlg = BTN_STICKER; });
  if (resultStickerArr.empty()) {
    tessel::Log::logWarning(CLASS_NAME, "_set() @ a story result without a sticker");
    return;
  }
  // The frame shows one sticker: the lowest new serial if there are new ones, else the first in
  // the order main->pro gave. The viewer opens on the same one.
  int first = resultStickerArr.front();
  if (auto holder = part("_stickerMC")) {
    holder->removeChildren();
    auto data = main->bitmapDataMaster ? main->bitmapDataMaster->getStickerBmp(first) : nullptr;
    if (data) {
      auto picture = std::make_shared<platform::Bitmap>(data);
      // Puts the middle of the bitmap on the holder's origin: a 100 x 80 picture goes to (-50,
      // -40).
      picture->x = -data->width() / 2.0;
      picture->y = -data->height() / 2.0;
      holder->addChild(picture);
      stickerBitmap_ = picture;
    }
  }
  // Rarity picks the frame of the border art. Only a rarity above 1 glows; otherwise the glow is
  // hidden and its clips are stopped too. Without tables it counts as 1.
  int rarity = main->tables ? main->tables->getStickerRarity(first) : 1;
  if (auto waku = part("_wakuOpneMC")) waku->gotoAndStop(rarity);
  if (auto glow = part("_hikariMC")) {
    glow->visible = rarity > 1;
    if (rarity <= 1) McUtil::stopAllMovieClips(glow.get());
  }
  if (auto count = part("_stickerNumMC")) {
    // A number is written only for two or more stickers; with a single one the counter is hidden.
    if (resultStickerArr.size() > 1) {
      if (auto text = count->getChild<platform::TextField>("_numTxt")) text->setText(std::to_string(resultStickerArr.size()));
    } else {
      count->visible = false;
    }
  }
}

void ResultPop::showStickerRow(int stageNo) {
  if (!stickerBox_ || !main || !main->pro || !main->tables) return;
  stickerBox_->visible = true;
  int stickers = main->tables->getStickerNum(stageNo);
  // The row art has its frame chosen by the number of stickers of the stage.
  if (auto row = stickerBox_->getChild<platform::MovieClip>("stickerUn")) row->gotoAndStop(stickers);
  auto check = [&](int k) { return stickerBox_->getChild<platform::MovieClip>("_sealCheck" + std::to_string(k) + "MC"); };
  // All six marks are hidden first, so slots beyond the stage's own count stay empty, and a count
  // outside 1 to 6 leaves the row without marks.
  for (int k = 1; k <= kStickerRow; ++k) showResultPart(check(k), false);
  if (stickers < 1 || stickers > kStickerRow) return;
  for (int k = 1; k <= stickers; ++k) {
    // Only stickers that have reached this step get a mark, standing still on frame 1.
    if (main->pro->getStickerStatLocal(stageNo, k) != Tables::STICKER_STEP_KAIHO) continue;
    if (auto mark = check(k)) {
      mark->visible = true;
      mark->gotoAndStop(1);
    }
  }
  // Runs after the loop above, whose gotoAndStop would otherwise halt the marks. Stickers gained
  // in this play animate their mark, older ones keep it still.
  for (int serial : resultnewStickerArr) {
    int local = main->pro->getStickerLocalNo(serial);
    if (local < 1 || local > kStickerRow) continue;
    if (auto mark = check(local)) mark->gotoAndPlay(1);
  }
}

void ResultPop::_open() {
  resultStartFlg = 1;
  visible = true;
  gotoAndPlay("ANIM_START");
  PopServices::current().closeFooter();
  // Clearing the flag makes this a single switch of music for each time it is set.
  if (stageTag == "CINEMA" && main && main->pro && main->pro->getChangeBGMFlg() == 1) {
    PopServices::current().stopBGM();
    PopServices::current().playBGM("BGM_MAIN_instrument");
    main->pro->setChangeBGMFlg(0);
  }
}

void ResultPop::_loop() {
  if (stat == 0) return;
  // Read and cleared on every call, whatever the step. A tap made during the intro, title or delay
  // is therefore dropped instead of firing once the buttons appear.
  int button = btnFlg;
  btnFlg = 0;
  if (stickerPop_) {
    stickerPop_->_loop();
    if (int serial = stickerPop_->getOpenShareFlg(); serial > 0) {
      // Adding 100 keeps sticker shares apart from the values 1 to 3 set in actOnButton: serial 5
      // becomes 105. The viewer's flag is cleared so that one request is passed on once.
      openFlg = serial + 100;
      stickerPop_->setOpenShareFlg(0);
    }
  }
  if (lineAtPop_) lineAtPop_->_loop();
  stickerMove.play_loop();
  if (panel_) panel_->soundLabelCheck();
  // One step per call: a step that finishes only changes animStat, and the next step first runs on
  // the following call.
  switch (animStat) {
    case ANIM_INTRO: stepIntro(); break;
    case ANIM_TITLE: stepTitle(); break;
    case ANIM_DELAY: stepDelay(); break;
    case ANIM_BUTTONS: actOnButton(button); break;
    default: break;
  }
}

void ResultPop::stepIntro() {
  // The last frame counts as the end too, so art without the "ANIM_END" label cannot hold the
  // popup in the intro.
  if (currentFrameLabel() != "ANIM_END" && currentFrame() != totalFrames()) return;
  if (panel_) panel_->startTitleLogoAnim(stageTag);
  if (isBad && title_) {
    title_->visible = true;
    title_->gotoAndPlay(2);
    McUtil::playAllMovieClips(title_.get());
  }
  McUtil::playAllMovieClips(picture_.get());
  if (isClear) PopServices::current().playSE("SE_RESULT_CLEAR");
  animStat = ANIM_TITLE;
  PopServices::current().showRectan(adDummy_.get());
}

void ResultPop::stepTitle() {
  // Without a title there is nothing to wait for.
  if (title_ && title_->currentFrame() != title_->totalFrames()) return;
  animStat = ANIM_DELAY;
  delayCnt = 0;
  int stageNo = main && main->pro ? main->pro->getStageSelectNo() : 0;
  if (!resultStickerArr.empty() && stickerWakuMC_ && !StageResultBase::isBonusStage(stageNo)) {
    stickerMove.moveSet(stickerWakuMC_, stickerEndPosX, stickerEndPosY);
    stickerWakuMC_->visible = true;
    // With a sticker the clear wait becomes one and a half seconds of frames, cut to a whole
    // number: 24 fps gives 36 calls in place of 72, and 25 fps gives 37.
    btnDlyMaxClear = static_cast<int>((main ? main->fps : 24) * 1.5);
  }
}

void ResultPop::stepDelay() {
  // Counted before the test, so a limit of 24 shows the buttons on the 24th call of this step.
  ++delayCnt;
  if (delayCnt < (isClear ? btnDlyMaxClear : btnDlyMaxBad)) return;
  animStat = ANIM_BUTTONS;
  if (panel_) panel_->btnVisible();
}

void ResultPop::actOnButton(int button) {
  switch (button) {
    case BTN_RETRY: retry(); break;
    case BTN_STAGE: toStageList(); break;
    case BTN_NEXT: toNextStage(); break;
    case BTN_LINE_AT: openLineAt(); break;
    case BTN_SHARE:
      // The rectangle ad is taken down before another popup is asked for; the hint and level
      // buttons do the same.
      PopServices::current().closeRectan();
      openFlg = 2;
      break;
    case BTN_HINT:
      openFlg = 1;
      PopServices::current().closeRectan();
      break;
    case BTN_STICKER: openStickerViewer(); break;
    case BTN_LEVEL:
      PopServices::current().closeRectan();
      openFlg = 3;
      break;
    default: break;
  }
}

void ResultPop::retry() {
  // Stops _loop from acting again, so a second tap cannot ask for another scene while this popup
  // still exists.
  stat = 0;
  if (main && main->pro) {
    // Retry and next stage both go to the game scene; these two flags tell them apart and are set
    // before the change is requested.
    main->pro->setRetryFlg(1);
    main->pro->setNextFlg(0);
  }
  if (main && main->sceneController) main->sceneController->toScene(GameScene::sceneClass());
  leaveScene();
}

void ResultPop::toStageList() {
  stat = 0;
  if (main && main->pro) {
    main->pro->setChangeBGMFlg(0);
    main->pro->setRetryFlg(0);
    main->pro->setNextFlg(0);
  }
  if (main && main->sceneController) main->sceneController->toScene(SelectScene::sceneClass());
  leaveScene();
}

void ResultPop::toNextStage() {
  // A stage still locked is never started: the stage list instead, where the stage this
  // play opened shows its unlock.
  if (main && main->pro && !main->pro->setNextStageSelectNo()) {
    toStageList();
    return;
  }
  stat = 0;
  if (main && main->pro) {
    main->pro->setRetryFlg(0);
    main->pro->setNextFlg(1);
  }
  if (main && main->sceneController) main->sceneController->toScene(GameScene::sceneClass());
  leaveScene();
}

void ResultPop::leaveScene() {
  PopServices::current().stopSEAll();
  // Played after stopSEAll, which would otherwise cut the button sound off.
  PopServices::current().playSE("SE_BUTTON");
  if (main && main->myClickManager) main->myClickManager->removeEventListenerAll(*this);
}

void ResultPop::openLineAt() {
  PopServices::current().closeRectan();
  if (!lineAtPop_) {
    auto [pop, guest] = makeGuest<IFLineAtPop>(kLineAtClass);
    if (!pop) return;
    pop->x = 0;
    pop->y = 0;
    // Made once and kept, so later taps reuse the same popup until _remove.
    lineAtPopObj_ = pop;
    lineAtPop_ = guest;
  }
  addChild(lineAtPopObj_);  // the topmost child, above the sticker viewer too
  lineAtPop_->_open();
  lineAtPop_->setCallBackFunction([this] { closeCallBack(); });
}

void ResultPop::openStickerViewer() {
  // The empty check also protects front() below, which must not be called on an empty vector.
  if (!stickerPop_ || resultStickerArr.empty()) return;
  if (stickerPopObj_) addChild(stickerPopObj_);  // above the panel and the messaging popup
  stickerPop_->_open(resultStickerArr.front());
  PopServices::current().closeRectan();
  stickerPop_->setCallBackFunction([this] { closeCallBack(); });
}

void ResultPop::closeCallBack() { PopServices::current().showRectan(adDummy_.get()); }

void ResultPop::_remove() {
  // Listeners go first, while buttons_ still holds the buttons they are keyed by.
  if (main && main->buttonManager)
    for (auto& button : buttons_) main->buttonManager->removeEventListenerSingle(button.get());
  buttons_.clear();
  if (stickerBitmap_ && stickerBitmap_->parent()) stickerBitmap_->parent()->removeChild(stickerBitmap_.get());
  stickerBitmap_.reset();
  if (panel_) panel_->_remove();
  panel_.reset();
  // Each hosted popup is removed through its raw pointer before the owning pointer is released,
  // since that release may destroy the object. The raw pointer is then nulled so that _loop skips
  // it.
  if (stickerPop_) stickerPop_->_remove();
  stickerPop_ = nullptr;
  stickerPopObj_.reset();
  if (lineAtPop_) lineAtPop_->_remove();
  lineAtPop_ = nullptr;
  lineAtPopObj_.reset();
  // Emptied only after the viewer is gone, because it was given the addresses of these lists.
  resultStickerArr.clear();
  resultnewStickerArr.clear();
  stickerMove._remove();
  picture_.reset();
  title_.reset();
  stickerWakuMC_.reset();
  stickerBox_.reset();
  BasePop::_remove();
}
