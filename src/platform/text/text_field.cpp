/*
 * Holds text as runs of one format each, lays it out into lines of segments and draws it through a
 * cached picture. Setters change the runs and call changed(), which marks layout and picture
 * stale; the getters and drawContent call layout first, which does its work when something it
 * depends on has changed. Inside the runs a line break is a single '\r', which layout, markup and
 * line counting rely on. Markup is read into runs with a stack of formats and written back
 * paragraph by paragraph. While a field is being edited, drawing goes through the editing state as
 * well.
 */
#include "platform/text/text_field.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/render/canvas.h"
#include "platform/runtime.h"
#include "platform/text/font_engine.h"
#include "platform/text/label_fit.h"
#include "platform/text/line_breaking.h"
#include "platform/text/text_editing.h"

namespace platform {

namespace {

const double kGutter = 2;  // blank border inside the box, on each side

// Turns "\r\n" and "\n" into one '\r', so "a\r\nb\nc" becomes "a\rb\rc". Text must pass through
// here before it enters the runs, since the layout breaks paragraphs at '\r' alone.
std::string normaliseBreaks(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\r') {
      out += '\r';
      if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
    } else if (s[i] == '\n') {
      out += '\r';
    } else {
      out += s[i];
    }
  }
  return out;
}

std::string upper(std::string s) {
  // The cast matters: toupper is undefined for negative values, which bytes of UTF-8 text may be
  // as plain char.
  for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string decodeEntities(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '&') {
      out += s[i];
      continue;
    }
    size_t semi = s.find(';', i);
    // A semicolon more than eight bytes away does not belong to this ampersand, which then stays
    // as ordinary text.
    if (semi == std::string::npos || semi - i > 8) {
      out += s[i];
      continue;
    }
    std::string name = s.substr(i + 1, semi - i - 1);
    if (name == "lt") out += '<';
    else if (name == "gt") out += '>';
    else if (name == "amp") out += '&';
    else if (name == "quot") out += '"';
    else if (name == "apos") out += '\'';
    else if (name == "nbsp") out += ' ';
    else {
      // Unknown names stay as written, ampersand and semicolon included.
      out += s.substr(i, semi - i + 1);
    }
    i = semi;
  }
  return out;
}

std::string colorText(uint32_t rgb) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "#%06X", rgb & 0xffffff);
  return buf;
}

std::string sizeText(double size) {
  char buf[32];
  // Whole sizes are written without a fraction: 24 gives "24" and 12.5 gives "12.5".
  if (size == std::floor(size)) std::snprintf(buf, sizeof buf, "%d", static_cast<int>(size));
  else std::snprintf(buf, sizeof buf, "%g", size);
  return buf;
}

// Attributes of a tag body such as: FONT COLOR="#FF0000" SIZE='24'
std::vector<std::pair<std::string, std::string>> parseAttributes(const std::string& body) {
  std::vector<std::pair<std::string, std::string>> attrs;
  size_t i = 0;
  while (i < body.size() && !std::isspace(static_cast<unsigned char>(body[i]))) ++i;  // tag name
  while (i < body.size()) {
    while (i < body.size() && std::isspace(static_cast<unsigned char>(body[i]))) ++i;
    size_t nameStart = i;
    while (i < body.size() && body[i] != '=' && !std::isspace(static_cast<unsigned char>(body[i]))) ++i;
    // Names are put in upper case so that callers can compare them directly; values keep their
    // case, which font names need.
    std::string attrName = upper(body.substr(nameStart, i - nameStart));
    while (i < body.size() && std::isspace(static_cast<unsigned char>(body[i]))) ++i;
    std::string value;
    if (i < body.size() && body[i] == '=') {
      ++i;
      while (i < body.size() && std::isspace(static_cast<unsigned char>(body[i]))) ++i;
      if (i < body.size() && (body[i] == '"' || body[i] == '\'')) {
        char q = body[i++];
        size_t end = body.find(q, i);
        // An unclosed quote takes the rest of the tag. The index may then stand one past the end,
        // which the loop conditions allow for.
        if (end == std::string::npos) end = body.size();
        value = body.substr(i, end - i);
        i = end + 1;
      } else {
        size_t start = i;
        while (i < body.size() && !std::isspace(static_cast<unsigned char>(body[i]))) ++i;
        value = body.substr(start, i - start);
      }
    }
    if (!attrName.empty()) attrs.push_back({attrName, value});
  }
  return attrs;
}

