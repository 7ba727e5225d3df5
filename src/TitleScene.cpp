/*
 * Runs the title screen, which has two faces chosen by firstRun_: a new player gets a fade that
 * leads straight into stage 1, others get the normal title with music, trophies and the way to the
 * stage select. _start chooses the clips, hides everything and then shows one face. After that
 * play_loop takes one pressed button a frame from btnFlg and advances whatever is under way: the
 * first-run fade (_step), the character's little move (asobiFlg) and the popup. Parts missing from
 * the art stay null and are passed over.
 */
#include "TitleScene.h"

#include <utility>

#include "ButtonManager.h"
#include "GameScene.h"
#include "Main.h"
#include "SelectScene.h"
#include "Tables.h"
#include "lib/Pro.h"
#include "lib/SoundMaster.h"
#include "platform/library.h"
#include "pop/DataIkouPop.h"
#include "pop/LineAtPop.h"
#include "system/AdManager.h"
#include "system/MyClickManager.h"
#include "system/SceneController.h"
#include "system/Utils/SysUtil.h"
#include "tessel/core/Log.h"
#include "tessel/utility/Device.h"
#include "tessel/utility/McUtil.h"

namespace {

const std::string kTitleSceneClass = "TitleScene";

// Alpha steps of the first-run fade: the background goes in 30 frames, the rest in 20.
constexpr double kHaikeiFirstRunAlpha = 0.75;
constexpr double kHaikeiFadeStep = 0.025;
constexpr double kPartFadeStep = 0.05;
// Sums of alpha steps land a hair off zero; anything this close counts as gone.
constexpr double kAlphaGone = 1e-9;

// A null result leaves the scene without a symbol; findParts then looks for nothing.
const platform::ClipSymbol* titleArt() {
  const platform::ClipSymbol* art = platform::Library::global().find(TitleScene::ART_CLASS);
  if (!art)
    tessel::Log::logError(kTitleSceneClass, "the art " + TitleScene::ART_CLASS + " is missing; the title stays empty");
  return art;
}

void showTitlePart(platform::MovieClip* clip, bool shown) {
  if (clip) clip->visible = shown;
}

void deaf(platform::MovieClip* clip) { tessel::McUtil::disableTap(clip); }
void hearing(platform::MovieClip* clip) { tessel::McUtil::enableTap(clip); }

void fade(platform::MovieClip* clip, double step) {
  if (clip) clip->alpha -= step;
}

void clearAlpha(platform::MovieClip* clip) {
  if (clip) clip->alpha = 0;
}

}  // namespace

// firstRun_ gets an early value here and is read again in _start, after the tables have been
// parsed.
TitleScene::TitleScene() : platform::MovieClip(titleArt()), main(Main::getInstance()) {
  name = kTitleSceneClass;
  findParts();
  if (main && main->pro) firstRun_ = main->pro->getTutorialFlg();
}

TitleScene::~TitleScene() = default;

const SceneClass& TitleScene::sceneClass() {
  static const SceneClass cls = SceneClass::of<TitleScene>("TitleScene");
  return cls;
}

// Warns for each missing part, but not when the whole art is absent, which titleArt has already
// reported.
std::shared_ptr<platform::MovieClip> TitleScene::part(const std::string& partName) const {
  auto clip = getChild<platform::MovieClip>(partName);
  if (!clip && symbol()) tessel::Log::logWarning(kTitleSceneClass, "the art has no " + partName);
  return clip;
}

void TitleScene::findParts() {
  if (!symbol()) return;
  haikei = part("haikei");
  tapArea = part("tapArea");
  startBtnNormal = part("startBtnNormal");
  startObiNormal = part("startObiNormal");
  startObiTutoMae = part("startObiTutoMae");
  titleNormal = part("titleNormal");
  titleTutoMaeAto = part("titleTutoMaeAto");
  pipoTutoMae = part("pipoTutoMae");
  pipoNo = part("pipoNo");
  pipoShadowNo = part("pipoShadowNo");
  kingpipo = part("kingpipo");
  kingshadow = part("kingshadow");
  pipoAtari = part("pipoAtari");
  clearTrophy = part("clearTrophy");
  sealTrophy = part("sealTrophy");
  lineBtn = part("lineBtn");
  privacyBtn = part("privacyBtn");
  dataIkouBtn = part("dataIkouBtn");
}

