/*
 * Drives one stage tile: it finds the tile's parts by name in the art, fills them with one stage's
 * pictures and steers the timeline by frame labels. _init has to run first, then changeStage ties
 * the frame to a stage, and after that repeated calls of _loop step the thumbnail and notice the
 * end of an unlock. The stage's state is not stored but read from Pro whenever it is needed.
 * sealFlag and normalStageFlg select between the kinds of frame, and useFlg at 0 turns the open,
 * close, mark, select and scale calls into no-ops.
 */
#include "mc/SelectWakuBaseMC.h"

#include <algorithm>

#include "Main.h"
#include "Tables.h"
#include "common/TextWrite.h"
#include "lib/BitmapDataMaster.h"
#include "lib/Pro.h"
#include "lib/SoundMaster.h"
#include "tessel/core/Log.h"
#include "tessel/utility/McUtil.h"

using platform::MovieClip;
using platform::MovieClipPtr;

namespace {

const std::string kSelectWakuBaseMCClass = "SelectWakuBaseMC";
// The last story: its frame shows no title until the stage is opened.
constexpr int kLastStoryStage = 31;

// The stages whose thumbnails have a cleared version (pictures 4 and 5).
const std::array<const char*, 8> kClearedThumbnailTags = {"DOCTOR", "TANPURE", "TEST",   "FURO",
                                                          "PIPO",   "SANPAI",  "RYOSIN", "KENKA"};
// The EGG stage's own thumbnail cycle: pictures 1 and 2 four times over, then 3 for four steps.
const std::array<int, 12> kEggCycle = {0, 1, 0, 1, 0, 1, 0, 1, 2, 2, 2, 2};

// A missing child, or one that is not a MovieClip, is logged and comes back as null. A null parent
// gives null without a log entry, so one absent holder does not add a line for each part looked up
// inside it.
MovieClipPtr clipOf(const platform::DisplayObjectContainer* parent, const std::string& name) {
  if (!parent) return nullptr;
  auto clip = std::dynamic_pointer_cast<MovieClip>(parent->getChildByName(name));
  if (!clip) tessel::Log::logError(kSelectWakuBaseMCClass, "the art has no clip " + name + " in " + parent->name);
  return clip;
}

// Empties the holder first, so a second call replaces the earlier bitmap instead of stacking on
// it. With a null holder the bitmap is still returned, attached to nothing, and callers can set
// its picture all the same.
platform::BitmapPtr newBitmapIn(platform::DisplayObjectContainer* holder) {
  auto bmp = std::make_shared<platform::Bitmap>(nullptr, true);
  if (holder) {
    holder->removeChildren();
    holder->addChild(bmp);
  }
  return bmp;
}

// Centring puts the picture's middle on the holder's origin: 200 by 120 goes to x -100, y -60.
// Dividing by 2.0 keeps the half pixel of an odd size, so a width of 95 gives -47.5.
void showPicture(platform::Bitmap& bmp, platform::BitmapDataPtr picture, bool centre) {
  bmp.bitmapData = std::move(picture);
  if (!centre) return;
  bmp.x = bmp.bitmapData ? -bmp.bitmapData->width() / 2.0 : 0;
  bmp.y = bmp.bitmapData ? -bmp.bitmapData->height() / 2.0 : 0;
}

}  // namespace

SelectWakuBaseMC::SelectWakuBaseMC(const std::string& className, bool withStickers, bool normalStage,
                                   int closeStopFrame, int kaihoStopFrame)
    : MovieClip(className), main(Main::getInstance()), sealFlag(withStickers), normalStageFlg(normalStage) {
  addFrameScript(1, [this] { visible = false; });
  addFrameScript(2, [this] { visible = true; });
  // The halt makes isPlaying() false, which _loop waits for before it sends a selected frame on
  // from OPEN_END into the select loop.
  addFrameScript(13, [this] { stop(); });
  // Sends the playhead back by itself, so the selection animation repeats until another call moves
  // the timeline elsewhere.
  addFrameScript(26, [this] { gotoAndPlay("SELECT_LOOP_START"); });
  addFrameScript(closeStopFrame, [this] {
    stop();
    visible = false;
  });
  addFrameScript(kaihoStopFrame, [this] { stop(); });
}

