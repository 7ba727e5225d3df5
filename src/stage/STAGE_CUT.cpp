/*
 * Runs a scene in which items dropped on one customer set flags, and a scissors drop turns those
 * flags into an ending. `_start` binds clips, areas, drops and cues; `onOpening` hands over the
 * scissors and begins play. Taps then gather the other items, the pen and the glue through a chain
 * of chair, cloth and bag. The drops swap pictures and set the flags that `scissorsEnding` reads,
 * so the order of wig and glue decides the result. The pen skips the flags and ends the stage by
 * itself.
 */
#include "stage/STAGE_CUT.h"

#include <utility>

#include "stage/PlainEnding.h"
#include "stage/StageRegistry.h"
#include "tessel/utility/McUtil.h"

void STAGE_CUT::_start() {
  PuzzleStage::_start();
  all = clip("all");
  // The clips sit inside `all`, so each lookup needs that prefix; the cues below name their clips
  // by the same full path.
  for (auto [field, name] : std::initializer_list<std::pair<Clip*, const char*>>{
           {&pipoNor, "pipoNor"}, {&pipoCatalog, "pipoCatalog"}, {&pipoGlue, "pipoGlue"}, {&pipoClear, "pipoClear"},
           {&pipoBad1, "pipoBad1"}, {&pipoBad234, "pipoBad234"}, {&pipoBad5, "pipoBad5"}, {&ojisanNor, "ojisanNor"},
           {&ojisanWig, "ojisanWig"}, {&ojisanGlue, "ojisanGlue"}, {&ojisanWigGlue, "ojisanWigGlue"},
           {&ojisanClear, "ojisanClear"}, {&ojisanBad1, "ojisanBad1"}, {&ojisanBad2, "ojisanBad2"},
           {&ojisanBad3, "ojisanBad3"}, {&ojisanBad4, "ojisanBad4"}, {&ojisanBad5, "ojisanBad5"},
           {&barberOP, "barberOP"}, {&barberClear, "barberClear"}, {&chairOP, "chairOP"},
           {&chairClothCls, "chairClothCls"}, {&chairClothOP, "chairClothOP"}, {&chairOjisan, "chairOjisan"},
           {&wig, "wig"}, {&catalog, "catalog"}, {&bagPen, "bagPen"}, {&bagGlue, "bagGlue"},
           {&wigAtari, "wigAtari"}, {&catalogAtari, "catalogAtari"}, {&bagAtari, "bagAtari"},
           {&penAtari, "penAtari"}, {&glueAtari, "glueAtari"}, {&chairAtari, "chairAtari"},
           {&ojisanAtari, "ojisanAtari"}})
    *field = clip(std::string("all.") + name);

  // The container holds every clip, so the whole stage pauses with it.
  registerForPause({all});
  animate({pipoNor, pipoClear, pipoBad1, pipoBad234, pipoBad5, pipoGlue, ojisanClear, ojisanBad1, ojisanBad2,
           ojisanBad3, ojisanBad4, ojisanBad5, ojisanGlue, ojisanWigGlue, barberOP, barberClear, bagGlue});
  picturesTapsOff(this);
  // The customer's area only receives drops and has no button, so its tap is switched off here by
  // hand.
  tessel::McUtil::disableTap(ojisanAtari.get());
  hide({pipoClear, pipoBad1, pipoBad234, pipoBad5, pipoGlue, pipoCatalog, ojisanClear, ojisanBad1, ojisanBad2,
        ojisanBad3, ojisanBad4, ojisanBad5, ojisanWig, ojisanGlue, ojisanWigGlue, barberClear, chairClothOP,
        chairClothCls, bagPen, bagGlue});
  // The protagonist and the barber play the opening; the rest waits on frame 1.
  hold({pipoClear, pipoBad1, pipoBad234, pipoBad5, pipoGlue, ojisanClear, ojisanBad1, ojisanBad2, ojisanBad3,
        ojisanBad4, ojisanBad5, ojisanGlue, ojisanWigGlue, barberClear, bagGlue, wig, bagPen});

  tapArea(wigAtari, BTN_WIG, Live::FromPlay);
  tapArea(catalogAtari, BTN_CATALOG, Live::FromPlay);
  // Bag, pen and glue start dead because each is uncovered by an earlier tap: the chair wakes the
  // bag, and the bag wakes first the pen and later the glue.
  tapArea(bagAtari, BTN_BAG, Live::Later);
  tapArea(penAtari, BTN_PEN, Live::Later);
  tapArea(glueAtari, BTN_GLUE, Live::Later);
  tapArea(chairAtari, BTN_CHAIR, Live::FromPlay);

  // Either the plain or the glued head may be showing, so both are hidden. `glueFlg` stays as it
  // is, which remembers glue under the wig, and the scissors are accepted again.
  onDrop(ITEM_WIG, ojisanAtari, [this] {
    hide({ojisanNor, ojisanGlue});
    show({ojisanWig});
    wigFlg = 1;
    hasamitukaenaiFlg = 0;
    playSE("SE_KATURAOCHI");
  });
  // He may stand in the plain or the glue pose, so both give way to the catalog pose.
  onDrop(ITEM_CATALOG, ojisanAtari, [this] {
    hide({pipoNor, pipoGlue});
    show({pipoCatalog});
    catalogFlg = 1;
    playSE("SE_PAKA");
  });
  // With glue on the bare head the scissors go back to the box, silently.
  onDrop(
      ITEM_SCISSORS, ojisanAtari, [this] { dropScissors(); },
      [this] { return hasamitukaenaiFlg == 0 && !scissorsEnding().empty(); });
  onDrop(ITEM_GLUE, ojisanAtari, [this] { dropGlue(); });
  // This ending ignores the wig, glue and catalog flags, so the pen ends badly at any point of
  // play.
  onDrop(ITEM_PEN, ojisanAtari, [this] {
    hideNormal();
    showAndPlay(pipoBad5);
    showAndPlay(ojisanBad5);
    playSE("SE_KYUKYU");
    _badFlg = 5;
    beginEnding(plainEnding("BAD5", 5, 4));
  });

  std::vector<SoundCue> cues = {
      {"all.pipoNor", 81, "SE_KIDUKU"},
      {"all.bagGlue", 8, "SE_FALL"},
      {"all.ojisanBad1", 50, "SE_KIDUKU"},
      {"all.ojisanBad1", 77, "SE_SHOCK"},
      {"all.ojisanBad2", 49, "SE_KIDUKU"},
      {"all.ojisanBad2", 75, "SE_SHOCK"},
      {"all.ojisanBad3", 49, "SE_KIDUKU"},
      {"all.ojisanBad3", 109, "SE_KATURAOCHI"},
      {"all.ojisanBad4", 49, "SE_KIDUKU"},
      {"all.ojisanBad4", 71, "SE_BETYA"},
      {"all.ojisanBad4", 112, "SE_SUPO"},
      {"all.ojisanBad5", 62, "SE_KATAKATA"},
      {"all.ojisanClear", 49, "SE_KIDUKU"},
      {"all.ojisanClear", 71, "SE_KIRARIN"},
      {"all.pipoGlue", 6, "SE_PICHU"},
      {"all.pipoBad1", 21, "SE_CHOKI", CueIf::Shown},
  };
  // Seven swings, on frames 145, 149 and so on up to 169.
  for (int f = 145; f <= 169; f += 4) cues.push_back({"all.ojisanBad4", f, "SE_BUN"});
  // Resting hidden on frame 1, the cutting clips stay silent until they are shown.
  for (int f : {3, 9, 15, 21}) cues.push_back({"all.barberOP", f, "SE_CHOKI", CueIf::Shown});
  for (const char* cutting : {"all.pipoBad234", "all.pipoClear"})
    for (int f : {1, 10, 20, 30}) cues.push_back({cutting, f, "SE_CHOKI", CueIf::Shown});
  setSoundCues(cues);

  // Both arrows are off during the opening; `onGame` asks for the right one later.
  rightBtnOffFlg = 1;
  leftBtnOffFlg = 1;
  // A retry skips the opening that hands the scissors over.
  if (isRetry()) startItem(ITEM_SCISSORS);
  _step = STEP_OP;
}

