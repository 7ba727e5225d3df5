// What the two in-game menus share: the dialog with close, retry, stage list, share
// and one request button (hint in MenuPop, bonus level in BonasMenuPop), and the
// frame poll that acts on them.
#pragma once

#include <memory>
#include <string>

#include "pop/BaseMenuPop.h"

class InGameMenuPop : public BaseMenuPop {
 public:
  // The menu's buttons, by the numbers they latch.
  static constexpr int BTN_CLOSE = 1;
  static constexpr int BTN_REQUEST = 2;
  static constexpr int BTN_RETRY = 3;
  static constexpr int BTN_STAGE = 4;
  static constexpr int BTN_SHARE = 5;

  void _open() override;
  bool _loop() override;
  void _remove() override;

  platform::MovieClip* dialog() const { return dialogMC.get(); }

 protected:
  // requestButton: the instance name of the request button; requestOpenFlg: what
  // its tap asks of the owner.
  InGameMenuPop(const std::string& className, const std::string& requestButton, int requestOpenFlg);

 private:
  void retry();
  void toStageList();
  // After a scene change has been asked for: the button sound alone, no more touches.
  void leaveScene();

  std::shared_ptr<platform::MovieClip> dialogMC, requestBtn, retryBtn, stageBtn, shareBtn, closeBtnMC;
  int requestOpenFlg;
};
