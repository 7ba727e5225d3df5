// Removing registrations, and what becomes of a handler that waits for its 1 ms while
// its registration, its object, its scene or the manager goes away. A handler whose
// owner is gone must not run: here it writes through a raw pointer to its owner, so
// a run after the owner was freed is a use after free (caught by the sanitizer build).
#include <functional>

#include <ostream>

#include "click_fixture.h"

namespace {

// A popup-like owner: it holds its button and latches a number in the handler.
struct Owner : platform::Sprite {
  int latched = 0;
  // A second owner beside the display list, so taking the button off the display does not destroy
  // it.
  std::shared_ptr<platform::Sprite> button;
};

struct WaitCase {
  const char* what;
  // Receives the owner's pointer by reference, so a case can drop the last hold on it by resetting
  // it.
  std::function<void(ClickTest&, std::shared_ptr<Owner>&)> meanwhile;
  bool runs;
};

void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.what; }

class ClickWaitingTest : public ClickTest, public ::testing::WithParamInterface<WaitCase> {};

// The press and release leave one handler waiting; the case then changes something before the
// millisecond is over. Whether or not the handler ran, nothing may be left waiting afterwards.
TEST_P(ClickWaitingTest, AWaitingHandlerRunsOnlyWhileItsOwnerLives) {
  const auto& c = GetParam();
  auto owner = std::make_shared<Owner>();
  runtime->stage().addChild(owner);
  owner->button = box(0, 0, 100, owner.get());
  int runs = 0;
  // A shared pointer in the handler would keep the owner alive and defeat the cases that free it.
  Owner* raw = owner.get();
  clicks->addEventListener(owner->button.get(), [raw, &runs](platform::MouseEvent&) {
    raw->latched = 1;
    ++runs;
  });
  press(50, 50);
  release(50, 50);
  // Makes sure that a handler really is waiting; otherwise the cases that expect no run would pass
  // for nothing.
  ASSERT_EQ(clicks ? clicks->pendingCount() : 0u, 1u);
  c.meanwhile(*this, owner);
  waitMs(1);
  EXPECT_EQ(runs, c.runs ? 1 : 0) << c.what;
  if (owner) {
    EXPECT_EQ(owner->latched, c.runs ? 1 : 0) << c.what;
  }
  // One case destroys the manager, so the count can be read only if it is still there.
  if (clicks) {
    EXPECT_EQ(clicks->pendingCount(), 0u) << c.what;
  }
}

// The two removals differ. removeEventListener stops future touches but lets a waiting call
// through, while removeEventListenerAll also drops the waiting calls, for the object itself and
// for what it contains. Apart from any removal, a call is dropped when its object is destroyed,
// and so it is when the manager goes.
INSTANTIATE_TEST_SUITE_P(
    Meanwhile, ClickWaitingTest,
    ::testing::Values(
        WaitCase{"nothing happens", [](ClickTest&, std::shared_ptr<Owner>&) {}, true},
        WaitCase{"the registration is removed (the stages rely on the call)",
                 [](ClickTest& t, std::shared_ptr<Owner>& o) { t.clicks->removeEventListener(o->button.get()); }, true},
        WaitCase{"the object is taken off the display but kept",
                 [](ClickTest&, std::shared_ptr<Owner>& o) { o->removeChild(o->button.get()); }, true},
        WaitCase{"every registration inside its container is removed",
                 [](ClickTest& t, std::shared_ptr<Owner>& o) { t.clicks->removeEventListenerAll(o.get()); }, false},
        WaitCase{"every registration of the object itself is removed",
                 [](ClickTest& t, std::shared_ptr<Owner>& o) { t.clicks->removeEventListenerAll(o->button.get()); }, false},
        WaitCase{"the scene is deleted: registrations dropped, then the scene freed",
                 [](ClickTest& t, std::shared_ptr<Owner>& o) {
                   // Comes first, while the button is still inside the owner and can be found
                   // through it.
                   t.clicks->removeEventListenerAll(o.get());
                   t.runtime->stage().removeChild(o.get());
                   o.reset();
                 },
                 false},
        WaitCase{"the owner and its object are freed without any removal",
                 [](ClickTest& t, std::shared_ptr<Owner>& o) {
                   t.runtime->stage().removeChild(o.get());
                   // With the stage's hold gone this frees the owner, and the button with it, so
                   // the waiting call has to notice the loss without being told.
                   o.reset();
                 },
                 false},
        WaitCase{"the registration is removed and the owner freed",
                 [](ClickTest& t, std::shared_ptr<Owner>& o) {
                   // Removal alone would let the waiting call run; freeing the owner afterwards
                   // must still stop it.
                   t.clicks->removeEventListener(o->button.get());
                   t.runtime->stage().removeChild(o.get());
                   o.reset();
                 },
                 false},
        WaitCase{"the click manager is gone", [](ClickTest& t, std::shared_ptr<Owner>&) { t.clicks.reset(); }, false}));

