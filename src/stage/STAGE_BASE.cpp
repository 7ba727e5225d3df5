/*
 * Pauses and resumes a stage's animation, and gives the stages item counting, one-shot clips, tap
 * areas and clip lookup. A pause lists in MOVE_ANIM_MC_ARR just the clips it stopped itself and
 * parks the step in oldStep; the resume plays that list and puts the step back. A clip takes part
 * only if it, or a clip around it, went through pushAnimMC. Items counted before _start are lost,
 * since it zeroes the counters.
 */
#include "stage/STAGE_BASE.h"

#include "Main.h"
#include "lib/SoundMaster.h"
#include "mc/ItemMC.h"
#include "platform/library.h"
#include "platform/runtime.h"
#include "system/MyClickManager.h"
#include "tessel/core/Log.h"
#include "tessel/utility/McUtil.h"

namespace {

const std::string kStageBaseClass = "STAGE_BASE";

// The art of a stage; a class the art lacks gives an empty clip (with an error line),
// so a stage whose art is missing still runs.
const platform::ClipSymbol* artSymbol(const std::string& artClass) {
  const platform::ClipSymbol* symbol = platform::Library::global().find(artClass);
  if (!symbol || symbol->kind != platform::ClipSymbol::Kind::Clip) {
    tessel::Log::logError(kStageBaseClass, "the art has no clip " + artClass + "; the stage stands empty");
    return nullptr;
  }
  return symbol;
}

}  // namespace

STAGE_BASE::STAGE_BASE() : main(Main::getInstance()) {}

STAGE_BASE::STAGE_BASE(const std::string& artClass) : platform::MovieClip(artSymbol(artClass)), main(Main::getInstance()) {
  name = artClass;
}

STAGE_BASE::~STAGE_BASE() = default;

void STAGE_BASE::_start() {
  ITEM_GET_ARR.assign(ITEM_COUNTER_SIZE, 0);
  preparedClips.clear();
}

void STAGE_BASE::callBackItemGet(int) { mcMove(); }

void STAGE_BASE::callBackClosePop(int) { mcMove(); }

bool STAGE_BASE::hitCheck(ItemMC&) { return false; }

void STAGE_BASE::gotoResult(const std::string& tag) { endTag = tag; }

void STAGE_BASE::pushAnimMC(const std::shared_ptr<platform::MovieClip>& clip) {
  if (!clip) {
    logError("pushAnimMC @ no clip to register");
    return;
  }
  // Keyed by instance name: a second clip of the same name takes the first one's place, and the
  // first is then no longer paused on its own account.
  ANIM_MC_ARR[clip->name] = clip;
}

void STAGE_BASE::mcAllStop() {
  // A second pause must stop here, or it would save STEP_STOP as oldStep and empty the list of
  // clips to resume.
  if (allStopFlg == 1) return;
  // The scene pauses a new stage for its cut-in in the same turn as its _start, before
  // the frame-1 scripts of the stage's clips have run: let them run now, so a panel that
  // stops itself on frame 1 is seen resting, not playing, and the resume does not open it.
  platform::Runtime::current().runPendingFrameScripts();
  if (main && main->soundMaster) main->soundMaster->chudanSEAll();
  allStopFlg = 1;
  MOVE_ANIM_MC_ARR.clear();
  for (auto& [name, clip] : ANIM_MC_ARR) {
    if (!clip) continue;
    // A clip already at rest stays off the list, so the resume does not start it. Its nested clips
    // are visited all the same, since they can play while it rests.
    if (clip->isPlaying()) {
      clip->stop();
      MOVE_ANIM_MC_ARR.push_back(clip);
    }
    pauseChildren(*clip);
  }
  oldStep = _step;
  _step = STEP_STOP;
}

// Nested clips depth first, each clip's own nested clips before the clip itself.
void STAGE_BASE::pauseChildren(platform::DisplayObjectContainer& clip) {
  auto children = clip.children();
  for (auto& child : children) {
    auto* container = child->asContainer();
    if (!container) continue;
    pauseChildren(*container);
    // A clip that is registered and also nested in another registered clip is listed once, because
    // the second visit finds it stopped.
    if (auto* mc = child->asMovieClip(); mc && mc->isPlaying()) {
      mc->stop();
      MOVE_ANIM_MC_ARR.push_back(std::static_pointer_cast<platform::MovieClip>(child));
    }
  }
}

