// Stage 10, the clinic, over two tiles. The protagonist plays doctor for his friend.
// Whatever is handed to either of them ends the stage: the bandage from the shelf
// (bad 1), the compress from the patient's back (the clear) or the wasabi from the
// table (bad 2); the computer is bad 3. The compress is the puzzle: the patient turns
// to the television only once it is plugged in, and gives up a compress from his back
// at the second tap on him. The shelf, too, takes two taps: one opens it, the next
// takes the bandage.
#pragma once

#include "stage/PuzzleStage.h"

class STAGE_DOCTOR : public PuzzleStage {
 public:
  static constexpr int ITEM_BANDAGE = 1;
  static constexpr int ITEM_COMPRESS = 2;
  static constexpr int ITEM_WASABI = 3;

  static constexpr int BTN_PC = 1;
  static constexpr int BTN_SHELF = 2;
  static constexpr int BTN_CURTAIN = 3;
  static constexpr int BTN_WASABI = 4;
  static constexpr int BTN_PLUG = 5;
  static constexpr int BTN_PATIENT = 6;

  // The patient turns to the running television at this frame of its clip.
  static constexpr int TV_WATCHED_FRAME = 36;
  // shelfState and patientState once their item is taken.
  static constexpr int STATE_DONE = 100;

  STAGE_DOCTOR() : PuzzleStage("DOCTOR", Style::early().with(Style::Cues::BeforeGuard)) {}
  void _start() override;
  void _remove() override;

  int shelfState = 0;    // 0 closed, 1 open, 100 emptied
  int patientState = 0;  // 0 untouched, 1 tapped once, 100 compress taken

 protected:
  void onTap(int button) override;
  void onGame() override;

 private:
  void fetchClips();
  void tapShelf();
  void tapPatient();
  // An item handed over: on the protagonist the clips play from frame 1 after
  // "SE_PAKA", on the friend from `friendFrame` without it.
  void treat(bool onPipo, const Clip& pipoEnd, const Clip& tomoEnd, int friendFrame, StageEnding ending);

  Clip pipoNor, tomoNor, patientNor, pcNor, tvNor, tvON, patientWatchTV, shelf, table, curtain;
  Clip pipoClear, tomoClear, pipoBad1, tomoBad1, pipoBad2, tomoBad2, pipoBad3, tomoBad3, pcBad3;
  Clip pcAtari, shelfAtari, curtainAtari, wasabiAtari, plugAtari, patientAtari, pipoAtari, tomoAtari;
};
