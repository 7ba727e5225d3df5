/*
 * Lays a clear hit area over a clip and runs its press, release and leave steps from the click
 * manager's events. hitAreas_ holds the handler and the resting scales for each hit area, buttons_
 * the sound, the times and the refusal flag for each button. Both are keyed by weak pointers, so
 * the maps keep no clip alive. Every step looks its entries up afresh, because a button can be
 * forgotten between a press and its release.
 */
#include "ButtonManager.h"

#include <utility>

#include "Main.h"
#include "lib/SoundMaster.h"
#include "platform/bitmap.h"
#include "platform/sound.h"
#include "platform/sprite.h"
#include "platform/timer.h"
#include "system/MyClickManager.h"
#include "tessel/core/Log.h"

namespace {

// The pixels of "scrollDummyBmp": one clear pixel, stretched over the button. A clear
// bitmap still takes touches over its whole rectangle and hides nothing.
platform::BitmapDataPtr scrollDummyBmp() {
  static platform::BitmapDataPtr pixels = std::make_shared<platform::BitmapData>(1, 1, true, 0x00000000);
  return pixels;
}

// One player for all managers, empty until setSoundPlayer fills it; setting an empty function
// brings the default sound path back.
ButtonManager::SoundPlayer& soundPlayer() {
  static ButtonManager::SoundPlayer player;
  return player;
}

}  // namespace

ButtonManager::ButtonManager(MyClickManager* clicks)
    : clicks_(clicks) {}

ButtonManager::~ButtonManager() = default;

void ButtonManager::setSoundPlayer(SoundPlayer player) { soundPlayer() = std::move(player); }

void ButtonManager::playButtonSound(const std::string& name) {
  if (name.empty()) return;
  if (soundPlayer()) {
    soundPlayer()(name);
    return;
  }
  Main* main = Main::getInstance();
  if (main && main->soundMaster) main->soundMaster->playSE(name);
  else platform::Sound(name).play();
}

// Looked up at each use, so a manager built before the application object still finds its click
// manager later.
MyClickManager* ButtonManager::clicks() const {
  if (clicks_) return clicks_;
  Main* main = Main::getInstance();
  return main ? main->myClickManager.get() : nullptr;
}

void ButtonManager::addEventListenerDownUp(platform::DisplayObjectContainer* button, Handler handler, double scale,
                                           int key) {
  add(button, std::move(handler), scale, key, Fires::AtRelease);
}

void ButtonManager::addEventListenerDown(platform::DisplayObjectContainer* button, Handler handler, double scale,
                                         int key) {
  add(button, std::move(handler), scale, key, Fires::AtPress);
}

// Registering the same clip twice adds a second hit area, but both share one Button entry, whose
// sound goes back to the default and whose guard starts anew. A changeSoundEfect therefore belongs
// after the registration.
void ButtonManager::add(platform::DisplayObjectContainer* button, Handler handler, double scale, int key,
                        Fires fires) {
  if (!button) return;
  MyClickManager* cm = clicks();
  if (!cm) {
    tessel::Log::logWarning("ButtonManager", "add @ no click manager, " + button->name + " stays deaf");
    return;
  }
  pruneExpired();
  // Measured as the parent sees the button, its own scale included.
  double w = button->width(), h = button->height();
  auto hitArea = std::make_shared<platform::Sprite>();
  auto pixels = std::make_shared<platform::Bitmap>(scrollDummyBmp());
  // The bitmap is one pixel, so its scale is its size: for a button of 200 by 80 it covers -100 to
  // 100 across and -40 to 40 down, around the button's origin.
  pixels->scaleX = w;
  pixels->scaleY = h;
  pixels->x = -w / 2;
  pixels->y = -h / 2;
  hitArea->addChild(pixels);
  hitArea->mouseChildren = false;
  button->addChild(hitArea);

  // The steps capture this weak key; a shared pointer in them would let the hit area's own
  // listeners keep it alive.
  Key hk = hitArea;
  cm->addEventListenerDownUp(
      hitArea.get(), lifetime_.bind([this, hk, fires](platform::MouseEvent& e) { onPress(hk, e, fires); }),
      lifetime_.bind([this, hk, fires](platform::MouseEvent& e) { onRelease(hk, e, fires); }));
  cm->addEventListenerOut(hitArea.get(), lifetime_.bind([this, hk](platform::MouseEvent&) { onLeave(hk); }));

  // The scales at this moment count as the resting ones. Each press and release sets the button
  // from them, so a scale changed later is overwritten.
  hitAreas_[hk] = HitArea{button->self(), std::move(handler), scale, button->scaleX, button->scaleY};
  Button& entry = buttons_[button->self()];
  entry.oldTapTime = platform::getTimer();
  entry.oldTapChancelFlg = 0;
  entry.sound = DEFAULT_SOUND;
  if (key != NO_KEY) cm->setKey(hitArea.get(), key);
}

