// Types text into a text field one character at a time, like a typewriter. The owner
// queues text, starts it and calls writeLoop once a frame; each call shows at most one
// more character. Waits are counted in frames: a per-character wait, longer waits
// after chosen characters, invisible characters that only pause, a wait after a line
// break and one after the last character. Words can have a colour and size of their
// own. Lines are broken by measuring on a hidden twin field, and a full field scrolls
// up by one line.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/text/text_field.h"

class TextWrite {
 public:
  // Results of writeLoop.
  static constexpr int PROCESS_NOT_STARTED = 0;
  static constexpr int PROCESS_OUTPUTTING = 1;
  static constexpr int PROCESS_WAIT_AFTER_OUTPUT = 2;
  static constexpr int PROCESS_OUTPUT_END = 3;
  // A line break in the queue.
  static inline const std::string KAIGYO = "Θ";
  // A wait or invisible character registered without an extra wait.
  static constexpr int NO_EXTRA_WAIT = 999999;

  // The target shows markup, has a fixed size and is at least as wide as its widest
  // character plus 3. Its own word wrapping is turned off: the writer breaks lines.
  explicit TextWrite(platform::TextFieldPtr target);

  // Queues text; with kaigyo, text after earlier text starts on a new line.
  void addText(const std::string& text, bool kaigyo = true);
  void writeStart();
  // One step; PROCESS_OUTPUTTING while characters remain (shown or waited for),
  // PROCESS_WAIT_AFTER_OUTPUT during the final wait, PROCESS_OUTPUT_END once at its end.
  int writeLoop();
  // Types the rest at once; the final wait then runs in the owner's steps.
  void textAllWrite();
  void writePause();
  void writeResume();
  bool isStart() const { return startFlg == 1; }
  bool isPause() const { return pauseFlg == 1; }
  int getEndDelay() const { return delayFlg; }
  // The character the next step will show, or "".
  std::string getLastChar() const;

  // Per-character wait in frames, at least 1.
  void setWriteSpeed(int frames);
  // After this character the next one waits `frames` more (0 or less: no more).
  void setMachi(const std::string& character, int frames);
  // This character is not shown; it only delays the next one by `frames`.
  void setMachiNoDisp(const std::string& character, int frames);
  // Wait after a line break, in frames; 0 or less means the next character comes
  // with the very next step.
  void setMachiKai(int frames);
  // The wait after the last character, in seconds.
  void setOwariMachi(double seconds);
  // Colour text as the markup takes it ("#FF0000"); size 0 keeps the field's size.
  // Applies to text queued afterwards; a word keeps its first colour.
  void setColor(const std::string& word, const std::string& colour, int size = 0);
  void clearColor();
  void setFontSize(int size);
  void setDefaultFontSize();

  // Empties both fields, the queue and the lines; keeps the settings.
  void clearText();
  // Stops typing and the final wait at once; nothing is cleared.
  void mati_kesi();
  // Empties both fields and lets go of them; the writer does nothing afterwards.
  void _remove();

  // How many lines fit in the field (measured once).
  int getLineMax() const { return lineMax; }
  int getDefaultFontSize() const { return defFontSize; }

  // The hidden field the lines are measured on.
  platform::TextFieldPtr duumyTextField;

 private:
  static int frameRate();
  bool isInvisible(const std::string& c) const { return machiDummyArray.count(c) > 0; }
  void setLine(int n, const std::string& markup);
  std::string charMarkup(size_t index) const;
  void display();

  platform::TextFieldPtr targetTextField;
  size_t mojiCnt = 0;
  int machiCnt = 0;
  int machi = 10;
  int kaiMachiCnt = 0;
  int kaiCnt = 0;
  int startFlg = 0;
  int defMachi = 1;
  std::string tagStart;
  std::string tagEnd;
  int lineNum = 0;
  int lineMax = 1;
  int defFontSize = 24;
  int delayMax = 5;
  int delayFlg = 0;
  int delayCnt = 0;
  int now_size = 0;
  int pauseFlg = 0;
  int allWriteFlg = 0;
  std::string allWriteStr;
  bool allWriteShown = false;

  std::vector<std::string> retArray;
  std::map<std::string, int> machiArray;
  std::map<std::string, int> machiDummyArray;
  std::map<std::string, int> sizeArray;
  std::map<std::string, std::string> colorArray;
  std::map<std::string, std::vector<std::string>> cloorSpltArray;
  std::map<std::string, std::string> colorFirstArray;
  std::vector<std::string> colorMojiArray;
  std::vector<int> sizeMojiArray;
  std::vector<std::string> lineArray;  // from index 1
};