TEST_F(ClickTest, RemoveAllKeepsTheContainersRecordAndForgetsWhatIsInside) {
  auto container = box(0, 0, 400);
  auto child = box(0, 0, 100, container.get());
  auto grandchild = box(0, 0, 50, child.get());
  auto movedOut = box(200, 0, 100, container.get());
  // Stored in the record before any handler exists; it is checked again after the removal and
  // after the next registration.
  clicks->setKey(container.get(), 3);
  clicks->addEventListener(container.get(), logs("container"));
  clicks->addEventListener(child.get(), logs("child"));
  clicks->addEventListener(grandchild.get(), logs("grandchild"));
  clicks->addEventListener(movedOut.get(), logs("moved out"));
  // Adding it to the stage takes it out of the container. Removal goes by the display tree at the
  // time of the call, not by where the object was when it was registered.
  runtime->stage().addChild(movedOut);  // no longer inside at the moment of the call
  clicks->removeEventListenerAll(container.get());

  ASSERT_TRUE(clicks->hitCheck(container.get()));
  EXPECT_EQ(clicks->recordOf(container.get())->key, 3);
  // The container's record stays, with its click handler taken out of it.
  EXPECT_FALSE(clicks->recordOf(container.get())->func2Flg);
  EXPECT_FALSE(clicks->hitCheck(child.get()));
  EXPECT_FALSE(clicks->hitCheck(grandchild.get()));
  EXPECT_TRUE(clicks->hitCheck(movedOut.get()));
  // This point lies on the grandchild, the child and the container, so one tap shows that none of
  // the three answers.
  tap(25, 25);
  tap(250, 50);
  EXPECT_EQ(joined(), "moved out");
  // A later registration on the container uses its old record again.
  clicks->addEventListener(container.get(), logs("again"));
  tap(25, 25);
  EXPECT_EQ(joined(), "moved out,again");
  EXPECT_EQ(clicks->recordOf(container.get())->key, 3);
}

// The record must not outlive its object: a new object may get the freed address and would then be
// taken for the old one.
TEST_F(ClickTest, ARecordWhoseObjectIsDestroyedIsForgotten) {
  auto a = box(0, 0);
  clicks->addEventListener(a.get(), logs("a"));
  runtime->stage().removeChild(a.get());
  a.reset();
  // The lost object must not make its old record match a search for null.
  EXPECT_EQ(clicks->recordOf(nullptr), nullptr);
  auto b = box(0, 0);
  clicks->addEventListener(b.get(), logs("b"));
  EXPECT_EQ(clicks->myClickArr.size(), 1u);
  tap(50, 50);
  EXPECT_EQ(joined(), "b");
}

// Each handler waits from its own event: the press is due at 1 ms and the release, made at 0.5, at
// 1.5. The last wait reaches 1.5 and runs them together, still in order. "over" leads although it
// was registered last, because the pointer enters the object before it presses it.
TEST_F(ClickTest, HandlersForSuccessiveEventsRunInTheirOrder) {
  auto a = box(0, 0);
  clicks->addEventListenerDownUp(a.get(), logs("down"), logs("up"));
  clicks->addEventListenerOver(a.get(), logs("over"));
  press(50, 50);
  waitMs(0.5);
  release(50, 50);
  waitMs(1);
  EXPECT_EQ(joined(), "over,down,up");
}

}  // namespace
