// The window's mouse as touches: a click whose press and release come between the
// same two frames still gives the game a press in one frame and a release in a later
// one, and nothing is lost or reordered, whatever comes in one gap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backend/touch_pacer.h"

using IK = platform::Runtime::InputKind;

namespace {

// Pointer events and frames as a script: P press, M move, R release at x = their
// index; "|" a frame. What the game got, frame by frame, in the same letters.
std::string paced(const std::string& script) {
  std::string got;
  platform::TouchPacer pacer([&](IK kind, double x, double) {
    got += kind == IK::Press ? 'P' : kind == IK::Move ? 'M' : 'R';
    got += std::to_string(static_cast<int>(x));
  });
  for (size_t i = 0; i < script.size(); ++i) {
    switch (script[i]) {
      case 'P': pacer.pointer(IK::Press, i, 0); break;
      case 'M': pacer.pointer(IK::Move, i, 0); break;
      case 'R': pacer.pointer(IK::Release, i, 0); break;
      case '|':
        got += '|';
        pacer.frameRan();
        break;
    }
  }
  return got;
}

TEST(TouchPacer, EveryTouchLastsAFrameAndNoneIsLostOrReordered) {
  struct Case {
    const char* script;
    const char* game;
  };
  for (Case c : {
           Case{"P|R|", "P0|R2|"},                  // a slow click goes through as it comes
           Case{"PR|", "P0|R1"},                    // a quick click: its release after a frame
           Case{"PR||", "P0|R1|"},                  //
           Case{"PMR|", "P0M1|R2"},                 // moves before the release are not held
           Case{"PRPR|||", "P0|R1P2|R3|"},          // two clicks in one gap: two touches
           Case{"PRM|", "P0|R1M2"},                 // what follows a held release waits with it
           Case{"P|MR|", "P0|M2R3|"},               // the press was seen: the release goes at once
           Case{"|", "|"},
       }) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(paced(c.script), c.game);
  }
}

}  // namespace