void STAGE_BASE::mcMove() {
  if (allStopFlg == 0) return;
  // Has to run before allStopFlg drops to 0, as it does nothing outside a pause. Paused in step 2
  // with 3 written meanwhile, oldStep becomes 3 here and the last line restores 3, not 2.
  holdStepWrittenWhilePaused();
  if (main && main->soundMaster) main->soundMaster->rePlaySEAll();
  allStopFlg = 0;
  auto stopped = std::move(MOVE_ANIM_MC_ARR);
  MOVE_ANIM_MC_ARR.clear();
  for (auto& clip : stopped) clip->play();
  _step = oldStep;
}

void STAGE_BASE::holdStepWrittenWhilePaused() {
  if (allStopFlg == 0 || _step == STEP_STOP) return;
  oldStep = _step;
  _step = STEP_STOP;
}

void STAGE_BASE::_remove() {
  if (main && main->myClickManager) main->myClickManager->removeEventListenerAll(*this);
  tessel::McUtil::stopAllMovieClips(this);
  ANIM_MC_ARR.clear();
  MOVE_ANIM_MC_ARR.clear();
  preparedClips.clear();
  startBtn.reset();
}

void STAGE_BASE::getItem(int n, bool quiet) {
  if (n < 1 || n >= ITEM_COUNTER_SIZE) {
    logError("getItem @ no item number " + std::to_string(n) + " (1 to 19)");
    return;
  }
  if (ITEM_GET_ARR.size() < ITEM_COUNTER_SIZE) ITEM_GET_ARR.resize(ITEM_COUNTER_SIZE, 0);
  grant(n, quiet);
  // Counted at once, though the grant itself may still wait in the queue.
  ++ITEM_GET_ARR[n];
}

void STAGE_BASE::useItem(int n) {
  if (n < 1 || n >= ITEM_COUNTER_SIZE) {
    logError("useItem @ no item number " + std::to_string(n) + " (1 to 19)");
    return;
  }
  if (ITEM_GET_ARR.size() < ITEM_COUNTER_SIZE) ITEM_GET_ARR.resize(ITEM_COUNTER_SIZE, 0);
  --ITEM_GET_ARR[n];
}

void STAGE_BASE::SetMovieClip(const std::shared_ptr<platform::MovieClip>& clip) {
  if (!clip) {
    logError("SetMovieClip @ no clip to prepare");
    return;
  }
  pushAnimMC(clip);
  tessel::McUtil::disableTap(clip.get());
  clip->visible = false;
  tessel::McUtil::stopAllMovieClips(clip.get());
  preparedClips.push_back(clip);
}

void STAGE_BASE::MovieClipStert(platform::MovieClip* clip) {
  if (!clip) return;
  clip->visible = true;
  tessel::McUtil::playAllMovieClips(clip);
}

// A hidden clip gives false, so one prepared by SetMovieClip does not count as finished before
// MovieClipStert shows it. A pause stops clips too, so the answer means "finished" only outside a
// pause.
bool STAGE_BASE::MovieClipRunCheck(const platform::MovieClip* clip) const {
  return clip && clip->visible && !clip->isPlaying();
}

std::shared_ptr<platform::MovieClip> STAGE_BASE::findClip(const std::string& path) {
  auto found = std::dynamic_pointer_cast<platform::MovieClip>(findByPath(path));
  if (found) return found;
  logError("the art of " + name + " has no clip " + path);
  auto standIn = std::make_shared<platform::MovieClip>();
  // "mainMC.window" gives "window"; without a dot, rfind returns npos, which wraps to 0 when 1 is
  // added, and the whole path is kept.
  standIn->name = path.substr(path.rfind('.') + 1);
  return standIn;
}

void STAGE_BASE::addTapArea(platform::DisplayObject* area, int number) {
  if (!area || !main || !main->myClickManager) return;
  // The handler holds a bare this, so the registration must not outlive the stage; _remove has it
  // dropped.
  main->myClickManager->addEventListener(area, [this, number](platform::MouseEvent&) { latchTap(number); });
}

void STAGE_BASE::latchTap(int number) {
  if (allStopFlg == 1 && !takesTapsWhilePaused()) return;
  // There is one slot: a later tap overwrites one the frame logic has not taken yet.
  btnFlg = number;
}

void STAGE_BASE::logError(const std::string& text) const { tessel::Log::logError(kStageBaseClass, text); }
