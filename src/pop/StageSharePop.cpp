/*
 * Builds a share dialog with two parallel parts: a face the player sees and a hidden layout that
 * becomes the shared picture. The constructor picks the story or bonus pair from the selected
 * stage's tag and puts an empty Bitmap in each part. _open then gives both Bitmaps the same stage
 * image and writes the texts, and _loop acts on the button code that the listeners left in btnFlg.
 * Because the pair is chosen before _open gets its stage number, that number must belong to the
 * same kind of stage as the selected one.
 */
#include "pop/StageSharePop.h"

#include "ButtonManager.h"
#include "Main.h"
#include "Tables.h"
#include "lib/BitmapDataMaster.h"
#include "lib/Pro.h"
#include "platform/text/text_field.h"
#include "pop/PopServices.h"
#include "pop/ShareCard.h"
#include "tessel/core/Log.h"
#include "tessel/utility/McUtil.h"

namespace {

// The thumbnails of the stages after the bonus games are drawn at this size.
constexpr double kLateStageThumb = 600;

bool isBonusTag(const std::string& tag) { return tag.find("BONAS") != std::string::npos; }

void setText(platform::DisplayObjectContainer* parent, const std::string& name, const std::string& text) {
  if (!parent) return;
  if (auto field = parent->getChild<platform::TextField>(name)) field->setText(text);
}

void hideText(platform::DisplayObjectContainer* parent, const std::string& name) {
  if (!parent) return;
  if (auto field = parent->getChild<platform::TextField>(name)) field->visible = false;
}

// Puts the picture's middle on its parent's origin: at 600 x 600 it lands on -300, -300. It uses
// the current size, so any scaling has to come first.
void centreStageSharePicture(platform::Bitmap& picture) {
  picture.x = -picture.width() / 2;
  picture.y = -picture.height() / 2;
}

}  // namespace

StageSharePop::StageSharePop() : BasePop(CLASS_NAME) {
  dialogMC_ = getChild<platform::MovieClip>("_dialogMC");
  if (!dialogMC_) {
    tessel::Log::logError(CLASS_NAME, "the art has no _dialogMC");
    return;
  }
  // Without Main, its Pro or its tables the lookup falls back to stage 0 or an empty tag, and an
  // empty tag means the story version.
  int stageNo = main && main->pro ? main->pro->getStageSelectNo() : 0;
  std::string tag = main && main->tables ? main->tables->getStageTag(stageNo) : "";
  bonus_ = isBonusTag(tag);
  auto storyFace = dialogMC_->getChild<platform::MovieClip>("_stageShare");
  auto bonusFace = dialogMC_->getChild<platform::MovieClip>("_bonasstageShare");
  auto storyLayout = dialogMC_->getChild<platform::MovieClip>("_satueiSetMC");
  auto bonusLayout = dialogMC_->getChild<platform::MovieClip>("_bonassatueiSetMC");
  face_ = bonus_ ? bonusFace : storyFace;
  layout_ = bonus_ ? bonusLayout : storyLayout;
  // Both pairs exist in the art, so the pair not chosen has to be hidden or it would show along
  // with the other.
  for (auto& unused : {bonus_ ? storyFace : bonusFace, bonus_ ? storyLayout : bonusLayout})
    if (unused) unused->visible = false;
  if (!face_ || !layout_) {
    tessel::Log::logError(CLASS_NAME, "the art lacks the share face or layout");
    return;
  }
  if (bonus_) {
    hideText(face_.get(), "_stgNoText");
    hideText(layout_.get(), "_satueiSetStgNoText");
    int last = main->pro->getLastStageNo();
    // The key carries the last stage number; for 3 it is BONAS_WAKU3_OFF.
    auto frameData = main->bitmapDataMaster ? main->bitmapDataMaster->getItemBmp("BONAS_WAKU" + std::to_string(last) + "_OFF") : nullptr;
    for (auto holder : {layout_->getChild<platform::MovieClip>("bonus_waku"), face_->getChild<platform::MovieClip>("_bonasWaku")}) {
      if (!holder) continue;
      // The holder is emptied before the image is checked, so with no image it stays blank instead
      // of keeping the art's own content. Each holder gets its own Bitmap over the same image
      // data.
      holder->removeChildren();
      if (!frameData) continue;
      auto picture = std::make_shared<platform::Bitmap>(frameData, true);
      centreStageSharePicture(*picture);
      holder->addChild(picture);
    }
  }
  thumbnail_ = std::make_shared<platform::Bitmap>(nullptr, true);
  if (auto holder = face_->getChild<platform::MovieClip>("_samuneMC")) {
    holder->removeChildren();
    holder->addChild(thumbnail_);
  }
  // The layout is only a source for drawCard, so it is neither shown nor able to take taps meant
  // for the face.
  layout_->visible = false;
  tessel::McUtil::disableTap(layout_.get());
  layoutPicture_ = std::make_shared<platform::Bitmap>(nullptr, true);
  if (auto holder = layout_->getChild<platform::MovieClip>("_satueiStickerMC")) {
    holder->removeChildren();
    holder->addChild(layoutPicture_);
  }
  if (auto close = face_->getChild<platform::MovieClip>("_closeBtn"))
    addCloseButton(
        close.get(), [this](platform::MouseEvent&) { btnFlg = BTN_CLOSE; }, ButtonManager::PRESSED_SCALE);
  shareBtn_ = face_->getChild<platform::MovieClip>("_shareBtn");
  if (shareBtn_ && main->buttonManager)
    main->buttonManager->addEventListenerDownUp(
        shareBtn_.get(), [this](platform::MouseEvent&) { btnFlg = BTN_SHARE; }, ButtonManager::PRESSED_SCALE);
}