// Defined here because the header only forward-declares TextWrite, and destroying the unique_ptr
// to it needs the complete type.
SelectWakuBaseMC::~SelectWakuBaseMC() = default;

// Without _commonMC or _kaihoAnimFudeMC it returns early and the remaining parts stay null, which
// is one reason why later methods test each pointer before using it.
void SelectWakuBaseMC::_init(const MovieClipPtr& dialog) {
  _dialogMC = dialog;
  commonMC = clipOf(dialog.get(), "_commonMC");
  kaihoAnimFudeMC = clipOf(dialog.get(), "_kaihoAnimFudeMC");
  if (!commonMC || !kaihoAnimFudeMC) return;
  kaihoAnimFudeMC->visible = false;

  if (sealFlag) {
    stageNoMC = clipOf(commonMC.get(), "_stageNoMC");
    if (stageNoMC) stageNoTxt = stageNoMC->getChild<platform::TextField>("_stageNoTxt");
  }

  stageTitleMC = clipOf(commonMC.get(), "_stageTitleMC");
  titleBmp = newBitmapIn(stageTitleMC.get());
  Main* app = main;
  // Title 1 only serves to measure the place here; notSelectStage, reached through changeStage,
  // puts the stage's own title in.
  titleBmp->bitmapData = app && app->bitmapDataMaster ? app->bitmapDataMaster->getTitleBmp(1, 1) : nullptr;
  // The title's place never changes afterwards: frames with stickers centre it by the
  // first title picture (all their titles share its size); the others have fixed spots.
  if (!sealFlag) {
    titleBmp->x = -191.5;
    titleBmp->y = -26;
  } else if (!normalStageFlg) {
    titleBmp->x = -97;
    titleBmp->y = -18;
  } else {
    showPicture(*titleBmp, titleBmp->bitmapData, true);
  }

  selectedWakuMC = clipOf(commonMC.get(), "_selectedWakuMC");
  unSelectedWakuMC = clipOf(commonMC.get(), "_unSelectedWakuMC");
  newMarkMC = clipOf(commonMC.get(), "_newMarkMC");
  clearMarkMC = clipOf(commonMC.get(), "_clearMarkMC");
  if (selectedWakuMC) selectedWakuMC->visible = false;
  // The mark's art loops by itself and shows itself on a later frame: it is kept
  // parked on frame 1 until the page plays it.
  if (newMarkMC) {
    newMarkMC->visible = false;
    newMarkMC->gotoAndStop(1);
  }
  if (clearMarkMC) clearMarkMC->visible = false;
  if (sealFlag) {
    sealMarkMC = clipOf(commonMC.get(), "_sealMarkMC");
    if (sealMarkMC) sealMarkMC->visible = false;
  }

  stageSamuneMC = clipOf(commonMC.get(), "_stageSamuneMC");
  samuneBmp = newBitmapIn(stageSamuneMC.get());

  kaihoAnimMC = clipOf(commonMC.get(), "_kaihoAnimMC");
  // The unlock overlay must not take taps meant for the tile, and its nested clips are held still
  // until kaihoAnimStart plays them.
  if (kaihoAnimMC) {
    kaihoAnimMC->visible = false;
    tessel::McUtil::disableTap(kaihoAnimMC.get());
    tessel::McUtil::stopAllMovieClips(kaihoAnimMC.get());
    auto samune = clipOf(kaihoAnimMC.get(), "_kaihoAnimSamuneMC");
    kaihoColourMC = clipOf(samune.get(), "_stageSamuneMC");
    kaihoGreyMC = clipOf(samune.get(), "_stageSamuneGreyMC");
  }
  kaihoColourBmp = newBitmapIn(kaihoColourMC.get());
  kaihoGreyBmp = newBitmapIn(kaihoGreyMC.get());

  if (sealFlag) {
    // The arrays are indexed from 1 like the art's names, so slot 0 stays null. Both rows start
    // hidden because the sticker count is not known before changeStage.
    for (int j = 1; j <= SEAL_STAGE_MAX; ++j) {
      SEAL_CHECK_ARR[j] = clipOf(commonMC.get(), "_sealCheck" + std::to_string(j) + "MC");
      SEAL_CHECK_ARR_SELECT[j] = clipOf(commonMC.get(), "_sealCheck" + std::to_string(j) + "MC_select");
      if (SEAL_CHECK_ARR[j]) SEAL_CHECK_ARR[j]->visible = false;
      if (SEAL_CHECK_ARR_SELECT[j]) SEAL_CHECK_ARR_SELECT[j]->visible = false;
    }
  } else {
    auto bonasScore = clipOf(commonMC.get(), "bonasScore");
    if (bonasScore) {
      bonasScoreText = bonasScore->getChild<platform::TextField>("_bonasScoretext");
      scoreWakuMC = clipOf(bonasScore.get(), "_bonasScoreWaku");
    }
    // Made only when the text field exists, so a test of scoreWriter is enough everywhere else.
    if (bonasScoreText) scoreWriter = std::make_unique<TextWrite>(bonasScoreText);
    for (int j = 1; j <= itemMax; ++j) items[j] = clipOf(commonMC.get(), "_item" + std::to_string(j));
    wakuOff = clipOf(dialog.get(), "_wakuOff");
    wakuOn = clipOf(dialog.get(), "_wakuOn");
    medaru = clipOf(commonMC.get(), "medaru");
    if (medaru) medaru->visible = false;
  }
}

