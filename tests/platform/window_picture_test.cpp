// The stage as a window of any size shows it: fitted whole, and with every stroke of
// small text still there when the window is smaller than the stage.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "platform/backend/ttf_font_engine.h"
#include "platform/backend/window_picture.h"

using platform::Surface;
using platform::WindowPicture;
using platform::WindowView;

namespace {

int luma(uint32_t pixel) { return (((pixel >> 16) & 0xff) * 299 + ((pixel >> 8) & 0xff) * 587 + (pixel & 0xff) * 114) / 1000; }

// The smaller windows a person meets: a 1024 x 768 screen opens the window at
// 416 x 729; resized by hand to 500 x 600; a very small one.
struct WindowSize {
  int width, height;
};
constexpr WindowSize kSmallWindows[] = {{416, 729}, {500, 600}, {320, 560}, {213, 373}};

TEST(WindowPicture, FitsTheStageWholeAndCentredWithItsAspectKept) {
  struct Case {
    int width, height;
    WindowView view;
  };
  for (Case c : {Case{640, 1120, {0, 0, 640, 1120}}, Case{416, 729, {0, 0, 416, 728}}, Case{500, 600, {79, 0, 342, 600}},
                 Case{1280, 1200, {297, 0, 685, 1200}}, Case{640, 2000, {0, 440, 640, 1120}}, Case{1, 1, {0, 0, 1, 1}}}) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    WindowView v = platform::fitStage(c.width, c.height);
    EXPECT_EQ(v.x, c.view.x);
    EXPECT_EQ(v.y, c.view.y);
    EXPECT_EQ(v.width, c.view.width);
    EXPECT_EQ(v.height, c.view.height);
  }
  WindowView none = platform::fitStage(0, 500);
  EXPECT_EQ(none.width, 0);
}

TEST(WindowPicture, AtTheStagesOwnSizeShowsItsPixelsAsTheyAreAndBlackAroundThem) {
  Surface stage(640, 1120, 0xff336699);
  stage.setPixel32(0, 0, 0xffff0000);
  stage.setPixel32(639, 1119, 0xff00ff00);
  WindowPicture picture;
  Surface same = picture.draw(stage, 640, 1120);
  EXPECT_EQ(same.pixels, stage.pixels);
  Surface wide = picture.draw(stage, 700, 1120);  // bands of 30 pixels each side
  EXPECT_EQ(wide.getPixel32(0, 500), 0xff000000u);
  EXPECT_EQ(wide.getPixel32(699, 500), 0xff000000u);
  EXPECT_EQ(wide.getPixel32(30, 0), 0xffff0000u);
  EXPECT_EQ(wide.getPixel32(669, 1119), 0xff00ff00u);
}

// A line one stage pixel thin, at every place it can fall against the window's
// pixels, is still seen in a smaller window (a nearest-pixel scale drops a third of
// such lines at 416 x 729), and the picture as a whole keeps its brightness.
TEST(WindowPicture, AThinLineIsNeverDroppedInASmallerWindow) {
  for (WindowSize size : kSmallWindows) {
    WindowPicture picture;
    for (int offset = 0; offset < 8; ++offset) {
      SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height) + ", offset " + std::to_string(offset));
      Surface stage(640, 1120, 0xffffffff);
      const int row = 500 + offset, column = 300 + offset;
      for (int x = 100; x < 540; ++x) stage.setPixel32(x, row, 0xff000000);
      for (int y = 100; y < 1020; ++y) stage.setPixel32(column, y, 0xff000000);
      Surface shown = picture.draw(stage, size.width, size.height);
      const WindowView v = picture.view();
      const double sx = v.width / 640.0, sy = v.height / 1120.0;
      // However the line falls, some window pixel has at least half the share of it
      // that a window pixel's size allows.
      const int seen = static_cast<int>(255 * 0.45 * std::min(sx, sy));
      // Across the horizontal line, in the middle of its length.
      int darkest = 255;
      for (int y = v.y + static_cast<int>((row - 2) * sy); y <= v.y + static_cast<int>((row + 3) * sy); ++y)
        darkest = std::min(darkest, luma(shown.getPixel32(v.x + static_cast<int>(320 * sx), y)));
      EXPECT_LE(darkest, 255 - seen) << "the horizontal line is gone";
      darkest = 255;
      for (int x = v.x + static_cast<int>((column - 2) * sx); x <= v.x + static_cast<int>((column + 3) * sx); ++x)
        darkest = std::min(darkest, luma(shown.getPixel32(x, v.y + static_cast<int>(800 * sy))));
      EXPECT_LE(darkest, 255 - seen) << "the vertical line is gone";
      // The ink of both lines, in the window's terms, is what the stage has.
      double stageInk = 0, shownInk = 0;
      for (uint32_t p : stage.pixels) stageInk += 255 - luma(p);
      for (int y = v.y; y < v.y + v.height; ++y)
        for (int x = v.x; x < v.x + v.width; ++x) shownInk += 255 - luma(shown.getPixel32(x, y));
      const double expected = stageInk * v.width * v.height / (640.0 * 1120.0);
      EXPECT_NEAR(shownInk, expected, expected * 0.03);
    }
  }
}

