/*
 * Plays the food catcher round from the opening to the result. _start binds the clips, rewrites
 * the course for the level and fills the gauge; onOpening and countdownBegins lead into onGame,
 * which does the rest frame by frame. There the foods fall, a due course row is spawned, the gauge
 * drains, the mouth is tested against the foods in the lane faced, and pose and counters are
 * redrawn. Foods live in a ring of reused slots, with foods_ and foodsType sharing one index. Once
 * stopPlay clears foodCreateFlag, spawning, draining and eating end, and a clip or an ending
 * closes the round.
 */
#include "stage/STAGE_BONAS1.h"

#include <algorithm>

#include "ButtonManager.h"
#include "Main.h"
#include "Tables.h"
#include "lib/Pro.h"
#include "platform/runtime.h"
#include "platform/stage.h"
#include "platform/text/text_field.h"
#include "stage/StageRegistry.h"
#include "tessel/utility/McUtil.h"
#include "tessel/utility/Random.h"

using tessel::McUtil;

namespace {

const std::string kFoodPicture = "BONAS1_FOOD_";
const std::string kBonas1DigitPicture = "BONAS_NUM_";

// The gauge size in frames, the refill per food and the starting food count. The gauge loses 1 a
// frame, so at 32 frames a second and without a bite 700 lasts about 22 seconds, 1400 about 44 and
// 300 about 9.
struct LevelValues {
  int hungryMax, hungryInc, rem;
};

LevelValues levelValues(int level) {
  switch (level) {
    case 1: return {1400, 80, 50};
    case 3: return {300, 40, 150};
    default: return {700, 40, 50};
  }
}

}  // namespace

// Rows come out with exactly three lanes: cells a short row lacks stay CELL_NONE, and cells past
// the third are ignored.
std::vector<std::array<int, 3>> STAGE_BONAS1::courseForLevel(std::vector<std::vector<int>> file, int level) {
  std::vector<std::array<int, 3>> course;
  course.reserve(file.size());
  for (auto& row : file) {
    std::array<int, 3> cells{};
    for (int lane = 0; lane < 3 && lane < static_cast<int>(row.size()); ++lane) {
      int cell = row[lane];
      // Code 20 becomes tea from level 2 on and code 30 only from level 3, otherwise the cell is
      // emptied; a plain 2 is tea at every level. Level 3 also turns mushroom and dumpling cells
      // into ordinary food, so neither item is spawned there.
      if (cell == CELL_OCHA_NORMAL) cell = level >= 2 ? CELL_OCHA : CELL_NONE;
      else if (cell == CELL_OCHA_HARD) cell = level >= 3 ? CELL_OCHA : CELL_NONE;
      else if (level >= 3 && (cell == CELL_ITEM1 || cell == CELL_ITEM3)) cell = CELL_FOOD;
      cells[lane] = cell;
    }
    course.push_back(cells);
  }
  // Rows 76 to 79 are emptied together with all that follow, then row 80 gets item 2. Four empty
  // rows of 16 frames make 64 frames, two seconds at play speed. A course of 80 rows or fewer gets
  // no item 2 here.
  if (level < 3) {
    // The short course: a pause before the end, then item 2 in the centre.
    for (int row = SHORT_COURSE_LAST_ROW - 4; row < static_cast<int>(course.size()); ++row) course[row] = {};
    if (static_cast<int>(course.size()) > SHORT_COURSE_LAST_ROW) course[SHORT_COURSE_LAST_ROW] = {CELL_NONE, CELL_ITEM2, CELL_NONE};
  }
  return course;
}