// The opening brings the protagonist over to the customer (the view follows at frame
// 97) and hands him the scissors, silently, one frame before it ends.
void STAGE_CUT::onOpening() {
  // The scissors were already given in `_start`, so this branch returns before the grant below. He
  // is put on his last frame to stand where the opening would have left him.
  if (isRetry()) {
    pipoNor->gotoAndStop(pipoNor->totalFrames());
    hide({barberOP});
    openingOver();
    return;
  }
  if (isAt(pipoNor, OPENING_MOVE_FRAME)) leftMoveFlg = 1;
  if (isAtLast(pipoNor, 1)) grant(ITEM_SCISSORS);
  if (isAtLast(pipoNor)) openingOver();
}

void STAGE_CUT::openingOver() {
  // The opening's chair gives way to the one with the closed cloth, which the chair tap later
  // swaps for the open one.
  hide({chairOP});
  show({chairClothCls});
  beginPlay();
}

// The right arrow shows a second into play.
void STAGE_CUT::onGame() {
  // `once` is tested first, so the wait is not asked for again after the arrow has been switched
  // on.
  if (once != 0 || !waitSeconds(1)) return;
  rightBtnOnFlg = 1;
  once = 1;
}

void STAGE_CUT::onTap(int button) {
  switch (button) {
    case BTN_WIG:
      setLive(wigAtari, false);
      wig->gotoAndStop(2);
      grant(ITEM_WIG);
      break;
    case BTN_CATALOG:
      setLive(catalogAtari, false);
      hide({catalog});
      grant(ITEM_CATALOG);
      break;
    case BTN_CHAIR:
      playSE("SE_NUNOSURE");
      setLive(chairAtari, false);
      show({chairClothOP});
      hide({chairClothCls});
      show({bagPen});
      setLive(bagAtari, true);
      break;
    case BTN_BAG: tapBag(); break;
    case BTN_PEN:
      // Taking the pen moves the bag to `BAG_OPEN_EMPTY`, the state its second tap needs.
      if (bagStat != BAG_OPEN_PEN) break;
      setLive(penAtari, false);
      bagPen->gotoAndStop(3);
      grant(ITEM_PEN);
      bagStat = BAG_OPEN_EMPTY;
      break;
    case BTN_GLUE:
      // Only once the glue lies on the floor.
      if (!isAt(bagGlue, GLUE_LYING_FRAME)) break;
      // A tap during the fall leaves the area live, so the glue can still be taken once it lies
      // there.
      setLive(glueAtari, false);
      bagGlue->gotoAndStop(GLUE_TAKEN_FRAME);
      grant(ITEM_GLUE);
      break;
    default: break;
  }
}

