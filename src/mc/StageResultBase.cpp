/*
 * Supplies the clip setup and null-tolerant helpers that the result panels build on. A derived
 * constructor looks up its art with part and hands it to the setters, which keep a shared
 * reference and make the clip ignore taps; title and effect are also frozen until the panel starts
 * them. Game state is reached through main, which is not owned and is checked before use.
 */
#include "mc/StageResultBase.h"

#include "Main.h"
#include "lib/BitmapDataMaster.h"
#include "lib/Pro.h"
#include "platform/bitmap.h"
#include "platform/text/text_field.h"
#include "tessel/utility/McUtil.h"

using tessel::McUtil;

StageResultBase::StageResultBase(const std::string& className)
    : platform::MovieClip(className), main(Main::getInstance()) {}

StageResultBase::~StageResultBase() = default;

void StageResultBase::setTitle(std::shared_ptr<platform::MovieClip> clip) {
  titleMC = std::move(clip);
  if (!titleMC) return;
  McUtil::disableTap(titleMC.get());
  McUtil::stopAllMovieClips(titleMC.get());
  titleMC->gotoAndStop(2);
}

void StageResultBase::setSh(std::shared_ptr<platform::MovieClip> clip) {
  shMC = std::move(clip);
  if (shMC) McUtil::disableTap(shMC.get());
}

void StageResultBase::setAdWaku(std::shared_ptr<platform::MovieClip> clip) {
  adWakuMC = std::move(clip);
  if (adWakuMC) McUtil::disableTap(adWakuMC.get());
}

// Nested clips are stopped first, then the clip itself is held on frame 2, where it waits for
// startTitleLogoAnim. Passing null simply leaves the panel without an effect.
void StageResultBase::setEffect(std::shared_ptr<platform::MovieClip> clip) {
  effectMC = std::move(clip);
  if (!effectMC) return;
  McUtil::disableTap(effectMC.get());
  McUtil::stopAllMovieClips(effectMC.get());
  effectMC->gotoAndStop(2);
}

void StageResultBase::startShAnim() { McUtil::playAllMovieClips(shMC.get()); }

void StageResultBase::sinsaMode() {
  if (adWakuMC) adWakuMC->visible = false;
}

// Drops the base's own references as well as the children, since a clip held by a field would
// otherwise outlive its removal from the panel.
void StageResultBase::_remove() {
  titleMC.reset();
  shMC.reset();
  adWakuMC.reset();
  effectMC.reset();
  removeChildren();
}

std::shared_ptr<platform::MovieClip> StageResultBase::part(const std::string& name) const {
  return getChild<platform::MovieClip>(name);
}

bool StageResultBase::isBonusStage(int stageNo) { return stageNo == 32 || stageNo == 36 || stageNo == 40; }

void StageResultBase::putCentredPicture(const std::shared_ptr<platform::MovieClip>& holder,
                                        const std::string& bitmapName) {
  if (!holder) return;
  // Emptied before the lookup, so a missing picture leaves the holder blank instead of showing the
  // previous one.
  holder->removeChildren();
  if (!main || !main->bitmapDataMaster) return;
  auto data = main->bitmapDataMaster->getItemBmp(bitmapName);
  if (!data) return;
  auto picture = std::make_shared<platform::Bitmap>(data);
  // A bitmap is placed by its top left corner, so it goes back by half its size: 200 by 80 lands
  // at -100, -40.
  picture->x = -data->width() / 2.0;
  picture->y = -data->height() / 2.0;
  holder->addChild(picture);
}

// Without progress data the result is 0, which isBonusStage rejects, so the panels take their
// story branch.
int StageResultBase::stageNo() const { return main && main->pro ? main->pro->getStageSelectNo() : 0; }

void StageResultBase::showBonusScore(const std::shared_ptr<platform::MovieClip>& block, const std::string& stageTag) {
  if (!block) return;
  Pro* pro = main ? main->pro.get() : nullptr;
  // The number needs the progress data, but the picture below does not and is set either way.
  if (auto count = block->getChild<platform::TextField>("_eatCount"); count && pro)
    count->setText(std::to_string(pro->BonasScore));
  putCentredPicture(block->getChild<platform::MovieClip>("waku"), stageTag + "_SCORE_RESULT");
}

void StageResultBase::setVisible(const std::shared_ptr<platform::MovieClip>& clip, bool visible) {
  if (clip) clip->visible = visible;
}

void StageResultBase::moveBy(const std::shared_ptr<platform::MovieClip>& clip, double dy) {
  if (clip) clip->y += dy;
}
