// Eased moves: the glide's positions step by step, the fall's bounces and its end.
#include "lib/MyMove.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/sprite.h"

namespace {

// Fixture with a step counter, a record of the sounds played and one sprite for the moves to act
// on. The move advances only when step() calls play_loop(), so a test decides exactly how far it
// has got.
class MyMoveTest : public ::testing::Test {
 protected:
  // The lambda uses steps and sounds through this, so both are declared before move: members are
  // built in declaration order and destroyed in reverse.
  MyMoveTest() : move([this](const std::string& name) { sounds.push_back({steps, name}); }) {
    obj = std::make_shared<platform::Sprite>();
  }
  void step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      // Counted before play_loop(), so a sound played during the nth step is recorded with n.
      ++steps;
      move.play_loop();
    }
  }
  // Steps until the move ends; the number of steps it took.
  int runToEnd(int limit = 1000) {
    // The counter runs on through the whole test, so the length is a difference; it is 0 when no
    // move is under way. The limit ends the loop if a move never does.
    int start = steps;
    while (move.getMoveFlg() != MyMove::MOVE_NONE && steps - start < limit) step();
    return steps - start;
  }

  int steps = 0;
  std::vector<std::pair<int, std::string>> sounds;  // step, name
  MyMove move;
  std::shared_ptr<platform::Sprite> obj;
};

}  // namespace

TEST_F(MyMoveTest, GlideCoversAFifthOfTheRemainingWayEachStep) {
  const std::vector<std::pair<int, double>> expected = {{1, 20}, {2, 36}, {3, 48.8}, {4, 59.04}, {10, 89.2626},
                                                        {20, 98.8471}};
  obj->x = 0;
  obj->y = 50;
  move.moveSet(obj, 100, 50);
  ASSERT_EQ(move.getMoveFlg(), MyMove::MOVE_EASE);
  for (const auto& [n, x] : expected) {
    // The row holds a total since the start of the test, so only the difference is stepped and the
    // rows must be in ascending order.
    step(n - steps);
    EXPECT_NEAR(obj->x, x, 1e-3) << "after step " << n;
    EXPECT_NEAR(obj->y, 50, 1e-9);
    EXPECT_EQ(move.getMoveFlg(), MyMove::MOVE_EASE) << "still moving after step " << n;
  }
  // The way left after n steps is 100 * 0.8^n: about 1.15 after 20 and 0.92 after 21. Below 1 the
  // sprite is put on the target, which is why x can be compared exactly.
  step();
  EXPECT_EQ(steps, 21);
  EXPECT_EQ(obj->x, 100) << "exactly on the target";
  EXPECT_EQ(move.getMoveFlg(), MyMove::MOVE_NONE);
}

TEST_F(MyMoveTest, GlideLengthsAndDirections) {
  // from, to, steps to the end, position after the first step
  const std::vector<std::tuple<platform::Point, platform::Point, int, platform::Point>> cases = {
      {{356, 0}, {0, 0}, 27, {284.8, 0}},  // the sticker frame sliding in
      {{0, 0}, {30, 40}, 18, {6, 8}},
      {{10, 10}, {10, -90}, 21, {10, -10}},
      {{5, 5}, {5, 5}, 1, {5, 5}},  // already there: done at the first step
      {{0, 0}, {0.5, 0}, 1, {0.5, 0}},
  };
  // The straight-line distance decides the length: (30, 40) is 50 away and takes 18 steps, while
  // 40 on its own would take 17.
  for (const auto& [from, to, count, first] : cases) {
    obj->x = from.x;
    obj->y = from.y;
    move.moveSet(obj, to.x, to.y);
    step();
    EXPECT_NEAR(obj->x, first.x, 1e-9);
    EXPECT_NEAR(obj->y, first.y, 1e-9);
    // The 1 is the step already taken above; a move that ended in it adds 0 from runToEnd().
    EXPECT_EQ(1 + runToEnd(), count) << from.x << "," << from.y << " to " << to.x << "," << to.y;
    EXPECT_EQ(obj->x, to.x);
    EXPECT_EQ(obj->y, to.y);
  }
}

