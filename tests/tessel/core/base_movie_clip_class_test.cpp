// The clip base writes its lines under the clip's instance name.
#include "tessel/core/BaseMovieClipClass.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/runtime.h"
#include "platform/trace.h"

namespace {

// Follows one clip through a rename to show that the log prefix is taken from name when a line is
// written, not fixed at construction. Overlay opens logDebug and isActive to the test, and a trace
// sink collects the lines for one comparison at the end.
struct Overlay : tessel::BaseMovieClipClass {
  using BaseMovieClipClass::BaseMovieClipClass;
  using BaseMovieClipClass::logDebug;
  bool active() const { return isActive; }
};

}  // namespace

TEST(BaseMovieClipClass, LinesFollowTheInstanceName) {
  platform::setTraceEcho(false);
  platform::Runtime runtime;
  std::vector<std::string> lines;
  int sink = platform::addTraceSink([&](const std::string& line) { lines.push_back(line); });

  auto overlay = std::make_shared<Overlay>("BaseVideoLoading");
  EXPECT_EQ(overlay->name, "BaseVideoLoading");
  overlay->onDeactivate();  // debug off: silent, state still changes
  EXPECT_FALSE(overlay->active());
  overlay->logWarning("wait");
  overlay->name = "DataIkouPop";
  overlay->setDebugLogEnabled();
  overlay->onActivate();
  EXPECT_TRUE(overlay->active());
  overlay->logError("x");
  // The lambda refers to the local lines, so it is unregistered before that vector goes out of
  // scope.
  platform::removeTraceSink(sink);

  const std::vector<std::string> want = {"[BaseVideoLoading] <WARNING> wait", "[DataIkouPop] onActivate()",
                                         "[DataIkouPop] <ERROR> x"};
  EXPECT_EQ(lines, want);
}