// Asks Pro each time, since the page may move the state between two calls. Without progress data
// the stage counts as STEP_MIKAIHO.
int SelectWakuBaseMC::stageState() const {
  return main && main->pro ? main->pro->checkStageStat(stageNo) : Tables::STEP_MIKAIHO;
}

bool SelectWakuBaseMC::hasClearedThumbnails() const {
  if (!main || !main->tables) return false;
  std::string tag = main->tables->getStageTag(stageNo);
  return std::find(kClearedThumbnailTags.begin(), kClearedThumbnailTags.end(), tag) != kClearedThumbnailTags.end();
}

// Keeps the count within the slots 1 to SEAL_STAGE_MAX, because callers use it directly as an
// array bound: a table entry of 8 is logged and returned as 6.
int SelectWakuBaseMC::stickerCount() const {
  if (!main || !main->tables) return 0;
  int count = main->tables->getStickerNum(stageNo);
  if (count > SEAL_STAGE_MAX) {
    tessel::Log::logWarning(kSelectWakuBaseMCClass, "changeStage() @ stage " + std::to_string(stageNo) + " has " +
                                                        std::to_string(count) + " stickers; the frame shows " +
                                                        std::to_string(SEAL_STAGE_MAX));
    count = SEAL_STAGE_MAX;
  }
  return count;
}

void SelectWakuBaseMC::putCentred(platform::DisplayObjectContainer* holder, platform::BitmapDataPtr picture) const {
  if (!holder) return;
  auto bmp = newBitmapIn(holder);
  showPicture(*bmp, std::move(picture), true);
}

// Slot 0 is the title of an unselected frame, slot 1 that of a selected one.
void SelectWakuBaseMC::loadTitles() {
  if (!main || !main->bitmapDataMaster) return;
  stageTitleBmpVec[0] = main->bitmapDataMaster->getTitleBmp(stageNo, 1);
  stageTitleBmpVec[1] = main->bitmapDataMaster->getTitleBmp(stageNo, 2);
}

// Index 0 to 4 stands for pictures 1 to 5, and a negative index shows the grey one. The place is
// worked out anew each time because it depends on the size of the picture shown.
void SelectWakuBaseMC::showThumbnail(int index) {
  shownSamune = index;
  if (!samuneBmp) return;
  showPicture(*samuneBmp, index < 0 ? greyBmp : samuneBmpVec[static_cast<size_t>(index)], true);
}