// ---- start ----

void TitleScene::_start() {
  if (!main) main = Main::getInstance();
  // The stage table is read as the title starts; a new save gets its progress records here.
  if (main && main->tables) main->tables->getStageNum();
  firstRun_ = main && main->pro && main->pro->getTutorialFlg();

  // Comes first because it decides which clips pipoNormal and pipoShadow stand for; hideAll, the
  // start positions and the faces below all work on that choice.
  setUpTrophies();
  addLoop();
  deaf(tapArea.get());
  registerTouches();
  if (!firstRun_) startMusic();
  placeBottomButtons();
  hideAll();
  // The resting places are noted before anything moves; stepAsobi puts the clips back there at the
  // end. The fraction of x is dropped.
  if (pipoNormal) hontaiInitPosX = static_cast<int>(pipoNormal->x);
  if (pipoShadow) shadowInitPosX = static_cast<int>(pipoShadow->x);
  if (firstRun_) showFirstRunFace();
  else showNormalFace();
  // The house full-screen ad: once a run, on the first title visit.
  if (main && main->adManager && main->adManager->zengamenCnt == 0) main->adManager->showJishaZengamen();
  // Comes after startMusic, so the player's sound setting is applied with the title's sounds
  // already requested.
  applySoundSwitch();
}

// A stage counts when its state is exactly STEP_CLEAR, so one still waiting to show its clear mark
// (4) keeps the trophy away. With no stickers at all the sticker trophy is withheld as well, since
// allStickers starts from a total above 0. Listeners are added just for trophies that are shown.
void TitleScene::setUpTrophies() {
  bool allCleared = false, allStickers = false;
  if (main && main->pro) {
    Pro& pro = *main->pro;
    allCleared = true;
    for (int stage = 1; stage <= pro.NOMAL_STAGE_MAX; ++stage)
      if (pro.checkStageStat(stage) != Tables::STEP_CLEAR) allCleared = false;
    allStickers = pro.getStickerMAX() > 0;
    for (int serial = 1; serial <= pro.getStickerMAX(); ++serial)
      if (pro.getStickerStat(serial) != Tables::STICKER_STEP_KAIHO) allStickers = false;
  }
  showTitlePart(clearTrophy.get(), allCleared);
  showTitlePart(sealTrophy.get(), allStickers);

  MyClickManager* clicks = main ? main->myClickManager.get() : nullptr;
  if (clicks && allCleared && clearTrophy) clicks->addEventListener(clearTrophy.get(), [this](platform::MouseEvent&) { onclear(); });
  if (clicks && allStickers && sealTrophy) clicks->addEventListener(sealTrophy.get(), [this](platform::MouseEvent&) { onseal(); });

  // The crown goes with the sticker trophy.
  pipoNormal = allStickers ? kingpipo : pipoNo;
  pipoShadow = allStickers ? kingshadow : pipoShadowNo;
  // The pair not chosen is hidden here, because hideAll and the faces touch only the chosen one.
  showTitlePart((allStickers ? pipoNo : kingpipo).get(), false);
  showTitlePart((allStickers ? pipoShadowNo : kingshadow).get(), false);
}

void TitleScene::registerTouches() {
  if (!main) return;
  if (MyClickManager* clicks = main->myClickManager.get()) {
    if (startBtnNormal) clicks->addEventListener(startBtnNormal.get(), [this](platform::MouseEvent&) { onStartBtn(); });
    if (pipoAtari) clicks->addEventListener(pipoAtari.get(), [this](platform::MouseEvent&) { onPipoAtari(); });
  }
  if (ButtonManager* buttons = main->buttonManager.get()) {
    if (lineBtn) buttons->addEventListenerDownUp(lineBtn.get(), [this](platform::MouseEvent&) { onLineBtn(); }, 0.9);
    if (privacyBtn)
      buttons->addEventListenerDownUp(privacyBtn.get(), [this](platform::MouseEvent&) { onPrivacyBtn(); }, 0.9);
    if (dataIkouBtn)
      buttons->addEventListenerDownUp(dataIkouBtn.get(), [this](platform::MouseEvent&) { onDataIkouBtn(); }, 0.9);
  }
  if (startBtnNormal) startBtnNormal->mouseChildren = false;
}

