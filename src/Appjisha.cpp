/*
 * Shows a web page inside a frame of art pieces and keeps track of whether that page has loaded.
 * The constructor fills the pieces and stretches the layout to the display, then create() puts the
 * finished wall on the application object, off the stage at PARK. _start moves it to 0,0 and
 * passes the request to the AdAppJisha; _complete and _error record the outcome in stat and switch
 * the loading mark and the failed notice; call_stop parks the wall again. stat outlives a closing,
 * so _start can tell a loaded page from one still to be fetched.
 */
#include "Appjisha.h"

#include <algorithm>

#include "Main.h"
#include "common/AdAppJisha.h"
#include "common/HouseAdArt.h"
#include "platform/bitmap.h"
#include "platform/mouse_event.h"
#include "platform/text/text_field.h"
#include "tessel/core/ArtPieces.h"

namespace {

void putBitmap(platform::MovieClip& piece, platform::BitmapDataPtr data, bool centred) {
  // Without a bitmap the piece keeps just the art it came with.
  if (!data) return;
  auto bitmap = std::make_shared<platform::Bitmap>(data, true);
  // Puts the piece's origin in the middle of the picture: a bitmap 640 wide starts at x = -320.
  if (centred) {
    bitmap->x = -data->width() / 2.0;
    bitmap->y = -data->height() / 2.0;
  }
  piece.addChild(bitmap);
}

// The app wall is never taller than the stage plus 160.
constexpr int kMaxHeight = Main::stageHeight + 160;

}  // namespace

std::shared_ptr<Appjisha> Appjisha::create(Main* main, const std::string& host, int appId, const std::string& vNo,
                                           int mode, platform::BitmapDataPtr haikei,
                                           platform::BitmapDataPtr closeButton, platform::BitmapDataPtr title,
                                           const std::string& language) {
  auto wall = std::make_shared<Appjisha>(main, host, appId, vNo, mode, std::move(haikei), std::move(closeButton),
                                         std::move(title), language);
  // Has to wait until make_shared is done: self() needs a shared owner, which an object does not
  // have inside its constructor.
  wall->placeOnMain();
  return wall;
}

Appjisha::Appjisha(Main* main, const std::string& host, int appId, const std::string& vNo, int /*mode*/,
                   platform::BitmapDataPtr haikei, platform::BitmapDataPtr closeButton, platform::BitmapDataPtr title,
                   const std::string& lang)
    : platform::MovieClip(HouseAdArt::artOf(ART, "the app wall")), language(lang), main_(main) {
  haikei_ = tessel::pieceOf(*this, "mc_haikei");
  blackCover_ = tessel::pieceOf(*this, "mc_blackCover");
  moji_ = tessel::pieceOf(*this, "mc_moji");
  closeButton_ = tessel::pieceOf(*this, "button_close");
  in_ = tessel::pieceOf(*this, "mc_in");
  loading_ = tessel::pieceOf(*this, "anim_loading");
  putBitmap(*haikei_, std::move(haikei), true);
  putBitmap(*closeButton_, std::move(closeButton), false);
  putBitmap(*moji_, std::move(title), false);

  const HouseAdArt::DisplaySize display = HouseAdArt::displaySize();
  const double w = display.width, h = std::min<double>(display.height, kMaxHeight);
  dispW_ = static_cast<int>(w);
  dispH_ = static_cast<int>(h);

  // The corners follow the display area's corners.
  const double dx = (w - Main::stageWidth) / 2, dy = (h - Main::stageHeight) / 2;
  // A display 100 wider and 160 taller than the stage gives dx = 50 and dy = 80: the close button
  // moves 50 right and 80 up, the title and the page box 50 left and 80 up.
  closeButton_->x += dx;
  closeButton_->y -= dy;
  moji_->x -= dx;
  moji_->y -= dy;
  in_->x -= dx;
  in_->y -= dy;
  // A box without a size has nothing to stretch and is left alone. Otherwise a display of 640 by
  // 1120 gives a box of 620 by 1000.
  if (in_->width() > 0 && in_->height() > 0) {
    in_->setWidth(w - 20);
    in_->setHeight(h - 120);
  }
  haikei_->y = Main::stageHeight / 2.0;
  blackCover_->y = Main::stageHeight / 2.0;
  // Read after the box got its new height, or the mark would sit at the middle of the old one.
  loading_->y = in_->y + in_->height() / 2;
  makeFailedNotice();

  // Receives the wall itself, so it is made once the pieces and the display size are in place.
  adAppJisha_ = std::make_unique<AdAppJisha>(*this, main, host, appId, vNo, dispW_, dispH_, language);
  closeId_ = closeButton_->addEventListener(platform::MouseEvent::MOUSE_DOWN, [this](platform::Event&) { call_stop(0); });
  x = PARK;
  y = PARK;
}

