// Stage 14, the first errand: in the supermarket the protagonist puts a potato, a can
// of corn from a cardboard box and the cheap beef into his cart, in that order. The
// cheap beef lies at the tasting stand until the auntie there is called away: a first
// tap on the speaker tears the banner, which falls; a second makes the announcement.
// The dear beef, the samples and the snack corner end badly; the clear and the snack
// corner fade to an after-scene at home. Played by taps alone.
#pragma once

#include "stage/PuzzleStage.h"

class STAGE_OTUKAI : public PuzzleStage {
 public:
  // Tap areas.
  static constexpr int BTN_SNACK = 1;
  static constexpr int BTN_FLAP1 = 2;
  static constexpr int BTN_FLAP2 = 3;  // the second flap, then the corn behind it
  static constexpr int BTN_DEAR_BEEF = 4;
  static constexpr int BTN_PLATE = 5;
  static constexpr int BTN_CHEAP_BEEF = 6;
  static constexpr int BTN_POTATOES = 7;
  static constexpr int BTN_SPEAKER = 8;
  // `otukaiState`: what is in the cart.
  static constexpr int CART_EMPTY = 0;
  static constexpr int CART_POTATO = 1;
  static constexpr int CART_CORN = 2;
  // `boxState`.
  static constexpr int BOX_CLOSED = 0;
  static constexpr int BOX_FIRST_OPEN = 1;
  static constexpr int BOX_SECOND_OPEN = 2;
  // `speakerState`.
  static constexpr int SPEAKER_WHOLE = 0;
  static constexpr int SPEAKER_TORN = 1;
  static constexpr int SPEAKER_BUSY = 100;
  static constexpr int SPEAKER_READY = 2;
  // `yasuBeefFlg`: where the auntie is.
  static constexpr int AUNTIE_AT_STAND = 0;
  static constexpr int AUNTIE_CALLED = 1;
  static constexpr int AUNTIE_GONE = 2;
  // Frames the logic watches.
  static constexpr int TORN_WAIT_FRAMES = 12;     // the torn banner hangs half a second, then falls
  static constexpr int BANNER_FALL_FRAME = 3;
  static constexpr int AUNTIE_GONE_FRAME = 152;   // of obachanTap
  static constexpr int CLEAR_FADE_FRAME = 72;     // of pipoBeefIN_front
  static constexpr int SNACK_FADE_FRAME = 132;    // of pipoBad3
  static constexpr int DEAR_CART_FRAME = 170;     // of pipoBad1: the cart is emptied
  static constexpr int SNACK_CART_FRAME = 75;     // of pipoBad3: the cart is emptied

  STAGE_OTUKAI() : PuzzleStage("OTUKAI", Style::A()) {}
  void _start() override;
  void _remove() override;

  // Read by the checks.
  int otukaiState = CART_EMPTY;
  int getchu = 0;  // 1 while the potato or the corn goes in
  int boxState = BOX_CLOSED;
  int speakerState = SPEAKER_WHOLE;
  int dly = 0;
  int yasuBeefFlg = AUNTIE_AT_STAND;
  int clearFlg = 0;
  int oneshot = 0;

 protected:
  void onTap(int button) override;
  void onOpening() override;
  void onGame() override;

 private:
  void tapSecondFlap();
  void tapSpeaker();
  // The protagonist's current look leaves for an ending's clips.
  void leaveCart();
  StageEnding clearEnding();
  StageEnding snackEnding();
  StageFade fadeTo(const Clip& afterScene, std::function<void()> start);

  Clip mainMC, clearAfterMC, bad3AfterMC, fadeMC;
  Clip pipoOP, pipoJagaIN_back, pipoJagaIN_front, pipoCornIN, pipoBeefIN_back, pipoBeefIN_front, pipoBad1,
      pipohandBad1, pipobaBad2, pipoBad3;
  Clip cartNor, cartJagaIN, cartCornIN, cartBeefIN, box, yasaitaremaku, speakerNor, speakerTap_front,
      speakerTap_back;
  Clip obachanNor, obachanTap, sisyokukNor, plateNor, sisyokuObanasi, plateObanasi, plateBad2;
  Clip beefBad1, hangakuNor, hangakuBad1, beefClear, snackcornerNor, snackcornerBad3;
  Clip pipoClear_aft, mamaClear_aft, papaClear_aft, pipoBad3_aft, mamaBad3_aft;
  Clip snackAtari, boxAtari, boxAtari2, beefAtari, plateAtari, yasuBeefAtari, jagaAtari, speakerAtari;
};