// Skipped on the first run. Android gets a single track; elsewhere the song is split into two
// sounds, so both have to be started.
void TitleScene::startMusic() {
  if (!main || !main->soundMaster) return;
  SoundMaster& sound = *main->soundMaster;
  if (tessel::Device::isAndroid()) {
    sound.playBGM("BGM_MAIN");
    return;
  }
  // The vocal line is an endless effect beside the instrumental track; the track is
  // stopped first so that both start together, also on a return from the select scene.
  sound.playSE("BGM_MAIN_VOCAL");
  sound.stopBGM();
  sound.playBGM("BGM_MAIN_instrument");
}

// The shift is relative to the current y, so a second call on the same scene would move the
// buttons up again.
void TitleScene::placeBottomButtons() {
  saHeight = main && main->pro ? main->pro->_MarginCorrection() : 0;
  // They keep their place at the bottom edge of what the display shows.
  if (privacyBtn) privacyBtn->y -= saHeight;
  if (lineBtn) lineBtn->y -= saHeight;
  if (dataIkouBtn) dataIkouBtn->y -= saHeight;
}

// A common starting point for both faces: what a face does not show stays hidden, and taps stay
// off until that face turns them on again.
void TitleScene::hideAll() {
  for (auto* clip : {pipoNormal.get(), pipoShadow.get(), pipoTutoMae.get(), startBtnNormal.get(), startObiNormal.get(),
                     startObiTutoMae.get(), titleNormal.get(), titleTutoMaeAto.get()}) {
    deaf(clip);
    showTitlePart(clip, false);
  }
  deaf(pipoAtari.get());
  for (auto* clip : {privacyBtn.get(), lineBtn.get(), dataIkouBtn.get()}) showTitlePart(clip, false);
}

// pipoAtari is left without taps, so the character cannot be set moving on the first run.
void TitleScene::showFirstRunFace() {
  for (auto* clip : {pipoTutoMae.get(), startBtnNormal.get(), startObiTutoMae.get(), titleTutoMaeAto.get(),
                     privacyBtn.get(), lineBtn.get(), dataIkouBtn.get()})
    showTitlePart(clip, true);
  if (haikei) {
    haikei->visible = true;
    haikei->alpha = kHaikeiFirstRunAlpha;
  }
  // hideAll has switched off the start button's taps; visibility alone would not bring them back.
  tessel::McUtil::enableTap(startBtnNormal.get(), false);
}

void TitleScene::showNormalFace() {
  for (auto* clip : {pipoNormal.get(), pipoShadow.get(), startBtnNormal.get(), startObiNormal.get(), titleNormal.get(),
                     privacyBtn.get(), lineBtn.get(), dataIkouBtn.get()})
    showTitlePart(clip, true);
  tessel::McUtil::enableTap(startBtnNormal.get(), false);
  hearing(pipoAtari.get());
}

// A soundNg of 1 mutes both music and effects; any other value switches both on.
void TitleScene::applySoundSwitch() {
  if (!main || !main->soundMaster) return;
  if (main->soundNg() == 1) {
    main->soundMaster->volOffBGM();
    main->soundMaster->volOffSE();
  } else {
    main->soundMaster->volOnBGM();
    main->soundMaster->volOnSE();
  }
}

// ---- frame step ----

void TitleScene::play_loop(platform::Event&) {
  actOnButton(std::exchange(btnFlg, 0));
  if (_step == 1) stepFirstRunFade();
  if (asobiFlg == 1) stepAsobi();
  if (lineAtPop) lineAtPop->_loop();
}