// The score writer runs before the useFlg test, so it is served even on a frame that is out of
// service.
void SelectWakuBaseMC::_loop() {
  if (!sealFlag && scoreWriter) scoreWriter->writeLoop();
  if (useFlg == 0) return;
  if (selectAnimFlg == 1) {
    // The counter reaches 7 on the seventh call and starts again from 0, so each picture stays for
    // seven calls.
    if (++samuneAnmCnt >= SAMUNE_STEP_CALLS) {
      samuneAnmCnt = 0;
      stepThumbnail();
    }
    if (isPlaying()) return;
    if (currentFrameLabel() == "OPEN_END") gotoAndPlay("SELECT_LOOP_START");
  }
  if (kaihoAnimFlg == 0) return;
  // Clearing the flag here is what lets checkKaihoMarkAnimEnd report the end, so an unlock
  // finishes only if _loop keeps being called.
  if (currentFrameLabel() == "KAIHO_END") {
    kaihoAnimFlg = 0;
    if (kaihoAnimMC) kaihoAnimMC->visible = false;
    // Undoes the hiding that changeStage applied while the last story was still locked.
    if (stageNo == kLastStoryStage && stageTitleMC) stageTitleMC->visible = true;
  }
}

void SelectWakuBaseMC::stepThumbnail() {
  if (main && main->tables && main->tables->getStageTag(stageNo) == "EGG") {
    // One round takes 12 steps of 7 calls, 84 calls in all. The position is not reset on
    // selection, so the cycle resumes where it last stopped.
    showThumbnail(kEggCycle[static_cast<size_t>(eggSamuneAnmCnt)]);
    eggSamuneAnmCnt = (eggSamuneAnmCnt + 1) % static_cast<int>(kEggCycle.size());
    return;
  }
  // The cleared pictures also need a visible stamp, so a freshly cleared stage keeps alternating
  // indices 0 and 1 until its stamp shows, and 3 and 4 from then on.
  bool cleared = hasClearedThumbnails() && clearMarkMC && clearMarkMC->visible;
  int first = cleared ? 3 : 0;
  showThumbnail(samuneAnmState == 0 ? first : first + 1);
  samuneAnmState = 1 - samuneAnmState;
}