uint32_t parseColor(const std::string& v, uint32_t fallback) {
  std::string s = v;
  if (!s.empty() && s[0] == '#') s = s.substr(1);
  else if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) s = s.substr(2);
  if (s.empty()) return fallback;
  char* end = nullptr;
  unsigned long c = std::strtoul(s.c_str(), &end, 16);
  // The whole string must be hexadecimal: "red" stops at its first letter and gives the fallback.
  // Digits above the lower 24 bits are dropped.
  if (*end) return fallback;
  return static_cast<uint32_t>(c) & 0xffffff;
}

}  // namespace

// Works in one pass over the input, so the ampersands it writes are not escaped again. The text
// "&lt;" becomes "&amp;lt;", which decodeEntities turns back into "&lt;".
std::string escapeMarkup(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (c == '&') out += "&amp;";
    else out += c;
  }
  return out;
}

TextField::TextField() = default;

// Every change to the runs or the width ends here. With automatic sizing the box is fitted at
// once, so position and size are up to date when the setter returns. applyAutoSize writes the
// fields directly and not through setWidth, which would call back into this method.
void TextField::changed() {
  dirty_ = true;
  cacheValid_ = false;
  if (autoSize != "none") applyAutoSize(fontEngine());
}

std::string TextField::text() const {
  std::string out;
  for (auto& r : runs_) out += r.text;
  return out;
}

void TextField::setText(const std::string& plain) {
  runs_.clear();
  std::string t = normaliseBreaks(plain);
  // Empty text leaves no run at all, and getTextFormat and layout then fall back to the default
  // format.
  if (!t.empty()) runs_.push_back({t, defaultTextFormat});
  changed();
}

void TextField::appendText(const std::string& plain) {
  std::string t = normaliseBreaks(plain);
  if (t.empty()) return;
  // Added text takes on the look of the text before it, even when the default format has changed
  // since.
  TextFormat fmt = runs_.empty() ? defaultTextFormat : runs_.back().format;
  runs_.push_back({t, fmt});
  changed();
}

void TextField::setTextFormat(const TextFormat& format) {
  defaultTextFormat = format;
  for (auto& r : runs_) r.format = format;
  changed();
}

// The first run speaks for the whole field; the editing code takes its one style from here.
TextFormat TextField::getTextFormat() const { return runs_.empty() ? defaultTextFormat : runs_.front().format; }

