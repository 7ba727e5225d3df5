/*
 * Runs a stage in which one flag, whether he carries the case, selects nearly every picture and
 * several of the endings. The brush is the start item: put into the hive it yields the honey
 * brush, which coats the tree, and the finished coat makes the honey tappable. Taps and drops
 * start the clips, while onGame watches those clips and a counter to grant items and enable the
 * honey. Most endings begin directly from a tap or drop, but the hive first runs through a step of
 * its own. Some endings add a fade that swaps the play field for an after-scene.
 */
#include "stage/STAGE_INSECT.h"

#include "stage/PlainEnding.h"
#include "stage/StageRegistry.h"
#include "tessel/utility/McUtil.h"

namespace {

// Tap numbers of the areas.
constexpr int TAP_CASE = 1;
constexpr int TAP_HIVE = 2;
constexpr int TAP_WATERMELON = 3;
constexpr int TAP_LEAVES = 4;
constexpr int TAP_HONEY = 5;

// Items.
constexpr int ITEM_HONEY_BRUSH = 1;
constexpr int ITEM_CASE = 2;
constexpr int ITEM_BRUSH = 3;

// The first half of the hive ending, before its second half begins the bad ending.
constexpr int STEP_HIVE_FIRST_HALF = 100;
// How long he keeps the brush lent to him, in frames of play.
constexpr int BRUSH_LENT_FRAMES = 24;
// The clear's frame at which the insects come to the honey.
constexpr int CLEAR_HONEY_FRAME = 13;

}  // namespace

// Asked about item 3, the brush, this answers 2, the case. For other items it answers 0, which is
// no item number here.
int STAGE_INSECT::grantedAlongWith(int item) const { return item == ITEM_BRUSH ? ITEM_CASE : 0; }

STAGE_INSECT::STAGE_INSECT() : PuzzleStage("INSECT", Style::A()) {}

void STAGE_INSECT::_start() {
  PuzzleStage::_start();
  // The set-up has to come before the lines below, which already use the clip handles.
  setUpStage();
  // The brush, and the case with it (grantedAlongWith).
  startItem(ITEM_BRUSH);
  playSE("SE_SEMI");
  _step = STEP_OP;
  // The case lies in the box: he stands without it.
  setLive(caseAtari, false);
  // The same picture change as putCaseDown, written out because that method would also grant the
  // case, which already comes with the start item.
  hide({pipoNor});
  show({pipo_caseNasi});
  caseNasiFlg = 1;
}

void STAGE_INSECT::findClips() {
  mainMC = clip("mainMC");
  afterMC = clip("afterMC");
  fadeMC = clip("fadeMC");
  // Adds the parent's path, so m("pipoNor") looks up mainMC.pipoNor. The second helper further
  // down does the same for afterMC.
  auto m = [this](const std::string& name) { return clip("mainMC." + name); };
  pipoNor = m("pipoNor");
  pipo_caseNasi = m("pipo_caseNasi");
  pipo_hake = m("pipo_hake");
  pipoClear = m("pipoClear");
  pipoBad1 = m("pipoBad1");
  pipoBad1_caseNasi = m("pipoBad1_caseNasi");
  pipoBad2 = m("pipoBad2");
  pipoBad2_caseNasi = m("pipoBad2_caseNasi");
  pipoBad3 = m("pipoBad3");
  pipoBad3_caseNasi = m("pipoBad3_caseNasi");
  pipoBad4 = m("pipoBad4");
  pipTomoBad5 = m("pipTomoBad5");
  pipTomoBad5_caseNasi = m("pipTomoBad5_caseNasi");
  pipTomoBad5_2 = m("pipTomoBad5_2");
  tomoNor = m("tomoNor");
  tomo2Nor = m("tomo2Nor");
  tomoClear = m("tomoClear");
  tomo2Clear = m("tomo2Clear");
  tomoBad3 = m("tomoBad3");
  tomo2Bad5 = m("tomo2Bad5");
  beehive = m("beehive");
  beehive_hake = m("beehive_hake");
  beehive_hake_ = m("beehive_hake.beehive_hake_");
  beehiveBad5_honeyAri = m("beehiveBad5_honeyAri");
  beehiveBad5_honeyNasi = m("beehiveBad5_honeyNasi");
  honeyNor = m("honeyNor");
  honeyNuri = m("honeyNuri");
  honeyClear = m("honeyClear");
  honeyBad4 = m("honeyBad4");
  suikaNor = m("suikaNor");
  suikaBad3 = m("suikaBad3");
  toolBad5 = m("toolBad5");
  toolBad5_caseNasi = m("toolBad5_caseNasi");
  caseAtari = m("caseAtari");
  beehiveAtari = m("beehiveAtari");
  suikaAtari = m("suikaAtari");
  leafAtari = m("leafAtari");
  honeyAtari = m("honeyAtari");
  pipoAtari = m("pipoAtari");
  auto a = [this](const std::string& name) { return clip("afterMC." + name); };
  pipoBad1_after = a("pipoBad1_after");
  pipoBad1CaseNasi_after = a("pipoBad1CaseNasi_after");
  pipoBad2_after = a("pipoBad2_after");
  pipoBad2CaseNasi_after = a("pipoBad2CaseNasi_after");
  pipoBad4_after = a("pipoBad4_after");
  tomoBad1_after = a("tomoBad1_after");
  tomoBad24_after = a("tomoBad24_after");
  tomo2Bad_after = a("tomo2Bad_after");
}

