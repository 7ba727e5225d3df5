/*
 * Plays a stage in two views, a shop inside and the street outside, one shown at a time. Taps and
 * drops steer it through a few shared flags: which view is up, which weapon is in hand, whether
 * the poster has been shown and whether the raid is running. Showing the poster starts the raid,
 * and only when that is over can the ruffian be tapped; the weapon then decides between winning
 * and losing. Touching the goods or the pot before the raid ends the stage badly. Going through a
 * door runs a fade, and the view flag turns over only at its end.
 */
#include "stage/STAGE_BRAVE.h"

#include "Main.h"
#include "lib/Pro.h"
#include "lib/SoundMaster.h"
#include "stage/PlainEnding.h"
#include "stage/StageRegistry.h"
#include "tessel/utility/McUtil.h"

namespace {

// Tap numbers of the areas.
constexpr int TAP_DOOR_INSIDE = 1;
constexpr int TAP_RUFFIAN = 2;
constexpr int TAP_SHIELD = 3;
constexpr int TAP_ARROWS = 4;
constexpr int TAP_POT = 5;
constexpr int TAP_WAND = 6;
constexpr int TAP_DOOR_OUTSIDE = 7;
constexpr int TAP_POSTER = 8;

// Items.
constexpr int ITEM_POSTER = 1;
// Sword and wand change places: dropping one on the protagonist puts it in his hand and grants the
// other back as an item.
constexpr int ITEM_SWORD = 2;
constexpr int ITEM_WAND = 3;

// The friend's walk up to the shop is over by this frame; he waits from here.
constexpr int FRIEND_WAITS_FROM = 163;
// Where the protagonist stands once the raid has brought him to the counter.
constexpr double AFTER_RAID_X = 540, AFTER_RAID_Y = 545;

constexpr const char* INSIDE_TRACK = "BGM_BRAVE_1";
constexpr const char* OUTSIDE_TRACK = "BGM_BRAVE_2";

}  // namespace

STAGE_BRAVE::STAGE_BRAVE() : PuzzleStage("BRAVE", Style::A()) {}

void STAGE_BRAVE::_start() {
  PuzzleStage::_start();
  setUpStage();
  startMusic(Music::OwnRestarted, INSIDE_TRACK);
  _step = STEP_OP;
}

// Everything inside the shop is looked up under insideMC and everything in the street under
// outsideMC, so swapViews can change the whole view by showing one parent and hiding the other.
void STAGE_BRAVE::findClips() {
  insideMC = clip("insideMC");
  outsideMC = clip("outsideMC");
  blackFadeMC = clip("blackFadeMC");
  auto in = [this](const std::string& name) { return clip("insideMC." + name); };
  pipoOP = in("pipoOP");
  doorOP = in("doorOP");
  pipoSword = in("pipoSword");
  pipoWand = in("pipoWand");
  pipoFlyerSword = in("pipoFlyerSword");
  pipoFlyerWand = in("pipoFlyerWand");
  pipoFlyerSwordNor = in("pipoFlyerSwordNor");
  pipoFlyerWandNor = in("pipoFlyerWandNor");
  pipoClear = in("pipoClear");
  pipoBad1shield_1 = in("pipoBad1shield_1");
  pipoBad1shield_2 = in("pipoBad1shield_2");
  pipoBad1arrow_1 = in("pipoBad1arrow_1");
  pipoBad1arrow_2 = in("pipoBad1arrow_2");
  pipoBad2sword = in("pipoBad2sword");
  pipoBad2wand = in("pipoBad2wand");
  pipoBad3 = in("pipoBad3");
  heroineNor = in("heroineNor");
  heroineIN = in("heroineIN");
  heroineClear = in("heroineClear");
  heroineBad1 = in("heroineBad1");
  heroineBad2 = in("heroineBad2");
  heroineBad3 = in("heroineBad3");
  robberIN = in("robberIN");
  robberClear = in("robberClear");
  robberBad3 = in("robberBad3");
  doorNor = in("doorNor");
  doorIN = in("doorIN");
  doorBad1sword = in("doorBad1sword");
  doorBad1wand = in("doorBad1wand");
  doorBad2sword = in("doorBad2sword");
  doorBad2wand = in("doorBad2wand");
  shieldNor = in("shieldNor");
  shieldBad1 = in("shieldBad1");
  arrowNor = in("arrowNor");
  arrowBad1 = in("arrowBad1");
  podNor = in("podNor");
  podBad2sword = in("podBad2sword");
  podBad2wand = in("podBad2wand");
  money = in("money");
  doorAtari = in("doorAtari");
  robberAtari = in("robberAtari");
  shieldAtari = in("shieldAtari");
  arrowAtari = in("arrowAtari");
  podAtari = in("podAtari");
  pipoAtari = in("pipoAtari");
  auto out = [this](const std::string& name) { return clip("outsideMC." + name); };
  tomo = out("tomo");
  tomo_ = out("tomo.tomo_");
  wand = out("tomo.tomo_.wand");
  wandAtari = out("tomo.tomo_.wandAtari");
  mob = out("mob");
  mob2 = out("mob2");
  mob3 = out("mob3");
  doorOut = out("doorOut");
  flyer = out("flyer");
  doorOutAtari = out("doorOutAtari");
  flyerAtari = out("flyerAtari");
}