void TextField::setHtmlText(const std::string& markup) {
  runs_.clear();
  // The format stack is one longer than the tag stack: its bottom entry is the default format, and
  // entry k + 1 belongs to tag k. Both must grow and shrink together.
  std::vector<TextFormat> stack{defaultTextFormat};
  std::vector<std::string> tagStack;
  bool paragraphOpen = false;
  auto addText = [&](const std::string& raw) {
    if (raw.empty()) return;
    std::string t = decodeEntities(raw);
    // Inside markup, raw line breaks count as breaks too.
    t = normaliseBreaks(t);
    // Text that continues the same look and alignment joins the last run, so tags that change
    // nothing do not split it.
    if (!runs_.empty() && runs_.back().format.sameLook(stack.back()) && runs_.back().format.align == stack.back().align)
      runs_.back().text += t;
    else
      runs_.push_back({t, stack.back()});
  };
  auto addBreak = [&]() {
    TextFormat f = stack.back();
    // The break joins the run before it, so an empty line there takes its height from that run's
    // format.
    if (!runs_.empty()) runs_.back().text += '\r';
    else runs_.push_back({"\r", f});
  };
  size_t i = 0;
  while (i < markup.size()) {
    if (markup[i] != '<') {
      size_t next = markup.find('<', i);
      if (next == std::string::npos) next = markup.size();
      addText(markup.substr(i, next - i));
      i = next;
      continue;
    }
    size_t close = markup.find('>', i);
    if (close == std::string::npos) {
      // Without a closing '>' the rest, with its '<', is shown as text.
      addText(markup.substr(i));
      break;
    }
    std::string body = markup.substr(i + 1, close - i - 1);
    i = close + 1;
    bool closing = !body.empty() && body[0] == '/';
    if (closing) body = body.substr(1);
    bool selfClosing = !body.empty() && body.back() == '/';
    if (selfClosing) body.pop_back();
    std::string tag = upper(body.substr(0, body.find_first_of(" \t\r\n")));
    // Handled before the closing branch, so every form of the tag makes one break and none reaches
    // the stacks.
    if (tag == "BR") {
      addBreak();
      continue;
    }
    if (closing) {
      if (tag == "P") {
        // With the paragraph marked closed, the next P adds no second break. "<P>a</P><P>b</P>"
        // gives "a\rb\r", and the last break is dropped at the end; "<P>a<P>b" gives "a\rb"
        // through the check on opening.
        paragraphOpen = false;
        addBreak();
      }
      // Pop to the matching tag.
      for (size_t k = tagStack.size(); k-- > 0;) {
        if (tagStack[k] == tag) {
          // Closes the tags opened inside this one as well: with FONT and B open, "</FONT>"
          // matches at k = 0 and leaves just the default format. An end tag without a match
          // changes nothing.
          tagStack.resize(k);
          stack.resize(k + 1);
          break;
        }
      }
      continue;
    }
    // A tag starts from the format around it and changes what it names, so nested tags add up.
    TextFormat f = stack.back();
    auto attrs = parseAttributes(body);
    if (tag == "FONT") {
      for (auto& [k, v] : attrs) {
        if (k == "COLOR") f.color = parseColor(v, f.color);
        else if (k == "SIZE") f.size = std::atof(v.c_str()) > 0 ? std::atof(v.c_str()) : f.size;
        else if (k == "FACE") f.font = v;
      }
    } else if (tag == "B") {
      f.bold = true;
    } else if (tag == "P") {
      if (paragraphOpen) addBreak();
      paragraphOpen = true;
      for (auto& [k, v] : attrs) {
        std::string a = upper(v);
        if (k == "ALIGN") f.align = a == "CENTER" ? "center" : a == "RIGHT" ? "right" : "left";
      }
    }
    // A self-closing tag encloses nothing, so its format is dropped.
    if (selfClosing) continue;
    // Unknown tags are pushed too, with an unchanged format, so that their end tags find their own
    // match.
    tagStack.push_back(tag);
    stack.push_back(f);
  }
  // A trailing paragraph end is not an extra empty line.
  if (!runs_.empty() && !runs_.back().text.empty() && runs_.back().text.back() == '\r') {
    // One break is removed, not all: "<P>a</P><P></P>" gives "a\r\r" and keeps "a\r". A run left
    // empty goes too.
    runs_.back().text.pop_back();
    if (runs_.back().text.empty()) runs_.pop_back();
  }
  changed();
}

std::string TextField::htmlText() const {
  // Paragraphs, each with its own P and an outer FONT from its first run.
  struct Piece {
    std::string text;
    TextFormat format;
  };
  std::vector<std::vector<Piece>> paragraphs(1);
  for (auto& r : runs_) {
    std::string cur;
    for (char c : r.text) {
      if (c == '\r') {
        // Pushed even when nothing precedes the break, so an empty paragraph still carries its
        // run's format.
        paragraphs.back().push_back({cur, r.format});
        paragraphs.push_back({});
        cur.clear();
      } else {
        cur += c;
      }
    }
    if (!cur.empty()) paragraphs.back().push_back({cur, r.format});
  }
  std::string out;
  for (auto& para : paragraphs) {
    // A paragraph has no pieces when the text is empty or ends with a break; it then takes the
    // last run's format, or the default one.
    TextFormat outer = para.empty() ? (runs_.empty() ? defaultTextFormat : runs_.back().format) : para.front().format;
    std::string align = upper(outer.align);
    out += "<P ALIGN=\"" + align + "\"><FONT FACE=\"" + outer.font + "\" SIZE=\"" + sizeText(outer.size) +
           "\" COLOR=\"" + colorText(outer.color) + "\" LETTERSPACING=\"0\" KERNING=\"0\">";
    if (outer.bold) out += "<B>";
    for (auto& piece : para) {
      std::string body = escapeMarkup(piece.text);
      if (piece.format.sameLook(outer)) {
        out += body;
        continue;
      }
      std::string open = "<FONT";
      // Writes just what differs from the paragraph's outer FONT; the rest is inherited when the
      // markup is read back.
      if (piece.format.font != outer.font) open += " FACE=\"" + piece.format.font + "\"";
      if (piece.format.size != outer.size) open += " SIZE=\"" + sizeText(piece.format.size) + "\"";
      if (piece.format.color != outer.color) open += " COLOR=\"" + colorText(piece.format.color) + "\"";
      open += ">";
      bool bold = piece.format.bold && !outer.bold;
      out += open + (bold ? "<B>" : "") + body + (bold ? "</B>" : "") + "</FONT>";
    }
    if (outer.bold) out += "</B>";
    out += "</FONT></P>";
  }
  return out;
}

