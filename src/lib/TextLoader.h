// One data text file, read whole from the data folder and handed over with every
// line break as a single LF and without blank edges.
//
// The files are local, so the read is done at once when the loader is made; a file
// that is missing, unreadable or not UTF-8 leaves the loader without text and with
// an error that names the file.
#pragma once

#include <string>

class TextLoader {
 public:
  TextLoader(std::string fileName, const std::string& folder);

  // "" until the file has been read (and for a file that could not be read).
  std::string getText() const;
  void clearText();

  const std::string& getFileName() const { return fileName; }
  bool isLoaded() const { return loadFlg == 1; }
  // Why the file could not be read; "" when it was read.
  const std::string& getError() const { return error; }
  // The line the error is on; 0 when it is not on one line.
  int getErrorLine() const { return errorLine; }
  // Line of the file on which the handed-over text begins (blank lines at the top are dropped).
  int getFirstLine() const { return firstLine; }
  // The decoded text exactly as stored, line ends and blank edges included.
  const std::string& getRawText() const { return rawText; }

  // CR LF, LF CR and CR each become one LF; then spaces, ideographic spaces, CR and LF
  // are cut from both ends of the whole text. Sets *droppedLines to the number of line
  // breaks cut from the start.
  static std::string normalize(const std::string& raw, int* droppedLines = nullptr);

 private:
  std::string fileName;
  std::string loadText;
  std::string rawText;
  int loadFlg = 0;
  std::string error;
  int errorLine = 0;
  int firstLine = 1;
};
