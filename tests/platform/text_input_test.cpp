// Typing into input fields: the focus a press gives and takes, the caret, what the
// field keeps of what is typed, the editing keys against the back key, the input
// method's unfinished text, and the window's text input.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/backend/sdl_window.h"
#include "platform/bitmap_data.h"
#include "platform/mouse_event.h"
#include "platform/sprite.h"
#include "platform/text/text_editing.h"
#include "platform/text/text_field.h"
#include "runtime_fixture.h"

using platform::KeyboardEvent;
using platform::TextField;
using IK = platform::Runtime::InputKind;

namespace {

// The plain font engine: at size 36 a Latin character is 18 wide, a Japanese one 36;
// text starts 2 in from the field's left edge.
class TextInputTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    panel = std::make_shared<platform::Sprite>();
    panel->graphics.beginFill(0x808080);
    panel->graphics.drawRect(0, 0, 640, 1120);
    panel->graphics.endFill();
    stage().addChild(panel);
    field = addField(100, 100, "input");
    label = addField(100, 300, "dynamic");
    label->setText("label");
    app().addEventListener(KeyboardEvent::KEY_DOWN, [this](platform::Event& e) {
      keysSeen.push_back(e.as<KeyboardEvent>()->keyCode());
    });
  }

  std::shared_ptr<TextField> addField(double x, double y, const std::string& type) {
    auto f = std::make_shared<TextField>();
    f->defaultTextFormat.size = 36;
    f->setWidth(320);
    f->setHeight(50);
    f->x = x;
    f->y = y;
    f->type = type;
    panel->addChild(f);
    return f;
  }
  platform::NativeApplication& app() { return runtime->app(); }
  void tap(double x, double y) {
    runtime->postInput(IK::Press, x, y);
    runtime->postInput(IK::Release, x, y);
    frames(1);
  }
  // A tap on the field, at a distance from its left edge.
  void tapField(const std::shared_ptr<TextField>& f, double fromLeft = 300) { tap(f->x + fromLeft, f->y + 25); }
  void type(const std::string& text) {
    runtime->postText(IK::Text, text);
    frames(1);
  }
  void key(int code) {
    runtime->postInput(IK::Key, 0, 0, code);
    frames(1);
  }
  std::shared_ptr<TextField> focused() { return runtime->textFocus().focused(); }
  size_t caret() { return runtime->textFocus().editing()->caret(); }

  std::shared_ptr<platform::Sprite> panel;
  std::shared_ptr<TextField> field, label;
  std::vector<int> keysSeen;
};

TEST_F(TextInputTest, ATapFocusesAnInputFieldWithTheCaretWhereTheFingerCameDown) {
  type("lost");  // nothing has the focus yet
  EXPECT_EQ(field->text(), "");
  tapField(field);
  ASSERT_EQ(focused(), field);
  type("abc");
  EXPECT_EQ(field->text(), "abc");
  EXPECT_EQ(caret(), 3u);
  tapField(field, 2 + 18 + 5);  // just right of the boundary between a and b
  EXPECT_EQ(caret(), 1u);
  type("あ");
  EXPECT_EQ(field->text(), "aあbc");
  key(KeyboardEvent::BACKSPACE);  // the whole character before the caret, not a byte of it
  EXPECT_EQ(field->text(), "abc");
  key(KeyboardEvent::LEFT);
  key(KeyboardEvent::BACKSPACE);  // at the start: nothing to delete
  EXPECT_EQ(field->text(), "abc");
  key(KeyboardEvent::END);
  type("d");
  EXPECT_EQ(field->text(), "abcd");

  tapField(label);  // other text fields take no typing, and end the editing
  EXPECT_EQ(focused(), nullptr);
  type("x");
  EXPECT_EQ(field->text(), "abcd");
  EXPECT_EQ(label->text(), "label");
  tapField(field);
  tap(600, 1000);  // anywhere else ends it too
  EXPECT_EQ(focused(), nullptr);
  EXPECT_TRUE(keysSeen.empty());
}

