// Stage 17 GHOST: a ghost has come out of the television, which shows only static.
// The light on, the back room's door open and its ladder let down, the protagonist
// climbs to the roof and fixes the antenna; back in the room the first press of the
// remote changes the channel (the ghost enjoys a summer programme), the second one
// sends her home. The room is the lower of two stacked tiles, the roof the upper.
#pragma once

#include "stage/PuzzleStage.h"

class STAGE_GHOST : public PuzzleStage {
 public:
  STAGE_GHOST();
  void _start() override;
  void _remove() override;
  // The room scrolls only when the stage moves it: its arrows never show.
  bool keepsArrowHidden(Arrow arrow) const override { return arrow == Arrow::Up || arrow == Arrow::Down; }

  // Every clip sits on the stage clip itself.
  Clip pipoNor, pipoClear, pipoBad1, pipoBad2, pipoBad3;
  Clip sadakoNor, sadakoSummer, sadakoClear;
  Clip tvTap, tvRepairTap1, tvRepairTap2, tvBad2, tvBad2_2, remocon;
  Clip antenna, radiowaves, lightswitch, lightOFF, fusuma, fusumaOFF, fusumaON;
  Clip tvAtari, lightswitchAtari, remoconAtari, ladderAtari1, ladderAtari1_2, ladderAtari2, antennaAtari;
  Clip kanzasiAtari, dollAtari, fusumaAtari1, fusumaAtari2, pipoAtari, sadakoAtari;

 protected:
  void onTap(int button) override;
  void onGame() override;

 private:
  void findClips() override;
  void setUpClips() override;
  void setUpAreas() override;
  void setUpSounds() override;
  void switchLight();
  void pressRemote();
  void giveHairpin(bool toGhost);
  void tapDoll();
  // Back to the stage's own track, which a later start then keeps.
  void ownMusicBack();
  bool lightOn() const { return lightswitchState == 1; }
  StageEnding bad3Ending();

  // Children of the back room and of its door.
  Clip ladderNor, ladderTap, dollNor, dollBad3, kanzasi, shadow;

  int lightswitchState = 0;
  int repairFlg = 0;
  // 1 after the first press of the remote once the antenna works.
  int remoconTapState = 0;
  // 1 when the hairpin went to the ghost (the shorter BAD2).
  int bad2CutVerFlg = 0;
  // A clip held on a cue frame by a pause sounds once, not on every paused frame.
};