void STAGE_INSECT::setUpClips() {
  // One list serves three calls below, so a clip added here is animated, hidden and held together.
  // Clips that need only some of these are named separately.
  const std::initializer_list<Clip> waiting = {
      pipoClear, tomoClear, tomo2Clear, pipoBad1, pipoBad1_caseNasi, pipoBad2, pipoBad2_caseNasi, pipoBad3,
      pipoBad3_caseNasi, pipoBad4, tomoBad3, suikaBad3, honeyBad4, pipTomoBad5, pipTomoBad5_caseNasi, pipTomoBad5_2,
      tomo2Bad5, beehiveBad5_honeyAri, beehiveBad5_honeyNasi, beehive_hake, honeyNuri, pipoBad1_after,
      pipoBad1CaseNasi_after, pipoBad2_after, pipoBad2CaseNasi_after, pipoBad4_after, tomoBad1_after, tomoBad24_after,
      tomo2Bad_after};
  animate(waiting);
  animate({beehive_hake_, toolBad5, toolBad5_caseNasi});
  hide(waiting);
  hold(waiting);
  // The falling tools rest on their self-hiding frame 1; the brush's inner clip only waits.
  hold({beehive_hake_, toolBad5, toolBad5_caseNasi});
  hide({afterMC, fadeMC, honeyClear, pipo_hake, pipo_caseNasi});
  hold({pipo_hake, pipo_caseNasi});
  // Shown from the start of an ending by beforeSteps, the fade picture must be fully transparent
  // by then or it would cover the scene at once.
  fadeMC->alpha = 0;
  picturesTapsOff(this);
  // His area has no tap number and serves only as a drop target, so its taps are switched off.
  tessel::McUtil::disableTap(pipoAtari.get());
}

void STAGE_INSECT::setUpAreas() {
  tapArea(caseAtari, TAP_CASE, Live::Later);  // while he carries the case
  tapArea(beehiveAtari, TAP_HIVE);
  tapArea(suikaAtari, TAP_WATERMELON);
  tapArea(leafAtari, TAP_LEAVES);
  tapArea(honeyAtari, TAP_HONEY, Live::Later);  // once the coat is on the tree
}

void STAGE_INSECT::setUpDrops() {
  // The protagonist first: where his area overlaps the tree or the hive, he takes it.
  onDrop(ITEM_HONEY_BRUSH, pipoAtari, [this] { giveHoneyBrush(); });
  onDrop(ITEM_HONEY_BRUSH, honeyAtari, [this] { coatTree(); });
  // While he holds the brush the case is refused: giveCase shows pipoNor, which would put a second
  // figure of him beside pipo_hake.
  onDrop(ITEM_CASE, pipoAtari, [this] { giveCase(); }, [this] { return hakeHaveFlg == 0; });
  onDrop(ITEM_BRUSH, pipoAtari, [this] { lendBrush(); });
  onDrop(ITEM_BRUSH, beehiveAtari, [this] { brushIntoHive(); });
}

