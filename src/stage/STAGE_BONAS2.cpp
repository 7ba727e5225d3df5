/*
 * Runs a scrolling dash in which the stage itself moves: x is the run position, course cells lie
 * at negative multiples of CELL_WIDTH, and MoveObj pulls whatever must stay on screen back by each
 * step. buildCourse turns the level's cells into hazard clips. onGame takes the latched tap,
 * moves, then gives bats, water, damage, goal and treasure room their turn in a fixed order.
 * damage halts the run until a pose has played out, while ClearFlag halts it for good and names
 * the clear. Both kinds of ending pass through endRun.
 */
#include "stage/STAGE_BONAS2.h"

#include <algorithm>
#include <cmath>

#include "ButtonManager.h"
#include "Main.h"
#include "Tables.h"
#include "platform/library.h"
#include "platform/text/text_field.h"
#include "stage/StageRegistry.h"
#include "tessel/core/Log.h"
#include "tessel/utility/McUtil.h"

using tessel::McUtil;

namespace {

const std::string kBonas2DigitPicture = "BONAS2_NUM_";

bool shown(const PuzzleStage::Clip& c) { return c && c->visible; }
// An exact match, true on every frame the clip rests there and missed if the frame is skipped.
bool at(const PuzzleStage::Clip& c, int frame) { return c && c->currentFrame() == frame; }
// A pose that has played out: it must still be visible, so a clip hidden halfway does not count.
bool stopped(const PuzzleStage::Clip& c) { return c && c->visible && !c->isPlaying(); }
void showAndPlayOn(const PuzzleStage::Clip& c) {
  if (!c) return;
  c->visible = true;
  c->play();
}

// The clip classes of a hazard pair by cell code, and the names its clips go by.
struct PairClasses {
  const char* first;
  const char* second;
  const char* firstName;
  const char* secondName;
};
// The default stands for the rock; buildCourse skips empty cells, and courseForLevel lets no
// unknown code through.
PairClasses pairClasses(int code) {
  switch (code) {
    case STAGE_BONAS2::CELL_WATER: return {"Bonas2_Woter1", "Bonas2_Woter2", "woter1_", "woter2_"};
    case STAGE_BONAS2::CELL_BAT: return {"Bonas2_bat_miss", "Bonas2_bat_esc", "bat_miss_", "bat_esc_"};
    default: return {"Bonas2_Rock", "Bonas2_Rock_Break", "rock_", "rockBreak_"};
  }
}

}  // namespace

std::vector<int> STAGE_BONAS2::courseForLevel(std::vector<int> cells, int level) {
  for (int& cell : cells) {
    switch (cell) {
      case CELL_NONE:
      case CELL_WATER:
      case CELL_BAT:
      case CELL_ROCK: break;
      case CELL_WATER_HARD:
      case CELL_BAT_HARD:
      // This relies on each hard code being ten times its plain one; at level 3 the division
      // yields the plain code, at other levels the cell is emptied.
      case CELL_ROCK_HARD: cell = level == 3 ? cell / 10 : CELL_NONE; break;
      default: cell = CELL_NONE; break;
    }
  }
  return cells;
}

int STAGE_BONAS2::percentRun(double runX) {
  // In this order, in doubles: 2030 px is 28 %, not 29.
  const double percent = (runX / GOAL_X) * 100;
  // The cast drops the fraction, and a position left of the start counts as 0.
  return std::max(0, static_cast<int>(percent));
}