void TitleScene::actOnButton(int pressed) {
  switch (pressed) {
    case BTN_START: startPressed(); break;
    case BTN_LINE: openLineAtPop(); break;
    case BTN_PRIVACY: SysUtil::openPrivacyPolicy("ja"); break;
    case BTN_PIPO:
      // Taps on the character go off until stepAsobi has finished, so the move cannot be restarted
      // halfway.
      asobiFlg = 1;
      deaf(pipoAtari.get());
      break;
    case BTN_CLEAR_TROPHY: playHuki(clearTrophy.get()); break;
    case BTN_SEAL_TROPHY: playHuki(sealTrophy.get()); break;
    case BTN_DATA_IKOU: openDataIkouPop(); break;
    default: break;
  }
}

// Off the first run it leaves for the stage select at once; on the first run it merely starts the
// fade, and stepFirstRunFade changes the scene later.
void TitleScene::startPressed() {
  if (!main) return;
  if (!firstRun_) {
    // Leaving runs _remove at once, which stops every effect; the button sound comes after.
    if (main->sceneController) main->sceneController->toScene(SelectScene::sceneClass());
    if (main->soundMaster) main->soundMaster->playSE("SE_BUTTON");
    return;
  }
  // A second press during the fade would otherwise play the chime again.
  if (_step == 1) return;
  for (auto* clip : {startBtnNormal.get(), lineBtn.get(), privacyBtn.get(), dataIkouBtn.get()}) deaf(clip);
  if (main->soundMaster) main->soundMaster->playSE("SE_CHIME");
  _step = 1;
}

// Built at the first press and kept for later ones; if its art is missing, lineAtPop stays empty
// and the next press tries again.
void TitleScene::openLineAtPop() {
  if (!lineAtPop) {
    try {
      lineAtPop = std::make_shared<LineAtPop>();
    } catch (const platform::UnknownSymbolError& e) {
      tessel::Log::logError(kTitleSceneClass, std::string("openLineAtPop @ ") + e.what());
      return;
    }
    lineAtPop->x = 0;
    lineAtPop->y = 0;
    addChild(lineAtPop);
  }
  lineAtPop->_open();
}

// The popup lies over the whole application and takes every touch while it stands,
// so nothing of the title acts through it.
void TitleScene::openDataIkouPop() {
  // A tap just after the first-run start, whose handler came after the start was
  // acted on, is too late: the way to stage 1 has begun.
  if (_step == 1) return;
  DataIkouPop::show();
}

// A tap while the animation is still playing is ignored and does not restart it.
void TitleScene::playHuki(platform::MovieClip* trophy) {
  if (!trophy) return;
  auto huki = trophy->getChild<platform::MovieClip>("huki");
  if (huki && !huki->isPlaying()) huki->play();
}

// Fades and counts time side by side. The background needs 0.75 / 0.025 = 30 frames; the other
// parts, starting from an alpha of 1, reach 0 after 20 and stand at -0.5 by frame 30, when the
// main ones are set to a clean 0. dlyFrame counts frames up to one second and dlyTime counts those
// seconds, so the scene changes after FIRST_RUN_DELAY_SEC seconds, whether or not the background
// clip exists.
void TitleScene::stepFirstRunFade() {
  fade(haikei.get(), kHaikeiFadeStep);
  for (auto* clip : {startBtnNormal.get(), startObiTutoMae.get(), pipoTutoMae.get(), titleTutoMaeAto.get(),
                     privacyBtn.get(), lineBtn.get(), dataIkouBtn.get()})
    fade(clip, kPartFadeStep);
  if (haikei && haikei->alpha <= kAlphaGone) {
    for (auto* clip : {haikei.get(), startBtnNormal.get(), startObiTutoMae.get(), pipoTutoMae.get(), titleTutoMaeAto.get()})
      clearAlpha(clip);
  }
  int fps = main ? main->fps : 24;
  if (++dlyFrame < fps) return;
  dlyFrame = 0;
  if (++dlyTime < FIRST_RUN_DELAY_SEC) return;
  if (!main || !main->pro || !main->sceneController) return;
  // The stage is chosen before the scene change, so that it is already set when the game scene
  // comes up.
  main->pro->setStageSelectNo(1);
  main->sceneController->toScene(GameScene::sceneClass());
}