void TextField::setWidth(double w) {
  width_ = std::max(0.0, w);
  changed();
}

void TextField::setHeight(double h) {
  height_ = std::max(0.0, h);
  // Line breaking depends on the width and not on the height, so the lines stay valid unless the
  // height decides the scale. The picture has the size of the box and is dropped in either case.
  if (fitToBox) dirty_ = true;  // the room decides the size drawn
  cacheValid_ = false;
}

void TextField::layout(FontEngine& engine) const {
  // Another engine measures differently, so lines laid out with one cannot be drawn with another.
  // The getters use the global engine and drawing uses the canvas's; where these differ, each
  // switch lays the text out again.
  if (!dirty_ && layoutEngine_ == &engine && laidOutFitting_ == fitToBox) return;
  laidOutFitting_ = fitToBox;
  fitScale_ = 1;
  layoutAt(engine, 1);
  // Input fields keep their full size because the caret and the width check measure with the
  // unscaled style.
  if (fitToBox && autoSize == "none" && !isInput()) {
    // Smaller, one size at a time, while the text is wider or taller than the box.
    double largest = 0;
    for (auto& run : runs_) largest = std::max(largest, run.format.size);
    // Text already below the readable size is not shrunk: for 12 the floor is 12, the first try
    // would be 11, and the loop does not run.
    const double floor = std::min(largest, kSmallestLabelSize);
    const double roomW = width_ - 2 * kGutter, roomH = height_ - 2 * kGutter;
    // The size counts down for the largest run and the others follow in proportion: with runs of
    // 30 and 15, size 24 gives a scale of 0.8 and draws 24 and 12. If nothing fits, the last size
    // tried stays.
    for (double size = std::ceil(largest) - 1; (textWidth_ > roomW || textHeight_ > roomH) && largest > 0 && size >= floor;
         size -= 1) {
      fitScale_ = size / largest;
      layoutAt(engine, fitScale_);
    }
  }
  dirty_ = false;
  layoutEngine_ = &engine;
  // The cached picture shows the old lines, so a new layout makes it stale.
  cacheValid_ = false;
}