void STAGE_INSECT::setUpSounds() {
  std::vector<SoundCue> cues;
  // Makes one cue for every pairing of clip and frame. The first row below names 2 clips and 4
  // frames and so yields 8 cues, which keeps the versions with and without the case in time with
  // each other.
  auto add = [&cues](std::initializer_list<const char*> clips, std::initializer_list<int> frames, const char* sound,
                     std::function<bool()> when = nullptr) {
    for (const char* c : clips)
      for (int f : frames) cues.push_back({std::string("mainMC.") + c, f, sound, CueIf::Always, when});
  };
  add({"pipoBad2", "pipoBad2_caseNasi"}, {23, 35, 47, 58}, "SE_GUCHU");
  add({"pipoBad3", "pipoBad3_caseNasi"}, {44, 79, 113}, "SE_PAKU");
  add({"pipoBad3", "pipoBad3_caseNasi"}, {85}, "SE_BISI_2");
  add({"pipoBad4"}, {13, 34, 46, 58, 70, 82}, "SE_KAPA");
  add({"pipTomoBad5", "pipTomoBad5_caseNasi"}, {4, 8, 12, 16, 20, 24, 28, 32}, "SE_CHARATAP");
  add({"pipTomoBad5", "pipTomoBad5_caseNasi"}, {15}, "SE_BEE1");
  add({"pipTomoBad5", "pipTomoBad5_caseNasi"}, {39}, "SE_KIDUKU");
  add({"pipTomoBad5", "pipTomoBad5_caseNasi"}, {52}, "SE_BISI_2");
  add({"pipTomoBad5", "pipTomoBad5_caseNasi"}, {105}, "SE_BEE2");
  // The condition limits this buzz to the bad-ending step, so the clip stays silent at these
  // frames once the stage has moved on.
  add({"pipTomoBad5_2"}, {4, 48}, "SE_BEE2", [this] { return _step == STEP_BAD; });
  add({"pipoClear"}, {30}, "SE_PEKO");
  add({"pipoClear"}, {59}, "SE_KIDUKU");
  add({"pipoClear"}, {81}, "SE_KIRARIN");
  add({"beehive_hake"}, {13}, "SE_GUCHU");
  add({"honeyNuri"}, {6, 23}, "SE_GUCHU");
  setSoundCues(cues);
}

// ---- taps ----

void STAGE_INSECT::onTap(int button) {
  // Nothing while he holds the brush or while it works in the hive; the tap is lost.
  if (hakeHaveFlg != 0 || beehive_hake->isPlaying()) return;
  switch (button) {
    case TAP_CASE: putCaseDown(); break;
    case TAP_HIVE: pokeHive(); break;
    case TAP_WATERMELON: breakWatermelon(); break;
    case TAP_LEAVES: diveIntoLeaves(); break;
    case TAP_HONEY: tapHoney(); break;
    default: break;
  }
}

// Undone by giveCase, so the case can change hands repeatedly. Its tap area goes dead with it,
// since there is nothing left on him to take.
void STAGE_INSECT::putCaseDown() {
  setLive(caseAtari, false);
  hide({pipoNor});
  show({pipo_caseNasi});
  caseNasiFlg = 1;
  grant(ITEM_CASE);
}

// Leaves caseNasiFlg alone, so callers may still ask carriesCase afterwards, as pokeHive does for
// the tools.
void STAGE_INSECT::startPipo(const Clip& withCase, const Clip& withoutCase) {
  hide({standing()});
  showAndPlay(carriesCase() ? withCase : withoutCase);
}

void STAGE_INSECT::pokeHive() {
  startPipo(pipTomoBad5, pipTomoBad5_caseNasi);
  (carriesCase() ? toolBad5 : toolBad5_caseNasi)->gotoAndPlay(1);  // they show themselves
  // Whether the brush has already been in the hive decides which hive is shown.
  showAndPlay(honeyNasiFlg == 1 ? beehiveBad5_honeyNasi : beehiveBad5_honeyAri);
  hide({beehive, tomoNor});
  itemBoxDownFlg = 1;  // the scene does not lower it for this step by itself
  // No ending is begun yet. onOwnStep waits in this step for the first clip to finish and begins
  // BAD8 then.
  _step = STEP_HIVE_FIRST_HALF;
}

void STAGE_INSECT::breakWatermelon() {
  const bool withCase = carriesCase();
  startPipo(pipoBad3, pipoBad3_caseNasi);
  playSE("SE_GASA");
  hide({tomoNor, suikaNor});
  showAndPlay(tomoBad3);
  showAndPlay(suikaBad3);
  // The case changes only the tag and his clip; the sticker, 3, and the 6 seconds are the same
  // either way.
  beginEnding(plainEnding(withCase ? "BAD6" : "BAD5", 3, 6));
}

