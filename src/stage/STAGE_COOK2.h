// Stage 29: the protagonist and the heroine make Valentine's chocolate. The magnifier on
// the chocolate button opens a close-up that sets the cacao's share and holds a second
// mould; two presses of the button make the chocolate with what is set. Cacao 80 with
// both moulds on the tray is the clear; any other ratio, or no second mould, ends badly,
// and so does the magnifier given to the protagonist (with a fade to an after-scene).
#pragma once

#include <memory>
#include <vector>

#include "platform/text/text_field.h"
#include "stage/PuzzleStage.h"

class STAGE_COOK2 : public PuzzleStage {
 public:
  STAGE_COOK2();
  void _start() override;
  void _remove() override;

 protected:
  void onTap(int button) override;

 private:
  enum Button {
    BTN_CHOCO = 1,
    BTN_REIZOUKO_UP = 2,
    BTN_REIZOUKO_DOWN = 3,
    BTN_MUSHIMEGANE = 4,
    BTN_UP = 5,
    BTN_DOWN = 6,
    BTN_KATA = 7,
    BTN_ZOOM_SOTO = 8,
  };
  enum Item { ITEM_MUSHIMEGANE = 1, ITEM_KATA = 2 };
  // The chocolate's looks: cacao 10 to 60, cacao 80, cacao 0.
  enum Look { LOOK_USUAL = 1, LOOK_BITTER = 2, LOOK_MILK = 3 };

  void findClips();
  void setAreas();
  void setDrops();
  void setCues();
  void pressChocoButton();
  void makeChocolate();
  void toggleFridge(int door);
  void stepRate(int direction);
  void showRate();
  // Every chocolate piece, the button's and the close-up's look to one frame.
  void chocoType(int look);
  void openZoom();
  void closeZoom();
  void setZoomAreasLive(bool live);

  Clip gameMC, bad3MC, fadeMC;
  Clip pipoNor, heroineNor, pipoClear, pipoBad1, pipoBad1_2, pipoBad2, pipoBad3;
  Clip heroineClear, heroineBad1, heroineBad1_2, heroineBad2, heroineBad3;
  Clip chocoBtn_off, chocoBtn_on, chocoBtn_on_, trayNor, trayClearBad1_2, trayBad12;
  Clip reizoukoNor, reizoukoClearBad1_2, reizoukoBad12, mushimegane, mushimeganeUse, zoom, zoom_, kata;
  std::vector<Clip> chocoPieces;  // the 36 pieces inside the eight chocolate-making clips
  std::shared_ptr<platform::TextField> cacaoRate, milkRate;
  Clip chocoBtnAtari, reizoukoAtari_up, reizoukoAtari_down, mushimeganeAtari, upBtnAtari, downBtnAtari, kataAtari,
      zoomsotoAtari, zoomAtari, pipoAtari, trayAtari;

  int rate = 20;         // per cent of cacao; the rest is milk
  int btnState = 0;      // 0 off, 1 lit
  int trayState = 0;     // 1: the close-up's mould is on the tray
  int reizoukoState = 0; // bit 1 the upper door open, bit 2 the lower
  int kataGetFlg = 0;
};