struct KeyCase {
  const char* name;
  bool focused;
  int key;
  const char* text;      // the field's text after the key (it held "abc")
  bool stillFocused;
  int gameSees;          // the key code the game is given, 0 for none
};

class TextInputKeys : public TextInputTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(TextInputKeys, EditingKeysGoToTheFocusedFieldAndOtherwiseAreTheBackKey) {
  const KeyCase& c = GetParam();
  tapField(field);
  type("abc");
  if (!c.focused) tap(600, 1000);
  key(c.key);
  EXPECT_EQ(field->text(), c.text);
  EXPECT_EQ(focused() != nullptr, c.stillFocused);
  EXPECT_EQ(keysSeen, c.gameSees ? std::vector<int>{c.gameSees} : std::vector<int>{});
  EXPECT_EQ(app().exitRequested, c.gameSees == KeyboardEvent::BACK);  // nobody prevents it here
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextInputKeys,
    ::testing::Values(KeyCase{"BackspaceDeletes", true, KeyboardEvent::BACKSPACE, "ab", true, 0},
                      KeyCase{"EscapeLeavesTheField", true, KeyboardEvent::ESCAPE, "abc", false, 0},
                      KeyCase{"BackKeyLeavesTheField", true, KeyboardEvent::BACK, "abc", false, 0},
                      KeyCase{"BackspaceUnfocusedIsBack", false, KeyboardEvent::BACKSPACE, "abc", false, KeyboardEvent::BACK},
                      KeyCase{"EscapeUnfocusedIsBack", false, KeyboardEvent::ESCAPE, "abc", false, KeyboardEvent::BACK},
                      KeyCase{"BackKeyUnfocused", false, KeyboardEvent::BACK, "abc", false, KeyboardEvent::BACK}),
    [](const auto& info) { return std::string(info.param.name); });

struct RuleCase {
  const char* name;
  int maxChars;
  const char* restrict;
  double width;
  const char* typed;
  const char* kept;
};