void STAGE_BONAS1::_start() {
  BonasStage::_start();
  const int lv = level();
  startCount_ = clip("_startCount");
  eatLeft_ = clip("_eatLeft");
  eatCenter_ = clip("_eatCenter");
  eatRight_ = clip("_eatRight");
  pipoOcha_ = clip("_pipoOcha");
  pipoGameover_ = clip("_pipoGameover");
  taberuAtari_ = clip("_taberuAtari");
  foodLeft_ = clip("_foodLeft");
  foodCenter_ = clip("_foodCenter");
  foodRight_ = clip("_foodRight");
  for (int i = 0; i < FOODS_MAX; ++i) foods_[i] = clip("food" + std::to_string(i));
  itemEat1_ = clip("_itemEat1");
  item2_ = clip("_item2");
  itemEat2_ = clip("_itemEat2");
  kaisendon_ = clip("_kaisendon");
  eatKaisendon_ = clip("_eatKaisendon");
  itemEat3_ = clip("_itemEat3");
  // Easy has a display of its own for the dumplings.
  itemString_ = clip(lv == 1 ? "_itemString_easy" : "_itemString");
  itemStringOther_ = clip(lv == 1 ? "_itemString" : "_itemString_easy");
  itemStringOther_->visible = false;
  countlimit_ = clip("_countlimit");
  countlimit1_ = clip("_countlimit._countlimit1");
  countlimit2_ = clip("_countlimit._countlimit2");
  countlimit3_ = clip("_countlimit._countlimit3");
  eatCount_ = clip("_eatCount");
  hungrybar_ = clip("_hungrybar");
  hungrybarBar_ = clip("_hungrybar._hungrybar");
  leftButton_ = clip("_leftButton");
  rightButton_ = clip("_rightButton");
  leftAtari_ = clip("left_atari");
  rightAtari_ = clip("right_atari");
  finishLogo_ = clip("_finishLogo");
  pipoOP_ = clip("_pipoOP");
  Clip pop = clip("_pop");
  Clip startAtari = clip("_startAtari");
  // The slot paths are built from the name of the display chosen above, so this lookup has to come
  // after that choice.
  Clip slots[] = {clip(itemString_->name + "._itemString1"), clip(itemString_->name + "._itemString2"),
                  clip(itemString_->name + "._itemString3")};

  // The clips that play, registered for the pause; every picture deaf to touches.
  std::vector<Clip> played = {startCount_, finishLogo_, foodLeft_, foodCenter_, foodRight_, kaisendon_, item2_,
                              pipoGameover_, pipoOcha_, eatKaisendon_, itemEat1_, itemEat2_, itemEat3_,
                              eatLeft_, eatCenter_, eatRight_, pipoOP_, itemString_};
  played.insert(played.end(), foods_.begin(), foods_.end());
  for (auto& c : played) pushAnimMC(c);
  for (auto& c : {hungrybarBar_, startCount_, finishLogo_, kaisendon_, item2_, pipoGameover_, pipoOcha_, eatKaisendon_,
                  itemEat1_, itemEat2_, itemEat3_, eatLeft_, eatCenter_, eatRight_, pipoOP_, pop, countlimit1_,
                  countlimit2_, countlimit3_, slots[0], slots[1], slots[2], taberuAtari_})
    McUtil::disableTap(c.get());
  for (auto& c : played) McUtil::playAllMovieClips(c.get());
  McUtil::playAllMovieClips(pop.get());
  // eatCenter_ is hidden here as well; it comes back at the end of _start for a retry, or in
  // onOpening once the opening has run.
  std::vector<Clip> unseen = {hungrybar_, leftButton_, rightButton_, startCount_, finishLogo_, foodLeft_, foodCenter_,
                              item2_, pipoGameover_, pipoOcha_, eatKaisendon_, itemEat1_, itemEat2_, itemEat3_,
                              eatLeft_, eatCenter_, eatRight_, pop, eatCount_, itemString_, countlimit_, startAtari,
                              countlimit1_, countlimit2_, countlimit3_, slots[0], slots[1], slots[2], pipoOP_};
  unseen.insert(unseen.end(), foods_.begin(), foods_.end());
  for (auto& c : unseen) {
    c->visible = false;
    McUtil::stopAllMovieClips(c.get());
  }

  setUpDescription(pop, startAtari);
  // Play begins with the count: the gauge drains from its first frame.
  setCountdown(startCount_, PlayFrom::CountBegins);
  // Without the tables the course is empty: no row is ever due, and the gauge simply runs out.
  course_ = courseForLevel(main && main->tables ? main->tables->GetBonasStage1_bigData() : std::vector<std::vector<int>>{}, lv);
  readItemFlag();
  // A lane button faces its lane while held; let go or rolled off, the centre again.
  auto centre = [this] { faceLane(1); };
  pressArea(leftAtari_, [this] { faceLane(0); }, centre);
  pressArea(rightAtari_, [this] { faceLane(2); }, centre);
  // Measured once, while unpressed, because faceLane works out the pressed size from these.
  // Scaling the current size instead would add up with every press.
  buttonW_ = rightButton_->width();
  buttonH_ = rightButton_->height();

  // The dumplings of earlier tries come back.
  Pro* pro = main ? main->pro.get() : nullptr;
  // retryCrrent is the index in bonas1RetryFood where the next new dumpling goes: 1, 2, or -1 when
  // both places are taken. The stored values are slot numbers. With 1 and 3 stored, those slots
  // show again, retryCrrent is -1 and only slot 2 is left to win. readItemFlag must have run
  // before this test.
  retryCrrent = 1;
  if (pro && itemFlag()[3] == 0 && isRetry()) {
    if (pro->bonas1RetryFood[1] > 0) {
      if (auto* slot = piecesSlot(pro->bonas1RetryFood[1])) slot->visible = true;
      retryCrrent = 2;
    }
    if (pro->bonas1RetryFood[2] > 0) {
      if (auto* slot = piecesSlot(pro->bonas1RetryFood[2])) slot->visible = true;
      retryCrrent = -1;
    }
  }

  const LevelValues values = levelValues(lv);
  hungryMAX = values.hungryMax;
  hungryNow = hungryMAX;
  hungryInc = values.hungryInc;
  rem = values.rem;

  setSoundCues({{"_pipoGameover", 2, "SE_HARANOMUSI"}});

  // A retry skips the opening, so the standing pose that onOpening would leave behind is shown
  // here.
  if (isRetry()) {
    eatCenter_->visible = true;
    _step = STEP_DESCRIPTION;
  } else {
    _step = STEP_OP;
  }
}

