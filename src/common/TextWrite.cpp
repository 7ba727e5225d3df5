/*
 * Types queued text into a field step by step and breaks the lines itself. addText cuts text into
 * characters and stores each with its colour and size at the same index of three arrays. After
 * writeStart, writeLoop counts out the current wait, measures the next character on the hidden
 * field and appends its markup to a line; display then joins the lines and sends the whole text to
 * the target. textAllWrite drives the same loop with the waits skipped and hands over only the
 * last result.
 */
#include "common/TextWrite.h"

#include <algorithm>
#include <cmath>
#include <regex>

#include "Main.h"
#include "platform/text/font_engine.h"
#include "tessel/utility/Str.h"

namespace {

// A field taller than this many lines is not what the writer is made for; the count
// stops here rather than run on.
constexpr int kLineCountLimit = 1000;
// Room kept free at the right of every line.
constexpr double kRightMargin = 3;

const std::regex kSizeAttribute("SIZE=\"[0-9]+\"");

std::vector<std::string> splitCharacters(const std::string& text) {
  std::vector<std::string> out;
  platform::utf8ForEach(text, [&](const std::string& c) { out.push_back(c); });
  return out;
}

int roundHalfUp(double v) { return static_cast<int>(std::floor(v + 0.5)); }

// Typed characters are text, never markup.
std::string escapeMarkup(const std::string& c) {
  if (c == "<") return "&lt;";
  if (c == ">") return "&gt;";
  if (c == "&") return "&amp;";
  return c;
}

}  // namespace

int TextWrite::frameRate() {
  Main* main = Main::getInstance();
  return main ? main->fps : 24;
}

TextWrite::TextWrite(platform::TextFieldPtr target) : targetTextField(std::move(target)) {
  delayMax = roundHalfUp(frameRate() * 0.2);
  // Without a target there is no hidden field either; writeStart then refuses to start, which
  // keeps writeLoop from reaching the measuring step.
  if (!targetTextField) return;
  platform::TextField& t = *targetTextField;

  // The field's own markup around one character, to write every character alike.
  std::string kept = t.htmlText();
  t.setHtmlText("あ");
  std::string probe = t.htmlText();
  std::string plain = tessel::Str::trim(t.text());
  // What stands before the probe character becomes tagStart and what follows it tagEnd; if it is
  // not found, both stay empty and characters are written without the field's markup.
  size_t at = plain.empty() ? std::string::npos : probe.find(plain);
  if (at != std::string::npos) {
    tagStart = probe.substr(0, at);
    tagEnd = probe.substr(at + plain.size());
  }
  std::smatch size;
  static const std::regex sizeDigits("SIZE=\"([0-9]+)\"");
  if (std::regex_search(tagStart, size, sizeDigits)) defFontSize = std::stoi(size[1].str());
  t.wordWrap = false;
  t.setHtmlText(kept);

  // The hidden field must measure as the target does, so it takes over its size, format and flags,
  // the switched-off word wrap included; this is why wrapping is turned off first.
  duumyTextField = std::make_shared<platform::TextField>();
  platform::TextField& d = *duumyTextField;
  d.setWidth(t.fieldWidth());
  d.setHeight(t.fieldHeight());
  d.defaultTextFormat = t.getTextFormat();
  d.multiline = t.multiline;
  d.wordWrap = t.wordWrap;
  d.border = t.border;
  d.selectable = t.selectable;
  d.autoSize = t.autoSize;

  // As many lines of "あ" as the field's height holds, at least one.
  lineMax = 1;
  std::string lines = "あ";
  // If lines are 30 high and the field 100, two and three lines measure 60 and 90 and raise
  // lineMax to 3; the fourth gives 120 and ends the loop.
  while (lineMax < kLineCountLimit) {
    lines += "\nあ";
    d.setText(lines);
    if (d.textHeight() > t.fieldHeight()) break;
    ++lineMax;
  }
  d.setText("");
}

