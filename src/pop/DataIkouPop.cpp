/*
 * Transfers save data in both directions: sending obtains a key and an id to show, and receiving
 * takes a typed key and id and asks the save store for the matching data. One shared instance
 * keeps its layout between showings, and show and close merely attach and detach it. Button
 * presses are ignored while the popup is closed or a request is out; the reply handlers lower that
 * request flag and pick the next panel. A stored dataikou of 1 makes a later show return to the
 * panel with the key and id.
 */
#include "pop/DataIkouPop.h"

#include <cmath>

#include "Main.h"
#include "platform/library.h"
#include "platform/runtime.h"
#include "platform/system_services.h"
#include "platform/text/text_editing.h"
#include "platform/text/text_field.h"
#include "system/BaseSharedObject.h"
#include "system/MyClickManager.h"
#include "system/Utils/SysUtil.h"
#include "tessel/utility/Str.h"

namespace {

// hideAllPanels walks this list, so a panel left off it would stay visible together with the next
// one shown.
const char* const kPanels[] = {"top_in", "sousin_in", "sousin2_in", "jusin_in", "jusin2_in"};

// The holder is created on first use, so it does not depend on the order in which static objects
// are initialised.
std::shared_ptr<DataIkouPop>& dataIkouPopInstance() {
  static std::shared_ptr<DataIkouPop> instance;
  return instance;
}

}  // namespace

// Show and close ----------------------------------------------------------------------

void DataIkouPop::show() {
  auto& inst = dataIkouPopInstance();
  if (!inst) inst = std::make_shared<DataIkouPop>();
  inst->showNow();
}

void DataIkouPop::close() {
  // Keeps the instance, and with it the layout and the state of a request still out; dispose is
  // what lets go of it.
  if (auto& inst = dataIkouPopInstance(); inst && inst->shownFlg_) inst->closeNow();
}

bool DataIkouPop::isShown() { return dataIkouPopInstance() && dataIkouPopInstance()->shownFlg_; }

DataIkouPop* DataIkouPop::getInstance() { return dataIkouPopInstance().get(); }

DataIkouPop::DataIkouPop() : tessel::BaseMovieClipClass(CLASS_NAME) { buildLayout(); }

DataIkouPop::~DataIkouPop() = default;

void DataIkouPop::dispose() {
  auto keep = dataIkouPopInstance();  // this object may be the last owner
  if (shownFlg_) closeNow();
  // Another object of this class must not drop the shared one.
  if (keep.get() == this) dataIkouPopInstance().reset();
}

// Runs in the constructor and again on each show, so art that is not in the library at first can
// still be picked up later. Once the layout exists it answers true without building anything.
bool DataIkouPop::buildLayout() {
  if (layout_) return true;
  if (!platform::Library::global().hasClass(LAYOUT_CLASS)) return false;
  layout_ = platform::Library::global().createClip(LAYOUT_CLASS);
  setVisible("embeddedFonts", false);
  makeInputField("jusin_in.input_mc.savekey_txt", "jusin_in.input_mc.keyField", 12);
  makeInputField("jusin_in.input_mc.rand_id_txt", "jusin_in.input_mc.idField", 8);
  if (auto overlay = part("tushinchu")) {
    Main* main = Main::getInstance();
    overlay->x = (main ? main->displayWidth : Main::stageWidth) / 2.0;
    overlay->y = (main ? main->displayHeight : Main::stageHeight) / 2.0;
  }
  return true;
}

// The receive panel's fields take typing: what the keyboard has of printable ASCII (an
// input method's full-width letters and digits arrive half-width), with room for the
// key or id and stray blanks around it, so a wrong length still meets its notice;
// never more than the field shows. The white box drawn around a field is larger than
// its text: a press anywhere on the box gives the field the focus.
void DataIkouPop::makeInputField(const std::string& path, const std::string& boxPath, int maxChars) {
  auto field = std::dynamic_pointer_cast<platform::TextField>(part(path));
  if (!field) return;
  field->type = "input";
  field->maxChars = maxChars;
  field->restrict = " -~";
  if (auto box = part(boxPath)) platform::Runtime::current().textFocus().setPressArea(field, box);
}

