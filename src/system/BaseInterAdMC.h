// The behaviour of the static interstitial: a full-screen clip over which the ad
// manager shows the rectangle ad. It shows and closes itself, watches for an idle
// player (houchi) and then shows by itself, keeps the switch for showing on return
// from suspension (chudan fukki), and keeps itself on top. It reaches the ad manager
// only through the application object.
#pragma once

#include <memory>
#include <string>

#include "platform/event_dispatcher.h"
#include "platform/movie_clip.h"

class AdManager;
class Main;

class BaseInterAdMC : public platform::MovieClip {
 public:
  static inline const std::string CLASS_NAME = "BaseInterAdMC";

  // The clip of the art (none: an empty clip); invisible and stopped.
  explicit BaseInterAdMC(const platform::ClipSymbol* art = nullptr);
  ~BaseInterAdMC() override;

  // The idle limit, the pieces, the close button on pointer up, and the clip at the
  // bottom of the application object. Called once the clip is owned by a shared_ptr.
  void setup(platform::DisplayObjectPtr adDummy, std::shared_ptr<platform::MovieClip> closeButton,
             int defaultHouchiSec = 60);

  bool isShown() const { return _isShown; }
  void show(const std::string& interAdType);
  void close();
  // The design for the trigger; the base has one design.
  virtual void changeDispType(const std::string& /*interAdType*/) {}

  bool isEnabledHouchi() const { return _isEnabledHouchi; }
  void setHouchi(bool on, int sec = -1);
  bool isEnabledChudanFukki() const { return _isEnabledChudanFukki; }
  void setChudanFukki(bool on) { _isEnabledChudanFukki = on; }
  bool isReadyAd() const;
  void resetHouchiTime() { houchiFrameCount = 0; }
  void keepTop();

  int houchiFrameCount = 0;
  int houchiFrameLimit = 0;

  platform::DisplayObject* adDummy() const { return adDummy_.get(); }
  platform::MovieClip* closeButton() const { return closeButton_.get(); }
  // The idle check is listening to the application object.
  bool isHouchiListening() const { return frameId_ != 0; }

 protected:
  Main* main = nullptr;

 private:
  AdManager* ads() const;
  void listenForHouchi(bool on);
  void houchiStep();
  void mute(bool on);

  platform::DisplayObjectPtr adDummy_;
  std::shared_ptr<platform::MovieClip> closeButton_;
  bool _isShown = false;
  bool _isEnabledHouchi = false;
  bool _isEnabledChudanFukki = false;
  platform::ListenerId closeId_ = 0, clickId_ = 0, moveId_ = 0, frameId_ = 0;
};