void TextWrite::addText(const std::string& text, bool kaigyo) {
  // CR LF has to go first, or one break would be queued as two.
  std::string t = tessel::Str::replaceAll(text, "\r\n", KAIGYO);
  t = tessel::Str::replaceAll(t, "\r", KAIGYO);
  t = tessel::Str::replaceAll(t, "\n", KAIGYO);
  std::vector<std::string> added = splitCharacters(t);
  if (kaigyo && !retArray.empty()) added.insert(added.begin(), KAIGYO);

  // Only the new characters are searched, so a word split over two addText calls gets no colour.
  // Words are tried in the map's order and a later one overwrites: with AB and BC set, ABC gets
  // the colour of AB on A and that of BC on B and C.
  const size_t n = added.size();
  std::vector<std::string> colours(n);
  std::vector<int> sizes(n, 0);
  for (const auto& [word, colour] : colorArray) {
    const std::vector<std::string>& letters = cloorSpltArray[word];
    const std::string& first = colorFirstArray[word];
    for (size_t i = 0; i < n; ++i) {
      if (added[i] != first || i + letters.size() > n) continue;
      // Invisible characters inside the word are passed over and stay uncoloured.
      size_t j = i + 1, k = 1;
      bool match = true;
      while (k < letters.size()) {
        if (j >= n) {
          match = false;
          break;
        }
        if (isInvisible(added[j])) {
          ++j;
          continue;
        }
        if (added[j] != letters[k]) {
          match = false;
          break;
        }
        ++j;
        ++k;
      }
      if (!match) continue;
      // For the word AB in A, an invisible character, B, j ends at 3 and places 0 and 2 are
      // coloured.
      for (size_t p = i; p < j; ++p) {
        if (isInvisible(added[p])) continue;
        colours[p] = colour;
        sizes[p] = sizeArray[word];
      }
    }
  }
  retArray.insert(retArray.end(), added.begin(), added.end());
  colorMojiArray.insert(colorMojiArray.end(), colours.begin(), colours.end());
  sizeMojiArray.insert(sizeMojiArray.end(), sizes.begin(), sizes.end());
}

// Leaves mojiCnt alone, so after mati_kesi typing goes on with the character where it stopped.
void TextWrite::writeStart() {
  if (startFlg || !targetTextField) return;
  machi = defMachi;
  machiCnt = machi;  // the first character comes with the very next step
  startFlg = 1;
}

int TextWrite::writeLoop() {
  while (true) {
    if (pauseFlg || !startFlg) return PROCESS_NOT_STARTED;
    if (delayFlg) {
      // The step that began the wait is not counted: with delayMax 5, four more steps return the
      // wait and the fifth ends the run.
      ++delayCnt;
      if (delayCnt >= delayMax) {
        startFlg = 0;
        delayFlg = 0;
        return PROCESS_OUTPUT_END;
      }
      return PROCESS_WAIT_AFTER_OUTPUT;
    }
    if (mojiCnt >= retArray.size()) {
      // Every run waits the whole final wait, also one started again without clearing.
      delayFlg = 1;
      delayCnt = 0;
      return PROCESS_WAIT_AFTER_OUTPUT;
    }
    // Writing everything at once lets every wait pass in one call.
    if (allWriteFlg) machiCnt = std::max(machiCnt, machi - 1);
    ++machiCnt;
    if (machiCnt < machi) return PROCESS_OUTPUTTING;
    machiCnt = 0;

    const std::string& c = retArray[mojiCnt];
    if (c == KAIGYO) {
      machi = kaiMachiCnt;
      // A second break in a row opens an empty line now.
      if (mojiCnt + 1 < retArray.size() && retArray[mojiCnt + 1] == KAIGYO) setLine(++lineNum, "");
      display();
      ++mojiCnt;
      // No line is opened yet; the zero makes the next visible character do that, so a single
      // break at the end adds no line.
      kaiCnt = 0;
      return PROCESS_OUTPUTTING;
    }
    if (auto invisible = machiDummyArray.find(c); invisible != machiDummyArray.end()) {
      // With defMachi 1 and an extra wait of 5, machi is 6 and this step counts as 1, so the next
      // character comes five steps from now.
      machi = invisible->second == NO_EXTRA_WAIT ? defMachi : invisible->second + defMachi;
      ++mojiCnt;
      continue;  // this call is the first frame of that wait
    }
    if (kaiCnt == 0) {
      ++lineNum;
      if (lineNum > lineMax) {
        // The field is full: the first line goes and the others move up.
        lineNum = lineMax;
        if (lineArray.size() > 1) lineArray.erase(lineArray.begin() + 1);
      }
      setLine(lineNum, "");
      duumyTextField->setText("");
    }
    std::string markup = charMarkup(mojiCnt);
    duumyTextField->setHtmlText(tagStart + lineArray[lineNum] + markup + tagEnd);
    // A character that does not fit goes to the next line; one wider than an empty
    // line stands on a line of its own rather than open new lines for ever.
    if (duumyTextField->textWidth() > targetTextField->fieldWidth() - kRightMargin && kaiCnt > 0) {
      // mojiCnt stays, so the same character is tried again on the line that kaiCnt 0 opens. In a
      // field 200 wide a line may measure 197.
      kaiCnt = 0;
      continue;
    }
    lineArray[lineNum] += markup;
    display();
    machi = defMachi;
    if (auto wait = machiArray.find(c); wait != machiArray.end())
      machi = wait->second == NO_EXTRA_WAIT ? defMachi : wait->second + defMachi;
    ++mojiCnt;
    ++kaiCnt;
    return PROCESS_OUTPUTTING;
  }
}

