// How a pressed object looks: the tint of its press lightness (never on the
// application object, a scene, a move area or an invisible object), the rest
// lightness after the press, and frame 2 of a click-with-frames clip.
#include <functional>

#include "Main.h"
#include <ostream>

#include "click_fixture.h"
#include "platform/library.h"
#include "platform/movie_clip.h"
#include "system/IFScene.h"
#include "support/unstarted_main.h"

namespace {

// Objects are pressed and released on a bare runtime, and their colour transform or current frame
// is read back straight away, because the look changes during the touch while the handlers still
// wait for their 1 ms. The tint follows from a lightness between -1 and 1 kept in the object's
// click record. Registering resets that press lightness to the manager's common value, so the
// tests set their own afterwards. Some objects must keep their colours, and the small types here
// stand for those cases.
struct AppObject : testsupport::UnstartedMain {
  AppObject() : UnstartedMain() {}
};

// A sprite with empty scene methods: being an IFScene is all that sets it apart from a plain box,
// and that alone must keep the tint off.
struct SceneObject : platform::Sprite, IFScene {
  void _start() override {}
  void play_loop(platform::Event&) override {}
  void _remove() override {}
  void _delete() override {}
  void _taiki() override {}
  void _fukki() override {}
  void _chudan() override {}
  void _active() override {}
};

struct TintCase {
  const char* what;
  double lightness;
  std::function<std::shared_ptr<platform::Sprite>()> make;  // null: a plain box
  // Runs after the click registration and before the press lightness is set; null when the case
  // needs no further registration.
  std::function<void(MyClickManager&, platform::DisplayObject*)> extra;
  double alpha;
  bool tinted;
  // Compared only when the case is tinted; the other rows fill them with zeros.
  double multiplier, offset;
};

void PrintTo(const TintCase& c, std::ostream* os) { *os << c.what; }

class ClickTintTest : public ClickTest, public ::testing::WithParamInterface<TintCase> {};

TEST_P(ClickTintTest, APressTintsByTheLightness) {
  const auto& c = GetParam();
  std::shared_ptr<platform::Sprite> obj;
  if (c.make) {
    obj = c.make();
    obj->graphics.beginFill(0x808080);
    obj->graphics.drawRect(0, 0, 100, 100);
    obj->graphics.endFill();
    runtime->stage().addChild(obj);
  } else {
    obj = box(0, 0);
  }
  obj->alpha = c.alpha;
  // Starts from a green effect and not from neutral colours, so that an object left alone can be
  // told from one that was reset to neutral.
  platform::ColorTransform before = platform::ColorTransform::tint(0x00ff00, 0.5);
  obj->colorTransform = before;
  clicks->addEventListener(obj.get(), logs("click"));
  if (c.extra) c.extra(*clicks, obj.get());
  // Must follow the registrations, which would put the common press lightness back.
  clicks->setDownMeido(obj.get(), c.lightness);
  press(50, 50);
  const auto& ct = obj->colorTransform;
  if (!c.tinted) {
    EXPECT_EQ(ct.redMultiplier, before.redMultiplier) << c.what;
    EXPECT_EQ(ct.greenOffset, before.greenOffset) << c.what;
    return;
  }
  EXPECT_DOUBLE_EQ(ct.redMultiplier, c.multiplier) << c.what;
  EXPECT_DOUBLE_EQ(ct.greenMultiplier, c.multiplier) << c.what;
  EXPECT_DOUBLE_EQ(ct.blueMultiplier, c.multiplier) << c.what;
  EXPECT_DOUBLE_EQ(ct.redOffset, c.offset) << c.what;
  EXPECT_DOUBLE_EQ(ct.blueOffset, c.offset) << c.what;
  // The tint is a colour change only; the object's transparency has to survive it.
  EXPECT_EQ(obj->alpha, c.alpha) << c.what;
  // The release applies the rest lightness, 0: neutral colours.
  release(50, 50);
  // No time has passed since the release, so the rest look does not wait for the click handler.
  EXPECT_TRUE(obj->colorTransform.isIdentity()) << c.what;
}

auto appObject = [] { return std::static_pointer_cast<platform::Sprite>(std::make_shared<AppObject>()); };
auto sceneObject = [] { return std::static_pointer_cast<platform::Sprite>(std::make_shared<SceneObject>()); };
// The handler does nothing; having a move registration is what marks the object as a move area.
auto withMove = [](MyClickManager& m, platform::DisplayObject* o) { m.addEventListenerMove(o, [](platform::MouseEvent&) {}); };

// The multiplier is 1 - |lightness| and the offset is 255 * lightness when that is positive,
// otherwise 0. So 0.3 gives 0.7 and 76.5, and -0.3 gives 0.7 and 0. At the ends the old colour
// vanishes: -1 gives 0 and 0, 1 gives 0 and 255. Lightness 0 gives 1 and 0, which also wipes an
// effect the object had before.
INSTANTIATE_TEST_SUITE_P(
    Lightness, ClickTintTest,
    ::testing::Values(TintCase{"darker", -0.3, nullptr, nullptr, 1, true, 0.7, 0},
                      TintCase{"lighter", 0.3, nullptr, nullptr, 1, true, 0.7, 76.5},
                      TintCase{"black", -1, nullptr, nullptr, 1, true, 0, 0},
                      TintCase{"white", 1, nullptr, nullptr, 1, true, 0, 255},
                      TintCase{"neutral clears a colour effect", 0, nullptr, nullptr, 1, true, 1, 0},
                      TintCase{"half transparent keeps its alpha", 0.3, nullptr, nullptr, 0.5, true, 0.7, 76.5},
                      TintCase{"alpha 0 is never tinted", 0.3, nullptr, nullptr, 0, false, 0, 0},
                      TintCase{"the application object", 0.3, appObject, nullptr, 1, false, 0, 0},
                      TintCase{"a scene", 0.3, sceneObject, nullptr, 1, false, 0, 0},
                      TintCase{"an object with a move registration", 0.3, nullptr, withMove, 1, false, 0, 0}));

TEST_F(ClickTest, TheRestLightnessAppliesAtOnceAndAfterEveryPress) {
  auto a = box(0, 0);
  clicks->addEventListener(a.get(), logs("click"));
  // Applied without any press: -0.5 gives a multiplier of 1 - 0.5.
  clicks->setDefaultMeido(a.get(), -0.5);
  EXPECT_DOUBLE_EQ(a->colorTransform.redMultiplier, 0.5);
  press(50, 50);
  EXPECT_DOUBLE_EQ(a->colorTransform.redMultiplier, 1);  // common press lightness 0
  move(500, 500);                                         // leaving ends the press
  EXPECT_DOUBLE_EQ(a->colorTransform.redMultiplier, 0.5);
}

// A refused registration still has a side effect: the object's own press lightness of -1 falls
// back to the common 0.25. A leave registration, new or repeated, does not do that. Code that
// wants its own lightness has to set it after the last click registration.
TEST_F(ClickTest, TheCommonPressLightnessIsGivenEvenWhenARegistrationIsRefused) {
  clicks = std::make_unique<MyClickManager>(0.25);
  auto a = box(0, 0);
  clicks->addEventListener(a.get(), logs("first"));
  clicks->setDownMeido(a.get(), -1);
  clicks->addEventListenerDown(a.get(), logs("refused"));
  EXPECT_EQ(clicks->recordOf(a.get())->meido, 0.25);
  clicks->addEventListenerOut(a.get(), logs("out"));  // leave does not touch it
  clicks->setDownMeido(a.get(), -1);
  clicks->addEventListenerOut(a.get(), logs("again"));
  EXPECT_EQ(clicks->recordOf(a.get())->meido, -1);
}

TEST_F(ClickTest, ClickWithFramesShowsFrameTwoWhilePressed) {
  // The library is shared by the whole process, so symbols are cleared here and again at the end
  // to keep tests apart.
  platform::Library::global().clearSymbols();
  platform::Library::global().loadText(
      R"({"symbols": [{"class": "TwoFaceBtn", "frames": 2, "box": {"x": 0, "y": 0, "w": 100, "h": 100, "color": "#808080"}}]})",
      "click_look.json");
  auto clip = platform::Library::global().createClip("TwoFaceBtn");
  runtime->stage().addChild(clip);
  // Leaves the clip playing from frame 2, so that the registration has to both rewind and stop it.
  clip->gotoAndPlay(2);
  clicks->addEventListener2(clip.get(), logs("click"));
  EXPECT_EQ(clip->currentFrame(), 1);
  EXPECT_FALSE(clip->isPlaying());
  press(50, 50);
  EXPECT_EQ(clip->currentFrame(), 2);
  release(50, 50);
  EXPECT_EQ(clip->currentFrame(), 1);
  press(50, 50);
  move(500, 500);
  EXPECT_EQ(clip->currentFrame(), 1) << "leaving shows the rest frame";
  release(500, 500);
  waitMs(1);
  // Two presses but one click: the second press ended when the pointer left.
  EXPECT_EQ(joined(), "click");
  platform::Library::global().clearSymbols();
}

}  // namespace