void STAGE_BONAS2::_start() {
  BonasStage::_start();
  level_ = level();
  // These marks are put back to their initial value, so the frames they wait for count afresh in
  // this start.
  mossBoulder_ = {};
  wallOpen_ = {};
  fossilBoulder_ = {};
  boulderCatch_ = {};
  treasureDone_ = {};
  // The three sets are used from index 1 to 3; index 0 stays empty, which is why screenFixed_
  // below skips the first element.
  for (int n = 1; n <= 3; ++n) {
    charaRun_[n] = clip("charaRun" + std::to_string(n));
    charaJump_[n] = clip("charaJump" + std::to_string(n));
    charaLight_[n] = clip("charaLight" + std::to_string(n));
  }
  charaSlip_ = clip("charaSlip");
  charaDamageBat_ = clip("charaDamageBat");
  charaDamageRock_ = clip("charaDamageRock");
  charaItem1_ = clip("charaItem1");
  charaItem3_ = clip("charaItem3");
  charaGool_ = clip("charaGool");
  charaStart_ = clip("charaStart");
  charaGO_ = clip("charaGO");
  BigRockGO_ = clip("BigRockGO");
  bigRockDrop_ = clip("bigRockDrop");
  BridgeFront_ = clip("BridgeFront");
  BridgeInside_ = clip("BridgeInside");
  BigRockOP_ = clip("BigRockOP");
  lightButton_ = clip("lightButton");
  jumpButton_ = clip("jumpButton");
  lightAtari_ = clip("light_atari");
  jumpAtari_ = clip("jump_atari");
  item1_ = clip("item1");
  item1Atari_ = clip("item1Atari");
  wallBreak_ = clip("wallBreak");
  kabeAtari_ = clip("kabe_atari");
  life_ = clip("life");
  lifeInf_ = clip("life_inf");
  lifeText_ = lifeInf_->getChild<platform::TextField>("lifeText");
  LimmitCnt_ = clip("LimmitCnt");
  cntThi_ = clip("LimmitCnt.thi");
  cntTen_ = clip("LimmitCnt.ten");
  cntOne_ = clip("LimmitCnt.one");
  fadeED_ = clip("fade_ED");
  kirakira_ = clip("kirakira");
  takaraflont_ = clip("takaraflont");
  light_ = clip("light");
  takaraBox_ = clip("takaraBox");
  EDchara_ = clip("EDchara");
  EDback_ = clip("ED_back");
  woter1_ = clip("woter1");
  woter2_ = clip("woter2");
  batMiss_ = clip("bat_miss");
  batEsc_ = clip("bat_esc");
  rock_ = clip("rock");
  rockBreak_ = clip("rockBreak");
  bonas2op_ = clip("bonas2op");
  friend_ = clip("bonas2op.op.friend");
  Door_ = clip("Door");
  river_ = clip("river");
  popDis_ = clip("popDis");
  startAtari_ = clip("startAtari");
  startCnt_ = clip("startCnt");
  finnish_ = clip("finnish");
  finnishCrear2_ = clip("finnish_crear2");

  // Every picture waits hidden and stopped; only the areas take touches.
  picturesTapsOff(this, {lightAtari_.get(), jumpAtari_.get(), kabeAtari_.get()});
  for (int n = 1; n <= 3; ++n) {
    SetMovieClip(charaRun_[n]);
    SetMovieClip(charaJump_[n]);
    SetMovieClip(charaLight_[n]);
  }
  prepare({charaSlip_, charaDamageBat_, charaDamageRock_, charaItem1_, charaItem3_, charaGool_, charaStart_, charaGO_,
           BigRockGO_, bigRockDrop_, BridgeFront_, BridgeInside_, BigRockOP_, item1_, wallBreak_, life_, lifeInf_,
           LimmitCnt_, fadeED_, kirakira_, takaraflont_, light_, takaraBox_, EDchara_, EDback_, woter1_, woter2_,
           batMiss_, batEsc_, rock_, rockBreak_, bonas2op_, Door_, river_, startCnt_, finnish_, finnishCrear2_});
  popDis_->visible = false;
  McUtil::stopAllMovieClips(popDis_.get());

  show({bonas2op_, Door_, river_, BridgeFront_, BridgeInside_, wallBreak_, item1_});
  McUtil::playAllMovieClips(river_.get());
  hide({jumpButton_, lightButton_, cntTen_, cntOne_, startAtari_});

  // The light and the jump at the press; the wall and the moss at a whole tap.
  pressArea(lightAtari_, [this] { latchTap(TAP_LIGHT); });
  pressArea(jumpAtari_, [this] { latchTap(TAP_JUMP); });
  addTapArea(kabeAtari_.get(), TAP_WALL);
  addTapArea(item1Atari_.get(), TAP_ITEM);
  setUpDescription(popDis_, startAtari_);
  // From the label on (a menu opened on its frame must not let the count run past it).
  setCountdown(startCnt_, PlayFrom::CountStartLabel);

  buildCourse();
  // All of these are children of the moving stage, so MoveObj has to shift them back every step. A
  // new display left out of this list would scroll away with the course.
  screenFixed_ = {lightButton_, jumpButton_, life_, lifeInf_, LimmitCnt_, finnish_, BigRockGO_, charaGO_,
                  charaSlip_, charaDamageRock_, charaDamageBat_, startCnt_, jumpAtari_, lightAtari_,
                  clip("title")};  // the stage's name stays in view
  for (auto* set : {&charaRun_, &charaJump_, &charaLight_})
    screenFixed_.insert(screenFixed_.end(), set->begin() + 1, set->end());

  // One number serves as width and height of both buttons in onGame, so they are treated as square
  // and equally large.
  resetSize = jumpButton_->width();
  readItemFlag();
  if (itemFlag()[1] == 1) item1_->visible = false;

  // A retry goes straight to the description at the start of the course, with the main music that
  // otherwise begins during the opening.
  if (isRetry()) {
    x = 0;
    bonas2op_->visible = false;
    charaStart_->visible = true;
    playBGM("BGM_BONAS2_MAIN");
    _step = STEP_DESCRIPTION;
  } else {
    _step = STEP_OP;
  }

  // Hard has one life and neither the wall nor the moss tap. Frame 3 of the life display is where
  // two hits would lead from frame 1, since lifeLost moves it one frame per hit.
  if (isHard()) {
    lifeCnt = 1;
    hide({kabeAtari_, wallBreak_, item1Atari_});
    life_->gotoAndStop(3);
  }
}