void TextWrite::setLine(int n, const std::string& markup) {
  if (n < 0) return;
  if (static_cast<int>(lineArray.size()) <= n) lineArray.resize(n + 1);
  lineArray[n] = markup;
}

std::string TextWrite::charMarkup(size_t index) const {
  std::string c = escapeMarkup(retArray[index]);
  const std::string& colour = colorMojiArray[index];
  if (colour.empty()) return c;
  std::string open = "<FONT COLOR=\"" + colour + "\"";
  if (sizeMojiArray[index] > 0) open += " SIZE=\"" + std::to_string(sizeMojiArray[index]) + "\"";
  return open + ">" + c + "</FONT>";
}

void TextWrite::display() {
  std::string shown = tagStart;
  for (int i = 1; i <= lineNum && i < static_cast<int>(lineArray.size()); ++i) {
    if (i > 1) shown += "<br>";
    shown += lineArray[i];
  }
  shown += tagEnd;
  if (allWriteFlg) {
    allWriteStr = shown;
    allWriteShown = true;
  } else if (targetTextField) {
    targetTextField->setHtmlText(shown);
  }
}

void TextWrite::textAllWrite() {
  if (!startFlg || delayFlg || pauseFlg) return;
  allWriteFlg = 1;
  allWriteStr.clear();
  allWriteShown = false;
  int result;
  do {
    result = writeLoop();
  } while (result == PROCESS_OUTPUTTING);
  allWriteFlg = 0;
  // Nothing was displayed when only invisible characters were left, and the field then keeps its
  // text.
  if (allWriteShown && targetTextField) targetTextField->setHtmlText(allWriteStr);
}

void TextWrite::writePause() { pauseFlg = 1; }
void TextWrite::writeResume() { pauseFlg = 0; }

std::string TextWrite::getLastChar() const {
  if (!startFlg || delayFlg || mojiCnt >= retArray.size()) return "";
  // machiCnt equals machi right after writeStart and machi - 1 at the last waiting step; from
  // both, the next step passes the wait.
  if (machiCnt != machi && machiCnt != machi - 1) return "";
  const std::string& c = retArray[mojiCnt];
  return c == KAIGYO ? "" : c;
}

void TextWrite::setWriteSpeed(int frames) { defMachi = std::max(1, frames); }

void TextWrite::setMachi(const std::string& character, int frames) {
  machiArray[character] = frames <= 0 ? NO_EXTRA_WAIT : frames;
}

void TextWrite::setMachiNoDisp(const std::string& character, int frames) {
  machiDummyArray[character] = frames <= 0 ? NO_EXTRA_WAIT : frames;
}

void TextWrite::setMachiKai(int frames) { kaiMachiCnt = std::max(0, frames); }

void TextWrite::setOwariMachi(double seconds) { delayMax = roundHalfUp(frameRate() * seconds); }

void TextWrite::setColor(const std::string& word, const std::string& colour, int size) {
  if (word.empty() || colorArray.count(word)) return;
  colorArray[word] = colour;
  sizeArray[word] = size;
  cloorSpltArray[word] = splitCharacters(word);
  colorFirstArray[word] = cloorSpltArray[word].front();
}

// Characters already queued keep the colours copied to them by addText.
void TextWrite::clearColor() {
  colorArray.clear();
  sizeArray.clear();
  cloorSpltArray.clear();
  colorFirstArray.clear();
}

void TextWrite::setFontSize(int size) {
  // now_size begins at 0, not at the field's own size, so the first call with another number
  // rewrites the size in tagStart. That markup encloses all lines, so the next display changes the
  // text already typed too.
  if (size == now_size) return;
  now_size = size;
  tagStart = std::regex_replace(tagStart, kSizeAttribute, "SIZE=\"" + std::to_string(size) + "\"");
}

void TextWrite::setDefaultFontSize() { setFontSize(defFontSize); }

void TextWrite::clearText() {
  if (targetTextField) targetTextField->setText("");
  if (duumyTextField) duumyTextField->setText("");
  mojiCnt = 0;
  kaiCnt = 0;
  lineNum = 0;
  lineArray.clear();
  retArray.clear();
  colorMojiArray.clear();
  sizeMojiArray.clear();
  // pauseFlg is not reset: a paused writer needs writeResume before it types again.
  startFlg = 0;
  delayFlg = 0;
  delayCnt = 0;
}

void TextWrite::mati_kesi() {
  startFlg = 0;
  delayFlg = 0;
}

void TextWrite::_remove() {
  clearText();
  machiArray.clear();
  machiDummyArray.clear();
  clearColor();
  targetTextField.reset();
  duumyTextField.reset();
}