// Across the page box, at its middle where the loading mark turns; shown once the
// page has failed, so that the wall does not look as if it were still loading.
void Appjisha::makeFailedNotice() {
  failedNotice_ = std::make_shared<platform::TextField>();
  failedNotice_->name = "txt_failed";
  platform::TextFormat format;
  format.size = 28;
  format.color = 0x334455;
  format.align = "center";
  failedNotice_->defaultTextFormat = format;
  failedNotice_->selectable = false;
  failedNotice_->mouseEnabled = false;
  failedNotice_->wordWrap = true;
  failedNotice_->multiline = true;
  failedNotice_->x = in_->x;
  // A box without a size gives no width to copy; the notice then takes the width a stretched box
  // would have had.
  failedNotice_->setWidth(in_->width() > 0 ? in_->width() : dispW_ - 20);
  failedNotice_->setText(FAILED_TEXT);
  // The text height depends on the format, the wrapping width and the text, so all three are set
  // before it is measured.
  failedNotice_->setHeight(failedNotice_->textHeight() + 8);
  failedNotice_->y = loading_->y - failedNotice_->height() / 2;
  failedNotice_->visible = false;
  addChild(failedNotice_);
}

void Appjisha::placeOnMain() {
  if (main_) main_->addChild(self());
  adAppJisha_->_set();
  loading_->stop();
}

Appjisha::~Appjisha() {
  // The listener holds a bare this and must not outlive the wall. After _remove the id is 0 and
  // nothing is left to take off.
  if (closeButton_ && closeId_) closeButton_->removeEventListener(platform::MouseEvent::MOUSE_DOWN, closeId_);
}

bool Appjisha::isStart() const { return adAppJisha_ && adAppJisha_->startFlg == 1; }

void Appjisha::_start() {
  if (main_) {
    // Puts a wall that was taken off the application object back on it; the next line raises it
    // above the other children.
    if (parent() != main_) main_->addChild(self());
    main_->setChildIndex(this, main_->numChildren() - 1);
  }
  // An earlier success counts only while its web view exists. Without one the wall goes through
  // the loading branch again.
  if (!adAppJisha_->webView()) stat = STAT_NOT_COMMUNICATING;
  x = 0;
  y = 0;
  failedNotice_->visible = false;
  if (stat == STAT_SUCCESS) {
    adAppJisha_->_start();
    return;
  }
  loading_->visible = true;
  loading_->play();
  adAppJisha_->_start();
}

void Appjisha::call_stop(int flag) {
  x = PARK;
  y = PARK;
  adAppJisha_->_stop();
  if (stopCallback_) {
    // Called through a copy, because the callback may replace or clear stopCallback_, for example
    // through _remove, while it is still running.
    auto callback = stopCallback_;
    callback(flag);
  }
}

void Appjisha::_complete() {
  loading_->visible = false;
  loading_->stop();
  failedNotice_->visible = false;
  stat = STAT_SUCCESS;
  x = 0;
  y = 0;
  if (completeCallback_) {
    auto callback = completeCallback_;
    callback();
  }
}

// The wall stays up with its frame and close button; only the page is missing, and
// the box says so instead of loading for ever. The next _start asks again.
void Appjisha::_error() {
  stat = STAT_FAILURE;
  loading_->visible = false;
  loading_->stop();
  failedNotice_->visible = true;
  if (failedCallback_) {
    auto callback = failedCallback_;
    callback();
  }
}

void Appjisha::_remove() {
  if (closeButton_ && closeId_) closeButton_->removeEventListener(platform::MouseEvent::MOUSE_DOWN, closeId_);
  closeId_ = 0;
  // The parent may hold the last reference to the wall. This one keeps it alive until the method
  // has finished with its members.
  auto keep = weak_from_this().lock();
  if (auto* owner = parent()) owner->removeChild(this);
  adAppJisha_->_stop();
  // A late _complete, _error or call_stop then finds no callback to run.
  completeCallback_ = nullptr;
  failedCallback_ = nullptr;
  stopCallback_ = nullptr;
}

void Appjisha::_chudan() { adAppJisha_->_chudan(); }

void Appjisha::_onActive() { adAppJisha_->_onActive(); }

void Appjisha::releaseWebView() { adAppJisha_->_deleteWebView(); }