void STAGE_BRAVE::setUpClips() {
  animate({pipoOP, doorOP, robberIN, heroineIN, doorIN, pipoClear, heroineClear, robberClear, pipoBad1arrow_1,
           pipoBad1arrow_2, pipoBad1shield_1, pipoBad1shield_2, heroineBad1, doorBad1sword, doorBad1wand, arrowBad1,
           shieldBad1, pipoBad2sword, pipoBad2wand, heroineBad2, podBad2sword, podBad2wand, doorBad2sword,
           doorBad2wand, pipoBad3, heroineBad3, robberBad3, pipoFlyerSword, pipoFlyerWand, tomo, mob, mob2, mob3});
  // The friend holds the wand's area; every other picture lets taps through.
  picturesTapsOff(this, {tomo.get(), tomo_.get()});
  tessel::McUtil::disableTap(blackFadeMC.get());
  // No tap number belongs to pipoAtari; it is the target on which setUpDrops lets items fall.
  tessel::McUtil::disableTap(pipoAtari.get());

  // Everything that comes later waits; the opening and the street's people run on.
  const std::initializer_list<Clip> endings = {
      pipoClear, heroineClear, robberClear, pipoBad1arrow_1, pipoBad1arrow_2, pipoBad1shield_1, pipoBad1shield_2,
      heroineBad1, doorBad1sword, doorBad1wand, arrowBad1, shieldBad1, pipoBad2sword, pipoBad2wand, heroineBad2,
      podBad2sword, podBad2wand, doorBad2sword, doorBad2wand, pipoBad3, heroineBad3, robberBad3};
  // Hidden and held as well, because a clip that is only hidden keeps running and would be past
  // its start when its ending comes.
  hide(endings);
  hold(endings);
  // robberIN is held below but not hidden here, since it brings itself into sight on its own frame
  // 38.
  hide({outsideMC, blackFadeMC, doorNor, heroineIN, doorIN, pipoSword, pipoWand, pipoFlyerSword, pipoFlyerWand,
        pipoFlyerSwordNor, pipoFlyerWandNor, money});
  hold({outsideMC, robberIN, heroineIN, doorIN, pipoFlyerSword, pipoFlyerWand});
  blackFadeMC->alpha = 0;
}