// ---- before play ----

void STAGE_BONAS1::onOpening() {
  if (!pipoOP_->visible) {
    pipoOP_->gotoAndPlay(1);
    pipoOP_->visible = true;
  }
  const std::string label = pipoOP_->currentLabel();
  if (label == "se") playSE("SE_FOOD_EAT");
  if (label == "opEnd") {
    pipoOP_->visible = false;
    eatCenter_->visible = true;
    _step = STEP_DESCRIPTION;
  }
}

// Foods come once the count has run.
void STAGE_BONAS1::countdownBegins() {
  show({hungrybar_, hungrybarBar_, leftButton_, rightButton_});
  startCount_->gotoAndPlay(1);
}

// ---- play ----

void STAGE_BONAS1::onGame() {
  // Foods move before a row is spawned, so a new food stands on its lane marker for the frame in
  // which it appears.
  fall();
  if (pipoOcha_->currentLabel() == "SE") playSE("SE_BASYA");
  if (startCount_->currentLabel() == "seStart") playSE("SE_COUNTDOWN");
  // Hiding the counter makes this block run once even if the clip rests on its end label. Showing
  // countlimit_ is what lets spawnRow begin.
  if (startCount_->currentLabel() == "end" && startCount_->visible) {
    show({eatCount_, itemString_, countlimit_});
    startCount_->visible = false;
    setFrameRate(PLAY_FPS);
  }
  // flmCnt stays 0 through the count, so spawnRow is called every frame and turns back until
  // countlimit_ shows; it then sets flmCnt to 1 itself. From there a row is due at 16, 32, 48 and
  // so on.
  if (flmCnt > 0) ++flmCnt;
  if (flmCnt % INTERVAL == 0) spawnRow();

  if (foodCreateFlag) {
    // The drain also runs during the count and while he drinks. At 0 startGameOver clears
    // foodCreateFlag, so this block is not entered again.
    --hungryNow;
    if (hungryNow > 0) hungrybarBar_->scaleY = static_cast<double>(hungryNow) / hungryMAX;
    else startGameOver();
  }
  // startGameOver only starts the clip; the bad ending is begun here, when MovieClipRunCheck
  // answers for it.
  if (MovieClipRunCheck(pipoGameover_.get())) {
    setFrameRate(NORMAL_FPS);
    beginEnding(makeEnding("BAD1"));
  }

  // Every pose goes dark each frame, and showPose lights one again after the mouth tests. That way
  // no old pose lingers when he turns, drinks or has eaten an item that stops play.
  hide({eatLeft_, eatCenter_, eatRight_});
  if (foodCreateFlag && !pipoOcha_->visible) {
    // Comparing doubles for equality works because spawnCell copies x from these same markers and
    // fall changes only y. Anything that moves a food sideways would make it impossible to eat.
    const double laneX[] = {foodLeft_->x, foodCenter_->x, foodRight_->x};
    for (int i = 0; i < FOODS_MAX; ++i) {
      const auto& food = foods_[i];
      if (food->visible && overlapsMouth(*food) && food->x == laneX[dirFlag]) eat(i);
    }
    // foodCreateFlag is tested again because the loop above may just have eaten the mushroom,
    // which stops play and begins its own ending.
    if (foodCreateFlag && overlapsMouth(*itemString_) && dirFlag == 0) {
      hide({itemString_, eatLeft_, eatCenter_, eatRight_});
      MovieClipStert(itemEat3_.get());
      stopPlay();
      clearEnding(3);
      playSE("SE_FOOD_EAT");
    }
  }
  showPose();

  // moguCnt is -1 when he is not chewing. A bite sets it to 0 and it rises in the same frame, so
  // on the 33rd frame it passes 32 and the chewing stops.
  if (moguCnt >= 0 && ++moguCnt > MOGU_MAX) {
    moguCnt = -1;
    for (auto& pose : {eatLeft_, eatCenter_, eatRight_})
      if (auto mogu = pose->getChild<platform::MovieClip>("_mogumogu")) mogu->gotoAndStop(1);
  }

  drawRemaining();
  if (auto text = eatCount_->getChild<platform::TextField>("_eatCount")) text->setText(std::to_string(eatCounter));

  // endOfCourse only sets ClearFlag to 2 or 4 and starts the eating clip; the ending waits for
  // this label in that clip.
  if (itemEat2_->currentLabel() == "item2_mogu" || eatKaisendon_->currentLabel() == "item2_mogu") {
    if (_step == STEP_GAME) beginEnding(makeEnding("CLEAR" + std::to_string(ClearFlag)));
  }
  if (item2_->currentFrame() == 34) {
    playSE("SE_ITEM2_SHOGEKI");
    ++eatCounter;
  }
  if (itemString_->currentFrameLabel() == "se") playSE("SE_ITEM3_BLAVE1");
}

