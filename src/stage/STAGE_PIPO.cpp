#include "stage/STAGE_PIPO.h"

#include "ButtonManager.h"
#include "Main.h"
#include "SelectScene.h"
#include "lib/Pro.h"
#include "stage/StageRegistry.h"
#include "system/SceneController.h"
#include "tessel/utility/McUtil.h"

void STAGE_PIPO::_start() {
  PuzzleStage::_start();
  pipoOP = clip("pipoOP");
  kokubanOP = clip("kokubanOP");
  filterOP = clip("filterOP");
  pipoEnogu1 = clip("pipoEnogu1");
  pipoEnogu2 = clip("pipoEnogu2");
  pipoEnogu3 = clip("pipoEnogu3");
  easelEnogu1 = clip("easelEnogu1");
  easelEnogu2 = clip("easelEnogu2");
  easelEnogu3 = clip("easelEnogu3");
  easel = clip("easel");
  heroineEnogu1 = clip("heroineEnogu1");
  heroineEnogu3 = clip("heroineEnogu3");
  bag = clip("heroineEnogu1.bag");
  tomo2Enogu2 = clip("tomo2Enogu2");
  tomo2Enogu3 = clip("tomo2Enogu3");
  tomoEnogu3 = clip("tomoEnogu3");
  textEnogu3 = clip("textEnogu3");
  tulipNor = clip("tulipNor");
  tulipBloom = clip("tulipBloom");
  spuit = clip("spuit");
  spuit_skyR = clip("spuit_skyR");
  spuit_skyL = clip("spuit_skyL");
  spuit_leaf = clip("spuit_leaf");
  spuit_tulip = clip("spuit_tulip");
  stgBtn = clip("stgBtn");
  bagAtari = clip("bagAtari");
  spuitAtari = clip("spuitAtari");
  pipoAtari = clip("pipoAtari");
  pourAtari = clip("pourAtari");
  tulipAtari = clip("tulipAtari");
  leafAtari = clip("leafAtari");
  skyRAtari = clip("skyRAtari");
  skyLAtari = clip("skyLAtari");

  // The opening plays at once (no cut-in comes before this stage); every other clip
  // waits hidden. The four hand-over clips show themselves at their own frames.
  animate({pipoOP, kokubanOP, filterOP, pipoEnogu1, pipoEnogu2, pipoEnogu3, easelEnogu1, easelEnogu2, easelEnogu3,
           heroineEnogu1, heroineEnogu3, tomo2Enogu2, tomo2Enogu3, tomoEnogu3, textEnogu3, tulipBloom, spuit_skyR,
           spuit_skyL, spuit_leaf, spuit_tulip});
  picturesTapsOff(this, {stgBtn.get()});
  for (auto& drop : {pipoAtari, pourAtari, tulipAtari, leafAtari, skyRAtari, skyLAtari})
    tessel::McUtil::disableTap(drop.get());  // drop targets only
  const std::initializer_list<Clip> waiting = {pipoEnogu1, pipoEnogu2, pipoEnogu3, easelEnogu1, easelEnogu2,
                                               easelEnogu3, heroineEnogu1, heroineEnogu3, tomo2Enogu2, tomo2Enogu3,
                                               tomoEnogu3, textEnogu3, tulipBloom, spuit_skyR, spuit_skyL,
                                               spuit_leaf, spuit_tulip};
  hide(waiting);
  hold(waiting);
  hide({stgBtn});

  tapArea(bagAtari, BTN_BAG, Live::Later);
  tapArea(spuitAtari, BTN_DROPPER, Live::FromPlay);
  // The way back to the stage list is a button; it takes its press in any step.
  if (main && main->buttonManager)
    main->buttonManager->addEventListenerDownUp(
        stgBtn.get(), [this](platform::MouseEvent&) { latchTap(BTN_SELECT); }, 0.9);

  // The dropper goes to the first place whose turn has come.
  onDrop(ITEM_DROPPER, tulipAtari, [this] { dip(spuit_tulip, COLOURS_TULIP); },
         [this] { return enoguGetState == COLOURS_LEAF && bloomFlg == 1; });
  onDrop(ITEM_DROPPER, leafAtari, [this] { dip(spuit_leaf, COLOURS_LEAF); },
         [this] { return enoguGetState == COLOURS_SKY; });
  onDrop(ITEM_DROPPER, skyRAtari, [this] { dip(spuit_skyR, COLOURS_SKY); },
         [this] { return enoguGetState == COLOURS_NONE; });
  onDrop(ITEM_DROPPER, skyLAtari, [this] { dip(spuit_skyL, COLOURS_SKY); },
         [this] { return enoguGetState == COLOURS_NONE; });
  onDrop(ITEM_BAG, pourAtari, [this] { pourOnTulip(); });
  onDrop(ITEM_SKY, pipoAtari, [this] { firstPaint(); });
  onDrop(ITEM_LEAF, pipoAtari, [this] { secondPaint(); });
  onDrop(ITEM_TULIP, pipoAtari, [this] { lastPaint(); });

  setSoundCues({
      {"pipoEnogu1", 4, "SE_ENOGU"},
      {"pipoEnogu2", 4, "SE_ENOGU"},
      {"pipoEnogu3", 4, "SE_ENOGU"},
      {"spuit_tulip", 4, "SE_BUTYU"},
      {"spuit_leaf", 4, "SE_BUTYU"},
      {"spuit_skyR", 4, "SE_BUTYU"},
      {"spuit_skyL", 4, "SE_BUTYU"},
      {"tulipBloom", 46, "SE_PYO"},
      {"tomoEnogu3", 133, "SE_BISI_2"},
      {"pipoEnogu3", 247, "SE_KUCHIFUKU"},
  });

  // The last story's own music, from its start unless a retry finds it playing.
  startMusic(Music::OwnRestarted, "BGM_LAST");
  _step = STEP_OP;
}