// The areas set live from play belong to the shop. Those of the street are made live by viewShown,
// each time the street has faded in.
void STAGE_BRAVE::setUpAreas() {
  tapArea(doorAtari, TAP_DOOR_INSIDE, Live::FromPlay);
  tapArea(robberAtari, TAP_RUFFIAN, Live::Later);  // once the raid is over
  tapArea(shieldAtari, TAP_SHIELD, Live::FromPlay);
  tapArea(arrowAtari, TAP_ARROWS, Live::FromPlay);
  tapArea(podAtari, TAP_POT, Live::FromPlay);
  tapArea(wandAtari, TAP_WAND);
  tapArea(doorOutAtari, TAP_DOOR_OUTSIDE);
  tapArea(flyerAtari, TAP_POSTER);
}

// Weapons cannot be swapped during the raid: its moving picture was chosen for the weapon in hand,
// and raidOver puts up the pose that goes with that picture. A swap halfway would leave the pose
// and wandHavingFlg telling different stories.
void STAGE_BRAVE::setUpDrops() {
  auto inside = [this] { return outsideFlg == 0; };
  auto insideAndNoRaid = [this] { return outsideFlg == 0 && raidingFlg == 0; };
  onDrop(ITEM_POSTER, pipoAtari, [this] { showPoster(); }, inside);
  onDrop(ITEM_SWORD, pipoAtari, [this] { takeSword(); }, insideAndNoRaid);
  onDrop(ITEM_WAND, pipoAtari, [this] { takeWand(); }, insideAndNoRaid);
}

void STAGE_BRAVE::setUpSounds() {
  // A retry skips the opening: its door and its entrance stay silent.
  auto firstPlay = [this] { return !isRetry(); };
  // The door of the opening needs its condition because a retry only hides doorOP; it still passes
  // frames 13 and 42. Where two cues share a clip and a frame, as on frame 2 of pipoBad2sword,
  // both sounds belong to that one moment.
  setSoundCues({
      {"insideMC.doorOP", 13, "SE_SUZU", CueIf::Always, firstPlay},
      {"insideMC.doorOP", 42, "SE_DOOR_CLS_STRONG", CueIf::Always, firstPlay},
      {"insideMC.pipoOP", 83, "SE_KIDUKU", CueIf::Always, firstPlay},
      {"insideMC.doorIN", 21, "SE_SUZU"},
      {"insideMC.doorIN", 38, "SE_DOOR_CLS_STRONG"},
      {"insideMC.robberIN", 60, "SE_DAIPAN"},
      {"insideMC.pipoClear", 14, "SE_BUN"},
      {"insideMC.pipoClear", 27, "SE_MAGIC"},
      {"insideMC.pipoClear", 69, "SE_MAGIC2"},
      {"insideMC.pipoClear", 129, "SE_BUU"},
      {"insideMC.pipoClear", 179, "SE_SYAKIIN"},
      {"insideMC.heroineBad1", 2, "SE_SYUBA"},
      {"insideMC.heroineBad1", 26, "SE_KIDUKU"},
      {"insideMC.heroineBad1", 72, "SE_CHAKUCHI"},
      {"insideMC.heroineBad1", 95, "SE_SUZU"},
      {"insideMC.heroineBad1", 157, "SE_DOOR_CLS_STRONG"},
      {"insideMC.pipoBad2sword", 2, "SE_BUN"},
      {"insideMC.pipoBad2sword", 2, "SE_GLASS_BREAK"},
      {"insideMC.pipoBad2sword", 12, "SE_BUN"},
      {"insideMC.pipoBad2sword", 12, "SE_GLASS_BREAK"},
      {"insideMC.pipoBad2sword", 23, "SE_BUN"},
      {"insideMC.pipoBad2sword", 23, "SE_GLASS_BREAK"},
      {"insideMC.pipoBad2wand", 3, "SE_MAGIC3_1"},
      {"insideMC.pipoBad2wand", 13, "SE_MAGIC3_2"},
      {"insideMC.pipoBad2wand", 22, "SE_MAGIC3_3"},
      {"insideMC.heroineBad2", 62, "SE_SUZU"},
      {"insideMC.heroineBad2", 84, "SE_PAKA"},
      {"insideMC.heroineBad2", 142, "SE_DOOR_CLS_STRONG"},
      {"insideMC.heroineBad3", 12, "SE_BUN"},
      {"insideMC.heroineBad3", 12, "SE_KAKIN"},
      {"insideMC.heroineBad3", 40, "SE_KIDUKU"},
  });
}

