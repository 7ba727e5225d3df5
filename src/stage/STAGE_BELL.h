// Stage 6, alarm bell: a suspicious caretaker hangs about the classroom and the
// protagonist is tempted by the emergency bell. Through the small upper window the
// player reaches the air-conditioner panel of the room next door and sets it in seven
// steps. At the hottest the caretaker takes his coat off and shows the knife he hid:
// the bell then makes the protagonist a hero, honoured in an award after-scene
// (clear). At the coldest the caretaker leaves; the bell then, or at any other time,
// is only a prank (one bad end tag, two endings). The stage has no items.
#pragma once

#include <memory>

#include "platform/text/text_field.h"
#include "stage/PuzzleStage.h"

class STAGE_BELL : public PuzzleStage {
 public:
  static constexpr int BTN_BELL = 1;
  static constexpr int BTN_DOOR = 2;
  static constexpr int BTN_WINDOW = 3;
  static constexpr int BTN_SWITCH = 4;
  static constexpr int BTN_UP = 5;
  static constexpr int BTN_DOWN = 6;
  static constexpr int BTN_OUTSIDE = 7;
  // The panel close-up rests open here; played on from the next frame it closes.
  static constexpr int PANEL_OPEN_FRAME = 10;
  // The hot door sequence uncovers the intruder here.
  static constexpr int INTRUDER_FRAME = 79;
  static constexpr int TEMP_COLDEST = -3;
  static constexpr int TEMP_HOTTEST = 3;
  // tempCnt when no new temperature is to be shown.
  static constexpr int NO_REQUEST = 100;
  // The panel closes this long after the hottest or coldest step locks it.
  static constexpr int LOCK_CLOSE_SECONDS = 2;

  STAGE_BELL() : PuzzleStage("BELL", Style::early().with(Style::Result::SideTagOwn)) {}
  void _start() override;
  void _remove() override;

  int tempCntStorage = 0;  // the set step, -3 to +3
  int tempCnt = 0;         // the step to show on the next frame, or NO_REQUEST
  int clearFlg = 0;        // 1 on the frame the hottest step shows, then 2
  int coldBadFlg = 0;      // the same for the coldest
  int _clearStep = 0;      // the hot sequence: 1 counting, 2 the door, 100 done
  int _coldBadStep = 0;

 protected:
  void onTap(int button) override;
  void onGame() override;
  void afterGuard() override;

 private:
  void pressBell();
  void setPanelAreas(bool live);
  void showTemperature(int step);
  // The hot or the cold side, once its extreme has shown: lock, close, the door.
  void lockOnExtreme(int& flag, int& sequence);
  void runSequence(int& sequence, const Clip& shownDoor, const Clip& hiddenDoor);
  void reportSticker(int k);
  void toAwards();

  Clip mainMC, pipoNormal, pipoClear, pipoBad, youmuin, doorNormal, doorBad, door0degree, door50degree, knife;
  Clip bellNormal, bellPush, window, hotWind, hotAircon, coolWind, coolAircon;
  Clip degree0, degree5, degree15, degree25, degree35, degree40, degree50;
  Clip airconSwitch, airconSwitch_, airconDispNor, airconDispHot, airconDispCool;
  std::shared_ptr<platform::TextField> temp;
  Clip bellAtari, doorAtari, windowAtari, airconSwitchAtari, airconUpBtnAtari, airconDownBtnAtari, wakuAtari,
      wakugaiAtari, fusinsyaAtari;
  Clip fadeMC, awardsMC, sensei1, sensei2;
  // The step asked for by the frame before, shown on this one.
  int shownRequest_ = 0;
};