void STAGE_INSECT::diveIntoLeaves() {
  const bool withCase = carriesCase();
  startPipo(pipoBad1, pipoBad1_caseNasi);
  playSE("SE_GASAGASA");
  // Only the tag and his own after-clip depend on the case; the two friends' clips are shared.
  beginEnding(withCase ? withAfterScene("BAD2", 1, 3, {pipoBad1_after, tomoBad1_after, tomo2Bad_after})
                       : withAfterScene("BAD1", 1, 3, {pipoBad1CaseNasi_after, tomoBad1_after, tomo2Bad_after}));
}

void STAGE_INSECT::tapHoney() {
  playSE("SE_PAKA");
  // At the start the case is in the box, so coating the tree and tapping it leads to the clear. If
  // the case has been given to him and not put down again, the same tap gives BAD7.
  if (!carriesCase()) {
    hide({pipo_caseNasi, tomoNor, tomo2Nor});
    showAndPlay(pipoClear);
    showAndPlay(tomoClear);
    showAndPlay(tomo2Clear);
    beginEnding(plainEnding("CLEAR1", 6, 6));
    return;
  }
  // Here the coat goes at once because honeyBad4 takes its place. In the clear it stays until
  // afterGuard exchanges it.
  hide({pipoNor, honeyNuri});
  showAndPlay(pipoBad4);
  showAndPlay(honeyBad4);
  beginEnding(withAfterScene("BAD7", 4, 5, {pipoBad4_after, tomoBad24_after, tomo2Bad_after}));
}

// ---- drops ----

void STAGE_INSECT::giveHoneyBrush() {
  const bool withCase = carriesCase();
  playSE("SE_PAKA");
  startPipo(pipoBad2, pipoBad2_caseNasi);
  beginEnding(withCase ? withAfterScene("BAD4", 2, 4, {pipoBad2_after, tomoBad24_after, tomo2Bad_after})
                       : withAfterScene("BAD3", 2, 4, {pipoBad2CaseNasi_after, tomoBad24_after, tomo2Bad_after}));
}

// The honey stays off for taps until the coat has set (onGame).
void STAGE_INSECT::coatTree() { showAndPlay(honeyNuri); }

void STAGE_INSECT::giveCase() {
  playSE("SE_PAKA");
  // Now that he carries the case, a tap on it can put it down again.
  setLive(caseAtari, true);
  show({pipoNor});
  hide({pipo_caseNasi});
  caseNasiFlg = 0;
}

void STAGE_INSECT::lendBrush() {
  playSE("SE_PAKA");
  hide({standing()});
  show({pipo_hake});
  // One clip serves both states: frame 1 with the case, frame 2 without. The case flag is
  // untouched, so standing() finds the right picture when the loan ends.
  pipo_hake->gotoAndStop(carriesCase() ? 1 : 2);
  hakeHaveFlg = 1;
}

void STAGE_INSECT::brushIntoHive() {
  showAndPlay(beehive_hake);
  // The inner clip was held separately in setUpClips, so starting the outer one is not relied on
  // to start it.
  beehive_hake_->gotoAndPlay(1);
  // Set as the brush goes in, not when it comes out. The hive cannot be tapped in between, because
  // onTap drops taps while beehive_hake plays.
  honeyNasiFlg = 1;
}

// ---- every frame ----

void STAGE_INSECT::beforeSteps() {
  if (_step == STEP_CLEAR || _step == STEP_BAD) show({fadeMC});  // at alpha 0 until a fade begins
}

void STAGE_INSECT::onGame() {
  // The counter moves only while the brush is lent: counts 1 to 23 pass, and the 24th frame
  // returns it. The reset gives the next loan its full length.
  if (hakeHaveFlg == 1 && ++hakeHaveCnt >= BRUSH_LENT_FRAMES) {
    hide({pipo_hake});
    show({standing()});
    hakeHaveCnt = 0;
    hakeHaveFlg = 0;
    grant(ITEM_BRUSH);
  }
  // Two frames before the brush clip ends, while it still shows.
  if (isAtLast(beehive_hake, 2)) {
    // The hive's picture changes while the brush clip still covers the moment, and the honey brush
    // is granted on the same frame.
    beehive->gotoAndStop(2);
    grant(ITEM_HONEY_BRUSH);
  }
  // Until this point the area set up as Later is dead, so a half-finished coat cannot be tapped.
  if (isAtLast(honeyNuri, 1)) setLive(honeyAtari, true);
}