// One pair of clips per hazard cell, made once: afterwards they are only shown,
// hidden, played and moved.
void STAGE_BONAS2::buildCourse() {
  stageData = courseForLevel(main && main->tables ? main->tables->GetBonas2StageData() : std::vector<int>{}, level_);
  // The marks are emptied and serve only as a guide for depth and, for bats, position.
  for (auto& mark : {woter1_, batMiss_, rock_}) {
    mark->removeChildren();
    mark->graphics.clear();
  }
  gimmicks_.clear();
  for (int n = 0; n < static_cast<int>(stageData.size()); ++n) {
    const int code = stageData[n];
    if (code == CELL_NONE) continue;
    const PairClasses classes = pairClasses(code);
    Gimmick g;
    g.cell = n;
    g.code = code;
    // A clip class the library does not know costs only that hazard: it is logged and left out.
    // g.cell keeps the cell number, so later hazards do not shift.
    try {
      g.first = platform::Library::global().createClip(classes.first);
      g.second = platform::Library::global().createClip(classes.second);
    } catch (const platform::UnknownSymbolError& e) {
      tessel::Log::logError(name, e.what());
      continue;
    }
    const Clip& mark = code == CELL_WATER ? woter1_ : code == CELL_BAT ? batMiss_ : rock_;
    // Each its own name, so that the pause keeps every one of them.
    g.first->name = classes.firstName + std::to_string(n);
    g.second->name = classes.secondName + std::to_string(n);
    // At x = CELL_WIDTH * n the two offsets cancel, so a bat of cell n appears on screen exactly
    // at its mark, while water and rock lie at 0.
    const double px = -CELL_WIDTH * n + (code == CELL_BAT ? mark->x : 0);
    const double py = code == CELL_BAT ? mark->y : 0;
    for (auto& c : {g.first, g.second}) {
      c->x = px;
      c->y = py;
    }
    // At the mark's depth, the first of the pair in front.
    const int depth = std::max(0, getChildIndex(mark.get()));
    addChildAt(g.first, depth);
    addChildAt(g.second, depth);
    gimmicks_.push_back(std::move(g));
  }
  for (auto& g : gimmicks_) {
    SetMovieClip(g.first);
    SetMovieClip(g.second);
    // Pools alternate between the two pictures by even and odd cell. Bats get no picture yet;
    // onGame brings them out.
    if (g.code == CELL_WATER) (g.cell % 2 == 0 ? g.second : g.first)->visible = true;
    else if (g.code == CELL_ROCK) g.first->visible = true;
  }
  // One flag per course cell, indexed by g.cell and not by the place in gimmicks_.
  nonSlip.assign(stageData.size(), 0);
}

// ---- every frame ----

