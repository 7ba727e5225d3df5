// Reads a list of text files from one folder and reports progress and completion.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "lib/TextFileLoader.h"
#include "system/SystemBaseClass.h"

class TextFileManager : public SystemBaseClass {
 public:
  using Progress = std::function<void(int total, int loaded)>;
  // For each file in the order given: its name and its text (none when it could not be read).
  using Completion = std::function<void(const std::vector<std::pair<std::string, std::optional<std::string>>>&)>;

  explicit TextFileManager(std::string folder = "textfile/", bool convertLineBreaks = false, bool debug = false);
  ~TextFileManager() override;

  void setProgressCallback(Progress callback) { progress = std::move(callback); }
  void setCompletionCallback(Completion callback) { completion = std::move(callback); }
  void load(const std::vector<std::string>& fileNames);
  void dispose() override;

 private:
  void fileLoadedCallback(const std::string& fileName);
  void finish();

  std::string folder;
  bool convertLineBreaks;
  bool loading = false;
  size_t total = 0;
  int loadedCount = 0;
  std::vector<std::unique_ptr<TextFileLoader>> loaders;
  std::vector<std::pair<std::string, std::optional<std::string>>> results;
  Progress progress;
  Completion completion;
};