void DataIkouPop::showNow() {
  Main* main = Main::getInstance();
  shownFlg_ = true;
  if (!buildLayout()) {
    logError("show() @ The art " + LAYOUT_CLASS + " is missing; the popup cannot be shown.");
    return;
  }
  if (!main) {
    logWarning("show() @ No application object to show the popup on.");
    return;
  }
  // Taken off and added again, so it ends above everything added since.
  if (auto* parent = layout_->parent()) {
    parent->removeChild(layout_.get());
  } else {
    // Without a parent the layout is either new or was detached by closeNow, which also removed
    // its listeners. A layout still on display has kept them and must not register again.
    registerButtons(*main);
  }
  main->addChild(layout_);
  BaseSharedObject* so = store();
  // The panel it had stays: the received one, or one whose request is still out.
  if ((so && so->torikomiSaikidou) || requestOut_) return;
  hideAllPanels();
  setOverlay(false);
  // stored gives text, so the flag 1 arrives as "1" and toInt turns it back into 1. A missing
  // entry or a missing store arrives as "" and counts as 0, which leads to the top panel.
  if (platform::Value(stored("dataikou")).toInt() == 1) {
    showPanel("sousin2_in");
    setText("sousin2_in.send_ok_mc.rand_id_txt", stored("rand_id"));
    setText("sousin2_in.send_ok_mc.savekey_txt", stored("savekey"));
    setVisible("sousin2_in.canBtn", true);
    setVisible("sousin2_in.ng_mc", false);
    return;
  }
  showPanel("top_in");
}

// Leaves requestOut_ alone: a request that is out stays out, and its reply is still handled on the
// detached layout.
void DataIkouPop::closeNow() {
  shownFlg_ = false;
  if (!layout_) return;
  if (auto* parent = layout_->parent()) parent->removeChild(layout_.get());
  Main* main = Main::getInstance();
  if (main && main->myClickManager) main->myClickManager->removeEventListenerAll(layout_.get());
}

// The conditions are tested at the moment of the press, not at registration, so one registered
// handler serves both the idle and the waiting state.
std::function<void()> DataIkouPop::guarded(void (DataIkouPop::*action)()) {
  return lifetime_.bind([this, action] {
    if (!shownFlg_ || requestOut_) return;
    (this->*action)();
  });
}

void DataIkouPop::registerButtons(Main& main) {
  if (!main.myClickManager) {
    logWarning("show() @ No click manager; the buttons take no touches.");
    return;
  }
  struct Button {
    const char* path;
    void (DataIkouPop::*action)();
  };
  // A null action marks a copy or paste button, which the handler below tells apart by its path. A
  // path that the art lacks costs just that one button; the loop goes on with the rest.
  const Button buttons[] = {
      {"top_in.closeBtn", &DataIkouPop::closeNow},
      {"sousin_in.closeBtn", &DataIkouPop::closeNow},
      {"jusin_in.closeBtn", &DataIkouPop::closeNow},
      {"top_in.okuruBtn", &DataIkouPop::toSendPanel},
      {"top_in.torikomuBtn", &DataIkouPop::toReceivePanel},
      {"sousin_in.sendBtn", &DataIkouPop::send},
      {"sousin2_in.canBtn", &DataIkouPop::cancelSending},
      {"sousin2_in.send_ok_mc.copyBtn", nullptr},
      {"sousin2_in.send_ok_mc.copyBtn2", nullptr},
      {"sousin2_in.contactButton", &DataIkouPop::contact},
      {"jusin_in.jusinBtn", &DataIkouPop::receive},
      {"jusin_in.input_mc.haritukeBtn", nullptr},
      {"jusin_in.input_mc.haritukeBtn2", nullptr},
  };
  for (const Button& b : buttons) {
    auto obj = part(b.path);
    if (!obj) {
      logWarning(std::string("show() @ The art has no ") + b.path + ".");
      continue;
    }
    std::function<void()> act;
    // Held as a std::string so that the comparisons in the handler compare text and not pointers.
    const std::string path = b.path;
    if (b.action) {
      act = guarded(b.action);
    } else {
      // Copy and paste name what they work on.
      act = lifetime_.bind([this, path] {
        if (!shownFlg_ || requestOut_) return;
        if (path == "sousin2_in.send_ok_mc.copyBtn") copyToClipboard("savekey", "sousin2_in.send_ok_mc.copyMC");
        if (path == "sousin2_in.send_ok_mc.copyBtn2") copyToClipboard("rand_id", "sousin2_in.send_ok_mc.copyMC2");
        if (path == "jusin_in.input_mc.haritukeBtn") pasteInto("jusin_in.input_mc.savekey_txt");
        if (path == "jusin_in.input_mc.haritukeBtn2") pasteInto("jusin_in.input_mc.rand_id_txt");
      });
    }
    // act is captured by value because the handler outlives this pass of the loop.
    main.myClickManager->addEventListener(obj.get(), [act](platform::MouseEvent&) { act(); });
  }
}

// Panels ------------------------------------------------------------------------------

platform::DisplayObjectPtr DataIkouPop::part(const std::string& path) const {
  // Null without a layout or for an unknown path. setVisible, setText and textOf rely on this and
  // quietly do nothing, or read "", when the art lacks a part.
  return layout_ ? layout_->findByPath(path) : nullptr;
}