void STAGE_BONAS1::fall() {
  for (auto& food : foods_)
    if (food->visible) food->y += FOOD_SPEED;
}

// Row 0 on the frame the count ends, row 1 fifteen frames later, then every 16 frames.
void STAGE_BONAS1::spawnRow() {
  if (!foodCreateFlag || !countlimit_->visible) return;
  if (flmCnt == 0) flmCnt = 1;
  // Integer division gives row 0 for flmCnt 1, row 1 for 16 and row 2 for 32. Past the last row
  // nothing comes any more, but the gauge goes on draining.
  const size_t row = static_cast<size_t>(flmCnt / INTERVAL);
  if (row >= course_.size()) return;
  for (int lane = 0; lane < 3; ++lane) {
    const int cell = course_[row][lane];
    if (cell == CELL_NONE) continue;
    // Item 2 takes a ring slot but is not shown in it: the slot's old picture is cleared and
    // endOfCourse plays clips of its own. The return leaves the other lanes of this row unread.
    if (cell == CELL_ITEM2) {
      --rem;
      foodsCrrent = (foodsCrrent + 1) % FOODS_MAX;
      foods_[foodsCrrent]->getChild<platform::MovieClip>("_food")->removeChildren();
      endOfCourse();
      return;
    }
    spawnCell(lane, cell);
  }
}