void STAGE_INSECT::onOwnStep(int step) {
  if (step != STEP_HIVE_FIRST_HALF) return;
  // Only one of the two clips was started and the other is still held at its beginning, so
  // whichever reaches its end marks the end of the first half.
  if (!isAtLast(pipTomoBad5) && !isAtLast(pipTomoBad5_caseNasi)) return;
  // The first friend was already hidden in pokeHive; the second stays idle until now, when his own
  // clip takes over.
  hide({tomo2Nor});
  showAndPlay(pipTomoBad5_2);
  showAndPlay(tomo2Bad5);
  beginEnding(plainEnding("BAD8", 5, 5));
}

void STAGE_INSECT::afterGuard() {
  // No check of the step is needed: pipoClear is held from the start and is played only by the
  // clear, so it cannot reach frame 13 otherwise.
  if (isAt(pipoClear, CLEAR_HONEY_FRAME)) {
    hide({honeyNuri});
    show({honeyClear});
  }
}

// ---- endings ----

StageEnding STAGE_INSECT::withAfterScene(const char* endTag, int sticker, int seconds,
                                         std::initializer_list<Clip> pieces) {
  // Builds on a plain ending and adds the fade. For BAD2 that means sticker 1 and 3 seconds from
  // the arguments, then a hold of 1 second and 3 seconds of after-scene, which are fixed here.
  StageEnding e = plainEnding(endTag, sticker, seconds);
  StageFade f;
  f.picture = fadeMC;
  f.holdSeconds = 1;
  f.afterSeconds = 3;
  // The list must be copied. The array behind an initializer_list lasts only as long as the
  // caller's expression, while the swap runs much later and keeps its own vector.
  std::vector<Clip> shown(pieces);
  f.swap = [this, shown] {
    // The whole play field goes in one call, so its clips need no hiding one by one. Only the
    // given pieces of the after-scene are started, as the rest were hidden in setUpClips.
    hide({mainMC});
    showAndPlay(afterMC);
    for (const Clip& p : shown) showAndPlay(p);
    stopSE("SE_SEMI");
    playSE("SE_SEMI2");
  };
  e.fade = f;
  return e;
}

void STAGE_INSECT::reportResult() {
  // Endings without an after-scene never reach the swap that stops this sound, so it is stopped
  // here before the result is reported.
  stopSE("SE_SEMI");
  PuzzleStage::reportResult();
}

void STAGE_INSECT::_remove() {
  // The base clean-up comes first, while the handles are still filled. The list below has to
  // follow findClips, or a forgotten handle would keep its clip referenced.
  PuzzleStage::_remove();
  for (Clip* c : {&mainMC, &afterMC, &fadeMC, &pipoNor, &pipo_caseNasi, &pipo_hake, &pipoClear, &pipoBad1,
                  &pipoBad1_caseNasi, &pipoBad2, &pipoBad2_caseNasi, &pipoBad3, &pipoBad3_caseNasi, &pipoBad4,
                  &pipTomoBad5, &pipTomoBad5_caseNasi, &pipTomoBad5_2, &tomoNor, &tomo2Nor, &tomoClear, &tomo2Clear,
                  &tomoBad3, &tomo2Bad5, &beehive, &beehive_hake, &beehive_hake_, &beehiveBad5_honeyAri,
                  &beehiveBad5_honeyNasi, &honeyNor, &honeyNuri, &honeyClear, &honeyBad4, &suikaNor, &suikaBad3,
                  &toolBad5, &toolBad5_caseNasi, &pipoBad1_after, &pipoBad1CaseNasi_after, &pipoBad2_after,
                  &pipoBad2CaseNasi_after, &pipoBad4_after, &tomoBad1_after, &tomoBad24_after, &tomo2Bad_after,
                  &caseAtari, &beehiveAtari, &suikaAtari, &leafAtari, &honeyAtari, &pipoAtari})
    c->reset();
}

PIPO_STAGE_CLASS(STAGE_INSECT)