TEST_F(MyMoveTest, GlideSpeedIsTheShareKept) {
  move.moveSet(obj, 100, 0, 0.5);
  step();
  EXPECT_DOUBLE_EQ(obj->x, 50);
  step();
  EXPECT_DOUBLE_EQ(obj->x, 75);
  EXPECT_EQ(runToEnd(), 5) << "100 halved below 1 after 7 steps";
}

TEST_F(MyMoveTest, NothingMovesWithoutAStepOrAfterStop) {
  move.moveSet(obj, 100, 100);
  EXPECT_EQ(obj->x, 0) << "not advanced: stays";
  step(2);
  // Two steps have brought the sprite to 36 on both axes. Stopping does not freeze it there but
  // puts it on the target.
  move.moveAllStop();
  EXPECT_EQ(obj->x, 100);
  EXPECT_EQ(obj->y, 100);
  EXPECT_EQ(move.getMoveFlg(), MyMove::MOVE_NONE);
  obj->x = 7;
  step(3);
  EXPECT_EQ(obj->x, 7) << "a stopped move lets go of the object";
  move.moveAllStop();
  EXPECT_EQ(obj->x, 7);
}

TEST_F(MyMoveTest, ANewMoveReplacesTheOneUnderWay) {
  move.moveSet(obj, 100, 0);
  step(2);
  ASSERT_NEAR(obj->x, 36, 1e-9);
  // The new target keeps x where it already is, so a pull left over from the old one would show: x
  // would go on to 48.8.
  move.moveSet(obj, 36, 100);
  step();
  EXPECT_NEAR(obj->x, 36, 1e-9) << "the old target is forgotten, unreached";
  EXPECT_NEAR(obj->y, 20, 1e-9);
}

TEST_F(MyMoveTest, RemoveDropsTheObject) {
  move.moveSet(obj, 100, 0);
  // Unlike moveAllStop(), this leaves the sprite where it is.
  move._remove();
  step();
  EXPECT_EQ(obj->x, 0);
  EXPECT_EQ(move.getMoveFlg(), MyMove::MOVE_NONE);
}

TEST_F(MyMoveTest, FallOf300BouncesFourTimesAndSettles) {
  // The values fit a speed that becomes 0.99 times itself plus 2.5 at each step: 7.45, then
  // 9.8755, which makes 17.3255. Step 14 would reach about 316.4, so y is held at 300 and the
  // speed of 37.16 turns into -14.86, 0.4 of it reversed; step 15 then moves by -12.21. Step 19 is
  // the top of the first rebound.
  const std::vector<std::pair<int, double>> expected = {{1, 7.45},        {2, 17.3255},  {13, 279.272413},
                                                        {14, 300},        {15, 287.785719}, {19, 264.889116},
                                                        {24, 292.761452}, {25, 300},    {28, 299.777067}};
  obj->x = 40;
  move.moveSetGravity(obj, 40, 300, "SE_BOUND");
  ASSERT_EQ(move.getMoveFlg(), MyMove::MOVE_GRAVITY);
  for (const auto& [n, y] : expected) {
    step(n - steps);
    EXPECT_NEAR(obj->y, y, 1e-6) << "after step " << n;
    EXPECT_EQ(obj->x, 40);
  }
  EXPECT_EQ(runToEnd(), 2);
  EXPECT_EQ(steps, 30);
  EXPECT_EQ(obj->y, 300);
  const std::vector<std::pair<int, std::string>> bounces = {
      {14, "SE_BOUND_1"}, {25, "SE_BOUND_2"}, {29, "SE_BOUND_3"}, {30, "SE_BOUND_4"}};
  EXPECT_EQ(sounds, bounces);
}