void STAGE_BONAS2::beforeSteps() {
  if (!isEasy()) return;
  // Easy: the lives never run out; the display counts the hits down from 99.
  lifeCnt = 3;
  if (lifeText_) lifeText_->setText(std::to_string(easylifeCnt));
}

// ---- before the run ----

void STAGE_BONAS2::onOpening() {
  if (!bonas2op_->isPlaying()) {
    playBGM("BGM_BONAS2");
    bonas2op_->gotoAndPlay(1);
    McUtil::playAllMovieClips(bonas2op_.get());
    bonas2op_->visible = true;
  }
  // The count runs only while the opening picture is visible, so it stops by itself after the
  // switch below.
  if (bonas2op_->visible) ++OP_cnt;
  if (OP_cnt == OP_cntMax && fadeFlag == 0) {
    // The boulder starts to roll; the view comes back to the hero.
    fadeFlag = 1;
    // The view jumps off by the whole pan width and then travels back in steps of OP_PAN_SPEED
    // once the boulder clip reaches frame 15.
    x -= OP_PAN_WIDTH;
    bonas2op_->visible = false;
    showAndPlayOn(BigRockOP_);
    showAndPlayOn(charaStart_);
  }
  if (atOrPast(BigRockOP_, 15)) x += OP_PAN_SPEED;
  // This waits for exactly 0, so OP_PAN_WIDTH must be a whole number of OP_PAN_SPEED steps.
  // fadeFlag must return to 0 here, because goal and treasureRoom use it again.
  if (fadeFlag == 1 && x == 0) {
    stopSE("SE_GIHIBIKI");
    fadeFlag = 0;
    _step = STEP_DESCRIPTION;
  }
}

void STAGE_BONAS2::countdownBegins() {
  playSE("SE_COUNTDOWN");
  playSE("SE_GIHIBIKI");
  Door_->play();
  startCnt_->play();
}

void STAGE_BONAS2::playBegins() {
  stopSE("SE_GIHIBIKI");
  if (auto r = run()) r->visible = true;
  // All three variants are set playing, so whichever one run() or lamp() gives is already moving
  // when it is shown.
  for (int n = 1; n <= 3; ++n) {
    charaRun_[n]->play();
    charaLight_[n]->play();
  }
  (isEasy() ? lifeInf_ : life_)->visible = true;
  show({LimmitCnt_, lightButton_, jumpButton_});
}

// ---- the run ----

void STAGE_BONAS2::onGame() {
  const int button = tap_;
  // The tap is taken out at once, so one made during a hit or after a clear is dropped instead of
  // acting later.
  tap_ = 0;
  charaStart_->visible = false;
  // A tap that sets damage or ClearFlag still lets this frame's step finish. MoveObj and x must
  // change together by the same moveSpeed, or the fixed pictures would jitter.
  if (ClearFlag == 0 && damage == DAMAGE_NONE) {
    if (button != 0) actOnTap(button, x);
    MoveObj();
    x += moveSpeed;
  }
  lightAndBats();
  water();
  if (!damageSteps()) return;
  // A jump hides the lamp but leaves the timer running. The running pose therefore returns here
  // only if the lamp is still shown, not in the middle of a jump.
  if (lightCnt >= LIGHT_FRAMES) {
    lightCnt = 0;
    if (shown(lamp())) {
      lamp()->visible = false;
      if (auto r = run()) r->visible = true;
    }
  }
  // Bats come out when the hero reaches their cell, and again while he stands there.
  if (std::fmod(x, CELL_WIDTH) == 0 && x < GOAL_X) {
    const int cell = cellAt(x);
    for (auto& g : gimmicks_) {
      if (g.code != CELL_BAT || g.cell != cell) continue;
      g.first->visible = true;
      g.first->play();
      g.second->play();
    }
  }
  wallRule();
  if (x >= BUTTONS_GONE_X && ClearFlag == 0) hide({lightButton_, jumpButton_});
  goal();
  treasureRoom();
  // Once the jump clip has stopped the running pose returns; this is also the way back after a
  // skid, for which damageSteps shows no run.
  if (ClearFlag == 0 && damage == DAMAGE_NONE && lightCnt == 0 && jump() && !jump()->isPlaying()) {
    if (auto r = run()) r->visible = true;
  }
  if (mossBoulder_.reached(*charaItem1_, 9)) showAndPlayOn(BigRockGO_);
  // The wall goes by a chain of frames: 11 of the wall clip brings the hero's item pose, 16 of
  // that pose the boulder, and 24 of the boulder the ending.
  if (wallOpen_.reached(*wallBreak_, 11)) {
    hide({run(), jump(), lamp(), charaDamageBat_, charaDamageRock_, charaSlip_});
    showAndPlayOn(charaItem3_);
  }
  if (fossilBoulder_.reached(*charaItem3_, 16)) showAndPlayOn(BigRockGO_);
  // The moss and the wall have set ClearFlag to 1 or 3 by now, so being caught after them counts
  // as a clear.
  if (boulderCatch_.reached(*BigRockGO_, 24)) endRun(ClearFlag != 0);
  // The size is restored every frame before the pressed scale is applied, so a button springs back
  // as soon as its pose is gone.
  for (auto& button : {lightButton_, jumpButton_}) {
    button->setWidth(resetSize);
    button->setHeight(resetSize);
  }
  if (lifeCnt > 0) {
    if (shown(jump())) jumpButton_->scaleX = jumpButton_->scaleY = ButtonManager::PRESSED_SCALE;
    if (shown(lamp())) lightButton_->scaleX = lightButton_->scaleY = ButtonManager::PRESSED_SCALE;
  }
  SetNumber();
  if (ClearFlag == 2) hide({jump(), lamp(), run()});
}