void STAGE_BONAS1::spawnCell(int lane, int cell) {
  // Other codes are dropped before rem or the ring moves, so the count follows only what is really
  // spawned.
  if (cell != CELL_FOOD && cell != CELL_OCHA && cell != CELL_ITEM1 && cell != CELL_ITEM3) return;
  --rem;
  // The index advances before use, so the first food lands in slot 1 and slot 0 follows slot 16. A
  // slot is taken over when its turn comes round, eaten or not, so FOODS_MAX has to cover all
  // foods in view at once.
  foodsCrrent = (foodsCrrent + 1) % FOODS_MAX;
  platform::MovieClip& slot = *foods_[foodsCrrent];
  auto holder = slot.getChild<platform::MovieClip>("_food");
  int& kind = foodsType[foodsCrrent];
  switch (cell) {
    case CELL_OCHA:
      putPicture(holder.get(), "BONAS1_OCHA", true);
      kind = FOOD_OCHA;
      ++rem;  // tea is not counted
      break;
    case CELL_ITEM1:
      if (itemFlag()[1] == 0) {
        putPicture(holder.get(), "BONAS1_FOOD_ITEM1", true);
        kind = FOOD_ITEM1;
      } else {
        randomFood(slot, kind);
      }
      break;
    case CELL_ITEM3:
      if (itemFlag()[3] == 0) {
        // The picture takes item3num before the increment, 0 for the first dumpling, while
        // eatPiece reads it afterwards and so finds slot 1.
        putPicture(holder.get(), "BONAS1_FOOD_ITEM3_" + std::to_string(item3num), true);
        kind = FOOD_ITEM3;
        ++item3num;
      } else {
        randomFood(slot, kind);
      }
      break;
    default: randomFood(slot, kind); break;
  }
  const Clip& marker = lane == 0 ? foodLeft_ : lane == 1 ? foodCenter_ : foodRight_;
  slot.x = marker->x;
  slot.y = marker->y;
  slot.visible = true;
}

// The first ten foods come up more often: a draw above 9 is drawn once more.
void STAGE_BONAS1::randomFood(platform::MovieClip& slot, int& kind) {
  int n = tessel::Random::range(0, 13);
  // The second draw stands whatever it gives, so the later foods stay possible but rarer.
  if (n > 9) n = tessel::Random::range(0, 13);
  putPicture(slot.getChild<platform::MovieClip>("_food").get(), kFoodPicture + std::to_string(n), true);
  kind = FOOD_FOOD;
}

// Item 2 ends the course; once owned, a seafood bowl comes instead.
void STAGE_BONAS1::endOfCourse() {
  if (itemFlag()[2] == 0) {
    item2_->visible = true;
    setFrameRate(NORMAL_FPS);
    item2_->gotoAndPlay(1);
    foodsType[foodsCrrent] = FOOD_ITEM2;
    MovieClipStert(itemEat2_.get());
    stopPlay();
    ClearFlag = 2;
  } else {
    showAndPlay(kaisendon_);
    // item2_ stays hidden here but runs as a clock: the frame 34 test in onGame then plays the
    // sound and counts the bite for the bowl too.
    item2_->gotoAndPlay(1);
    setFrameRate(NORMAL_FPS);
    foodsType[foodsCrrent] = FOOD_KAISENDON;
    MovieClipStert(eatKaisendon_.get());
    stopPlay();
    ClearFlag = 4;
  }
}