class TextInputRules : public TextInputTest, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(TextInputRules, TheFieldKeepsWhatItsRulesAllowWhetherTypedOrPasted) {
  const RuleCase& c = GetParam();
  field->maxChars = c.maxChars;
  field->restrict = c.restrict;
  field->setWidth(c.width);
  tapField(field, 10);
  type(c.typed);
  EXPECT_EQ(field->text(), c.kept);
  EXPECT_EQ(platform::TextEditing::asTyped(*field, c.typed), c.kept);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextInputRules,
    ::testing::Values(RuleCase{"ControlCharactersAndBreaksNever", 0, "", 320, "a\tb\nc\r", "abc"},
                      RuleCase{"LimitCountsCharactersNotBytes", 2, "", 320, "あいう", "あい"},
                      RuleCase{"RestrictTakesCharactersAndRanges", 0, "A-Z0-9_", 320, "aB3-Z_", "B3Z_"},
                      RuleCase{"FullWidthFromAnInputMethodComesHalfWidth", 0, " -~", 320, "ＫＹ０１　x", "KY01 x"},
                      RuleCase{"KanaIsRefusedByAnAsciiField", 0, " -~", 320, "かなK", "K"},
                      RuleCase{"NoMoreThanTheFieldShows", 0, "", 60, "abcdef", "abc"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextInputTest, TheInputMethodsUnfinishedTextWaitsAtTheCaretWithItsKeys) {
  tapField(field);
  type("ab");
  runtime->postText(IK::Composition, "かな", 1);
  frames(1);
  EXPECT_EQ(field->text(), "ab");
  EXPECT_EQ(runtime->textFocus().editing()->composition(), "かな");
  key(KeyboardEvent::BACKSPACE);  // the input method's own, not the field's nor the back key
  key(KeyboardEvent::ESCAPE);
  EXPECT_EQ(field->text(), "ab");
  EXPECT_EQ(focused(), field);
  EXPECT_TRUE(keysSeen.empty());
  type("仮名");
  EXPECT_EQ(field->text(), "ab仮名");
  EXPECT_EQ(runtime->textFocus().editing()->composition(), "");
}

TEST_F(TextInputTest, AFieldThatLeavesTheScreenLosesTheFocus) {
  tapField(field);
  panel->visible = false;
  key(KeyboardEvent::BACKSPACE);
  EXPECT_EQ(focused(), nullptr);
  EXPECT_EQ(keysSeen, std::vector<int>{KeyboardEvent::BACK});
  panel->visible = true;
  tapField(field);
  panel->removeChild(field.get());
  type("x");
  EXPECT_EQ(field->text(), "");
  EXPECT_EQ(focused(), nullptr);
}

// The caret blinks after the text; the unfinished text is drawn at the caret, underlined.
TEST_F(TextInputTest, TheCaretAndTheUnfinishedTextAreDrawn) {
  field->x = field->y = 0;
  field->defaultTextFormat.color = 0x0000ff;
  auto pixel = [&](int x, int y) {
    platform::BitmapData bd(320, 50, false, 0xffffffff);
    bd.draw(*panel);
    return bd.getPixel32(x, y);
  };
  const uint32_t ink = 0xff0000ff, paper = 0xff808080;
  const int afterAb = 2 + 2 * 18;
  field->setText("ab");
  EXPECT_EQ(pixel(afterAb, 20), paper);
  tapField(field);  // the caret goes to the end
  EXPECT_EQ(pixel(afterAb, 20), ink);
  runtime->runFrames(12);  // half a second on: the caret blinks off
  EXPECT_EQ(pixel(afterAb, 20), paper);
  runtime->postText(IK::Composition, "か", 1);
  frames(1);
  EXPECT_EQ(pixel(afterAb + 10, 2 + 45 - 1), ink);  // the underline below the unfinished text
  EXPECT_EQ(pixel(afterAb + 36, 20), ink);           // the caret after it
  EXPECT_EQ(pixel(afterAb, 20), paper);
}

// The window hands typed text, the input method's text and the editing keys to the
// runtime, and runs text input only while a field has the focus.
TEST_F(TextInputTest, TheWindowsTextInputFollowsTheFocus) {
  auto window = platform::SdlWindow::open(*runtime);
  ASSERT_TRUE(window) << "no window under the dummy video driver";
  platform::AppOptions options;
  options.frames = 1;
  EXPECT_FALSE(SDL_IsTextInputActive());
  runtime->textFocus().focus(field);
  window->run(options);
  EXPECT_TRUE(SDL_IsTextInputActive());

  auto push = [](SDL_Event ev) { SDL_PushEvent(&ev); };
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  SDL_strlcpy(text.text.text, "abあ", sizeof text.text.text);
  push(text);
  SDL_Event backspace{};
  backspace.type = SDL_KEYDOWN;
  backspace.key.keysym.sym = SDLK_BACKSPACE;
  push(backspace);
  SDL_Event editing{};
  editing.type = SDL_TEXTEDITING;
  SDL_strlcpy(editing.edit.text, "かな", sizeof editing.edit.text);
  editing.edit.start = 2;
  push(editing);
  window->run(options);
  EXPECT_EQ(field->text(), "ab");
  EXPECT_EQ(runtime->textFocus().editing()->composition(), "かな");

  tap(600, 1000);
  window->run(options);
  EXPECT_FALSE(SDL_IsTextInputActive());
  SDL_Event escape{};
  escape.type = SDL_KEYDOWN;
  escape.key.keysym.sym = SDLK_ESCAPE;
  push(escape);
  window->run(options);
  EXPECT_EQ(keysSeen, std::vector<int>{KeyboardEvent::BACK});
}

}  // namespace