// Ties the frame to stage n and fills in everything that depends on it. The pictures and sticker
// marks are set before animStop, which shows the unselected title and sticker row from them.
void SelectWakuBaseMC::changeStage(int n) {
  stageNo = n;
  if (!main || !main->tables || !main->pro || !main->bitmapDataMaster) return;
  if (n > main->tables->getStageNum()) {
    // Past the stage table: out of service for the rest of the visit.
    visible = false;
    tessel::McUtil::disableTap(this);
    gotoAndStop(totalFrames());
    useFlg = 0;
    return;
  }
  BitmapDataMaster& pictures = *main->bitmapDataMaster;
  int state = stageState();
  // Ordinary sticker frames get their titles at once. Bonus and prize frames below STEP_NEW skip
  // this, so on a first binding their title stays empty until kaihoAnimStart loads it.
  if ((sealFlag && normalStageFlg) || state >= Tables::STEP_NEW) loadTitles();
  for (int k = 0; k < 5; ++k) samuneBmpVec[static_cast<size_t>(k)] = pictures.getStageBmp(n, k + 1);
  greyBmp = pictures.getStageGreyBmp(n);

  samuneBmp = newBitmapIn(stageSamuneMC.get());
  // A locked or waiting stage is grey. An opened one rests on index 1, or on index 4 when it is
  // cleared and has cleared pictures.
  if (state <= Tables::STEP_KAIHO_TAIKI)
    showThumbnail(-1);
  else if (state == Tables::STEP_CLEAR && hasClearedThumbnails())
    showThumbnail(4);
  else
    showThumbnail(1);

  if (sealFlag) {
    int count = stickerCount();
    for (int j = 1; j <= count; ++j) {
      if (SEAL_CHECK_ARR[j]) SEAL_CHECK_ARR[j]->visible = true;
      // Both rows are moved to frame 2 for an obtained sticker, because selecting the frame only
      // swaps which row is visible.
      if (main->pro->getStickerStatLocal(n, j) >= Tables::STICKER_STEP_KAIHO) {
        if (SEAL_CHECK_ARR[j]) SEAL_CHECK_ARR[j]->gotoAndStop(2);
        if (SEAL_CHECK_ARR_SELECT[j]) SEAL_CHECK_ARR_SELECT[j]->gotoAndStop(2);
      }
    }
    if (sealMarkMC) sealMarkMC->visible = true;
  } else {
    if (medaru) medaru->visible = main->pro->GetBonasHardClear(n);
    // Indexed from 1 like the item clips; a value other than 1 picks the picture name that ends in
    // _NON.
    auto owned = main->pro->GetItem(n);
    for (int j = 1; j <= itemMax; ++j) {
      std::string name =
          "SELECT_ITEM_" + main->tables->GetItemName(n, j) + (owned[static_cast<size_t>(j)] == 1 ? "" : "_NON");
      putCentred(items[j].get(), pictures.getItemBmp(name));
    }
    if (scoreWriter) {
      scoreWriter->clearText();
      scoreWriter->addText(std::to_string(main->pro->GetScore(n)));
      scoreWriter->writeStart();
      scoreWriter->textAllWrite();
    }
    // The border pictures go by stage number: on page 8 the bonus frame is stage 32 and asks for
    // BONAS_WAKU32_OFF and BONAS_WAKU32_ON.
    std::string number = std::to_string(n);
    putCentred(wakuOff.get(), pictures.getItemBmp("BONAS_WAKU" + number + "_OFF"));
    putCentred(wakuOn.get(), pictures.getItemBmp("BONAS_WAKU" + number + "_ON"));
    putCentred(scoreWakuMC.get(), pictures.getItemBmp(main->tables->getStageTag(n) + "_SCORE_SELECT"));
  }

  if (clearMarkMC) {
    clearMarkMC->x = main->tables->getClearPosX(n);
    clearMarkMC->y = main->tables->getClearPosY(n);
  }
  if (newMarkMC) {
    newMarkMC->x = main->tables->getNewPosX(n);
    newMarkMC->y = main->tables->getNewPosY(n);
  }
  animStop();
  if (n == kLastStoryStage && state == Tables::STEP_MIKAIHO && stageTitleMC) stageTitleMC->visible = false;
}

// Puts the frame straight into its open, unselected pose without playing the opening. The "new"
// mark can start first because notSelectStage does not touch it.
void SelectWakuBaseMC::animStop() {
  gotoAndStop("OPEN_END");
  if (stageState() == Tables::STEP_NEW) newMarkAnimPlay();
  notSelectStage();
}

void SelectWakuBaseMC::popOpen() {
  if (useFlg == 0) return;
  gotoAndPlay("OPEN_START");
}

// The script on the closing stop frame ends this run and hides the tile.
void SelectWakuBaseMC::popClose() {
  if (useFlg == 0) return;
  gotoAndPlay("CLOSE_START");
}

void SelectWakuBaseMC::newMarkAnimPlay() {
  if (useFlg == 0 || !newMarkMC) return;
  newMarkMC->visible = true;
  newMarkMC->gotoAndPlay("newmark");
}

void SelectWakuBaseMC::newMarkAnimStop() {
  if (useFlg == 0 || !newMarkMC) return;
  // Frame 1 of the mark hides it; a mark parked there before its first frame ran is
  // hidden here as well.
  newMarkMC->gotoAndStop(1);
  newMarkMC->visible = false;
}

void SelectWakuBaseMC::clearMarkAnimPlay() {
  if (useFlg == 0 || !clearMarkMC) return;
  clearMarkMC->gotoAndPlay(2);
}

// Shows the finished stamp without its animation. Making it visible also switches stepThumbnail to
// the cleared pictures, for the stages that have them.
void SelectWakuBaseMC::clearMarkAnimStop() {
  if (useFlg == 0 || !clearMarkMC) return;
  clearMarkMC->visible = true;
  clearMarkMC->gotoAndStop(clearMarkMC->totalFrames());
}

