// Turns any clip into a button: a hit area laid over it, the clip shrunk to its press
// scale while pressed (the hit area grows back so the finger stays on it), the
// handler, then the button sound "SE_BUTTON", and a guard that refuses a second press
// of the same button within 100 ms of its previous accepted press (or of its
// registration). All touches go through the click manager of the application
// object, so handlers run 1 ms after the touch.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/display_container.h"
#include "platform/mouse_event.h"
#include "tessel/core/Lifetime.h"

class MyClickManager;

class ButtonManager {
 public:
  using Handler = std::function<void(platform::MouseEvent&)>;
  // Plays a button sound by name; tests and hosts without the sound master replace it.
  using SoundPlayer = std::function<void(const std::string& name)>;

  static constexpr int NO_KEY = 99999;
  static constexpr int GUARD_MS = 100;
  // The scale the game's buttons shrink to while held.
  static constexpr double PRESSED_SCALE = 0.9;
  static inline const std::string DEFAULT_SOUND = "SE_BUTTON";

  // With no click manager given, the application object's is used.
  explicit ButtonManager(MyClickManager* clicks = nullptr);
  ~ButtonManager();
  ButtonManager(const ButtonManager&) = delete;
  ButtonManager& operator=(const ButtonManager&) = delete;

  // The handler runs when a press on the button is released on it.
  void addEventListenerDownUp(platform::DisplayObjectContainer* button, Handler handler, double scale = 1,
                              int key = NO_KEY);
  // The handler runs at the press itself.
  void addEventListenerDown(platform::DisplayObjectContainer* button, Handler handler, double scale = 1,
                            int key = NO_KEY);
  // "" silences the button (an unregistered name plays nothing).
  void changeSoundEfect(platform::DisplayObject* button, const std::string& se = DEFAULT_SOUND);
  // How long the last accepted press was held, in milliseconds.
  int getTimeSa(platform::DisplayObject* button) const;
  // Stops every button inside the container (and the container, when it is one).
  void removeEventListenerAll(platform::DisplayObjectContainer* container);
  void removeEventListenerSingle(platform::DisplayObjectContainer* button);

  // The sound the button plays now; "" when it is not a button.
  std::string soundOf(platform::DisplayObject* button) const;
  bool isButton(platform::DisplayObject* button) const;

  // The default plays through the application object's sound master, or straight on
  // the runtime when there is none.
  static void setSoundPlayer(SoundPlayer player);
  static void playButtonSound(const std::string& name);

 private:
  using Key = std::weak_ptr<platform::DisplayObject>;
  using KeyLess = std::owner_less<Key>;
  // What is kept for one hit area.
  struct HitArea {
    std::weak_ptr<platform::DisplayObject> buttonMC;
    Handler function;
    double effectScale = 1;
    double stdScaleX = 1, stdScaleY = 1;
  };
  // What is kept for one button.
  struct Button {
    std::string sound = DEFAULT_SOUND;
    int downTime = 0;
    int downTimeSa = 0;
    int oldTapTime = 0;
    int oldTapChancelFlg = 0;
  };
  enum class Fires { AtRelease, AtPress };

  void add(platform::DisplayObjectContainer* button, Handler handler, double scale, int key, Fires fires);
  MyClickManager* clicks() const;
  void onPress(const Key& hitArea, platform::MouseEvent& e, Fires fires);
  void onRelease(const Key& hitArea, platform::MouseEvent& e, Fires fires);
  void onLeave(const Key& hitArea);
  void restoreScales(platform::DisplayObject& hitArea, const HitArea& entry);
  void forgetButton(const platform::DisplayObject* button);
  void pruneExpired();

  MyClickManager* clicks_;
  std::map<Key, HitArea, KeyLess> hitAreas_;
  std::map<Key, Button, KeyLess> buttons_;
  // The click manager's steps are bound to it: a manager that is gone does nothing.
  tessel::Lifetime lifetime_;
};
