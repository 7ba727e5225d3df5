// Stage 21: a delivery to a block of flats. The note with the address is torn into four
// scraps (in the lift, in his bag, on the bike, on the carrier bag); once all four are
// in, they join into the whole note, and the note given to the protagonist takes him up
// in the lift to his friend's door (the clear, with an after-scene of the two eating).
// A third ring at one door, or a rattled door knob, sends him running.
#pragma once

#include <array>

#include "stage/PuzzleStage.h"

class STAGE_DELIVER : public PuzzleStage {
 public:
  STAGE_DELIVER();
  void _start() override;
  void _remove() override;
  // The scraps join once the fourth has been shown; the zoom closes after scrap 5.
  void callBackItemGet(int itemNo = 1) override;

  // The clear runs in this step of its own: the base clear step would lower the box.
  static constexpr int STEP_CLEAR_SEQUENCE = 2105;

 protected:
  void onOpening() override;
  void onTap(int button) override;
  void onGame() override;
  void onOwnStep(int step) override;

 private:
  enum Button {
    BTN_BAG = 1,
    BTN_FUKURO = 2,
    BTN_ELEVATOR = 3,
    BTN_BELL104 = 4,
    BTN_BELL105 = 5,
    BTN_KNOB104 = 6,
    BTN_KNOB105 = 7,
    BTN_KAMI2 = 8,
    BTN_KAMI4 = 10,  // the scrap on the bike (kami0Atari)
    BTN_KAMI5 = 11,
    BTN_ZOOM_SOTO = 12,
  };
  enum Item { ITEM_NOTE = 1, ITEM_KAMI2 = 2, ITEM_KAMI3 = 3, ITEM_KAMI4 = 4, ITEM_KAMI5 = 5 };

  // A protagonist clip and its twin drawn without the carrier bag's scrap.
  struct Twin {
    Clip plain, kamiNasi;
  };
  // One flat's door and what rings and knocks at it.
  struct Flat {
    int number = 0;
    Clip door;                    // the plain door picture
    std::array<Clip, 3> ringDoor;  // the door's answer to the first, second and third ring
    Clip knobDoor;
    Twin ring12, ring3, knob;      // the protagonist ringing, ringing on, rattling the knob
    Clip bellAtari, knobAtari;
    int bellState = 0;  // rings answered so far
  };

  void findClips();
  void findFlat(Flat& flat, int number);
  void prepareClips();
  void setAreas();
  void setCues();
  // The opening is over (or skipped): the scene's areas take taps.
  void handOver();

  // The plain clip until scrap 5 is taken, the twin afterwards.
  Clip pick(const Twin& twin) const { return kami5GetFlg ? twin.kamiNasi : twin.plain; }
  void hideStandingPoses();
  void showStandingPose();
  void ring(Flat& flat);
  void rattleKnob(Flat& flat);
  void endRing(Flat& flat);
  void setDoorsLive(bool live);
  void openZoom();
  void closeZoom();
  void giveNote();
  void clearSequence();
  StageFade mealFade();

  Clip mainMC, clearMC, fadeMC;
  Twin pipoNor, pipoBagOP;
  Flat flat104, flat105;
  Clip pipoClear1, pipoClear2, elevator, elevatorClear, floorNum, kami2, bike, zoom, zoom_;
  Clip pipoEating, tomoEating;
  Clip bagAtari, fukuroAtari, elevatorBtnAtari, kami2Atari, kami0Atari, kami5Atari, zoomsotoAtari, zoomAtari,
      pipoAtari;

  int kami5GetFlg = 0;
  int kami2GetFlg = 0;
  int bagOpFlg = 0;
  int bellOshichuFlg = 0;  // a ring is under way: bells and knobs wait
  int clearStep = 0;       // 0, 2, 3: the lift, the ride up, the friend's door
};