// The bag opens; with the pen taken out, it drops and lets the glue fall out.
void STAGE_CUT::tapBag() {
  // States run 0, 1, 2, 100: a tap opens the bag, taking the pen empties it, and another tap drops
  // it. Tapping an open bag that still holds the pen does nothing.
  if (bagStat == BAG_CLOSED) {
    playSE("SE_BAG_OP");
    setLive(penAtari, true);
    bagPen->gotoAndStop(2);
    bagStat = BAG_OPEN_PEN;
  } else if (bagStat == BAG_OPEN_EMPTY) {
    hide({bagPen});
    showAndPlay(bagGlue);
    setLive(glueAtari, true);
    setLive(bagAtari, false);
    bagStat = BAG_DROPPED;
  }
}

// Glue on the wig if it is on, else on the bare head (which then refuses the scissors).
void STAGE_CUT::dropGlue() {
  // Glue on the wig moves the state from `wigFlg` to `wigGlueFlg`, so only one of the two is set.
  // `glueFlg` means glue on the bare head and stays 0 here.
  if (wigFlg == 1) {
    hide({ojisanWig});
    showAndPlay(ojisanWigGlue);
    wigGlueFlg = 1;
    wigFlg = 0;
  } else {
    hide({ojisanNor});
    showAndPlay(ojisanGlue);
    // Refuses the scissors until a wig drop clears it.
    hasamitukaenaiFlg = 1;
    glueFlg = 1;
  }
  // Only the catalog's picture goes; `catalogFlg` stays set and still counts for the ending.
  hide({pipoNor, pipoCatalog});
  showAndPlay(pipoGlue);
  playSE("SE_PAKA");
}