void ButtonManager::onPress(const Key& hk, platform::MouseEvent& e, Fires fires) {
  auto hitArea = hk.lock();
  auto it = hitAreas_.find(hk);
  if (!hitArea || it == hitAreas_.end()) return;  // forgotten meanwhile
  // A copy, because the handler may remove the button and so erase the map entry, with the
  // function that is running in it.
  HitArea entry = it->second;
  auto button = entry.buttonMC.lock();
  auto bit = buttons_.find(entry.buttonMC);
  if (!button || bit == buttons_.end()) return;
  Button& state = bit->second;

  int now = platform::getTimer();
  // After a press accepted at 1000 ms, one at 1080 is refused and one at 1100 goes through. A
  // refused press leaves oldTapTime alone, so quick tapping does not prolong the guard.
  if (now - state.oldTapTime < GUARD_MS) {
    state.oldTapChancelFlg = 1;  // its release is dropped too
    return;
  }
  // A scale of 0 would make the division below meaningless and counts as 1. With 0.9 the hit area
  // grows to about 1.11, which cancels the shrinking of its parent.
  double s = entry.effectScale != 0 ? entry.effectScale : 1;
  hitArea->scaleX = hitArea->scaleY = 1 / s;  // the finger stays on the same area
  button->scaleX = entry.stdScaleX * s;
  button->scaleY = entry.stdScaleY * s;
  state.downTime = now;
  state.downTimeSa = 0;
  state.oldTapTime = now;
  if (fires != Fires::AtPress) return;

  // The handler may destroy this manager. The watch tells, and then no member may be touched.
  const tessel::Lifetime::Watch watch = lifetime_.watch();
  entry.function(e);
  if (watch.ended()) return;
  playButtonSound(soundOf(button.get()));
}

void ButtonManager::onRelease(const Key& hk, platform::MouseEvent& e, Fires fires) {
  auto hitArea = hk.lock();
  auto it = hitAreas_.find(hk);
  if (!hitArea || it == hitAreas_.end()) return;
  HitArea entry = it->second;
  auto button = entry.buttonMC.lock();
  auto bit = buttons_.find(entry.buttonMC);
  if (!button || bit == buttons_.end()) return;
  Button& state = bit->second;

  // Belongs to a refused press, which changed no scale and started no timing, so there is nothing
  // to undo.
  if (state.oldTapChancelFlg) {
    state.oldTapChancelFlg = 0;
    return;
  }
  // Done before the handler, which thus sees the button at its resting size and may remove it
  // freely.
  restoreScales(*hitArea, entry);
  // Set ahead of the handler, so getTimeSa called inside it already gives this press: down at 1000
  // and up at 1350 makes 350.
  state.downTimeSa = platform::getTimer() - state.downTime;
  if (fires != Fires::AtRelease) return;

  const tessel::Lifetime::Watch watch = lifetime_.watch();
  entry.function(e);
  if (watch.ended()) return;
  // The handler may have changed or silenced the sound, or stopped the button.
  playButtonSound(soundOf(button.get()));
}

// Ends a press without running the handler. downTimeSa keeps the 0 that the press gave it.
void ButtonManager::onLeave(const Key& hk) {
  auto hitArea = hk.lock();
  auto it = hitAreas_.find(hk);
  if (!hitArea || it == hitAreas_.end()) return;
  auto bit = buttons_.find(it->second.buttonMC);
  if (bit == buttons_.end()) return;
  if (bit->second.oldTapChancelFlg) {
    bit->second.oldTapChancelFlg = 0;
    return;
  }
  restoreScales(*hitArea, it->second);
}

void ButtonManager::restoreScales(platform::DisplayObject& hitArea, const HitArea& entry) {
  hitArea.scaleX = hitArea.scaleY = 1;
  if (auto button = entry.buttonMC.lock()) {
    button->scaleX = entry.stdScaleX;
    button->scaleY = entry.stdScaleY;
  }
}

void ButtonManager::changeSoundEfect(platform::DisplayObject* button, const std::string& se) {
  if (!button) return;
  if (auto it = buttons_.find(button->self()); it != buttons_.end()) it->second.sound = se;
}

int ButtonManager::getTimeSa(platform::DisplayObject* button) const {
  if (!button) return 0;
  auto it = buttons_.find(button->self());
  return it == buttons_.end() ? 0 : it->second.downTimeSa;
}

std::string ButtonManager::soundOf(platform::DisplayObject* button) const {
  if (!button) return "";
  auto it = buttons_.find(button->self());
  return it == buttons_.end() ? "" : it->second.sound;
}

bool ButtonManager::isButton(platform::DisplayObject* button) const {
  return button && buttons_.count(button->self()) > 0;
}

// Drops only the entries. The hit area stays on the clip, and a step that still arrives for it
// finds no entry and returns. Entries of clips that are gone are swept out on the way.
void ButtonManager::forgetButton(const platform::DisplayObject* button) {
  std::erase_if(buttons_, [button](const auto& kv) {
    auto b = kv.first.lock();
    return !b || b.get() == button;
  });
  std::erase_if(hitAreas_, [button](const auto& kv) {
    auto b = kv.second.buttonMC.lock();
    return kv.first.expired() || !b || b.get() == button;
  });
}

void ButtonManager::removeEventListenerAll(platform::DisplayObjectContainer* container) {
  if (!container) return;
  if (MyClickManager* cm = clicks()) cm->removeEventListenerAll(container);
  // Collected first, since forgetButton erases from the map this loop walks through.
  std::vector<platform::DisplayObject*> inside;
  for (auto& [key, state] : buttons_) {
    auto b = key.lock();
    if (b && container->contains(b.get())) inside.push_back(b.get());
  }
  for (auto* b : inside) forgetButton(b);
}

void ButtonManager::removeEventListenerSingle(platform::DisplayObjectContainer* button) {
  if (!button) return;
  forgetButton(button);
  if (MyClickManager* cm = clicks()) cm->removeEventListenerAll(button);
}

// Nothing reports the end of a clip, so each registration clears out dead entries. owner_less
// orders keys by their owner, which keeps the maps in order even after a key has expired.
void ButtonManager::pruneExpired() {
  std::erase_if(buttons_, [](const auto& kv) { return kv.first.expired(); });
  std::erase_if(hitAreas_, [](const auto& kv) { return kv.first.expired() || kv.second.buttonMC.expired(); });
}