// Food and dumplings refill the gauge and score. Tea does neither, and nothing can be eaten while
// its clip shows. The mushroom stops play and clears at once.
void STAGE_BONAS1::eat(int i) {
  platform::MovieClip& slot = *foods_[i];
  switch (foodsType[i]) {
    case FOOD_FOOD:
    case FOOD_ITEM3:
      slot.visible = false;
      slot.gotoAndStop(1);
      // The refill never goes past full: with a gauge of 700 and 40 per food, 680 becomes 700, not
      // 720.
      hungryNow = std::min(hungryMAX, hungryNow + hungryInc);
      ++eatCounter;
      moguCnt = 0;
      resetPoses();
      if (foodsType[i] == FOOD_FOOD) {
        playSE("SE_FOOD_EAT");
      } else {
        playSE("SE_ITEM3_EAT");
        eatPiece(i);
      }
      break;
    case FOOD_OCHA:
      slot.visible = false;
      slot.gotoAndStop(1);
      MovieClipStert(pipoOcha_.get());
      playSE("SE_SUSURU");
      break;
    case FOOD_ITEM1:
      slot.visible = false;
      slot.gotoAndStop(1);
      MovieClipStert(itemEat1_.get());
      stopPlay();
      ++eatCounter;
      clearEnding(1);
      playSE("SE_FOOD_EAT");
      break;
    default: break;
  }
}

// The slot shown is counted by the dumplings that have come so far; a new one is
// remembered for the next try.
void STAGE_BONAS1::eatPiece(int) {
  platform::MovieClip* slot = piecesSlot(item3num);
  if (!slot) return;
  Pro* pro = main ? main->pro.get() : nullptr;
  // Only a slot not yet shown is remembered, and only two fit. Eating dumplings 1 and 3 stores 1
  // at index 1 and 3 at index 2, then retryCrrent becomes -1; the third piece completes the set
  // and needs no storing.
  if (!slot->visible && retryCrrent > 0 && pro) {
    pro->bonas1RetryFood[retryCrrent] = item3num;
    if (++retryCrrent == 3) retryCrrent = -1;
  }
  slot->visible = true;
  if (allPiecesShown()) McUtil::playAllMovieClips(itemString_.get());
}

void STAGE_BONAS1::startGameOver() {
  stopPlay();
  hide({eatLeft_, eatCenter_, eatRight_, pipoOcha_});
  McUtil::playAllMovieClips(pipoGameover_.get());
  pipoGameover_->visible = true;
}

void STAGE_BONAS1::clearEnding(int clearNo) {
  ClearFlag = clearNo;
  setFrameRate(NORMAL_FPS);
  beginEnding(makeEnding("CLEAR" + std::to_string(clearNo)));
}

// Three seconds with the finish logo; foods that are still falling go on falling.
StageEnding STAGE_BONAS1::makeEnding(const std::string& tag) {
  StageEnding e;
  e.endTag = tag;
  e.seconds = 3;
  // The answer is copied into the callback, which runs later and must not refer to the local e.
  const bool clear = e.isClear();
  e.at = {{0, [this, clear] {
             finishLogo_->visible = true;
             finishLogo_->gotoAndPlay(clear ? 1 : 2);
             playSE("SE_FINISH");
           }}};
  e.eachFrame = [this] { fall(); };
  return e;
}

void STAGE_BONAS1::showPose() {
  // While the tea clip plays no pose is shown. Once it has stopped, hiding it here also lets
  // onGame test the mouth again.
  if (pipoOcha_->isPlaying() || !foodCreateFlag) return;
  pipoOcha_->visible = false;
  (dirFlag == 0 ? eatLeft_ : dirFlag == 2 ? eatRight_ : eatCenter_)->visible = true;
}

void STAGE_BONAS1::resetPoses() {
  // Each pose goes back to frame 1 before it plays, so a quick second bite starts the movement
  // afresh.
  for (auto& pose : {eatLeft_, eatCenter_, eatRight_}) {
    pose->gotoAndStop(1);
    if (auto mogu = pose->getChild<platform::MovieClip>("_mogumogu")) mogu->gotoAndStop(1);
  }
  for (auto& pose : {eatLeft_, eatCenter_, eatRight_}) McUtil::playAllMovieClips(pose.get());
}