// runX: the run position before this frame's step.
void STAGE_BONAS2::actOnTap(int button, double runX) {
  switch (button) {
    case TAP_LIGHT:
      // The light cannot be renewed while its timer runs, nor switched on in the air.
      if (lightCnt == 0 && !shown(jump())) {
        lightCnt = 1;
        hide({run()});
        show({lamp()});
      }
      break;
    case TAP_JUMP:
      if (!shown(jump()) && !shown(charaItem1_)) jumpPressed(runX);
      break;
    case TAP_WALL:
      kabeAtari_->visible = false;
      wallBreak_->play();
      // With ClearFlag at 3 the run stands still from the next frame, and the wall clip alone
      // drives what follows.
      hold({run(), jump(), lamp(), charaDamageBat_});
      ClearFlag = 3;
      break;
    case TAP_ITEM:
      item1Atari_->visible = false;
      hide({run(), lamp(), jump(), charaDamageBat_, charaDamageRock_, charaSlip_, lightButton_, jumpButton_});
      showAndPlayOn(charaItem1_);
      showAndPlayOn(BigRockGO_);
      ClearFlag = 1;
      break;
    default: break;
  }
}

void STAGE_BONAS2::jumpPressed(double runX) {
  hide({lamp()});  // the light timer runs on
  // The window is lopsided, from 160 before the moss to 60 past it, both ends excluded. Hard
  // leaves it out, so there the press is always a jump.
  if (!isHard() && runX > ITEM1_X - 160 && runX < ITEM1_X + 60) {
    // The moss overhead: he grabs it instead of jumping.
    hide({run(), lightButton_, jumpButton_});
    showAndPlayOn(charaItem1_);
    ClearFlag = 1;
    return;
  }
  // Rocks hurt only someone who jumps: with one at 1000, a press at 911 to 1089 hits it, and
  // running past does nothing. Setting damage here stops the run while the jump still plays. A
  // broken rock has its first clip hidden and no longer counts.
  for (auto& g : gimmicks_) {
    if (g.code != CELL_ROCK || !g.first->visible) continue;
    const double rockX = CELL_WIDTH * g.cell;
    if (runX > rockX - 90 && runX < rockX + 90) {
      damage = DAMAGE_ROCK;
      breakRockCurrent = g.cell;
      break;
    }
  }
  if (auto j = jump()) MovieClipStert(j.get());
  hide({run()});
}

// Whatever stays on screen goes back as far as the course moved.
void STAGE_BONAS2::MoveObj() {
  for (auto& c : screenFixed_) c->x -= moveSpeed;
  for (auto& g : gimmicks_) {
    // Only bats in view travel with the hero; a hidden pair keeps its place in the course until he
    // reaches its cell.
    if (g.code != CELL_BAT || !(g.first->visible || g.second->visible)) continue;
    g.first->x -= moveSpeed;
    g.second->x -= moveSpeed;
  }
}