// Serves as the end test for the stamp and for an unlock. While an unlock runs it calls _loop
// itself, so the caller need only poll this one method; otherwise it is true once the stamp stands
// on its last frame.
bool SelectWakuBaseMC::checkClearMartAnimEnd() {
  if (useFlg == 0 || !clearMarkMC) return false;
  if (kaihoAnimFlg == 1) {
    _loop();
    return checkKaihoMarkAnimEnd();
  }
  if (clearMarkMC->currentFrameLabel() == "SE_PON" && main && main->soundMaster) main->soundMaster->playSE("SE_PON");
  return clearMarkMC->currentFrame() == clearMarkMC->totalFrames();
}

// Lays the overlay with the grey and coloured pictures over the tile and starts the unlock run.
// The tile below is set to picture 1, the same as the overlay's coloured one, so the picture does
// not change when _loop hides the overlay.
void SelectWakuBaseMC::kaihoAnimStart() {
  if (useFlg == 0 || !main || !main->bitmapDataMaster || !main->tables) return;
  kaihoAnimFlg = 1;
  if (kaihoAnimMC) kaihoAnimMC->visible = true;
  if (kaihoAnimFudeMC) {
    kaihoAnimFudeMC->visible = true;
    kaihoAnimFudeMC->gotoAndPlay(1);
  }
  tessel::McUtil::playAllMovieClips(kaihoAnimMC.get());
  tessel::McUtil::playAllMovieClips(newMarkMC.get());

  if (kaihoColourBmp) showPicture(*kaihoColourBmp, samuneBmpVec[0], true);
  platform::BitmapDataPtr grey = greyBmp;
  // A prize stage has its own grey picture for the unlock, found by stage tag. Its titles are
  // loaded now because changeStage skipped them while it was locked; they appear at the next
  // selectStage or notSelectStage.
  if (!normalStageFlg) {
    grey = main->bitmapDataMaster->getItemBmp("STAGE_KAIHO_BMP_" + main->tables->getStageTag(stageNo));
    loadTitles();
  }
  if (kaihoGreyBmp) showPicture(*kaihoGreyBmp, grey, true);
  if (!sealFlag) loadTitles();
  showThumbnail(0);

  // Ends the selection, so that _loop neither steps the thumbnail nor sends the timeline into the
  // select loop during the unlock.
  selectAnimFlg = 0;
  gotoAndPlay("KAIHO_START");
  if (main->soundMaster) main->soundMaster->playSE("SE_STAGE_KAIHO");
}

// True whenever no unlock is running, so also when none was ever started; false for a frame out of
// service.
bool SelectWakuBaseMC::checkKaihoMarkAnimEnd() {
  if (useFlg == 0 || kaihoAnimFlg == 1) return false;
  if (kaihoAnimFudeMC && kaihoAnimFudeMC->currentFrame() == kaihoAnimFudeMC->totalFrames())
    kaihoAnimFudeMC->visible = false;
  return true;
}

// Switches the parts to their selected look and lets _loop animate the thumbnail. The timeline is
// not moved here: _loop starts the select loop once the frame rests at OPEN_END.
void SelectWakuBaseMC::selectStage() {
  if (useFlg == 0) return;
  if (_dialogMC) _dialogMC->gotoAndStop(2);
  if (stageNoMC) stageNoMC->gotoAndStop(2);
  if (stageNoTxt) stageNoTxt->setText(std::to_string(Pro::StegeNumSet(stageNo)));
  if (titleBmp) titleBmp->bitmapData = stageTitleBmpVec[1];
  if (selectedWakuMC) selectedWakuMC->visible = true;
  if (unSelectedWakuMC) unSelectedWakuMC->visible = false;
  selectAnimFlg = 1;
  if (sealFlag) {
    int count = stickerCount();
    // Only slots up to the count are swapped, so those the stage does not use stay hidden.
    for (int j = 1; j <= count; ++j) {
      if (SEAL_CHECK_ARR[j]) SEAL_CHECK_ARR[j]->visible = false;
      if (SEAL_CHECK_ARR_SELECT[j]) SEAL_CHECK_ARR_SELECT[j]->visible = true;
    }
    if (sealMarkMC) sealMarkMC->gotoAndStop(2);
  }
  // Holds the mark still while the frame is selected. Its visibility is left alone, so a hidden
  // mark stays hidden.
  if (newMarkMC) newMarkMC->gotoAndStop("newmark");
}