void DataIkouPop::setVisible(const std::string& path, bool visible) {
  if (auto obj = part(path)) obj->visible = visible;
}

void DataIkouPop::setText(const std::string& path, const std::string& text) {
  if (auto field = std::dynamic_pointer_cast<platform::TextField>(part(path))) field->setText(text);
}

std::string DataIkouPop::textOf(const std::string& path) const {
  auto field = std::dynamic_pointer_cast<platform::TextField>(part(path));
  return field ? field->text() : "";
}

// Hides the waiting overlay too but does not touch requestOut_, so callers pair it with setOverlay
// to keep the flag and the picture in step.
void DataIkouPop::hideAllPanels() {
  for (const char* panel : kPanels) setVisible(panel, false);
  setVisible("tushinchu", false);
}

// Centred again each time it is shown.
void DataIkouPop::showPanel(const std::string& name) {
  auto panel = part(name);
  if (!panel) return;
  Main* main = Main::getInstance();
  const double w = main ? main->displayWidth : Main::stageWidth;
  const double h = main ? main->displayHeight : Main::stageHeight;
  // Truncated so the panel lands on whole coordinates: a width of 640 and a panel of 301 give 320
  // - 150.5 = 169.5, hence 169. A panel wider than the display gets a negative position and
  // overhangs both sides.
  panel->x = std::trunc(w / 2 - panel->width() / 2);
  panel->y = std::trunc(h / 2 - panel->height() / 2);
  panel->visible = true;
}

// The one place that changes requestOut_, so the flag that blocks the buttons and the overlay the
// player sees change together.
void DataIkouPop::setOverlay(bool requestOut) {
  requestOut_ = requestOut;
  setVisible("tushinchu", requestOut);
  if (auto overlay = part("tushinchu")) {
    // On top of the panels, so nothing beneath it takes a touch.
    layout_->setChildIndex(overlay.get(), layout_->numChildren() - 1);
  }
}

BaseSharedObject* DataIkouPop::store() const {
  Main* main = Main::getInstance();
  return main ? main->so : nullptr;
}

// No store, no entry, and an entry that is null or undefined all read as "", so callers cannot
// tell them apart.
std::string DataIkouPop::stored(const std::string& key) const {
  BaseSharedObject* so = store();
  if (!so) return "";
  auto it = so->data.find(key);
  return it == so->data.end() || it->second.isNullish() ? "" : it->second.toString();
}

// Sending -----------------------------------------------------------------------------

void DataIkouPop::toSendPanel() {
  hideAllPanels();
  setOverlay(false);
  showPanel("sousin_in");
  setVisible("sousin_in.sendBtn", true);
  setVisible("sousin_in.ng_mc", false);
}

void DataIkouPop::send() {
  BaseSharedObject* so = store();
  if (!so) {
    logWarning("send() @ No save store.");
    return;
  }
  // Raised before the request goes out, so a reply delivered within the call itself would still
  // lower it afterwards.
  setOverlay(true);
  setVisible("sousin_in.ng_mc", false);
  logInfo("データ送信します");
  // The previous key and id are wiped and flushed first. If this send fails or the game ends
  // before the reply, the next show starts at the top panel and does not offer the old pair.
  so->data["dataikou"] = 0;
  so->data["savekey"] = "";
  so->data["rand_id"] = "";
  so->flush();
  so->sendSaveData(lifetime_.bind(
      [this](int ok, const std::string& key, const std::string& id) { send_res(ok, key, id); }));
}

// Here 1 alone means success, while the replies to cancelling and receiving take any value but 0
// as success.
void DataIkouPop::send_res(int ok_flg, const std::string& savekey, const std::string& rand_id) {
  logInfo("send_res() @ ok_flg: " + std::to_string(ok_flg));
  if (ok_flg == 1) {
    hideAllPanels();
    setOverlay(false);
    showPanel("sousin2_in");
    setText("sousin2_in.send_ok_mc.savekey_txt", savekey);
    setText("sousin2_in.send_ok_mc.rand_id_txt", rand_id);
    setVisible("sousin2_in.canBtn", true);
    setVisible("sousin2_in.ng_mc", false);
    if (BaseSharedObject* so = store()) {
      // Flushed at once, so the sent panel comes back after a restart. That showing reads the key
      // and id from the store, not from the fields filled above.
      so->data["dataikou"] = 1;
      so->flush();
    }
  } else {
    // The send panel stays up with its notice, and the lowered overlay lets the player press send
    // again.
    setOverlay(false);
    setVisible("sousin_in.ng_mc", true);
  }
}

