// The save-data transfer popup: the player's side of moving the save to another
// device. On the old device the player sends the save and is shown a transfer key and
// an id; on the new device the player types or pastes both in and receives the save,
// which takes effect at the next start. The scene controller shows it at the end of every
// scene change while a sent save awaits pick-up ("dataikou" 1) or a received one
// awaits a restart, and closes it at the end of every other change.
//
// One popup for the whole application, made on the first show. While shown it covers
// the scene beneath (nothing there takes touches), and while a request is out its
// own buttons take none either. The key and id appear only on the panels and, when
// the player copies them, on the clipboard; never in a log line, nor does what the
// player types.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/movie_clip.h"
#include "tessel/core/BaseMovieClipClass.h"
#include "tessel/core/IFDisposable.h"
#include "tessel/core/Lifetime.h"

class BaseSharedObject;
class Main;

class DataIkouPop : public tessel::BaseMovieClipClass, public tessel::IFDisposable {
 public:
  static inline const std::string CLASS_NAME = "DataIkouPop";
  static inline const std::string LAYOUT_CLASS = "DataIkouPopMc";

  // Makes the popup on first use and shows it on top of the application object.
  static void show();
  // Closes it when it is shown; otherwise nothing.
  static void close();
  static bool isShown();
  // The popup, or null before the first show.
  static DataIkouPop* getInstance();

  DataIkouPop();
  ~DataIkouPop() override;

  // Forgets the single instance; the next show makes a new one.
  void dispose() override;

  // A panel or part of the layout by path ("jusin_in.input_mc.savekey_txt").
  platform::DisplayObjectPtr part(const std::string& path) const;
  bool isRequestOut() const { return requestOut_; }

 private:
  bool buildLayout();
  void makeInputField(const std::string& path, const std::string& boxPath, int maxChars);
  void showNow();
  void closeNow();
  void registerButtons(Main& main);

  void hideAllPanels();
  void showPanel(const std::string& panel);
  void setVisible(const std::string& path, bool visible);
  void setText(const std::string& path, const std::string& text);
  std::string textOf(const std::string& path) const;
  void setOverlay(bool requestOut);

  void toSendPanel();
  void send();
  void send_res(int ok_flg, const std::string& savekey, const std::string& rand_id);
  void cancelSending();
  void send_cancel_res(int ok_flg);
  void toReceivePanel();
  void receive();
  void send_get_res(int ok_flg);
  void copyToClipboard(const std::string& key, const std::string& confirmation);
  void pasteInto(const std::string& path);
  void contact();

  // A button handler that does nothing while a request is out or the popup is gone.
  std::function<void()> guarded(void (DataIkouPop::*action)());
  BaseSharedObject* store() const;
  std::string stored(const std::string& key) const;

  std::shared_ptr<platform::MovieClip> layout_;
  bool shownFlg_ = false;
  bool requestOut_ = false;
  // Buttons and server answers are bound to it: once the popup is freed they do nothing.
  tessel::Lifetime lifetime_;
};
