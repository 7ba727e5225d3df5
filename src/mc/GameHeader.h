// The game scene's header strip: the stage number and title, the sticker marks of the
// stage, the menu and sound buttons, and its slide in at the start of play and out
// at the end. The strip rests out of view until played from frame 1; from frame 25
// it slides out again.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/movie_clip.h"

class GameHeader {
 public:
  static constexpr int SLIDE_OUT_FRAME = 25;
  static constexpr int STICKER_MARKS = 6;
  // Mailbox values of the two buttons.
  static constexpr int PRESS_MENU = 1;
  static constexpr int PRESS_SOUND = 4;

  void setup(platform::MovieClip* headerPop);
  // The number and title fields for the stage (the bonus games name themselves).
  void setTexts(int stageNo, const std::string& stageTag, const std::string& title);
  // The marks of the stickers the player owns at the start of the visit.
  void fillStickerBox(int stageNo);
  void hideStickerBox();
  // Menu (no press sound of its own) and sound (the standard press sound).
  void registerButtons(std::function<void(int)> press);
  void slideIn();
  void slideOut();
  // Frame 1 sound on, frame 2 muted.
  void showSoundState(int soundNg);
  void removeButtons();

  // The digit after "BONAS" in a bonus tag (0 for any other tag).
  static int bonusDigit(const std::string& stageTag);

  platform::MovieClip* clip() const { return headerPop; }
  platform::MovieClip* menuButton() const { return menuBtn.get(); }
  platform::MovieClip* soundButton() const { return soundBtn.get(); }
  platform::MovieClip* stickerBox() const { return stickerBox_.get(); }

 private:
  std::shared_ptr<platform::MovieClip> part(const std::string& name) const;

  platform::MovieClip* headerPop = nullptr;
  std::shared_ptr<platform::MovieClip> header, menuBtn, soundBtn, stickerBox_;
};