// ---- the opening ----

void STAGE_BRAVE::onOpening() {
  if (isRetry()) {
    pipoOP->stop();
    hide({pipoOP});  // the door runs on unseen
    openingOver();
    return;
  }
  if (isAtLast(pipoOP)) {
    hide({pipoOP});
    openingOver();
  }
}

// Both ways out of the opening, the skipped one and the one played to its end, meet here. The
// standing pictures replace the moving ones, and he begins with the sword.
void STAGE_BRAVE::openingOver() {
  hide({doorOP});
  show({pipoSword, doorNor, money});
  beginPlay();
}

// ---- taps ----

void STAGE_BRAVE::onTap(int button) {
  switch (button) {
    case TAP_DOOR_INSIDE:
      // Leaving is refused while the raid runs, so the shop is not taken away under its moving
      // pictures and viewShown never meets a half finished raid.
      if (raidingFlg != 0) break;
      playSE("SE_SUZU");
      // The door he leaves by goes to frame 2 and the one in the coming view back to frame 1,
      // where it may still stand on 2 from an earlier passage. The street door does the reverse.
      doorNor->gotoAndStop(2);
      doorOut->gotoAndStop(1);
      changeView();
      break;
    case TAP_RUFFIAN: tapRuffian(); break;
    case TAP_SHIELD:
      // flyerHavingFlg is not cleared again after the poster is shown, so the goods stay without
      // effect even after the raid. The check is needed because viewShown sets their areas live on
      // every return.
      if (raidingFlg == 0 && flyerHavingFlg == 0)
        touchGoods(shieldNor, shieldBad1, pipoBad1shield_2, pipoBad1shield_1, "BAD3", "BAD4");
      break;
    case TAP_ARROWS:
      if (raidingFlg == 0 && flyerHavingFlg == 0)
        touchGoods(arrowNor, arrowBad1, pipoBad1arrow_2, pipoBad1arrow_1, "BAD1", "BAD2");
      break;
    case TAP_POT:
      if (raidingFlg == 0 && flyerHavingFlg == 0) touchPot();
      break;
    case TAP_WAND:
      // The area can become live again after the wand is gone, so this flag is what keeps a second
      // tap from granting a second wand.
      if (wandGetFlg != 0) break;
      hide({wand});
      grant(ITEM_WAND);
      wandGetFlg = 1;
      break;
    case TAP_DOOR_OUTSIDE:
      playSE("SE_DOOR_OP");
      doorNor->gotoAndStop(1);
      doorOut->gotoAndStop(2);
      changeView();
      break;
    case TAP_POSTER:
      if (flyerGetFlg != 0) break;
      hide({flyer});
      grant(ITEM_POSTER);
      flyerGetFlg = 1;
      break;
    default: break;
  }
}

// Reached only after raidOver has made the area live, so the pose to hide is one of the two with
// the poster. heroineIN and robberIN are still up from the raid and go first.
void STAGE_BRAVE::tapRuffian() {
  hide({heroineIN, robberIN});
  if (wandHavingFlg == 1) {
    hide({pipoFlyerWandNor});
    showAndPlay(pipoClear);
    showAndPlay(heroineClear);
    showAndPlay(robberClear);
    beginEnding(plainEnding("CLEAR1", 5, 10));
  } else {
    hide({pipoFlyerSwordNor});
    showAndPlay(pipoBad3);
    showAndPlay(heroineBad3);
    showAndPlay(robberBad3);
    beginEnding(plainEnding("BAD7", 4, 6));
  }
}