void STAGE_BONAS2::lightAndBats() {
  if (lightCnt != 0) {
    ++lightCnt;
    for (auto& g : gimmicks_) {
      if (g.code != CELL_BAT || !g.first->visible) continue;
      const int frame = g.first->currentFrame();
      // The light works only between these two frames: earlier the bat is not yet scared, and on
      // the hit frame it is too late. Both clips were started together, so the escape goes on from
      // about the same moment.
      if (frame < BAT_SCARED_FROM || frame >= BAT_HIT_FRAME) continue;
      playSE("SE_NAKIGOE_BAT");
      g.first->visible = false;
      g.second->visible = true;
    }
  }
  for (auto& g : gimmicks_) {
    if (g.code != CELL_BAT) continue;
    // The first clip keeps playing after it is hidden, so its end closes the pair for a scared bat
    // as well.
    if (!g.first->isPlaying() && (g.first->visible || g.second->visible)) hide({g.first, g.second});
    if (shown(g.first) && at(g.first, BAT_HIT_FRAME) && damage == DAMAGE_NONE && ClearFlag == 0) {
      damage = DAMAGE_BAT;
      lightCnt = 0;
    }
  }
}

// A pool makes him skid once, unless he is in the air.
void STAGE_BONAS2::water() {
  if (damage != DAMAGE_NONE || shown(jump()) || ClearFlag != 0) return;
  for (auto& g : gimmicks_) {
    // The pool reaches 40 to either side of its cell position, both ends excluded.
    if (g.code != CELL_WATER || nonSlip[g.cell] != 0) continue;
    const double poolX = CELL_WIDTH * g.cell;
    if (x > poolX - 40 && x < poolX + 40) {
      damage = DAMAGE_SLIP;
      // He stands still while skidding and is still inside the pool afterwards; without this mark
      // he would slip again at once and never get out.
      nonSlip[g.cell] = 1;
      return;
    }
  }
}

void STAGE_BONAS2::lifeLost() {
  // Both counters drop at every level, but on Easy beforeSteps refills lifeCnt each frame, so
  // there only the displayed number matters.
  --easylifeCnt;
  --lifeCnt;
  life_->nextFrame();
}

// The skid and the two hits: each pose plays out, then the run goes on or ends.
bool STAGE_BONAS2::damageSteps() {
  // True means the frame goes on, either because the pose is still playing or because he has
  // recovered. False means no life was left and the ending has begun, so onGame must stop there.
  auto recover = [this](const Clip& pose, bool showRun) {
    if (!stopped(pose)) return true;
    if (lifeCnt <= 0) {
      endRun(false);
      return false;
    }
    pose->visible = false;
    if (showRun)
      if (auto r = run()) r->visible = true;
    damage = DAMAGE_NONE;
    return true;
  };
  if (damage == DAMAGE_SLIP || damage == DAMAGE_BAT) {
    const Clip& pose = damage == DAMAGE_SLIP ? charaSlip_ : charaDamageBat_;
    // The hidden pose marks the first frame of the hit, so the life is taken once; later frames
    // only wait for the pose to finish.
    if (!pose->visible) {
      showAndPlay(pose);
      hide({run(), jump(), lamp()});
      lifeLost();
      lightCnt = 0;
    } else if (!recover(pose, damage == DAMAGE_BAT)) {
      return false;
    }
  }
  if (damage == DAMAGE_ROCK) {
    // A jump starts on frame 1, so from frame 5 on (a menu may have held the stage on
    // frame 5 itself) he is at the rock.
    if (lifeCnt > 0 && shown(jump()) && atOrPast(jump(), 5)) {
      // Hiding the jump also keeps this block from running a second time for the same hit.
      jump()->visible = false;
      showAndPlay(charaDamageRock_);
      for (auto& g : gimmicks_) {
        if (g.code != CELL_ROCK || g.cell != breakRockCurrent) continue;
        g.first->visible = false;
        showAndPlay(g.second);
      }
      lifeLost();
    }
    if (!recover(charaDamageRock_, true)) return false;
  }
  return true;
}