void TextField::layoutAt(FontEngine& engine, double scale) const {
  lines_.clear();
  lines_.push_back({});
  // Without wrapping the limit is beyond any real width, which leaves the breaks in the text
  // itself. With wrapping it stays at least 1, even when the box is narrower than its borders.
  double maxWidth = wordWrap ? std::max(1.0, width_ - 2 * kGutter) : 1e18;
  auto styleOf = [&](const TextFormat& f) {
    TextStyle st;
    st.size = f.size * scale;
    st.bold = f.bold;
    st.font = f.font;
    return st;
  };
  TextFormat lastFormat = runs_.empty() ? defaultTextFormat : runs_.front().format;
  lines_.back().align = lastFormat.align;
  // One paragraph at a time: its characters, broken into lines by the line-breaking rules.
  struct Glyph {
    std::string text;
    // Points into runs_, which must not change while the layout runs.
    const TextFormat* format;
    double width;
  };
  std::vector<Glyph> paragraph;
  auto flush = [&](bool endsWithBreak, const TextFormat& breakFormat) {
    std::vector<std::string> chars;
    std::vector<double> widths;
    for (auto& g : paragraph) {
      chars.push_back(g.text);
      widths.push_back(g.width);
    }
    std::vector<size_t> breaks = lineBreaks(chars, widths, maxWidth);
    size_t nextBreak = 0;
    for (size_t i = 0; i < paragraph.size(); ++i) {
      // The breaks come in rising order, so one index walks through them alongside the characters:
      // with breaks 3 and 7, characters 3 and 7 each open a new line.
      if (nextBreak < breaks.size() && breaks[nextBreak] == i) {
        ++nextBreak;
        lines_.push_back({});
        lines_.back().align = paragraph[i].format->align;
      }
      Line& line = lines_.back();
      const Glyph& g = paragraph[i];
      // Neighbouring characters of the same look share a segment, which is later rendered in one
      // go.
      if (line.segments.empty() || !line.segments.back().format.sameLook(*g.format))
        line.segments.push_back({"", *g.format, 0});
      line.segments.back().text += g.text;
      line.segments.back().width += g.width;
      line.width += g.width;
      // The tallest format on a line sets its height.
      line.height = std::max(line.height, engine.lineHeight(styleOf(*g.format)));
    }
    paragraph.clear();
    if (endsWithBreak) {
      // An empty line has no character to give it a height, so the format of its break does.
      if (lines_.back().height == 0) lines_.back().height = engine.lineHeight(styleOf(breakFormat));
      lines_.push_back({});
      lines_.back().align = breakFormat.align;
    }
  };
  for (auto& run : runs_) {
    TextStyle st = styleOf(run.format);
    lastFormat = run.format;
    utf8ForEach(run.text, [&](const std::string& ch) {
      // The break ends the paragraph and is not stored, so lineText returns lines without it.
      if (ch == "\r") {
        flush(true, run.format);
        return;
      }
      paragraph.push_back({ch, &run.format, engine.measure(ch, st)});
    });
  }
  // The last paragraph has no break behind it and must be flushed here, or its text would be lost.
  flush(false, lastFormat);
  textWidth_ = 0;
  textHeight_ = 0;
  for (auto& line : lines_) {
    // Concerns the last line when the text is empty or ends with a break.
    if (line.height == 0) line.height = engine.lineHeight(styleOf(lastFormat));
    textWidth_ = std::max(textWidth_, line.width);
    textHeight_ += line.height;
  }
  // Without text the height is 0, though one empty line remains and numLines gives 1.
  if (runs_.empty()) textHeight_ = 0;
}

void TextField::applyAutoSize(FontEngine& engine) {
  dirty_ = true;
  layout(engine);
  // A wrapping field keeps its width and adapts its height; otherwise both follow the text.
  double newW = wordWrap ? width_ : textWidth_ + 2 * kGutter;
  double newH = textHeight_ + 2 * kGutter;
  if (!wordWrap) {
    // Moves the box so that its centre or right edge stays in place: going from width 100 to 60, x
    // grows by 20 or by 40. This needs the old width, so width_ is set afterwards.
    if (autoSize == "center") x += (width_ - newW) / 2;
    else if (autoSize == "right") x += width_ - newW;
    width_ = newW;
  }
  height_ = newH;
}

double TextField::textWidth() const {
  layout(fontEngine());
  return textWidth_;
}

double TextField::textHeight() const {
  layout(fontEngine());
  return textHeight_;
}

int TextField::numLines() const {
  layout(fontEngine());
  return static_cast<int>(lines_.size());
}

std::string TextField::lineText(int index) const {
  layout(fontEngine());
  // An index outside the lines gives an empty string.
  if (index < 0 || index >= static_cast<int>(lines_.size())) return "";
  std::string out;
  for (auto& seg : lines_[index].segments) out += seg.text;
  return out;
}

Rect TextField::ownBounds() const { return {0, 0, width_, height_}; }

