// Software drawing, pictures and text fields.
#include <gtest/gtest.h>

#include "platform/bitmap.h"
#include "platform/bitmap_data.h"
#include "platform/render/canvas.h"
#include "platform/render/display_renderer.h"
#include "platform/sprite.h"
#include "platform/text/text_field.h"
#include "runtime_fixture.h"

using platform::BitmapData;
using platform::Sprite;
using platform::TextField;

namespace {

class RenderTest : public RuntimeTest {};

std::shared_ptr<Sprite> filled(uint32_t rgb, double w, double h, double alpha = 1) {
  auto s = std::make_shared<Sprite>();
  s->graphics.beginFill(rgb, alpha);
  s->graphics.drawRect(0, 0, w, h);
  s->graphics.endFill();
  return s;
}

TEST_F(RenderTest, DrawsRectanglesWithAlphaClampedAtOne) {
  auto holder = std::make_shared<Sprite>();
  auto black = filled(0x000000, 10, 10);
  black->alpha = 1.5;  // draws fully opaque
  auto half = filled(0xffffff, 10, 10);
  half->x = 10;
  half->alpha = 0.5;
  holder->addChild(black);
  holder->addChild(half);
  BitmapData bd(20, 10, false, 0xffff0000);
  bd.draw(*holder);
  EXPECT_EQ(bd.getPixel32(5, 5), 0xff000000u);
  uint32_t mixed = bd.getPixel32(15, 5);
  EXPECT_EQ(mixed >> 16 & 0xff, 255u);
  EXPECT_NEAR(static_cast<int>(mixed >> 8 & 0xff), 128, 1);
}

TEST_F(RenderTest, ShapesOffThePictureDrawNothing) {
  // A stage of three tiles seen on its first tile has boxes far to the right and left.
  auto holder = std::make_shared<Sprite>();
  for (double x : {-2000.0, 1280.0, 10.0}) {
    auto box = filled(0x00ff00, 300, 10);
    box->x = x;
    holder->addChild(box);
  }
  BitmapData bd(20, 10, true, 0);
  bd.draw(*holder);
  EXPECT_EQ(bd.getPixel32(15, 5), 0xff00ff00u);
  EXPECT_EQ(bd.getPixel32(5, 5), 0u);
}

TEST_F(RenderTest, ACaptionOfAShapePartlyOffThePictureShowsInTheShapesPartOnIt) {
  // A white box 200 wide with a black caption in its middle, on a grey picture 300 wide.
  struct Case {
    double boxX;
    int firstInk, lastInk;  // columns with ink; -1: none drawn
  };
  auto box = filled(0xffffff, 200, 40);
  box->graphics.drawCaption("みず", {0, 0, 200, 40}, 20, 0xff000000, 0.5, 0.5);
  auto inkColumns = [&](double boxX) {
    auto holder = std::make_shared<Sprite>();
    box->x = boxX;
    holder->addChild(box);
    BitmapData bd(300, 40, false, 0xff808080);
    bd.draw(*holder);
    holder->removeChild(box.get());
    int first = -1, last = -1;
    for (int x = 0; x < 300; ++x)
      for (int y = 0; y < 40; ++y)
        if ((bd.getPixel32(x, y) & 0xff) < 0x60) {
          if (first < 0) first = x;
          last = x;
        }
    return std::pair{first, last};
  };
  auto [left, right] = inkColumns(0);  // wholly in: in the middle of its box
  ASSERT_GT(left, 50);
  const int width = right - left;
  const Case cases[] = {
      {-100, 0, width},                 // its middle is off the left edge: held at the edge
      {200, 299 - width, 299},          // off the right edge the same
      {-200 + width / 2.0, -1, -1},       // too little of the box on the picture to hold it
      {-40, left - 40, right - 40},     // its own place is in: where it always is
      {-100.0 - width - 4, -1, -1},       // its own place is wholly off: not pulled along the edge
  };
  for (const Case& c : cases) {
    auto [first, last] = inkColumns(c.boxX);
    EXPECT_NEAR(first, c.firstInk, 2) << "box at " << c.boxX;
    EXPECT_NEAR(last, c.lastInk, 2) << "box at " << c.boxX;
  }
}

TEST_F(RenderTest, HiddenChildrenAndColourTransforms) {
  auto holder = std::make_shared<Sprite>();
  auto hidden = filled(0x00ff00, 10, 10);
  hidden->visible = false;
  auto tinted = filled(0x808080, 10, 10);
  tinted->x = 10;
  tinted->colorTransform = platform::ColorTransform::tint(0xffffff, 1.0);  // full white
  holder->addChild(hidden);
  holder->addChild(tinted);
  BitmapData bd(20, 10, true, 0);
  bd.draw(*holder);
  EXPECT_EQ(bd.getPixel32(5, 5), 0u);
  EXPECT_EQ(bd.getPixel32(15, 5), 0xffffffffu);
}

TEST_F(RenderTest, RotatedAndScaledBitmaps) {
  auto src = std::make_shared<BitmapData>(4, 2, false, 0xff0000ff);
  auto bmp = std::make_shared<platform::Bitmap>(src);
  auto holder = std::make_shared<Sprite>();
  holder->addChild(bmp);
  bmp->x = 5;
  bmp->rotation = 90;  // 4 wide becomes 4 tall, to the left of x
  bmp->scaleX = 2;
  BitmapData bd(10, 10, true, 0);
  bd.draw(*holder);
  EXPECT_EQ(bd.getPixel32(4, 1), 0xff0000ffu);
  EXPECT_EQ(bd.getPixel32(4, 7), 0xff0000ffu);
  EXPECT_EQ(bd.getPixel32(6, 1), 0u);
}

TEST_F(RenderTest, PngRoundTripsSize) {
  BitmapData bd(3, 2, true, 0x80ff0000);
  auto png = bd.encodePng();
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png[1], 'P');
  EXPECT_EQ(png[2], 'N');
  EXPECT_EQ(png[3], 'G');
}