TEST_F(MyMoveTest, FallPicksTheAxisAndDirection) {
  // to, the coordinate that moves at step 1 and its value
  const std::vector<std::tuple<platform::Point, char, double>> cases = {
      {{100, -200}, 'y', -7.45},  // above: upwards, even with a sideways part
      {{300, 300}, 'y', 7.45},    // below
      {{-300, 0}, 'x', -7.45},    // left
      {{300, 0}, 'x', 7.45},      // right
  };
  // A difference in y makes the fall vertical; x is the falling axis only when y is already right.
  for (const auto& [to, axis, value] : cases) {
    obj->x = 0;
    obj->y = 0;
    sounds.clear();
    move.moveSetGravity(obj, to.x, to.y, "SE_X");
    step();
    EXPECT_NEAR(axis == 'y' ? obj->y : obj->x, value, 1e-9);
    EXPECT_EQ(axis == 'y' ? obj->x : obj->y, 0) << "only the falling axis moves";
    runToEnd();
    // The sideways part is not lost: for (100, -200) x is still 0 after the first step but 100 at
    // the end.
    EXPECT_EQ(obj->x, to.x);
    EXPECT_EQ(obj->y, to.y);
    EXPECT_EQ(sounds.size(), 4u);
  }
}

TEST_F(MyMoveTest, EveryFallEndsOnTheTargetAfterAtMostFourBounces) {
  for (double d : {1.0, 5.0, 50.0, 300.0, 2000.0, 10000.0}) {
    obj->x = 0;
    obj->y = 0;
    sounds.clear();
    move.moveSetGravity(obj, 0, d, "SE_X");
    double lowest = 0;
    int n = 0;
    while (move.getMoveFlg() != MyMove::MOVE_NONE && n < 1000) {
      step();
      ++n;
      // y grows downwards, so the lowest point is the largest y.
      lowest = std::max(lowest, obj->y);
    }
    EXPECT_LT(n, 1000) << d;
    EXPECT_EQ(obj->y, d);
    EXPECT_LE(lowest, d) << "never below the ground";
    EXPECT_LE(sounds.size(), 4u);
  }
}

TEST_F(MyMoveTest, FallOntoTheSpotStartsNothing) {
  obj->x = 10;
  obj->y = 20;
  // This glide gives the fall something to cancel. If it went on, the next step would take the
  // sprite to (28, 36).
  move.moveSet(obj, 100, 100);
  move.moveSetGravity(obj, 10, 20, "SE_X");
  EXPECT_EQ(move.getMoveFlg(), MyMove::MOVE_NONE);
  step(5);
  EXPECT_EQ(obj->x, 10);
  EXPECT_EQ(obj->y, 20);
  EXPECT_TRUE(sounds.empty());
}

TEST(MyMoveDefaultSound, BouncesUseTheGamesPlayerUnlessGivenOne) {
  std::vector<std::string> played;
  MyMove::setDefaultSoundPlayer([&](const std::string& name) { played.push_back(name); });
  auto obj = std::make_shared<platform::Sprite>();
  MyMove move;
  move.moveSetGravity(obj, 0, 300, "SE_Y");
  for (int i = 0; i < 40; ++i) move.play_loop();
  // The default player is static and holds a reference to the local vector, so it is taken away
  // before the vector goes out of scope.
  MyMove::setDefaultSoundPlayer(nullptr);
  EXPECT_EQ(played, (std::vector<std::string>{"SE_Y_1", "SE_Y_2", "SE_Y_3", "SE_Y_4"}));
  MyMove silent;
  // The first fall left the sprite at 300, so this is a real fall upwards with its bounces, not
  // the case of being there already.
  silent.moveSetGravity(obj, 0, 0, "SE_Y");
  for (int i = 0; i < 40; ++i) silent.play_loop();  // no player: no crash
  EXPECT_EQ(obj->y, 0);
}