double TextField::lineLeft(const Line& line) const {
  // The borders on both sides are equal, so centring in the whole box is enough. In a box of 100,
  // a line of 60 starts at 20 when centred and at 38 when set right.
  if (line.align == "center") return (width_ - line.width) / 2;
  if (line.align == "right") return width_ - kGutter - line.width;
  return kGutter;
}

Rect TextField::textBounds() const {
  layout(fontEngine());
  Rect r;
  double y = kGutter;
  for (auto& line : lines_) {
    // Empty lines add nothing to the area but still push the following ones down.
    if (line.width > 0) r = r.united({lineLeft(line), y, line.width, line.height});
    y += line.height;
  }
  return r;
}

double TextField::drawnScale() const {
  layout(fontEngine());
  return fitScale_;
}

void TextField::drawContent(Canvas& canvas, const Matrix& m, const ColorTransform& ct, double a) const {
  FontEngine& engine = canvas.fonts();
  // Must come before the cache is checked, since a new layout clears cacheValid_.
  layout(engine);
  if (background) canvas.fillRect(ownBounds(), m, transformColor(0xff000000 | backgroundColor, ct, a));
  // The size is compared in whole pixels, rounded up. Colour transform and opacity are no part of
  // the cache; they are applied when the picture is drawn, so a fade does not render the text
  // again.
  if (!cacheValid_ || cache_.width != static_cast<int>(std::ceil(width_)) ||
      cache_.height != static_cast<int>(std::ceil(height_))) {
    cache_ = Surface(static_cast<int>(std::ceil(width_)), static_cast<int>(std::ceil(height_)), 0);
    Canvas local(cache_);
    double y = kGutter;
    for (auto& line : lines_) {
      double xx = lineLeft(line);
      for (auto& seg : line.segments) {
        TextStyle st;
        st.size = seg.format.size * fitScale_;
        st.bold = seg.format.bold;
        st.font = seg.format.font;
        st.color = 0xff000000 | seg.format.color;
        Surface img = engine.render(seg.text, st);
        // Lowers a smaller segment to the bottom of its line: 20 high on a line of 30, it is drawn
        // 10 further down.
        double baselineShift = line.height - engine.lineHeight(st);
        local.drawImage(img, Matrix{1, 0, 0, 1, std::round(xx), std::round(y + baselineShift)}, {}, 1.0);
        // Advances by the width the layout measured, not by the picture's, so that segments stand
        // where the layout put them.
        xx += seg.width;
      }
      y += line.height;
      // Tested after a line is drawn, so a line that starts inside the box is shown in part.
      if (y > height_) break;  // text below the box is cut off
    }
    cacheValid_ = true;
  }
  if (editing_) drawEditing(canvas, m, ct, a);
  else canvas.drawImage(cache_, m, ct, a);
  // Drawn last, over the text, as four strips one unit thick inside the box.
  if (border) {
    uint32_t c = transformColor(0xff000000 | borderColor, ct, a);
    canvas.fillRect({0, 0, width_, 1}, m, c);
    canvas.fillRect({0, height_ - 1, width_, 1}, m, c);
    canvas.fillRect({0, 0, 1, height_}, m, c);
    canvas.fillRect({width_ - 1, 0, 1, height_}, m, c);
  }
}

// Editing ------------------------------------------------------------------------------
// An input field is one line in the field's first format; widths are summed
// character by character, as the layout sums them.

TextStyle TextField::editingStyle() const {
  TextFormat f = getTextFormat();
  TextStyle st;
  st.size = f.size;
  st.bold = f.bold;
  st.font = f.font;
  st.color = 0xff000000 | f.color;
  return st;
}

namespace {

double widthOf(FontEngine& engine, const std::vector<std::string>& chars, size_t count, const TextStyle& st) {
  double w = 0;
  // The count is capped, so a position beyond the characters gives the full width.
  for (size_t i = 0; i < std::min(count, chars.size()); ++i) w += engine.measure(chars[i], st);
  return w;
}

}  // namespace