void STAGE_BONAS1::faceLane(int lane) {
  dirFlag = lane;
  if (lane == 1) {
    // Lane 1 means no button is held, so both get their measured size back, whichever was pressed.
    for (auto& button : {leftButton_, rightButton_}) {
      button->setWidth(buttonW_);
      button->setHeight(buttonH_);
    }
    return;
  }
  const Clip& pressed = lane == 0 ? leftButton_ : rightButton_;
  pressed->setWidth(buttonW_ * ButtonManager::PRESSED_SCALE);
  pressed->setHeight(buttonH_ * ButtonManager::PRESSED_SCALE);
}

void STAGE_BONAS1::drawRemaining() {
  hide({countlimit1_, countlimit2_, countlimit3_});
  auto digit = [](int d) { return kBonas1DigitPicture + std::to_string(d); };
  // Each length has its own holder with its own child names. 150 sets 5 and 0 in the three-digit
  // holder, whose hundred is not set here; 50 sets 5 and 0 in the two-digit one. A count below
  // zero is drawn as 0.
  if (rem >= 100) {
    countlimit3_->visible = true;
    putPicture(countlimit3_->getChild<platform::MovieClip>("ten").get(), digit((rem / 10) % 10));
    putPicture(countlimit3_->getChild<platform::MovieClip>("one").get(), digit(rem % 10));
  } else if (rem >= 10) {
    countlimit2_->visible = true;
    putPicture(countlimit2_->getChild<platform::MovieClip>("_ten").get(), digit(rem / 10));
    putPicture(countlimit2_->getChild<platform::MovieClip>("_one").get(), digit(rem % 10));
  } else {
    countlimit1_->visible = true;
    putPicture(countlimit1_.get(), digit(std::max(rem, 0)));
  }
}

bool STAGE_BONAS1::overlapsMouth(const platform::DisplayObject& object) const {
  return object.getBounds(nullptr).intersects(taberuAtari_->getBounds(nullptr));
}

void STAGE_BONAS1::setFrameRate(int fps) {
  // The rate is kept in two places, main and the running stage, and both have to change together.
  if (main) main->fps = fps;
  platform::Runtime::current().stage().frameRate = fps;
}

// Slots are numbered from 1. Other numbers give null, as before the first dumpling or after a
// fourth, and callers must test for it.
platform::MovieClip* STAGE_BONAS1::piecesSlot(int n) const {
  if (!itemString_ || n < 1 || n > 3) return nullptr;
  return itemString_->getChild<platform::MovieClip>("_itemString" + std::to_string(n)).get();
}

bool STAGE_BONAS1::allPiecesShown() const {
  for (int n = 1; n <= 3; ++n) {
    auto* slot = piecesSlot(n);
    if (!slot || !slot->visible) return false;
  }
  return true;
}

void STAGE_BONAS1::_remove() {
  BonasStage::_remove();
  // Leaving in the middle of play (the menu) brings the rate back as well.
  setFrameRate(NORMAL_FPS);
  // The members share ownership of the clips, so each is let go here; a clip added to the class
  // belongs in this list too.
  for (Clip* c : {&startCount_, &eatLeft_, &eatCenter_, &eatRight_, &pipoOcha_, &pipoGameover_, &taberuAtari_,
                  &foodLeft_, &foodCenter_, &foodRight_, &itemEat1_, &item2_, &itemEat2_, &kaisendon_, &eatKaisendon_,
                  &itemEat3_, &itemString_, &itemStringOther_, &countlimit_, &countlimit1_, &countlimit2_,
                  &countlimit3_, &eatCount_, &hungrybar_, &hungrybarBar_, &leftButton_, &rightButton_, &leftAtari_,
                  &rightAtari_, &finishLogo_, &pipoOP_})
    c->reset();
  for (auto& f : foods_) f.reset();
}

PIPO_STAGE_CLASS(STAGE_BONAS1)
