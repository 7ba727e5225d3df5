/*
 * Makes the page dots of a footer and keeps them in PAGE_DOT_ARR, where index 0 stays null so that
 * page n sits at index n. Both public setters go through makeDots, which makes and registers the
 * dots and then has layOutDots place them. listMax is the number of dots really made, and dot
 * checks page numbers against it. The listeners come off in _remove, not in the destructor.
 */
#include "mc/FooterMC.h"

#include "Main.h"
#include "platform/library.h"
#include "platform/text/text_field.h"
#include "tessel/core/Log.h"

namespace {

const std::string kFooterMCClass = "FooterMC";
constexpr double kDotPressScale = 0.9;
// The sticker album's dots start at the middle of the bar before they are laid out.
constexpr double kStickerDotStartX = 320;

}  // namespace

FooterMC::FooterMC(const std::string& className) : MovieClip(className), main(Main::getInstance()) {
  leftBtn = getChild<platform::MovieClip>("leftBtn");
  rightBtn = getChild<platform::MovieClip>("rightBtn");
  if (!leftBtn || !rightBtn) tessel::Log::logError(kFooterMCClass, className + " @ the art lacks leftBtn or rightBtn");
}

FooterMC::~FooterMC() = default;

void FooterMC::setPageDot(int count, ButtonManager::Handler handler) { makeDots(count, handler, false); }

void FooterMC::setStickerPageDot(int count, ButtonManager::Handler handler) { makeDots(count, handler, true); }

void FooterMC::makeDots(int count, const ButtonManager::Handler& handler, bool presetX) {
  listMax = count < 0 ? 0 : count;
  PAGE_DOT_ARR.assign(static_cast<size_t>(listMax) + 1, nullptr);
  for (int i = 1; i <= listMax; ++i) {
    platform::MovieClipPtr dot;
    try {
      dot = platform::Library::global().createClip(DOT_CLASS);
    } catch (const platform::UnknownSymbolError& e) {
      tessel::Log::logError(kFooterMCClass, std::string("setPageDot @ ") + e.what());
      // The dots made so far are kept and laid out: if the fourth fails, listMax becomes 3 and
      // dot(4) gives null.
      listMax = i - 1;
      break;
    }
    dot->name = "_pageMC" + std::to_string(i);
    auto number = dot->getChild<platform::MovieClip>("_suziMC");
    if (auto text = number ? number->getChild<platform::TextField>("suziTxt") : nullptr)
      text->setText(std::to_string(i));
    dot->gotoAndStop("ANIM_END");
    // layOutDots overwrites this x, so it lasts only if an arrow is missing.
    if (presetX) dot->x = kStickerDotStartX;
    dot->y = 0;
    addChild(dot);
    if (main && main->buttonManager) main->buttonManager->addEventListenerDownUp(dot.get(), handler, kDotPressScale, i);
    // Dot 1 keeps its number, so the row starts out with page 1 as the current one.
    if (i != 1 && number) number->visible = false;
    PAGE_DOT_ARR[static_cast<size_t>(i)] = dot;
  }
  layOutDots();
}

// Equal gaps between the arrows, the two outer ones included; dots that do not fit overlap.
void FooterMC::layOutDots() {
  if (listMax == 0 || !leftBtn || !rightBtn) return;
  double left = leftBtn->x + leftBtn->width() / 2;
  double right = rightBtn->x - rightBtn->width() / 2;
  double w = PAGE_DOT_ARR[1]->width();
  // Arrow edges at 100 and 540 with four dots 20 wide leave 440 - 80 = 360 for five gaps of 72.
  // The first dot then goes to 100 + 72 + 10 = 182 and the second to 182 + 20 + 72 = 274. The half
  // widths count on arrows and dots having their origin in the middle.
  double gap = (right - left - listMax * w) / (listMax + 1);
  PAGE_DOT_ARR[1]->x = left + gap + w / 2;
  for (int i = 2; i <= listMax; ++i) {
    const auto& before = PAGE_DOT_ARR[static_cast<size_t>(i) - 1];
    PAGE_DOT_ARR[static_cast<size_t>(i)]->x = before->x + before->width() + gap;
  }
}

platform::MovieClip* FooterMC::dot(int n) const {
  // Keeps out index 0, and after _remove every number, since listMax is then 0.
  if (n < 1 || n > listMax) return nullptr;
  return PAGE_DOT_ARR[static_cast<size_t>(n)].get();
}

platform::DisplayObject* FooterMC::numberOf(int n) const {
  platform::MovieClip* d = dot(n);
  return d ? d->getChildByName("_suziMC").get() : nullptr;
}

void FooterMC::dotAnimStart(int n) {
  platform::MovieClip* d = dot(n);
  if (!d) return;
  if (auto* number = numberOf(n)) number->visible = true;
  d->gotoAndPlay("ANIM_START");
}

void FooterMC::dotAnimEnd(int n) {
  platform::MovieClip* d = dot(n);
  if (!d) return;
  if (auto* number = numberOf(n)) number->visible = false;
  d->gotoAndStop("ANIM_END");
}

void FooterMC::_remove() {
  // Asks for Main again in case there was none when the footer was made.
  Main* owner = main ? main : Main::getInstance();
  for (auto& d : PAGE_DOT_ARR) {
    if (!d) continue;
    // The manager was given a bare pointer to the dot, so the listener goes before the dot is
    // released.
    if (owner && owner->buttonManager) owner->buttonManager->removeEventListenerSingle(d.get());
    removeChild(d.get());
  }
  PAGE_DOT_ARR.clear();
  listMax = 0;
  // With the arrows let go, dots made after this would not be laid out.
  leftBtn = rightBtn = nullptr;
}
