// Reads one text file for the batch loader and reports it once through a callback.
// A relative folder is taken inside the asset folder.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "system/SystemBaseClass.h"

class TextFileLoader : public SystemBaseClass {
 public:
  // (file name, text); the text is missing when the file could not be read.
  using Completion = std::function<void(const std::string& fileName, const std::optional<std::string>& text)>;

  TextFileLoader(std::string fileName, Completion completion = nullptr, std::string folder = "textfile/",
                 bool convertLineBreaks = false, bool debug = false);
  ~TextFileLoader() override;

  void dispose() override;

  std::string fileName;
  std::optional<std::string> text;  // none until read
  bool isLoaded = false;
  bool isFailed = false;

 private:
  void read(const std::string& folder);
  Completion completion;
  bool convertLineBreaks;
};
