// Start-up check of the data files: every file must have been read and every row
// must have the shape its table needs. Start-up stops with the first problem, before
// anything is read from or written to the save data.
#pragma once

#include <optional>
#include <string>

class TextManager;

struct DataFileProblem {
  std::string fileName;
  int line = 0;  // line of the file, 0 when the problem is not on one line
  std::string message;

  // "stageData.txt line 12: ..." or "stageData.txt: ...".
  std::string text() const;
};

// Registers the seven data files with the text manager, which reads them, and checks
// them; returns the first problem found.
std::optional<DataFileProblem> loadDataFiles(TextManager& textManager);
// Checks the registered data files as they were read.
std::optional<DataFileProblem> checkDataFiles(const TextManager& textManager);