TEST_F(RenderTest, TextMarkupRoundTrip) {
  TextField tf;
  tf.defaultTextFormat.size = 24;
  tf.setHtmlText("あ");
  std::string html = tf.htmlText();
  // The typewriter splits its field's markup around one character.
  auto at = html.find("あ");
  ASSERT_NE(at, std::string::npos);
  EXPECT_NE(html.substr(0, at).find("SIZE=\"24\""), std::string::npos);
  tf.setHtmlText(html.substr(0, at) + "ab<FONT COLOR=\"#FF0000\" SIZE=\"30\">c</FONT>" + html.substr(at + 3));
  EXPECT_EQ(tf.text(), "abc");
  EXPECT_NE(tf.htmlText().find("<FONT SIZE=\"30\" COLOR=\"#FF0000\">c</FONT>"), std::string::npos);
  tf.setHtmlText("一行目<br>二行目&amp;");
  EXPECT_EQ(tf.text(), "一行目\r二行目&");
  EXPECT_EQ(tf.numLines(), 2);
}

TEST_F(RenderTest, TextMetricsAndWrapping) {
  TextField tf;
  tf.defaultTextFormat.size = 20;
  tf.setWidth(104);  // 100 inside the gutters: five wide characters a line
  tf.wordWrap = true;
  tf.setText("あいうえおかきくけこさ");
  EXPECT_EQ(tf.numLines(), 3);
  EXPECT_DOUBLE_EQ(tf.textWidth(), 100);
  EXPECT_DOUBLE_EQ(tf.textHeight(), 3 * 25);
  tf.setText("line1\nline2\r\nline3");
  EXPECT_EQ(tf.text(), "line1\rline2\rline3") << "breaks are held as CR";
  TextField grow;
  grow.autoSize = "left";
  grow.defaultTextFormat.size = 20;
  grow.setText("abcd");
  EXPECT_DOUBLE_EQ(grow.fieldWidth(), 4 * 10 + 4);
}

}  // namespace