// Glue, wig and catalog give `glueFlg` 1, `wigFlg` 1 and `catalogFlg` 1, which fails every test
// but the last: CLEAR1. Wig first and glue after give `wigGlueFlg` 1 and `wigFlg` 0, so the
// catalog then leads to BAD4 and its absence to BAD2.
std::string STAGE_CUT::scissorsEnding() const {
  if (wigGlueFlg == 1 && catalogFlg == 0) return "BAD2";
  if (wigFlg == 1 && catalogFlg == 0) return "BAD2";
  if (wigFlg == 1 && glueFlg == 0 && catalogFlg == 1) return "BAD3";
  if (wigGlueFlg == 1 && catalogFlg == 1) return "BAD4";
  // No wig at all. A glued bare head matches too, but the drop's condition has already turned the
  // scissors away.
  if (wigFlg == 0 && wigGlueFlg == 0) return "BAD1";
  if (wigFlg == 1 && glueFlg == 1 && catalogFlg == 1) return "CLEAR1";
  return "";
}

void STAGE_CUT::dropScissors() {
  const std::string tag = scissorsEnding();
  StageEnding ending;
  if (tag == "CLEAR1") {
    showAndPlay(pipoClear);
    showAndPlay(ojisanClear);
    showAndPlay(barberClear);
    ending = plainEnding(tag, 6, 9);
  } else if (tag == "BAD1") {
    playSE("SE_PAKA");
    showAndPlay(pipoBad1);
    showAndPlay(ojisanBad1);
    ending = plainEnding(tag, 1, 5);
  } else {
    // BAD2, BAD3 and BAD4 share his cutting clip and differ in the customer's.
    showAndPlay(pipoBad234);
    if (tag == "BAD2") {
      showAndPlay(ojisanBad2);
      ending = plainEnding(tag, 2, 5);
    } else if (tag == "BAD3") {
      showAndPlay(ojisanBad3);
      ending = plainEnding(tag, 3, 9);
    } else {
      showAndPlay(ojisanBad4);
      ending = plainEnding(tag, 4, 7);
    }
  }
  // A clear leaves 0 here; a bad ending stores its own number.
  _badFlg = ending.isClear() ? 0 : ending.number();
  hideNormal();
  beginEnding(ending);
}

// Hides every pose that play can leave showing, so callers need not know which one is up. The
// ending clips are not in the list and may be shown before or after it.
void STAGE_CUT::hideNormal() { hide({pipoNor, pipoCatalog, pipoGlue, ojisanNor, ojisanWig, ojisanWigGlue, ojisanGlue}); }

// After the base class has finished, every clip handle is let go, so the stage keeps no reference
// to the removed pictures.
void STAGE_CUT::_remove() {
  PuzzleStage::_remove();
  for (Clip* c : {&all, &pipoNor, &pipoCatalog, &pipoGlue, &pipoClear, &pipoBad1, &pipoBad234, &pipoBad5, &ojisanNor,
                  &ojisanWig, &ojisanGlue, &ojisanWigGlue, &ojisanClear, &ojisanBad1, &ojisanBad2, &ojisanBad3,
                  &ojisanBad4, &ojisanBad5, &barberOP, &barberClear, &chairOP, &chairClothCls, &chairClothOP,
                  &chairOjisan, &wig, &catalog, &bagPen, &bagGlue, &wigAtari, &catalogAtari, &bagAtari, &penAtari,
                  &glueAtari, &chairAtari, &ojisanAtari})
    c->reset();
}

PIPO_STAGE_CLASS(STAGE_CUT)
