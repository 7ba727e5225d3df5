/*
 * Switches an item cell between holding an item and standing empty, and shows the picture that
 * goes with its tag. The touch-down handler reads that state to decide whether a touch counts, and
 * only raises touchFlg; ItemBox::startDrag later moves the item and lowers the flag. After _remove
 * the bitmap is gone, so showBitmap returns at once.
 */
#include "mc/ItemMC.h"

#include <set>

#include "Main.h"
#include "lib/BitmapDataMaster.h"
#include "platform/library.h"
#include "system/MyClickManager.h"
#include "tessel/core/Log.h"

namespace {

const std::string kItemMCClass = "ItemMC";

// Null when the library lacks the symbol or holds it as something other than a clip; the
// constructor passes that null on to its base.
const platform::ClipSymbol* cellArt() {
  const platform::ClipSymbol* symbol = platform::Library::global().find(ItemMC::ART_CLASS);
  return symbol && symbol->kind == platform::ClipSymbol::Kind::Clip ? symbol : nullptr;
}

}  // namespace

void ItemMC::registerArtClass() {
  platform::Library::global().registerClass(ART_CLASS, [] { return std::static_pointer_cast<platform::DisplayObject>(create()); });
}

// The listener is added here and not in the constructor, so a cell made directly, as ItemBox makes
// its dragged copy, takes no touches.
std::shared_ptr<ItemMC> ItemMC::create() {
  auto cell = std::make_shared<ItemMC>();
  cell->listenTouch();
  return cell;
}

ItemMC::ItemMC() : platform::MovieClip(cellArt()) {
  itemBmp = std::make_shared<platform::Bitmap>(nullptr, true);
  addChild(itemBmp);
  showBitmap(SAMPLE_BMP);
}

ItemMC::~ItemMC() = default;

void ItemMC::listenTouch() {
  Main* main = Main::getInstance();
  if (!main || !main->myClickManager) return;
  main->myClickManager->addEventListenerDown(this, lifetime_.bind([this](platform::MouseEvent&) {
    if (stat != 0) touchFlg = 1;
  }));
}

void ItemMC::_start(const std::string& tag, int slot) {
  visible = true;
  stat = 1;
  itemTag = tag;
  itemListNo = slot;
  showBitmap(tag);
}

// Clears the tag, so a caller moving an item must _start the new cell from it first. The bitmap
// keeps its old picture, hidden, until the next _start.
void ItemMC::_close() {
  visible = false;
  stat = 0;
  itemTag.clear();
  itemListNo = 0;
}

void ItemMC::_remove() {
  if (Main* main = Main::getInstance(); main && main->myClickManager) main->myClickManager->removeEventListener(this);
  if (itemBmp) itemBmp->bitmapData.reset();
  itemBmp.reset();
  removeChildren();
}

// The picture of an item the art lacks is an error (one line per picture); the cell
// shows the sample instead, so the item can still be seen and used.
void ItemMC::showBitmap(const std::string& name) {
  if (!itemBmp) return;
  Main* main = Main::getInstance();
  BitmapDataMaster* pictures = main ? main->bitmapDataMaster.get() : nullptr;
  platform::BitmapDataPtr picture = pictures ? pictures->getItemBmp(name) : nullptr;
  if (!picture && name != SAMPLE_BMP) {
    static std::set<std::string> reported;
    if (reported.insert(name).second) tessel::Log::logError(kItemMCClass, "the art has no item picture " + name);
    if (pictures) picture = pictures->getItemBmp(SAMPLE_BMP);
  }
  itemBmp->bitmapData = picture;
  itemBmp->smoothing = true;
  // Centres the picture on the cell's origin: one 75 wide stands at x -37.5.
  itemBmp->x = picture ? -picture->width() / 2.0 : 0;
  itemBmp->y = picture ? -picture->height() / 2.0 : 0;
}
