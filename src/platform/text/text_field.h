// A text field: plain text or a small markup subset (P with ALIGN, FONT with FACE,
// SIZE and COLOR, B, BR, entities), fixed or auto size, word wrap, and text metrics.
// Line breaks are held as CR, as the original runtime's text fields hold them.
// The rendered text is cached and drawn again only after a change.
// An input field also takes the player's typing while it has the focus (text_focus.h);
// it holds one line, and shows its caret and any unfinished input-method text.
#pragma once

#include <string>
#include <vector>

#include "platform/display_object.h"
#include "platform/render/surface.h"
#include "platform/text/text_format.h"

namespace platform {

class FontEngine;
class TextEditing;
struct TextStyle;

// Plain text made safe to put into markup: <, > and & as entities.
std::string escapeMarkup(const std::string& plain);

class TextField : public DisplayObject {
 public:
  TextField();

  TextFormat defaultTextFormat;
  bool wordWrap = false;
  bool multiline = false;
  bool selectable = true;
  bool border = false;
  uint32_t borderColor = 0x000000;
  bool background = false;
  uint32_t backgroundColor = 0xffffff;
  std::string autoSize = "none";  // "none", "left", "center", "right"
  // "dynamic": only the program sets the text; "input": the player can type into it.
  std::string type = "dynamic";
  // What typing may put into an input field: at most maxChars characters (0: no
  // limit) drawn from restrict, single characters and ranges such as "A-Z0-9"
  // (empty: any). The program's own setText is not limited.
  int maxChars = 0;
  std::string restrict;
  bool isInput() const { return type == "input"; }
  // A label of the art: text too big for the box is drawn smaller, one size at a
  // time, down to the smallest readable size (label_fit.h); the format stays as set.
  bool fitToBox = false;

  std::string text() const;
  void setText(const std::string& plain);
  void appendText(const std::string& plain);
  std::string htmlText() const;
  void setHtmlText(const std::string& markup);
  // Applies a format to the whole current text (and makes it the default).
  void setTextFormat(const TextFormat& format);
  // The format at the start of the text (the default when empty).
  TextFormat getTextFormat() const;

  double fieldWidth() const { return width_; }
  double fieldHeight() const { return height_; }
  void setWidth(double w) override;
  void setHeight(double h) override;

  double textWidth() const;
  double textHeight() const;
  int numLines() const;
  std::string lineText(int index) const;

  // One-line geometry for editing: the character boundary (counted in characters, not
  // bytes) nearest to x in the field's own coordinates, and whether a text fits on the
  // field's one line.
  size_t caretIndexAt(double x) const;
  bool fitsOneLine(const std::string& text) const;

  // What the lines cover, in the field's own coordinates (empty without text).
  Rect textBounds() const;
  // The factor the text is drawn at (below 1 when fitted to its box).
  double drawnScale() const;

  Rect ownBounds() const override;
  bool hitOwnContent(Point local) const override { return ownBounds().contains(local.x, local.y); }
  void drawContent(Canvas& canvas, const Matrix& m, const ColorTransform& ct, double a) const override;

 private:
  struct Run {
    std::string text;  // may hold '\r' paragraph breaks
    TextFormat format;
  };
  struct Segment {
    std::string text;
    TextFormat format;
    double width;
  };
  struct Line {
    std::vector<Segment> segments;
    double width = 0;
    double height = 0;
    std::string align = "left";
  };

  friend class TextEditing;

  void changed();
  void layout(FontEngine& engine) const;
  void layoutAt(FontEngine& engine, double scale) const;
  double lineLeft(const Line& line) const;
  void applyAutoSize(FontEngine& engine);
  TextStyle editingStyle() const;
  double lineStartX(FontEngine& engine, const std::string& lineText) const;
  void drawEditing(Canvas& canvas, const Matrix& m, const ColorTransform& ct, double a) const;

  std::vector<Run> runs_;
  double width_ = 100;
  double height_ = 100;

  mutable bool dirty_ = true;
  mutable const FontEngine* layoutEngine_ = nullptr;
  mutable std::vector<Line> lines_;
  mutable double textWidth_ = 0;
  mutable double textHeight_ = 0;
  mutable double fitScale_ = 1;
  mutable bool laidOutFitting_ = false;
  mutable Surface cache_;
  mutable bool cacheValid_ = false;
  const TextEditing* editing_ = nullptr;  // set while the field has the focus
};

using TextFieldPtr = std::shared_ptr<TextField>;

}  // namespace platform