// The labels the title shows at its foot, as their placeholders draw them: the stroke
// of each long-vowel mark ー is still there in a small window.
TEST(WindowPicture, TheLongVowelMarksOfSmallLabelsStayInASmallWindow) {
  auto fonts = platform::TtfFontEngine::open("");
  if (!fonts) GTEST_SKIP() << "no Japanese font is installed (scripts/install-deps.sh)";
  struct Label {
    std::string text;
    double size;
    int x, y;  // the caption's place on the title
    uint32_t box;
  };
  const Label labels[] = {{"データ引き継ぎ", 18, 214, 1039, 0xffffe0a0}, {"プライバシーポリシー", 16, 439, 1039, 0xffe8e8e8}};
  for (const Label& label : labels) {
    platform::TextStyle style;
    style.size = label.size;
    style.color = 0xff202020;
    const Surface caption = fonts->render(label.text, style);
    ASSERT_FALSE(caption.empty());
    Surface stage(640, 1120, 0xffffffff);
    for (int y = 1020; y < 1100; ++y)
      for (int x = label.x - 10; x < label.x + 200; ++x) stage.setPixel32(x, y, label.box);
    for (int y = 0; y < caption.height; ++y)
      for (int x = 0; x < caption.width; ++x) {
        const uint32_t ink = caption.row(y)[x], bg = stage.row(label.y + y)[label.x + x];
        const uint32_t keep = 255 - (ink >> 24);
        auto mix = [&](int shift) { return (((ink >> shift) & 0xff) + ((bg >> shift) & 0xff) * keep / 255) << shift; };
        stage.row(label.y + y)[label.x + x] = 0xff000000u | mix(16) | mix(8) | mix(0);
      }
    // Each ー: its columns from the advances before and after it, its rows from its ink.
    std::string before;
    for (const std::string& ch : platform::utf8Characters(label.text)) {
      if (ch != "ー") {
        before += ch;
        continue;
      }
      const int left = label.x + static_cast<int>(std::ceil(fonts->measure(before, style))) + 2;
      const int right = label.x + static_cast<int>(fonts->measure(before + ch, style)) - 2;
      before += ch;
      int top = 1120, bottom = -1, stroke = 0;
      for (int y = label.y; y < label.y + caption.height; ++y)
        for (int x = left; x < right; ++x) {
          const int dark = luma(label.box) - luma(stage.getPixel32(x, y));
          stroke = std::max(stroke, dark);
          if (dark > 40) top = std::min(top, y), bottom = std::max(bottom, y);
        }
      ASSERT_LE(top, bottom) << "the stage picture has no ー in " << label.text;
      for (WindowSize size : kSmallWindows) {
        SCOPED_TRACE(label.text + " at " + std::to_string(size.width) + " x " + std::to_string(size.height));
        WindowPicture picture;
        const Surface shown = picture.draw(stage, size.width, size.height);
        const WindowView v = picture.view();
        const double sx = v.width / 640.0, sy = v.height / 1120.0;
        // The window's darkest pixel in each of the mark's columns, across its rows,
        // has at least half the share of the stroke that a window pixel's size allows.
        const int enough = static_cast<int>(stroke * 0.45 * std::min(1.0, (bottom - top + 1) * sy));
        int seen = 0, columns = 0;
        for (int x = v.x + static_cast<int>(std::ceil(left * sx)); x < v.x + static_cast<int>(right * sx); ++x) {
          int darkest = 0;
          for (int y = v.y + static_cast<int>(top * sy); y <= v.y + static_cast<int>((bottom + 1) * sy); ++y)
            darkest = std::max(darkest, luma(label.box) - luma(shown.getPixel32(x, y)));
          ++columns;
          if (darkest >= enough) ++seen;
        }
        ASSERT_GT(columns, 0);
        EXPECT_EQ(seen, columns) << "the ー of " << label.text << " is faint or gone in " << columns - seen << " of "
                                 << columns << " columns";
      }
    }
  }
}

}  // namespace
