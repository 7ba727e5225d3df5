// One web view laid over the game for the house ads. Rectangles come in stage
// coordinates and go to the view in device pixels; a rectangle above the screen
// parks the view, and a view of the role "ad" stays parked while a full-screen ad
// layer is up. The owners listen to four kinds of event by name.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/event_dispatcher.h"
#include "platform/geom.h"

class StandInWebView;

class NativeWebViewPackage {
 public:
  static inline const std::string TYPE_AD = "ad";
  static inline const std::string TYPE_ZENGAMEN = "zengamen";
  static inline const std::string TYPE_WALL = "wall";
  static inline const std::string TYPE_ADHOUCHI = "ad_houchi";

  // The event kinds the owners listen to.
  static inline const std::string COMPLETE = "complete";
  static inline const std::string LOCATION_CHANGE = "locationChange";
  static inline const std::string LOCATION_CHANGING = "locationChanging";
  static inline const std::string ERROR = "error";

  // A new view, off the screen.
  NativeWebViewPackage();
  ~NativeWebViewPackage();
  NativeWebViewPackage(const NativeWebViewPackage&) = delete;
  NativeWebViewPackage& operator=(const NativeWebViewPackage&) = delete;

  void setType(const std::string& role) { view_type = role; }
  const std::string& type() const { return view_type; }
  // Places or parks the view; the rectangle is in stage coordinates.
  void setViewPort(double x, double y, double width, double height);
  void loadURL(const std::string& url);
  void stop();
  std::string title() const;
  std::string location() const;
  const std::string& nativeUrl() const { return nativeUrl_; }

  platform::ListenerId addEventListener(const std::string& kind, platform::Listener handler);
  void removeEventListener(const std::string& kind, platform::ListenerId id);
  void dispose();

  StandInWebView* nativeView() const { return view_.get(); }

  // A rectangle of stage coordinates in device pixels, as this device shows it.
  static platform::Rect toDevicePixels(const platform::Rect& r);

 private:
  std::shared_ptr<StandInWebView> view_;
  std::string view_type = TYPE_AD;
  bool isAndroid_ = false;
  std::string nativeUrl_;
};
