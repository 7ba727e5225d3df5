// The texts of the data files by file name. The application registers the seven
// data files at start-up; the tables ask for a file's text when they first need it.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "lib/TextLoader.h"

class TextManager {
 public:
  // The seven data files, in the order in which start-up registers them.
  static const std::vector<std::string>& dataFileNames();
  // The data folder: the environment setting PIPO_ASSET_DIR, else the build's asset
  // folder, followed by "/textfile/".
  static std::string defaultFolder();

  explicit TextManager(std::string folder = defaultFolder());

  // Reads the file now; registering a name again reads it again.
  void addFile(const std::string& fileName);
  // The file's text; "" for a file not registered, not read, or cleared.
  std::string getLoadText(const std::string& fileName) const;
  // Drops every text; the files stay registered and are not read again.
  void clearAllText();

  bool isRegistered(const std::string& fileName) const;
  bool isLoaded(const std::string& fileName) const;
  // Why a registered file could not be read; "" when it was read or is not registered.
  std::string getLoadError(const std::string& fileName) const;
  // The line of the file that error is on; 0 when it is not on one line.
  int getLoadErrorLine(const std::string& fileName) const;
  // Line of the file on which its text begins.
  int getFirstLine(const std::string& fileName) const;
  const std::string& getFolder() const { return folder; }

 private:
  std::string folder;
  std::map<std::string, std::unique_ptr<TextLoader>> textLoaderArr;
};