// Does for a string what lineLeft does for a laid-out line, so that text still being composed,
// which no layout contains, can be placed too.
double TextField::lineStartX(FontEngine& engine, const std::string& lineText) const {
  const std::vector<std::string> chars = utf8Characters(lineText);
  const double w = widthOf(engine, chars, chars.size(), editingStyle());
  // Binding the reference to a member of the returned format keeps that temporary alive until the
  // end of the function.
  const std::string& align = getTextFormat().align;
  if (align == "center") return (width_ - w) / 2;
  if (align == "right") return width_ - kGutter - w;
  return kGutter;
}

size_t TextField::caretIndexAt(double localX) const {
  FontEngine& engine = fontEngine();
  const std::string shown = text();
  const std::vector<std::string> chars = utf8Characters(shown);
  const TextStyle st = editingStyle();
  double at = lineStartX(engine, shown);
  for (size_t i = 0; i < chars.size(); ++i) {
    const double w = engine.measure(chars[i], st);
    // The middle of each character divides the positions: with two characters 20 wide starting at
    // 2, x = 11 gives 0, x = 12 gives 1 and x = 32 gives 2.
    if (localX < at + w / 2) return i;
    at += w;
  }
  return chars.size();
}

bool TextField::fitsOneLine(const std::string& lineText) const {
  const std::vector<std::string> chars = utf8Characters(lineText);
  // Compares with the room between the borders; typing asks this for each character before
  // accepting it.
  return widthOf(fontEngine(), chars, chars.size(), editingStyle()) <= width_ - 2 * kGutter;
}

// The text with the input method's unfinished part at the caret, underlined, and the
// caret itself.
void TextField::drawEditing(Canvas& canvas, const Matrix& m, const ColorTransform& ct, double a) const {
  FontEngine& engine = canvas.fonts();
  const TextStyle st = editingStyle();
  const std::vector<std::string> chars = utf8Characters(text());
  const size_t caret = editing_->caret();
  const std::string& composing = editing_->composition();
  // Kept within the borders, so the caret and the underline do not leave a low box; the inner max
  // prevents a negative height.
  const double lineHeight = std::min(engine.lineHeight(st), std::max(0.0, height_ - 2 * kGutter));
  std::string before, after;
  for (size_t i = 0; i < chars.size(); ++i) (i < caret ? before : after) += chars[i];
  // The unfinished text counts in the alignment, so a centred or right-aligned line shifts while
  // it is composed.
  const double x0 = lineStartX(engine, before + composing + after);
  const double beforeWidth = widthOf(engine, chars, caret, st);
  double caretAt = x0 + beforeWidth;
  if (composing.empty()) {
    canvas.drawImage(cache_, m, ct, a);
  } else {
    // Built anew for each drawing while composing. cache_ holds the committed text alone and is
    // left as it is for when the composition ends.
    Surface picture(static_cast<int>(std::ceil(width_)), static_cast<int>(std::ceil(height_)), 0);
    Canvas local(picture);
    const std::vector<std::string> composed = utf8Characters(composing);
    const double composedWidth = widthOf(engine, composed, composed.size(), st);
    double x = x0;
    const std::string* parts[] = {&before, &composing, &after};
    for (const std::string* part : parts) {
      if (!part->empty()) local.drawImage(engine.render(*part, st), Matrix{1, 0, 0, 1, std::round(x), kGutter}, {}, 1.0);
      x += part == &before ? beforeWidth : part == &composing ? composedWidth : 0;
    }
    // Spans just the unfinished text and sits on the lowest two units of the line.
    local.fillRect({x0 + beforeWidth, kGutter + lineHeight - 2, composedWidth, 2}, Matrix{},
                   transformColor(st.color, {}, 1.0));
    canvas.drawImage(picture, m, ct, a);
    // The caret stands inside the unfinished text, as many characters in as the input method says.
    caretAt += widthOf(engine, composed, editing_->compositionCursor(), st);
  }
  // The times handed to TextEditing must come from this same clock, or the blinking loses its
  // phase. The caret goes straight to the canvas, so blinking leaves the cached picture valid.
  if (editing_->caretShown(Runtime::current().clock().now()))
    canvas.fillRect({std::round(caretAt) - 1, kGutter, 2, lineHeight}, m, transformColor(st.color, ct, a));
}

}  // namespace platform
