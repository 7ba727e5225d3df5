// The window's mouse as touches: a click whose press and release come between the
// same two frames, or whose frames come late or bunched on a loaded machine, still
// gives the game a press it sees in one frame and a release in a later one, and
// nothing is lost or reordered, whatever comes in one gap.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <limits>
#include <string>
#include <vector>

#include "platform/backend/touch_pacer.h"
#include "platform/timer.h"

using IK = platform::Runtime::InputKind;

namespace {

constexpr double kAnswerMs = 1;  // the game answers a touch 1 ms after the runtime takes it

// Pointer events and frames as a script: P press, M move, R release at x = their
// index; "|" ends a turn of the window loop (10 ms apart) with a frame, "." one without.
// What the runtime got, frame by frame, in the same letters.
std::string paced(const std::string& script) {
  std::string got;
  platform::TouchPacer pacer(
      [&](IK kind, double x, double) {
        got += kind == IK::Press ? 'P' : kind == IK::Move ? 'M' : 'R';
        got += std::to_string(static_cast<int>(x));
      },
      kAnswerMs);
  double turn = 0;
  for (size_t i = 0; i < script.size(); ++i) {
    switch (script[i]) {
      case 'P': pacer.pointer(IK::Press, i, 0); break;
      case 'M': pacer.pointer(IK::Move, i, 0); break;
      case 'R': pacer.pointer(IK::Release, i, 0); break;
      case '.':
      case '|':
        pacer.taken(turn);
        if (script[i] == '|') {
          got += '|';
          pacer.frameRan(turn);
        }
        turn += 10;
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
           Case{"P||R|", "P0||R3|"},                // a slow click goes through as it comes
           Case{"P.R|", "P0|R2"},                   // a frame in a later turn has seen the press
           Case{"PR|", "P0|"},                      // the frame of the press's own turn has not
           Case{"PR||", "P0||R1"},                  //
           Case{"PMR||", "P0M1||R2"},               // moves before the release are not held
           Case{"PRPR||||", "P0||R1P2||R3"},        // two clicks in one gap: two touches
           Case{"PRM||", "P0||R1M2"},               // what follows a held release waits with it
           Case{"P|MR|", "P0|M2|R3"},               // a move is never held behind a press
           Case{"|", "|"},
       }) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(paced(c.script), c.game);
  }
}

// The window loop in small: pointer events come at their times, frames fall due at
// theirs, and the loop wakes for whichever comes first, a touch's answer included.
// The game answers a touch through a timer (press 1, release 2) and a page reads the
// answer once a frame, as the stage select does: a click counts when one frame sees
// its press and a later one its release.
struct Pointer {
  double at;
  IK kind;
};

std::string framesSeen(const std::vector<Pointer>& pointers, std::vector<double> framesDue) {
  platform::TimerQueue timers;
  std::deque<IK> runtimeQueue;
  int answer = 0;
  std::string seen;
  platform::TouchPacer pacer([&](IK kind, double, double) { runtimeQueue.push_back(kind); }, kAnswerMs);
  size_t next = 0;
  double now = 0;
  for (;;) {
    const double turnStart = now;
    for (; next < pointers.size() && pointers[next].at <= now; ++next) pacer.pointer(pointers[next].kind, 0, 0);
    for (; !runtimeQueue.empty(); runtimeQueue.pop_front()) {
      int value = runtimeQueue.front() == IK::Press ? 1 : 2;
      timers.schedule(now, kAnswerMs, [&answer, value] { answer = value; });
    }
    pacer.taken(now);
    timers.runDue(now);
    if (!framesDue.empty() && framesDue.front() <= now) {
      framesDue.erase(framesDue.begin());
      seen += static_cast<char>('0' + answer);
      answer = 0;
      pacer.frameRan(turnStart);
    }
    double wake = std::numeric_limits<double>::infinity();
    if (next < pointers.size()) wake = pointers[next].at;
    if (!framesDue.empty()) wake = std::min(wake, framesDue.front());
    if (timers.size() > 0) wake = std::min(wake, timers.nextDue());
    if (wake == std::numeric_limits<double>::infinity()) return seen;
    now = std::max(now, wake);
  }
}

bool clickCounted(const std::string& seen) {
  size_t press = seen.find('1');
  return press != std::string::npos && seen.find('2', press + 1) != std::string::npos;
}

std::vector<double> frames(std::vector<double> first, double from, int count) {
  for (int i = 0; i < count; ++i) first.push_back(from + i * 1000.0 / 24);
  return first;
}

TEST(TouchPacer, AClickCountsHoweverItsFramesCome) {
  struct Case {
    const char* what;
    std::vector<Pointer> pointers;
    std::vector<double> framesDue;
  };
  for (const Case& c : {
           Case{"a click held for a few frames", {{10, IK::Press}, {110, IK::Release}}, frames({}, 0, 8)},
           Case{"a quick click between two frames", {{10, IK::Press}, {12, IK::Release}}, frames({}, 0, 6)},
           // A loaded machine wakes late: the press comes in the turn its frame is
           // due, and its release before the next frame.
           Case{"a press that lands in a frame's turn", {{50, IK::Press}, {62, IK::Release}}, frames({}, 50, 6)},
           // Frames that fell behind run close together to catch up.
           Case{"a click met by catching-up frames",
                {{50, IK::Press}, {50, IK::Release}},
                frames({50, 50.3, 50.6}, 90, 6)},
       }) {
    std::string seen = framesSeen(c.pointers, c.framesDue);
    EXPECT_TRUE(clickCounted(seen)) << c.what << ": the frames saw " << seen;
  }
}

}  // namespace
