// The web view of the desktop build, which has no browser to lay over the game: a
// placeholder panel at the view's rectangle. It fetches nothing, so every load
// answers "error" on the next turn, as a page that failed to load would, and the
// game goes on without the house ad. A tap on the panel is a tap on the page's
// link: the view asks "locationChanging" for the site's root page and, unless the
// owner cancels, goes there.
//
// Tests that need a page which loaded put a view of their own in its place
// (setMaker); it answers through the protected steps below.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/event.h"
#include "platform/event_dispatcher.h"
#include "platform/geom.h"
#include "platform/sprite.h"
#include "platform/text/text_field.h"

// The navigation a page asks for; cancelling it (preventDefault) keeps the view where it is.
class LocationChangeEvent : public platform::Event {
 public:
  LocationChangeEvent(std::string type, std::string location) : Event(std::move(type)), location_(std::move(location)) {}
  std::shared_ptr<platform::Event> clone() const override { return std::make_shared<LocationChangeEvent>(*this); }
  // The target address (the event's data).
  const std::string& location() const { return location_; }

 private:
  std::string location_;
};

class StandInWebView : public platform::EventDispatcher {
 public:
  static inline const std::string COMPLETE = "complete";
  static inline const std::string LOCATION_CHANGE = "locationChange";
  static inline const std::string LOCATION_CHANGING = "locationChanging";
  static inline const std::string ERROR = "error";
  static inline const std::string LAYER_NAME = "WebView_Layer";

  using Maker = std::function<std::shared_ptr<StandInWebView>()>;

  // A view at a rectangle in device pixels.
  static std::shared_ptr<StandInWebView> create(const platform::Rect& viewPort);
  // What create makes in place of this view (none: this view).
  static void setMaker(Maker maker);
  // Releases the service once no view is left.
  static void disposeService();
  static int liveViews();

  ~StandInWebView() override;

  bool visible() const { return visible_; }
  void setVisible(bool on);
  const platform::Rect& viewPort() const { return viewPort_; }
  void setViewPort(const platform::Rect& r);
  virtual void loadURL(const std::string& url);
  void stop();
  std::string title() const { return title_; }
  std::string location() const { return location_; }
  void dispose();
  bool isDisposed() const { return disposed_; }

  // The page asks to go to url: "locationChanging", then, unless cancelled, the view goes.
  void navigate(const std::string& url);
  // The address a tap on the panel asks for.
  std::string linkTarget() const;
  platform::Sprite* panel() const { return panel_.get(); }
  std::string panelText() const { return caption_ ? caption_->text() : ""; }
  // Loads asked for since creation.
  int loads() const { return loads_; }

 protected:
  StandInWebView() = default;
  // Counts a load and returns its number; a later load or a stop drops the earlier one.
  int beginLoad();
  // Runs the answer of a load on the next turn, unless that load was dropped.
  void answerLater(int load, std::function<void(StandInWebView&)> answer);
  // The view now shows the page at url with the given title.
  void showPage(const std::string& url, const std::string& title);
  void raise(const std::string& type);

 private:
  void redraw();
  void later(std::function<void(StandInWebView&)> step);

  platform::Rect viewPort_;
  bool visible_ = true;
  bool disposed_ = false;
  std::string location_;
  std::string title_;
  std::shared_ptr<platform::Sprite> panel_;
  std::shared_ptr<platform::TextField> caption_;
  int loadSerial_ = 0;
  int loads_ = 0;
};
