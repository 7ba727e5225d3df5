// The drawn error panel: where its parts sit, its button, and staying on top.
#include "system/SaveErrorPanelDisplay.h"

#include <gtest/gtest.h>

#include "platform/mouse_event.h"
#include "platform/runtime.h"
#include "platform/trace.h"

namespace {

// Views made here read the fixture through the host's callbacks: the sheet goes into `app`, which
// sits on the runtime's stage, so a test moves time on with `runFrames` and then looks at the
// children of `app`.
class PanelDisplay : public ::testing::Test {
 protected:
  void SetUp() override { platform::setTraceEcho(false); }

  std::shared_ptr<SaveErrorPanelDisplay> makeView(double width, double height) {
    SaveErrorPanelDisplay::Host host;
    host.parent = app;
    host.displayWidth = [width] { return width; };
    host.displayHeight = [height] { return height; };
    // Read through `this` at each call, so a test can flip `suspended` after the view is made;
    // width and height are copies fixed at creation.
    host.suspended = [this] { return suspended; };
    return std::make_shared<SaveErrorPanelDisplay>(host);
  }

  platform::Runtime runtime;
  // Declared after `runtime` because its initializer already uses the stage.
  std::shared_ptr<platform::Sprite> app = [this] {
    auto s = std::make_shared<platform::Sprite>();
    runtime.stage().addChild(s);
    return s;
  }();
  bool suspended = false;
};

}  // namespace

TEST_F(PanelDisplay, CoversTheDisplayWithTextAndButton) {
  auto view = makeView(640, 1270);
  SaveErrorPanel panel;
  panel.setView(view);
  int presses = 0;
  panel.show("一行目<br>二行目", "バックアップデータを使う", [&] { ++presses; });

  const auto& sheet = view->sheet();
  ASSERT_EQ(sheet->parent(), app.get());
  EXPECT_EQ(sheet->x, 0);
  EXPECT_EQ(sheet->y, -75);
  EXPECT_EQ(sheet->width(), 640);
  EXPECT_EQ(sheet->height(), 1270);
  const auto& text = view->messageField();
  EXPECT_EQ(text->x, 50);
  EXPECT_EQ(text->y, 50);
  // 540 leaves the same margin on both sides: 640 - 2 * 50.
  EXPECT_EQ(text->fieldWidth(), 540);
  EXPECT_EQ(text->text(), "一行目\r二行目");
  EXPECT_EQ(text->getTextFormat().size, 24);
  EXPECT_DOUBLE_EQ(text->fieldHeight(), text->textHeight() + 20);

  const auto& button = view->button();
  EXPECT_TRUE(button->visible);
  EXPECT_EQ(button->x, 100);
  EXPECT_DOUBLE_EQ(button->y, 50 + text->fieldHeight());
  platform::MouseEvent click(platform::MouseEvent::CLICK, true, 0, 0, false);
  button->dispatchEvent(click);
  EXPECT_EQ(presses, 1);

  // A message without a label replaces the earlier one: the button goes, and even a click sent
  // straight to it no longer runs the old callback.
  panel.show("終わり");
  EXPECT_FALSE(button->visible);
  button->dispatchEvent(click);
  EXPECT_EQ(presses, 1);
}

TEST_F(PanelDisplay, StaysOnTopUnlessSuspended) {
  auto view = makeView(640, 1120);
  view->show("x", "");
  auto cover = std::make_shared<platform::Sprite>();
  // The last child is drawn on top, so this covers the sheet until a frame passes with `suspended`
  // false.
  app->addChild(cover);
  suspended = true;
  runtime.runFrames(1);
  EXPECT_EQ(app->getChildAt(app->numChildren() - 1), cover);
  suspended = false;
  runtime.runFrames(1);
  EXPECT_EQ(app->getChildAt(app->numChildren() - 1), view->sheet());
  view->hide();
  EXPECT_EQ(view->sheet()->parent(), nullptr);
}