void DataIkouPop::cancelSending() {
  BaseSharedObject* so = store();
  if (!so) return;
  setOverlay(true);
  // The pair comes from the store, so cancelling also works in a later session than the one that
  // sent it.
  so->sendSaveCan(stored("savekey"), stored("rand_id"), lifetime_.bind([this](int ok) { send_cancel_res(ok); }));
}

void DataIkouPop::send_cancel_res(int ok_flg) {
  // A failed cancel changes nothing in the store: dataikou stays 1, the key and id remain on the
  // panel, and the player can try again.
  if (ok_flg == 0) {
    setOverlay(false);
    setVisible("sousin2_in.ng_mc", true);
    return;
  }
  logInfo("データ送信キャンセル");
  if (BaseSharedObject* so = store()) {
    // With the flag back at 0, the next show opens the top panel.
    so->data["dataikou"] = 0;
    so->data["savekey"] = "";
    so->flush();
  }
  hideAllPanels();
  setOverlay(false);
  showPanel("sousin_in");
  setVisible("sousin_in.ng_mc", false);
}

// Receiving ---------------------------------------------------------------------------

void DataIkouPop::toReceivePanel() {
  hideAllPanels();
  setOverlay(false);
  showPanel("jusin_in");
  for (const char* notice : {"jusin_in.ng_mc", "jusin_in.ng_mc2", "jusin_in.ng_mc3"}) setVisible(notice, false);
  // Both fields start empty, so an earlier entry is not carried into a new attempt.
  setText("jusin_in.input_mc.savekey_txt", "");
  setText("jusin_in.input_mc.rand_id_txt", "");
}

// Checks the entry in two passes: empty fields first, then the trimmed lengths, which must be 8
// for the key and 4 for the id. A key of 8 characters with a blank on either side is 10 long, fits
// the field's 12 and passes; one of 7 characters raises ng_mc2. A field holding nothing but blanks
// gets past the first pass and fails the second with length 0.
void DataIkouPop::receive() {
  setVisible("jusin_in.ng_mc2", false);
  setVisible("jusin_in.ng_mc3", false);
  const std::string keyText = textOf("jusin_in.input_mc.savekey_txt");
  const std::string idText = textOf("jusin_in.input_mc.rand_id_txt");
  // Each pass tests both fields before returning, so both notices can show after a single press.
  if (keyText.empty()) setVisible("jusin_in.ng_mc2", true);
  if (idText.empty()) setVisible("jusin_in.ng_mc3", true);
  if (keyText.empty() || idText.empty()) return;
  const std::string key = tessel::Str::trim(keyText);
  const std::string id = tessel::Str::trim(idText);
  const bool keyBad = tessel::Str::length(key) != 8;
  const bool idBad = tessel::Str::length(id) != 4;
  if (keyBad) setVisible("jusin_in.ng_mc2", true);
  if (idBad) setVisible("jusin_in.ng_mc3", true);
  if (keyBad || idBad) return;

  BaseSharedObject* so = store();
  if (!so) return;
  // The notice of a failed fetch stays up until an entry passes the checks and a new request is
  // about to go out.
  setVisible("jusin_in.ng_mc", false);
  setOverlay(true);
  so->getSaveData(key, id, lifetime_.bind([this](int ok) { send_get_res(ok); }));
}

void DataIkouPop::send_get_res(int ok_flg) {
  // Lowered before the result is looked at, so the buttons work again on either outcome. After a
  // failure the typed key and id are still in their fields and can be corrected.
  setOverlay(false);
  if (ok_flg == 0) {
    setVisible("jusin_in.ng_mc", true);
    return;
  }
  hideAllPanels();
  showPanel("jusin2_in");
}

// Clipboard and contact ---------------------------------------------------------------

void DataIkouPop::copyToClipboard(const std::string& key, const std::string& confirmation) {
  // Copies the stored value, not the text on the panel, so the store must hold the same key and id
  // that the panel shows.
  platform::systemServices().setClipboardText(stored(key));
  // Starting at frame 2 each time replays the confirmation when the player copies again.
  if (auto clip = std::dynamic_pointer_cast<platform::MovieClip>(part(confirmation))) clip->gotoAndPlay(2);
}

// A clipboard without text leaves the field as it is; otherwise the field holds what
// typing the clipboard's text would have put in it.
void DataIkouPop::pasteInto(const std::string& path) {
  // Read at the moment of the press, so each paste takes what the clipboard holds then.
  const std::string text = platform::systemServices().clipboardText();
  auto field = std::dynamic_pointer_cast<platform::TextField>(part(path));
  if (!text.empty() && field) field->setText(platform::TextEditing::asTyped(*field, text));
}

// The contact page needs the user id of a server-access service the game does not
// have: the facade says so and opens nothing, and the popup stays as it is.
void DataIkouPop::contact() { SysUtil::openContact(); }