void STAGE_PIPO::onOpening() {
  if (isAtLast(pipoOP)) beginPlay();
}

void STAGE_PIPO::onTap(int button) {
  switch (button) {
    case BTN_BAG: tapBag(); break;
    case BTN_DROPPER:
      setLive(spuitAtari, false);
      hide({spuit});
      getItem(ITEM_DROPPER);
      break;
    case BTN_SELECT:
      if (main && main->sceneController) main->sceneController->toScene(SelectScene::sceneClass());
      break;
    default: break;
  }
}

void STAGE_PIPO::tapBag() {
  if (bagState == BAG_CLOSED) {
    playSE("SE_BAG_OP");
    bag->gotoAndStop(2);
    bagState = BAG_OPEN;
  } else if (bagState == BAG_OPEN) {
    getItem(ITEM_BAG);
    bag->gotoAndStop(3);
    bagState = BAG_EMPTY;
  }
}

void STAGE_PIPO::onGame() {
  if (isAt(spuit_skyR, DIP_FRAME) || isAt(spuit_skyL, DIP_FRAME)) getItem(ITEM_SKY);
  if (isAt(spuit_leaf, DIP_FRAME)) getItem(ITEM_LEAF);
  if (isAt(spuit_tulip, DIP_FRAME)) getItem(ITEM_TULIP);
  // The dropper comes back quietly as each of the first two paints ends.
  if (isAt(pipoEnogu1, PAINTED_FRAME) || isAt(pipoEnogu2, PAINTED_FRAME)) getItem(ITEM_DROPPER, true);
  if (isAtLast(heroineEnogu1, 1)) setLive(bagAtari, true);
  if (isAtLast(tulipBloom, 1)) bloomFlg = 1;
}

void STAGE_PIPO::dip(const Clip& dipping, int coloursAfter) {
  showAndPlay(dipping);
  enoguGetState = coloursAfter;
}

void STAGE_PIPO::pourOnTulip() {
  playSE("SE_SOSOGU");
  hide({tulipNor});
  showAndPlay(tulipBloom);
}

void STAGE_PIPO::firstPaint() {
  hide({pipoOP});
  show({pipoEnogu1, easelEnogu1});
  for (auto& c : {pipoEnogu1, heroineEnogu1, easelEnogu1}) c->gotoAndPlay(1);
}

void STAGE_PIPO::secondPaint() {
  hide({pipoEnogu1, easelEnogu1});
  show({pipoEnogu2, easelEnogu2});
  for (auto& c : {pipoEnogu2, easelEnogu2, tomo2Enogu2}) c->gotoAndPlay(1);
}

void STAGE_PIPO::lastPaint() {
  hide({pipoEnogu2, easelEnogu2, heroineEnogu1, tomo2Enogu2});
  show({pipoEnogu3, easelEnogu3, tomo2Enogu3, heroineEnogu3});
  for (auto& c : {pipoEnogu3, easelEnogu3, tomoEnogu3, tomo2Enogu3, heroineEnogu3, textEnogu3}) c->gotoAndPlay(1);
  _step = STEP_FINALE;
}

// The finale counts from the frame of the last paint; the stage then waits in its own
// step until the button is pressed.
void STAGE_PIPO::onOwnStep(int step) {
  if (step != STEP_FINALE || finaleDone_) return;
  countFrame();
  if (dlyTime >= FINALE_SECONDS) finale();
}

// No end tag: the game scene opens no result popup. The progress records the clear
// itself (the bonus games open on the first one) and the button leads back.
void STAGE_PIPO::finale() {
  finaleDone_ = true;
  if (main && main->pro) {
    main->pro->getLastSticker();
    main->pro->setEndFlg("CLEAR");
  }
  show({stgBtn});
}

void STAGE_PIPO::_remove() {
  PuzzleStage::_remove();
  for (Clip* c : {&pipoOP, &kokubanOP, &filterOP, &pipoEnogu1, &pipoEnogu2, &pipoEnogu3, &easelEnogu1, &easelEnogu2,
                  &easelEnogu3, &easel, &heroineEnogu1, &heroineEnogu3, &bag, &tomo2Enogu2, &tomo2Enogu3,
                  &tomoEnogu3, &textEnogu3, &tulipNor, &tulipBloom, &spuit, &spuit_skyR, &spuit_skyL, &spuit_leaf,
                  &spuit_tulip, &stgBtn, &bagAtari, &spuitAtari, &pipoAtari, &pourAtari, &tulipAtari, &leafAtari,
                  &skyRAtari, &skyLAtari})
    c->reset();
}

PIPO_STAGE_CLASS(STAGE_PIPO)