// One frame of the character's move, timed by asobiCnt. Up to ASOBI_OUT_END the body goes right
// and its shadow left by ASOBI_STEP a frame; then both rest until ASOBI_BACK_START, and from there
// until just before ASOBI_END they come back.
void TitleScene::stepAsobi() {
  ++asobiCnt;
  if (asobiCnt <= ASOBI_OUT_END) {
    if (pipoShadow) pipoShadow->x -= ASOBI_STEP;
    if (pipoNormal) pipoNormal->x += ASOBI_STEP;
  } else if (asobiCnt >= ASOBI_BACK_START && asobiCnt < ASOBI_END) {
    if (pipoShadow) pipoShadow->x += ASOBI_STEP;
    if (pipoNormal) pipoNormal->x -= ASOBI_STEP;
  }
  if (asobiCnt < ASOBI_END) return;
  // Set to the noted places rather than trusting the steps to cancel out, so repeated moves cannot
  // make the clips drift.
  if (pipoShadow) pipoShadow->x = shadowInitPosX;
  if (pipoNormal) pipoNormal->x = hontaiInitPosX;
  hearing(pipoAtari.get());
  asobiFlg = 0;
  asobiCnt = 0;
}

// ---- life cycle ----

void TitleScene::_remove() {
  removeLoop();
  if (main && main->myClickManager) main->myClickManager->removeEventListenerAll(*this);
  closeAds();
  if (main && main->soundMaster) {
    // On the first run the chime goes on into the game scene.
    if (!firstRun_) main->soundMaster->stopSEAll();
    // Elsewhere the instrumental track goes on into the select scene, which asks for it too.
    if (tessel::Device::isAndroid()) main->soundMaster->stopFadeBGM(1500);
  }
  tessel::McUtil::stopAllMovieClips(this);
}

// The listeners capture this, so they are taken off before the parts are released.
void TitleScene::_delete() {
  tessel::McUtil::stopAllMovieClips(this);
  if (main && main->myClickManager) main->myClickManager->removeEventListenerAll(*this);
  if (main && main->buttonManager) main->buttonManager->removeEventListenerAll(this);
  if (lineAtPop) lineAtPop->_remove();
  lineAtPop.reset();
  // These two are second references to clips held under other names; if they were kept, those
  // clips would not be freed by the resets below.
  pipoNormal.reset();
  pipoShadow.reset();
  // Goes through the addresses of the members; a list of copies would reset the copies and leave
  // the members holding their clips.
  for (auto* clip : {&haikei, &tapArea, &startBtnNormal, &startObiNormal, &startObiTutoMae, &titleNormal,
                     &titleTutoMaeAto, &pipoTutoMae, &pipoNo, &pipoShadowNo, &kingpipo, &kingshadow, &pipoAtari,
                     &clearTrophy, &sealTrophy, &lineBtn, &privacyBtn, &dataIkouBtn})
    clip->reset();
  removeChildren();
}

// Pauses the title: no frame steps, ads or music, while the clips and listeners stay.
void TitleScene::_taiki() {
  removeLoop();
  closeAds();
  if (main && main->soundMaster) main->soundMaster->stopBGM();
}

// Resumes the frame steps alone; the music stopped by _taiki is not started here.
void TitleScene::_fukki() { addLoop(); }

void TitleScene::_chudan() { removeLoop(); }

// Drops a loop that may still be registered and adds a new one, so exactly one runs afterwards.
void TitleScene::_active() {
  removeLoop();
  addLoop();
}

// Does nothing while loopId_ is set; a second listener would run the fade and the move at double
// speed.
void TitleScene::addLoop() {
  if (loopId_ == 0) loopId_ = addEventListener(platform::Event::ENTER_FRAME, [this](platform::Event& e) { play_loop(e); });
}

// loopId_ goes back to 0, which lets addLoop register again and makes a repeated removal harmless.
void TitleScene::removeLoop() {
  if (loopId_ == 0) return;
  removeEventListener(platform::Event::ENTER_FRAME, loopId_);
  loopId_ = 0;
}

void TitleScene::closeAds() {
  if (main && main->adManager) main->adManager->closeAllAdsAndJisha();
}
