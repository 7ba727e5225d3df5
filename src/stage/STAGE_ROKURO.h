// Stage 42, the pottery class: the friend works a potter's wheel driven by a lever, a
// bystander washes at a faucet that has a hose on it, and a kiln waits. Two pulls of
// the lever and then patience: the wheel runs its course, the bystander leaves, the
// hose comes off the faucet, the friend washes and the kiln is fired (the clear).
// Touching the running wheel, a third pull too soon, or opening the faucet with the
// hose still on it (lying, or in the protagonist's hands) end the class badly.
#pragma once

#include "stage/FramePass.h"
#include "stage/PuzzleStage.h"

class STAGE_ROKURO : public PuzzleStage {
 public:
  // Tap areas.
  static constexpr int BTN_FAUCET = 1;
  static constexpr int BTN_LEVER = 2;
  static constexpr int BTN_WHEEL = 3;
  static constexpr int BTN_HOSE_JOINT = 4;
  static constexpr int BTN_HOSE = 5;
  static constexpr int BTN_KILN = 6;
  static constexpr int BTN_FIRE = 7;
  // rokuroStep: how far the class has come.
  static constexpr int ROKURO_OP = 0;          // nothing done yet
  static constexpr int ROKURO_REVER = 1;       // the lever pulled once
  static constexpr int ROKURO_REVER_ANS = 2;   // the wheel past its critical turn
  static constexpr int ROKURO_WOSH = 3;        // the bystander leaves: the faucet is free
  static constexpr int ROKURO_WOSH_ANS = 4;    // the friend washes
  static constexpr int ROKURO_FIRE = 5;        // the kiln is ready
  // Frames the logic watches.
  static constexpr int WHEEL_SAFE_FRAME = 60;      // of lever_ans: from here a third pull no longer breaks it
  static constexpr int BYSTANDER_GOES_FRAME = 200; // of lever_ans: the bystander goes
  static constexpr int BYSTANDER_GONE_FRAME = 21;  // of mob_exit: faucet and joint answer
  static constexpr int KILN_READY_FRAME = 85;      // of washHand: the kiln is ready
  static constexpr int FADE_FRAME = 50;            // of clear: the black comes down
  // The clear's black overlay: up to 1.5 and down again, so it stays black for the
  // frames spent above 1.
  static constexpr double FADE_STEP = 0.05;
  static constexpr int FADE_LEVELS = 30;  // 30 steps of 0.05: up to 1.5

  STAGE_ROKURO() : PuzzleStage("ROKURO", Style::B()) {}
  void _start() override;
  void _remove() override;

  // Read by the checks.
  int rokuroStep = ROKURO_OP;
  bool waitflg = false;  // from the first pull until lever1 rests: every tap is dropped
  int Clearflg = 0;      // the clear sequence, 0 to 4

 protected:
  void onTap(int button) override;
  void onGame() override;

 private:
  void tapFaucet();
  void tapLever();
  void tapWheel();
  void tapHose();
  void tapFire();
  void stepClear();
  StageEnding clearEnding();

  Clip pipo_op, pipo_hose, friend_normal, friend_normal_puls, friend_lever1;
  Clip lever_normal, lever1, lever_ans, lever_sumi;
  Clip mob_left, mob_wash, mob_exit;
  Clip zyaguti_normal, hose_tuku, hose_out, hose_normal, washHand;
  Clip kamado_normal, kamado_tyoi, kamado_open;
  Clip clear, bad1_normal, bad1_washHand, bad2, bad3, bad4, clearAfter, fade;
  Clip atari_zyaguti, atari_lever, atari_rokuro, atari_hose_out, atari_hose, atari_kamado, atari_fire;
  // Frame 50 of clear, not lost to a pause on that frame.
  FramePass fadeFrame_;
  int fadeLevel_ = 0;  // the overlay's opacity in steps of FADE_STEP
};
