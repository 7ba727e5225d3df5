// The common base of the two result panels: the art of one result (title, picture
// holder, ad frame, celebration effect, sticker row and frame, buttons). The result
// popup creates a panel, wires its buttons and calls it when the intro ends
// (startTitleLogoAnim), every frame (soundLabelCheck) and when the buttons are due
// (btnVisible).
#pragma once

#include <memory>
#include <string>

#include "platform/movie_clip.h"

class Main;

class StageResultBase : public platform::MovieClip {
 public:
  explicit StageResultBase(const std::string& className);
  ~StageResultBase() override;

  Main* main = nullptr;
  std::shared_ptr<platform::MovieClip> titleMC, shMC, adWakuMC, effectMC;

  void setTitle(std::shared_ptr<platform::MovieClip> clip);
  void setSh(std::shared_ptr<platform::MovieClip> clip);
  void setAdWaku(std::shared_ptr<platform::MovieClip> clip);
  void setEffect(std::shared_ptr<platform::MovieClip> clip);
  void startShAnim();
  // The compact layout of the store-review mode; the result popup does not apply it.
  virtual void sinsaMode();
  virtual void soundLabelCheck() {}
  virtual void btnVisible() {}
  virtual void startTitleLogoAnim(const std::string& stageTag) = 0;
  virtual void _remove();

  // A part of the panel's art by instance name, or null.
  std::shared_ptr<platform::MovieClip> part(const std::string& name) const;

  // The selected stage is one of the three bonus games.
  static bool isBonusStage(int stageNo);

 protected:
  // Empties the holder and puts the named picture of the bitmap cache in, centred on
  // the holder's origin; nothing when the art lacks the picture.
  void putCentredPicture(const std::shared_ptr<platform::MovieClip>& holder, const std::string& bitmapName);
  int stageNo() const;
  // The bonus game's score block: the score of this play and the game's score picture.
  void showBonusScore(const std::shared_ptr<platform::MovieClip>& block, const std::string& stageTag);
  // A part the art may lack: nothing then.
  static void setVisible(const std::shared_ptr<platform::MovieClip>& clip, bool visible);
  static void moveBy(const std::shared_ptr<platform::MovieClip>& clip, double dy);
};