void STAGE_BONAS2::goal() {
  if (x > GOAL_X && ClearFlag == 0) {
    // The overshoot is cut back to the goal, and ClearFlag 2 ends the run, so only the pan below
    // moves x from here.
    x = GOAL_X;
    hide({run()});
    show({charaGool_, bigRockDrop_});
    for (auto& c : {bigRockDrop_, charaGool_, BridgeFront_, BridgeInside_}) c->play();
    ClearFlag = 2;
  }
  // The rock has shut the boulder out: pan on into the treasure room.
  if (atOrPast(bigRockDrop_, 80) && fadeFlag == 0 && endTime == 0) {
    x += PAN_SPEED;
    if (x >= TREASURE_X) {
      x = TREASURE_X;
      endTime = 1;
    }
  }
}

void STAGE_BONAS2::treasureRoom() {
  // goal sets endTime to 1 just before this call, and it counts up to HOLD_FRAMES. The -1 then
  // frees the fade and, not being 0, keeps the pan from starting again.
  if (endTime > 0 && ++endTime == HOLD_FRAMES) endTime = -1;
  if (endTime == -1 && fadeFlag == 0) {
    stopFadeBGM();
    fadeFlag = 1;
    fadeED_->visible = true;
    fadeED_->alpha = 0;
  }
  // fadeFlag goes 1 darkening, 2 clearing, 3 done. The treasure room is put up at full cover,
  // where the change cannot be seen, and alpha is held within 0 and 1.
  if (fadeFlag == 1) {
    fadeED_->alpha += FADE_STEP;
    if (fadeED_->alpha >= 1) {
      fadeED_->alpha = 1;
      fadeFlag = 2;
      show({kirakira_, takaraflont_, light_, takaraBox_, EDchara_, EDback_});
      stopFadeBGM();
      playSE("SE_GOLE");
      kirakira_->play();
    }
  }
  if (fadeFlag == 2) {
    fadeED_->alpha -= FADE_STEP;
    if (fadeED_->alpha <= 0) {
      fadeED_->alpha = 0;
      fadeFlag = 3;
      EDchara_->play();
    }
  }
  if (treasureDone_.reached(*EDchara_, 58)) endRun(true);
}

void STAGE_BONAS2::wallRule() {
  // Frame 3 is the moment to hide the fossil if it is already owned. clearEnding repeats the call
  // each frame, since the wall clip may get there after play has ended.
  if (!at(wallBreak_, 3) || itemFlag()[3] != 1) return;
  if (auto fossil = wallBreak_->getChild<platform::MovieClip>("item3")) fossil->visible = false;
}

// The counter shows what is left of the course, in percent.
void STAGE_BONAS2::SetNumber() {
  // percentRun rounds down, so what is left rounds up: 28 percent run shows 72, drawn as 7 and 2.
  // The full 100 has a picture of its own, and below ten a single digit is used.
  limmitCount = std::max(0, 100 - percentRun(x));
  hide({cntThi_, cntTen_, cntOne_});
  auto digit = [](int d) { return kBonas2DigitPicture + std::to_string(d); };
  auto holder = [](const Clip& c, const char* name) { return c->getChild<platform::MovieClip>(name).get(); };
  if (limmitCount == 100) {
    cntThi_->visible = true;
  } else if (limmitCount >= 10) {
    cntTen_->visible = true;
    putPicture(holder(cntTen_, "ten"), digit(limmitCount / 10));
    putPicture(holder(cntTen_, "one"), digit(limmitCount % 10));
  } else {
    cntOne_->visible = true;
    putPicture(holder(cntOne_, "one"), digit(limmitCount));
  }
}

int STAGE_BONAS2::cellAt(double runX) const {
  // A position outside the course gives -1, which matches no hazard.
  const int cell = static_cast<int>(runX) / CELL_WIDTH;
  return cell >= 0 && cell < static_cast<int>(stageData.size()) ? cell : -1;
}

// ---- endings ----

void STAGE_BONAS2::endRun(bool clear) {
  // The step test lets only the first ending through if several conditions meet.
  if (_step == STEP_GAME) beginEnding(clear ? clearEnding() : badEnding());
}

void STAGE_BONAS2::startBanner(const Clip& banner) {
  // The endings call this every frame; the test keeps the banner and its sound from starting over.
  if (banner->visible || banner->isPlaying()) return;
  banner->gotoAndPlay(2);
  playSE("SE_FINISH");
}