StageSharePop::~StageSharePop() = default;

std::string StageSharePop::shareTextOf(int stageNo) {
  // A static method has no popup instance to take main from, so it asks for the singleton. Without
  // tables both tag and title are empty and the text uses the story form.
  Main* main = Main::getInstance();
  std::string tag = main && main->tables ? main->tables->getStageTag(stageNo) : "";
  std::string title = main && main->tables ? main->tables->getStageName(stageNo) : "";
  std::string subject = isBonusTag(tag) ? "BS" + std::to_string(Pro::BonasStegeNumSet(stageNo)) + " - " + title
                                        : "第" + std::to_string(Pro::StegeNumSet(stageNo)) + "話 - " + title;
  return PopServices::shareText(subject);
}

void StageSharePop::_open(int stageNo) {
  openCommon();
  if (!face_ || !layout_ || !main) return;
  auto data = main->bitmapDataMaster ? main->bitmapDataMaster->getStageBmp(stageNo, 1) : nullptr;
  int selected = main->pro ? main->pro->getStageSelectNo() : stageNo;
  std::string selectedTag = main->tables ? main->tables->getStageTag(selected) : "";
  // The selected stage decides this, not the stageNo argument. Stage 32 with a story tag is drawn
  // at 600 x 600; stage 31, or a bonus game with a higher number, keeps its natural size.
  bool lateStage = selected > 31 && !isBonusTag(selectedTag);
  for (auto* picture : {thumbnail_.get(), layoutPicture_.get()}) {
    picture->bitmapData = data;
    // A scale left by an earlier _open would distort the new image, so it goes back to 1 before a
    // size is set.
    picture->scaleX = picture->scaleY = 1;
    if (data && lateStage) {
      picture->setWidth(kLateStageThumb);
      picture->setHeight(kLateStageThumb);
    }
    centreStageSharePicture(*picture);
  }
  std::string number = std::to_string(Pro::StegeNumSet(stageNo));
  setText(face_.get(), "_stgNoText", number);
  setText(layout_.get(), "_satueiSetStgNoText", number);
  shareStr = shareTextOf(stageNo);
  setText(face_.get(), "shareTxt", shareStr);
}

platform::BitmapDataPtr StageSharePop::drawCard() const { return layout_ ? ShareCard::draw(*layout_) : nullptr; }

bool StageSharePop::_loop() {
  if (stat == 0) return false;
  // Presses are not held back during animations here. Clearing btnFlg afterwards makes one press
  // open the share sheet once, not on every frame.
  if (btnFlg == BTN_CLOSE) closeCommon();
  else if (btnFlg == BTN_SHARE) PopServices::current().openShare(shareStr, drawCard());
  btnFlg = 0;
  return true;
}

void StageSharePop::_remove() {
  if (shareBtn_ && main && main->buttonManager) main->buttonManager->removeEventListenerSingle(shareBtn_.get());
  shareBtn_.reset();
  // The holder was given this Bitmap as a child as well, so the image is dropped explicitly
  // instead of relying on the Bitmap being destroyed.
  if (thumbnail_) thumbnail_->bitmapData.reset();
  thumbnail_.reset();
  layoutPicture_.reset();
  face_.reset();
  layout_.reset();
  dialogMC_.reset();
  BasePop::_remove();
}