// Reverses selectStage except for two things: a "new" mark held still stays so until
// newMarkAnimPlay, and a running select loop goes on until another call, such as animStop, moves
// the timeline.
void SelectWakuBaseMC::notSelectStage() {
  if (useFlg == 0) return;
  if (_dialogMC) _dialogMC->gotoAndStop(1);
  if (stageNoMC) stageNoMC->gotoAndStop(1);
  if (stageNoTxt) stageNoTxt->setText(std::to_string(Pro::StegeNumSet(stageNo)));
  if (titleBmp) titleBmp->bitmapData = stageTitleBmpVec[0];
  if (unSelectedWakuMC) unSelectedWakuMC->visible = true;
  if (selectedWakuMC) selectedWakuMC->visible = false;
  selectAnimFlg = 0;
  if (sealFlag) {
    int count = stickerCount();
    for (int j = 1; j <= count; ++j) {
      if (SEAL_CHECK_ARR[j]) SEAL_CHECK_ARR[j]->visible = true;
      if (SEAL_CHECK_ARR_SELECT[j]) SEAL_CHECK_ARR_SELECT[j]->visible = false;
    }
    if (sealMarkMC) sealMarkMC->gotoAndStop(1);
  }
}

// Scales from the standard size, not the current one, so calling it twice with 1.2 still gives
// 1.2. Zero, the default, or a negative value restores the standard size.
void SelectWakuBaseMC::scaleChange(double scale) {
  if (useFlg == 0) return;
  scaleX = scale > 0 ? stdScaleX * scale : stdScaleX;
  scaleY = scale > 0 ? stdScaleY * scale : stdScaleY;
}

// The same limit as for the grey thumbnail in changeStage: a stage shown grey there cannot be
// touched.
bool SelectWakuBaseMC::getIsTouch() const { return stageState() > Tables::STEP_KAIHO_TAIKI; }

platform::BitmapDataPtr SelectWakuBaseMC::shownThumbnail() const { return samuneBmp ? samuneBmp->bitmapData : nullptr; }

platform::BitmapDataPtr SelectWakuBaseMC::shownTitle() const { return titleBmp ? titleBmp->bitmapData : nullptr; }

// Takes the frame apart for good. The bitmaps leave their parents before the pointers are cleared,
// and the writer is told to clean up before it is destroyed. With main null, stageState falls back
// to STEP_MIKAIHO, so getIsTouch is false from then on.
void SelectWakuBaseMC::_remove() {
  tessel::McUtil::stopAllMovieClips(this);
  for (auto& bmp : {titleBmp, samuneBmp, kaihoColourBmp, kaihoGreyBmp})
    if (bmp && bmp->parent()) bmp->parent()->removeChild(bmp.get());
  SEAL_CHECK_ARR.fill(nullptr);
  SEAL_CHECK_ARR_SELECT.fill(nullptr);
  items.fill(nullptr);
  if (scoreWriter) scoreWriter->_remove();
  scoreWriter.reset();
  stageTitleBmpVec.fill(nullptr);
  samuneBmpVec.fill(nullptr);
  greyBmp = nullptr;
  titleBmp = samuneBmp = kaihoColourBmp = kaihoGreyBmp = nullptr;
  _dialogMC = commonMC = kaihoAnimFudeMC = stageNoMC = stageTitleMC = selectedWakuMC = unSelectedWakuMC = nullptr;
  newMarkMC = clearMarkMC = sealMarkMC = stageSamuneMC = kaihoAnimMC = kaihoColourMC = kaihoGreyMC = nullptr;
  wakuOff = wakuOn = scoreWakuMC = medaru = nullptr;
  stageNoTxt = bonasScoreText = nullptr;
  main = nullptr;
  removeChildren();
}
