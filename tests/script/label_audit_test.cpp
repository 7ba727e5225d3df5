// What the label audit counts as covered on a whole screen: a prop over a label hides
// part of it, a large panel of another symbol (a zoomed view) stands over the play as
// a popup does and leaves what peeks out below it unread, unless the rest of its scene is
// drawn over it (a tank's water under its fish): then it is scenery, and covers. The line
// of an outline (a check's ring) drawn through a label is in its way too.
#include "script/label_audit.h"

#include <gtest/gtest.h>

#include "platform/runtime_fixture.h"

namespace {

class LabelAuditTest : public RuntimeTest {};

TEST_F(LabelAuditTest, APropCoversALabelAndAPanelStandsOverThePlay) {
  struct Case {
    const char* over;  // a box drawn over the right part of the caption
    bool fishOver;      // a prop of the room drawn over that box
    const char* reported;  // what is said of the caption, or nothing
  };
  const Case cases[] = {
      {R"({"x": 80, "y": 0, "w": 120, "h": 80, "color": "#804020"})", false, "partly covered by a shape drawn over it"},
      // A sixth of the screen and more, from another symbol.
      {R"({"x": 80, "y": 0, "w": 460, "h": 460, "color": "#804020"})", false, nullptr},
      // The same, with the room's fish swimming in it.
      {R"({"x": 80, "y": 0, "w": 460, "h": 460, "color": "#804020"})", true, "partly covered by a shape drawn over it"},
      // A check's ring: see-through inside, but its line runs through the word.
      {R"({"x": 80, "y": 10, "w": 30, "h": 30, "color": "#00ffffff", "outline": true})", false,
       "crossed by a line drawn over it"},
      // A ring around the word leaves it whole.
      {R"({"x": 0, "y": 10, "w": 250, "h": 60, "color": "#00ffffff", "outline": true})", false, nullptr},
  };
  for (const Case& c : cases) {
    platform::Library::global().clearSymbols();
    loadArt(std::string(R"({"symbols": [
      {"class": "Wall", "box": {"x": 0, "y": 0, "w": 640, "h": 300, "color": "#f0f0f0", "caption": "かべの貼り紙", "captionSize": 24}},
      {"class": "Over", "box": )") + c.over + R"(},
      {"class": "Fish", "box": {"x": 0, "y": 0, "w": 60, "h": 40, "color": "#ff8000"}},
      {"class": "Room", "children": [{"symbol": "Wall", "name": "wall", "x": 0, "y": 100}, {"symbol": "Over", "name": "over", "x": 0, "y": 80}]}]})");
    auto room = platform::Library::global().createClip("Room");
    if (c.fishOver) {
      auto fish = platform::Library::global().createClip("Fish");
      fish->x = 300;
      fish->y = 300;
      room->addChild(fish);
    }
    stage().addChild(room);
    auto problems = script::auditLabels(stage());
    stage().removeChild(room.get());
    EXPECT_EQ(!problems.empty(), c.reported != nullptr) << c.over << (c.fishOver ? " with the fish" : "") << "\n" << script::describeLabelProblems(problems);
    if (c.reported && !problems.empty()) {
      EXPECT_NE(problems[0].what.find(c.reported), std::string::npos) << problems[0].what;
    }
  }
}

// A shape of a scrolling world caught half on the screen: its caption is read where it is
// drawn, whole in the part on the screen, or not at all while that part cannot hold it.
TEST_F(LabelAuditTest, AShapeHalfOnTheScreenIsReadInItsPartOnIt) {
  loadArt(R"({"symbols": [
    {"class": "Pool", "box": {"x": 0, "y": 0, "w": 100, "h": 34, "color": "#2a5890", "captionAt": "middle", "caption": "水たまり", "captionSize": 14}}]})");
  for (double x : {-50.0, -90.0, 590.0, 630.0}) {
    auto pool = platform::Library::global().createClip("Pool");
    pool->x = x;
    pool->y = 800;
    stage().addChild(pool);
    auto problems = script::auditLabels(stage());
    stage().removeChild(pool.get());
    EXPECT_TRUE(problems.empty()) << "at " << x << ": " << script::describeLabelProblems(problems);
  }
}

}  // namespace