// The shield or the arrows taken up: the heroine throws him out (BAD1 to BAD4).
void STAGE_BRAVE::touchGoods(const Clip& goodsNor, const Clip& goodsBad, const Clip& pipoWithWand,
                             const Clip& pipoWithSword, const char* withWandTag, const char* withSwordTag) {
  const bool withWand = wandHavingFlg == 1;
  hide({heldPose()});
  // The wand's picture and tag come before the sword's in the arguments. For the shield,
  // wandHavingFlg 1 gives pipoBad1shield_2 with BAD3, and 0 gives pipoBad1shield_1 with BAD4.
  showAndPlay(withWand ? pipoWithWand : pipoWithSword);
  showAndPlay(withWand ? doorBad1wand : doorBad1sword);
  // The ending has its own heroine, door and goods, so the standing ones must go or they would be
  // seen twice.
  hide({heroineNor, doorNor, goodsNor});
  showAndPlay(heroineBad1);
  showAndPlay(goodsBad);
  beginEnding(plainEnding(withWand ? withWandTag : withSwordTag, 1, 9));
}

// The pot broken, by magic (BAD5) or by the sword (BAD6).
void STAGE_BRAVE::touchPot() {
  const bool withWand = wandHavingFlg == 1;
  hide({heldPose()});
  showAndPlay(withWand ? pipoBad2wand : pipoBad2sword);
  showAndPlay(withWand ? doorBad2wand : doorBad2sword);
  showAndPlay(withWand ? podBad2wand : podBad2sword);
  hide({heroineNor, doorNor, podNor});
  showAndPlay(heroineBad2);
  beginEnding(withWand ? plainEnding("BAD5", 3, 8) : plainEnding("BAD6", 2, 8));
}

// ---- drops ----

void STAGE_BRAVE::showPoster() {
  playSE("SE_PAKA");
  hide({heldPose()});
  // The picture started here also settles which of the two checks in onGame will later end the
  // raid.
  showAndPlay(wandHavingFlg == 1 ? pipoFlyerWand : pipoFlyerSword);
  hide({heroineNor, doorNor});
  showAndPlay(heroineIN);
  showAndPlay(doorIN);
  robberIN->gotoAndPlay(1);  // shows itself on its frame 38
  // From here until raidOver the shop door, the goods, the pot and the weapon drops are all
  // refused.
  raidingFlg = 1;
  flyerHavingFlg = 1;
}

// Each swap hands the other weapon back at once, so the box stays up.
void STAGE_BRAVE::takeSword() {
  // Each weapon has two poses, one for before the raid and one for after it; only the pair in use
  // may be touched, or a second figure would appear.
  if (raidDone()) {
    show({pipoFlyerSwordNor});
    hide({pipoFlyerWandNor});
  } else {
    show({pipoSword});
    hide({pipoWand});
  }
  itemBoxNoDownFlg = 1;
  grant(ITEM_WAND);
  // Later endings read this flag: with 0, the ruffian leads to BAD7 and the pot to BAD6; with 1,
  // to CLEAR1 and BAD5.
  wandHavingFlg = 0;
}

void STAGE_BRAVE::takeWand() {
  if (raidDone()) {
    show({pipoFlyerWandNor});
    hide({pipoFlyerSwordNor});
  } else {
    show({pipoWand});
    hide({pipoSword});
  }
  itemBoxNoDownFlg = 1;
  grant(ITEM_SWORD);
  wandHavingFlg = 1;
}

// ---- the raid ----

void STAGE_BRAVE::onGame() {
  if (isAtLast(pipoFlyerSword, 1)) raidOver(pipoFlyerSword, pipoFlyerSwordNor);
  if (isAtLast(pipoFlyerWand, 1)) raidOver(pipoFlyerWand, pipoFlyerWandNor);
}

void STAGE_BRAVE::raidOver(const Clip& raid, const Clip& pose) {
  // heroineIN and robberIN are left standing on purpose, as they stay in the shop until the
  // ruffian is tapped.
  hide({raid, doorIN});
  show({doorNor, pose});
  setLive(robberAtari, true);
  // The drop target follows him to the counter, so that a weapon can still be handed to him where
  // he now stands.
  pipoAtari->x = AFTER_RAID_X;
  pipoAtari->y = AFTER_RAID_Y;
  raidingFlg = 0;
}