StageEnding STAGE_BONAS2::clearEnding() {
  StageEnding e;
  // ClearFlag gives the tag, so breaking the wall ends as CLEAR3; only the treasure, 2, has a
  // banner of its own.
  e.endTag = "CLEAR" + std::to_string(ClearFlag);
  e.seconds = 3;
  e.eachFrame = [this] {
    wallRule();
    startBanner(ClearFlag == 2 ? finnishCrear2_ : finnish_);
  };
  return e;
}

// The boulder rolls over him; the wait starts once his pose has played.
StageEnding STAGE_BONAS2::badEnding() {
  StageEnding e;
  e.endTag = "BAD1";
  e.seconds = 3;
  e.countWhen = [this] { return stopped(charaGO_); };
  e.eachFrame = [this] {
    // The hidden pose marks the first frame, when the last damage pose still on screen is
    // replaced.
    if (!charaGO_->visible) {
      hide({charaSlip_, charaDamageBat_, charaDamageRock_});
      showAndPlayOn(charaGO_);
      showAndPlayOn(BigRockGO_);
    }
    if (stopped(charaGO_)) startBanner(finnish_);
  };
  return e;
}

// ---- sound cues (every step) ----

void STAGE_BONAS2::ownCues() {
  if (at(bonas2op_, 58)) {
    stopBGM();
    playSE("SE_HIMO");
  }
  if (at(friend_, 126)) {
    playBGM("BGM_BONAS2_MAIN");
    playSE("SE_KIDUKU");
  }
  // actOnTap sets 1 and lightAndBats raises it in the same frame, so 2 stands for one frame and
  // the click sounds once per lighting.
  if (lightCnt == 2) playSE("SE_SWITCH_LIGHT");
  if (at(bonas2op_, 79)) playSE("SE_GIHIBIKI");
  if (at(charaSlip_, 10)) playSE("SE_SLIP");
  // The rumble starts with the boulder and is stopped for as long as the boulder rests in view.
  if (at(BigRockGO_, 2)) playSE("SE_GIHIBIKI");
  else if (stopped(BigRockGO_)) stopSE("SE_GIHIBIKI");
  if (at(bigRockDrop_, 45)) playSE("SE_BIGROCK");
  if (at(charaDamageBat_, 2) || at(charaDamageBat_, 20)) {
    playSE("SE_HABATAKI");
    playSE("SE_NAKIGOE_BAT");
  }
  for (auto& g : gimmicks_)
    if (g.code == CELL_ROCK && at(g.second, 2)) playSE("SE_BISI_2");
  if (lifeCnt > 0 && at(jump(), 2)) playSE("SE_JUMP");
  if (at(wallBreak_, 2)) playSE("SE_WOLLBREAK");
}

void STAGE_BONAS2::_remove() {
  BonasStage::_remove();
  for (auto& area : {kabeAtari_, item1Atari_}) removeTapArea(area);
  // These two lists hold the clips as well, so resetting the members alone would not let them go.
  gimmicks_.clear();
  screenFixed_.clear();
  lifeText_.reset();
  for (auto* set : {&charaRun_, &charaJump_, &charaLight_})
    for (auto& c : *set) c.reset();
  for (Clip* c : {&charaSlip_, &charaDamageBat_, &charaDamageRock_, &charaItem1_, &charaItem3_, &charaGool_,
                  &charaStart_, &charaGO_, &BigRockGO_, &bigRockDrop_, &BridgeFront_, &BridgeInside_, &BigRockOP_,
                  &lightButton_, &jumpButton_, &lightAtari_, &jumpAtari_, &item1_, &item1Atari_, &wallBreak_,
                  &kabeAtari_, &life_, &lifeInf_, &LimmitCnt_, &cntThi_, &cntTen_, &cntOne_, &fadeED_, &kirakira_,
                  &takaraflont_, &light_, &takaraBox_, &EDchara_, &EDback_, &woter1_, &woter2_, &batMiss_, &batEsc_,
                  &rock_, &rockBreak_, &bonas2op_, &friend_, &Door_, &river_, &popDis_, &startAtari_, &startCnt_,
                  &finnish_, &finnishCrear2_})
    c->reset();
}

PIPO_STAGE_CLASS(STAGE_BONAS2)
