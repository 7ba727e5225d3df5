/*
 * Runs one album page: it numbers the cells, turns taps into a latched serial and tidies the last
 * page. setFirstStat must come before listEnd, because it stores the page number and the column
 * positions that listEnd works from. Cells are shared with the page's art, while the click
 * handlers hold plain pointers to them, so _remove unregisters the handlers before letting the
 * cells go.
 */
#include "mc/StickerListMC.h"

#include "ButtonManager.h"
#include "Main.h"
#include "lib/Pro.h"
#include "platform/library.h"
#include "system/MyClickManager.h"
#include "tessel/core/Log.h"

namespace {

// The constant exists for its initialiser, which registers the class during static initialisation,
// so that the library knows it by name.
[[maybe_unused]] const bool kStickerListMCRegistered = [] {
  platform::Library::global().registerClass<StickerListMC>(StickerListMC::CLASS_NAME);
  return true;
}();

}  // namespace

StickerListMC::StickerListMC() : platform::MovieClip(CLASS_NAME) {
  // Slot 0 of cells_ stays empty, so an index equals the number in the art's instance name.
  for (int i = 1; i <= ONE_LIST_STICKER_MAX; ++i) {
    cells_[i] = getChild<StickerMC>("_stickerMC" + std::to_string(i));
    if (!cells_[i]) tessel::Log::logError(CLASS_NAME, "the art has no cell _stickerMC" + std::to_string(i));
  }
}

StickerMC* StickerListMC::cell(int i) const {
  return i >= 1 && i <= ONE_LIST_STICKER_MAX ? cells_[i].get() : nullptr;
}

int StickerListMC::stickerTotal() const {
  Main* main = Main::getInstance();
  return main && main->pro ? main->pro->getStickerMAX() : 0;
}

void StickerListMC::setFirstStat(int page) {
  listNo = page;
  // Measured before listEnd moves anything: on a page with two stickers it shifts cells 1 and 2
  // themselves, and column 2 could no longer be read.
  if (cells_[2]) column2X = cells_[2]->x;
  if (cells_[3]) column3X = cells_[3]->x;
  if (cells_[4]) column4X = cells_[4]->x;
  x = page == 1 ? REST_X : WAIT_X;
  y = REST_Y;
  visible = page == 1;

  Main* main = Main::getInstance();
  MyClickManager* clicks = main ? main->myClickManager.get() : nullptr;
  int total = stickerTotal();
  for (int i = 1; i <= ONE_LIST_STICKER_MAX; ++i) {
    StickerMC* c = cells_[i].get();
    // Serials run on across pages: cell 5 of page 3 is 2 * 16 + 5 = 37. Cells past the total get
    // no listener or number; listEnd hides them.
    int serial = (page - 1) * ONE_LIST_STICKER_MAX + i;
    if (!c || serial > total) continue;
    if (clicks) {
      clicks->addEventListenerDownUp(
          c, [c](platform::MouseEvent&) { c->scaleChange(ButtonManager::PRESSED_SCALE); },
          [this, c, clicks](platform::MouseEvent& e) {
            stickerPopCallFlg = clicks->getKey(e);
            c->scaleChange(1);
          });
      clicks->addEventListenerOut(c, [c](platform::MouseEvent&) { c->scaleChange(1); });
      clicks->setKey(c, serial);
      clicks->setKeySUB(c, i);
    }
    c->mouseChildren = false;
    c->setNo(serial);
  }
}

void StickerListMC::listEnd() { listEnd(stickerTotal()); }

void StickerListMC::listEnd(int total) {
  // With 37 stickers, page 3 has a surplus of 48 - 37 = 11, so cells 16 down to 6 are hidden and 5
  // remain. On an earlier page the surplus is zero or negative and nothing is hidden.
  int surplus = listNo * ONE_LIST_STICKER_MAX - total;
  for (int i = ONE_LIST_STICKER_MAX; i > ONE_LIST_STICKER_MAX - surplus && i >= 1; --i)
    if (cells_[i]) cells_[i]->visible = false;

  int shown = ONE_LIST_STICKER_MAX - surplus;
  if (shown <= 0) return;
  // Five shown cells give 2 rows with 1 in the last, so cell 5 moves to x 0. A multiple of four
  // leaves inLastRow at 0, and the full rows keep their places.
  int rows = shown / ONE_LINE_MAX + 1;
  int inLastRow = shown - ONE_LINE_MAX * (rows - 1);
  int base = ONE_LINE_MAX * (rows - 1);
  auto place = [this, base](int k, double atX) {
    if (StickerMC* c = cell(base + k)) c->x = atX;
  };
  if (inLastRow == 1) {
    place(1, 0);
  } else if (inLastRow == 2) {
    place(1, column2X);
    place(2, column3X);
  } else if (inLastRow == 3) {
    double d = column4X - column3X;
    place(1, -d);
    place(2, 0);
    place(3, d);
  }
}

void StickerListMC::_remove() {
  Main* main = Main::getInstance();
  for (int i = 1; i <= ONE_LIST_STICKER_MAX; ++i) {
    if (!cells_[i]) continue;
    if (main && main->myClickManager) main->myClickManager->removeEventListener(cells_[i].get());
    cells_[i]->_remove();
    cells_[i].reset();
  }
  if (main && main->myClickManager) main->myClickManager->removeEventListenerAll(*this);
  removeChildren();
}