// ---- the door between the views ----

void STAGE_BRAVE::changeView() {
  // The two callbacks share the work: swapViews exchanges the pictures, and viewShown, once the
  // fade has cleared, starts the music and wakes the areas.
  StageFade f;
  f.picture = blackFadeMC;
  f.holdSeconds = 1;
  f.swap = [this] { swapViews(); };
  f.cleared = [this] { viewShown(); };
  f.nextStep = STEP_GAME;
  startFade(f);
}

void STAGE_BRAVE::swapViews() {
  if (main && main->soundMaster) main->soundMaster->stopFadeBGM();
  // outsideFlg still names the view being left, so 1 here means that he is coming back into the
  // shop.
  if (outsideFlg == 1) {
    show({insideMC});
    hide({outsideMC});
    return;
  }
  hide({insideMC});
  show({outsideMC});
  mob->gotoAndPlay(1);
  mob2->gotoAndPlay(1);
  mob3->gotoAndPlay(1);
  tomo->gotoAndPlay(FRIEND_WAITS_FROM);
}

// The new view has faded in: its music, and its areas live again after the fade.
void STAGE_BRAVE::viewShown() {
  SoundMaster* sound = main ? main->soundMaster.get() : nullptr;
  Pro* pro = main ? main->pro.get() : nullptr;
  if (outsideFlg == 1) {
    if (sound) sound->playBGM(INSIDE_TRACK);
    if (pro) pro->setChangeBGMFlg(0);
    for (const Clip& area : {doorAtari, shieldAtari, arrowAtari, podAtari}) setLive(area, true);
    // With the poster shown, the raid must be over by now, because the shop door does not open
    // during it; the ruffian can therefore be live at once.
    if (flyerHavingFlg == 1) setLive(robberAtari, true);
    // Turned over only here, after swapViews has read the old value. Changing it there would send
    // this method down the wrong branch, with the other view's music and areas.
    outsideFlg = 0;
  } else {
    if (sound) sound->playBGM(OUTSIDE_TRACK);
    if (pro) pro->setChangeBGMFlg(1);
    // Also when the wand or the poster is gone: their taps then do nothing.
    for (const Clip& area : {wandAtari, doorOutAtari, flyerAtari}) setLive(area, true);
    outsideFlg = 1;
  }
  hide({blackFadeMC});
}

void STAGE_BRAVE::_remove() {
  PuzzleStage::_remove();
  // The list holds pointers to the members, so reset empties the members themselves and not
  // copies. A clip added to findClips needs its place here too.
  for (Clip* c :
       {&insideMC, &outsideMC, &blackFadeMC, &pipoOP, &doorOP, &pipoSword, &pipoWand, &pipoFlyerSword, &pipoFlyerWand,
        &pipoFlyerSwordNor, &pipoFlyerWandNor, &pipoClear, &pipoBad1shield_1, &pipoBad1shield_2, &pipoBad1arrow_1,
        &pipoBad1arrow_2, &pipoBad2sword, &pipoBad2wand, &pipoBad3, &heroineNor, &heroineIN, &heroineClear,
        &heroineBad1, &heroineBad2, &heroineBad3, &robberIN, &robberClear, &robberBad3, &doorNor, &doorIN,
        &doorBad1sword, &doorBad1wand, &doorBad2sword, &doorBad2wand, &shieldNor, &shieldBad1, &arrowNor, &arrowBad1,
        &podNor, &podBad2sword, &podBad2wand, &money, &doorAtari, &robberAtari, &shieldAtari, &arrowAtari, &podAtari,
        &pipoAtari, &tomo, &tomo_, &wand, &mob, &mob2, &mob3, &doorOut, &flyer, &wandAtari, &doorOutAtari,
        &flyerAtari})
    c->reset();
}

PIPO_STAGE_CLASS(STAGE_BRAVE)
