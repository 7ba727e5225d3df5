// Which handlers a touch calls, by kind of registration: presses and releases on the
// same object, presses that leave it, releases after presses elsewhere, disabled
// records, refused second registrations, keys, and one touch through nested records.
#include <functional>

#include <ostream>

#include "click_fixture.h"

namespace {

// Two boxes side by side: A at (0,0)-(100,100), B at (200,0)-(300,100).
constexpr double AX = 50, AY = 50, BX = 250, BY = 50, OFF_X = 500, OFF_Y = 500;

// One pointer action in stage coordinates. The steps of a case run without advancing the clock, so
// they all fall within the same millisecond.
struct Step {
  enum Kind { Press, Move, Release } kind;
  double x, y;
};

struct TouchCase {
  const char* what;
  // Gets the fixture as well as the manager, because the logging handlers are made by the fixture
  // and write to its list.
  std::function<void(MyClickManager&, platform::DisplayObject*, ClickTest&)> registerOn;
  std::vector<Step> steps;
  // The names of the handlers in the order they ran, joined by commas; an empty string means that
  // no handler may run.
  const char* expected;
};

// GoogleTest finds this by argument lookup and prints the case by its text; without it a failure
// would show the raw bytes of the struct.
void PrintTo(const TouchCase& c, std::ostream* os) { *os << c.what; }

class ClickKindsTest : public ClickTest, public ::testing::WithParamInterface<TouchCase> {};

TEST_P(ClickKindsTest, CallsTheHandlersOfTheKind) {
  const auto& c = GetParam();
  auto a = box(0, 0);
  // The second box has no record. It gives the pointer something else to press or to move onto.
  box(200, 0);
  c.registerOn(*clicks, a.get(), *this);
  for (const Step& s : c.steps) {
    if (s.kind == Step::Press) press(s.x, s.y);
    if (s.kind == Step::Move) move(s.x, s.y);
    if (s.kind == Step::Release) release(s.x, s.y);
  }
  // The handlers are only queued by the touch, so the log must still be empty before the clock
  // moves.
  EXPECT_EQ(joined(), "") << "a handler ran inside the touch dispatch";
  waitMs(1);
  EXPECT_EQ(joined(), c.expected) << c.what;
}

const std::vector<Step> kTap{{Step::Press, AX, AY}, {Step::Release, AX, AY}};
// Moving to B makes A lose the press. Coming back does not restore it, so the release on A counts
// for nothing.
const std::vector<Step> kLeaveAndComeBack{
    {Step::Press, AX, AY}, {Step::Move, BX, BY}, {Step::Move, AX, AY}, {Step::Release, AX, AY}};
// The release is over A but the press was not, which separates a click from the kind that accepts
// any release.
const std::vector<Step> kPressElsewhere{{Step::Press, BX, BY}, {Step::Move, AX, AY}, {Step::Release, AX, AY}};

auto click = [](MyClickManager& m, platform::DisplayObject* o, ClickTest& t) { m.addEventListener(o, t.logs("click")); };
// A leave handler depends on a click kind on the same object; leaveOnly below registers it alone
// and is not called.
auto clickAndLeave = [](MyClickManager& m, platform::DisplayObject* o, ClickTest& t) {
  m.addEventListener(o, t.logs("click"));
  m.addEventListenerOut(o, t.logs("out"));
};
auto downUp = [](MyClickManager& m, platform::DisplayObject* o, ClickTest& t) {
  m.addEventListenerDownUp(o, t.logs("down"), t.logs("up"));
};
auto downOnly = [](MyClickManager& m, platform::DisplayObject* o, ClickTest& t) { m.addEventListenerDown(o, t.logs("down")); };
auto releaseKind = [](MyClickManager& m, platform::DisplayObject* o, ClickTest& t) { m.addEventListenerUP(o, t.logs("up")); };
auto leaveOnly = [](MyClickManager& m, platform::DisplayObject* o, ClickTest& t) { m.addEventListenerOut(o, t.logs("out")); };
// The flag is cleared after both registrations, since it belongs to the record they create. It
// blocks the click but not the enter handler.
auto disabledWithEnter = [](MyClickManager& m, platform::DisplayObject* o, ClickTest& t) {
  m.addEventListener(o, t.logs("click"));
  m.addEventListenerOver(o, t.logs("over"));
  m.setClickFlg(o, false);
};

// The same steps give different results by kind. Leaving and coming back gives "out" for a click
// with a leave handler, "down" for press and release, and nothing for leave alone. A press
// elsewhere followed by a release on A gives nothing for a click but "up" for the release kind.
// Two taps before the clock moves must give two calls, so waiting handlers are not merged.
INSTANTIATE_TEST_SUITE_P(
    Sequences, ClickKindsTest,
    ::testing::Values(
        TouchCase{"click: press and release on the object", click, kTap, "click"},
        TouchCase{"click: a press alone", click, {{Step::Press, AX, AY}}, ""},
        TouchCase{"click: two taps between two frames", click,
                  {{Step::Press, AX, AY}, {Step::Release, AX, AY}, {Step::Press, AX, AY}, {Step::Release, AX, AY}},
                  "click,click"},
        TouchCase{"click: leaving while pressed, back and released", clickAndLeave, kLeaveAndComeBack, "out"},
        TouchCase{"click: released off the object after leaving", clickAndLeave,
                  {{Step::Press, AX, AY}, {Step::Move, BX, BY}, {Step::Release, BX, BY}}, "out"},
        TouchCase{"click: released on the object after a press elsewhere", click, kPressElsewhere, ""},
        TouchCase{"press and release: both, in order", downUp, kTap, "down,up"},
        TouchCase{"press and release: leaving ends it without a release call", downUp, kLeaveAndComeBack, "down"},
        TouchCase{"press: only the press", downOnly, kTap, "down"},
        TouchCase{"release: any release over the object", releaseKind, kPressElsewhere, "up"},
        TouchCase{"leave alone: no call without a click kind", leaveOnly, kLeaveAndComeBack, ""},
        TouchCase{"disabled: no click, but the enter handler runs", disabledWithEnter, kTap, "over"}));

TEST_F(ClickTest, TheReleaseHandlerRunsOneMillisecondLaterWithTheReleaseEvent) {
  auto a = box(0, 0);
  platform::EventDispatcher* target = nullptr;
  double stageX = 0;
  clicks->addEventListener(a.get(), [&](platform::MouseEvent& e) {
    target = e.target();
    stageX = e.stageX();
    ranAtMs.push_back(runtime->clock().now());
  });
  // The clock is set before the touch, so the due time is 500 + 1 = 501; at 500.5 nothing may have
  // run.
  runtime->virtualClock()->set(500);
  press(AX, AY);
  // Released at another point than the press, so a stageX of 60 proves that the handler gets the
  // release event and not the press event with its 50.
  release(60, 40);
  waitMs(0.5);
  EXPECT_TRUE(ranAtMs.empty());
  waitMs(0.5);
  ASSERT_EQ(ranAtMs.size(), 1u);
  EXPECT_EQ(ranAtMs[0], 501);
  EXPECT_EQ(target, a.get());
  EXPECT_EQ(stageX, 60);
}

TEST_F(ClickTest, HandlersRunBetweenFramesNotInsideThem) {
  auto a = box(0, 0);
  std::vector<std::uint64_t> framesAtCall;
  clicks->addEventListener(a.get(), [&](platform::MouseEvent&) { framesAtCall.push_back(runtime->frameCount()); });
  runtime->postInput(platform::Runtime::InputKind::Press, AX, AY);
  runtime->postInput(platform::Runtime::InputKind::Release, AX, AY);
  runtime->runFrames(1);  // the touch is dispatched; its handler waits its 1 ms
  EXPECT_TRUE(framesAtCall.empty());
  runtime->runFrames(1);  // the handler runs with the timers, before this turn's frame
  ASSERT_EQ(framesAtCall.size(), 1u);
  // One frame had been counted when the handler ran, so it came after the first frame and before
  // the second was counted.
  EXPECT_EQ(framesAtCall[0], 1u);
}

// Click, press and release, and click with frames exclude each other on one object: whichever
// comes first stays, and the later ones are dropped without an error. The leave handler is not
// part of that group and joins the existing record.
TEST_F(ClickTest, ASecondClickKindIsRefusedAndTheFirstHandlerStays) {
  auto a = box(0, 0);
  clicks->addEventListener(a.get(), logs("first"));
  clicks->addEventListener(a.get(), logs("second"));
  clicks->addEventListenerDownUp(a.get(), logs("down"), logs("up"));
  clicks->addEventListener2(a.get(), logs("frames"));
  clicks->addEventListenerOut(a.get(), logs("out"));  // leave beside it is fine
  tap(AX, AY);
  EXPECT_EQ(joined(), "first");
  calls.clear();
  // This press ends by leaving, so only the leave handler is called and "first" is not.
  press(AX, AY);
  move(BX, BY);
  waitMs(1);
  EXPECT_EQ(joined(), "out");
  // The accepted and the refused registrations together leave a single record for the object.
  EXPECT_EQ(clicks->myClickArr.size(), 1u);
}

// A press registration belongs to the same exclusive group, so the order of the two calls decides
// which handler the object has.
TEST_F(ClickTest, AClickAfterAPressRegistrationIsRefused) {
  auto a = box(0, 0);
  clicks->addEventListenerDown(a.get(), logs("down"));
  clicks->addEventListener(a.get(), logs("click"));
  tap(AX, AY);
  EXPECT_EQ(joined(), "down");
}

// The handler sits on the container, but the key is read from the object that was touched. A child
// without a record yields 0 and does not inherit the container's 7, so a child that covers a keyed
// container needs a key of its own.
TEST_F(ClickTest, KeysComeFromTheInnermostTouchedObject) {
  auto container = box(0, 0, 300);
  auto keyed = box(0, 0, 100, container.get());
  auto plain = box(200, 0, 100, container.get());
  // Setting a key creates the record, so it may come before a handler or, as for the keyed child,
  // without one.
  clicks->setKey(container.get(), 7);
  clicks->setKey(keyed.get(), 2);
  clicks->setKeySUB(keyed.get(), 5);
  std::vector<int> keys, subs;
  clicks->addEventListener(container.get(), [&](platform::MouseEvent& e) {
    keys.push_back(clicks->getKey(e));
    subs.push_back(clicks->getKeySUB(e));
  });
  tap(50, 50);    // on the keyed child
  tap(250, 50);   // on the child without a record
  tap(150, 250);  // on the container itself
  EXPECT_EQ(keys, (std::vector<int>{2, 0, 7}));
  EXPECT_EQ(subs, (std::vector<int>{5, 0, 0}));
}

// The event climbs from the touched object to its parents, and the handlers wait in that order:
// inner before outer, with the calls of the press before those of the release.
TEST_F(ClickTest, OneTouchReachesEveryRecordOnItsPath) {
  auto scene = box(0, 0, 600);
  auto stageClip = box(0, 0, 400, scene.get());
  auto hitArea = box(0, 0, 100, stageClip.get());
  clicks->addEventListenerDownUp(scene.get(), logs("scene down"), logs("scene up"));
  clicks->addEventListenerDownUp(stageClip.get(), logs("stage down"), logs("stage up"));
  clicks->addEventListener(hitArea.get(), logs("area click"));
  tap(50, 50);
  EXPECT_EQ(joined(), "stage down,scene down,area click,stage up,scene up");
}

TEST_F(ClickTest, CancelAndPressChecks) {
  auto a = box(0, 0);
  auto b = box(200, 0);
  clicks->addEventListener(a.get(), logs("a"));
  clicks->addEventListener(b.get(), logs("b"));
  press(AX, AY);
  EXPECT_TRUE(clicks->is_down(a.get()));
  EXPECT_FALSE(clicks->is_down(b.get()));
  EXPECT_EQ(clicks->searchUpErrorMC(), nullptr);
  // The pointer is moved off without a leave (as after a scroll): the record is "stuck".
  runtime->stage().mouseX = OFF_X;
  // Writing the coordinates directly sends no event, so the record still counts as pressed while
  // the pointer is elsewhere. is_down then says false, and searchUpErrorMC returns the object.
  runtime->stage().mouseY = OFF_Y;
  EXPECT_FALSE(clicks->is_down(a.get()));
  EXPECT_EQ(clicks->searchUpErrorMC(), a);
  // The result tells whether a press was ended: true the first time, false once there is none
  // left.
  EXPECT_TRUE(clicks->downCancel(a.get()));
  EXPECT_FALSE(clicks->downCancel(a.get()));
  // The release is over the object, so without the cancel it would have been a click.
  release(AX, AY);
  waitMs(1);
  EXPECT_EQ(joined(), "") << "a cancelled press calls nothing";
  EXPECT_FALSE(clicks->downCancel(box(400, 400).get())) << "no record";
}

// None of these calls may create a record or change the object's colours, and a null object is
// ignored. Setting a key is different: it does create a record.
TEST_F(ClickTest, OperationsOnObjectsWithoutARecordDoNothing) {
  auto a = box(0, 0);
  EXPECT_FALSE(clicks->hitCheck(a.get()));
  EXPECT_FALSE(clicks->getClickFlg(a.get()));
  clicks->setClickFlg(a.get(), true);
  clicks->setDefaultMeido(a.get(), 1);
  clicks->removeEventListener(a.get());
  clicks->removeEventListenerAll(a.get());
  clicks->addEventListener(nullptr, logs("never"));
  EXPECT_TRUE(clicks->myClickArr.empty());
  EXPECT_TRUE(a->colorTransform.isIdentity());
}

}  // namespace
