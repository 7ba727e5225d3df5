/*
 * Keeps one TextLoader per file name and answers questions about a file by looking its loader up.
 * addFile() reads at once from the folder given to the constructor; the getters never read, and
 * give a neutral value for an unknown name.
 */
#include "lib/TextManager.h"
#include "asset_dir.h"

#include <cstdlib>
#include <utility>

const std::vector<std::string>& TextManager::dataFileNames() {
  static const std::vector<std::string> names = {
      "stageData.txt",       "hintData.txt",        "stickerData.txt",     "BonusStageData.txt",
      "Bonas1_FoodData.txt", "Bonas2_StageData.txt", "Bonas3_StageData.txt"};
  return names;
}

std::string TextManager::defaultFolder() {
  // An empty setting counts as not set. The final slash matters to TextFileLoader, which takes
  // parent_path() twice: the first step removes only the slash, the second removes "textfile".
  const char* setting = std::getenv("PIPO_ASSET_DIR");
  std::string assets = (setting && *setting) ? setting : PIPO_ASSET_DIR;
  return assets + "/textfile/";
}

TextManager::TextManager(std::string dataFolder) : folder(std::move(dataFolder)) {}

void TextManager::addFile(const std::string& fileName) {
  // A failed read is registered too, with its error. Adding a name again replaces its loader,
  // which also brings back a text that was cleared.
  textLoaderArr[fileName] = std::make_unique<TextLoader>(fileName, folder);
}

std::string TextManager::getLoadText(const std::string& fileName) const {
  auto it = textLoaderArr.find(fileName);
  // "" can also be the text of an empty file; isRegistered() and getLoadError() tell the cases
  // apart.
  return it == textLoaderArr.end() ? "" : it->second->getText();
}

void TextManager::clearAllText() {
  for (auto& [name, loader] : textLoaderArr) loader->clearText();
}

bool TextManager::isRegistered(const std::string& fileName) const { return textLoaderArr.count(fileName) > 0; }

bool TextManager::isLoaded(const std::string& fileName) const {
  auto it = textLoaderArr.find(fileName);
  return it != textLoaderArr.end() && it->second->isLoaded();
}

std::string TextManager::getLoadError(const std::string& fileName) const {
  auto it = textLoaderArr.find(fileName);
  return it == textLoaderArr.end() ? "" : it->second->getError();
}

int TextManager::getLoadErrorLine(const std::string& fileName) const {
  auto it = textLoaderArr.find(fileName);
  return it == textLoaderArr.end() ? 0 : it->second->getErrorLine();
}

int TextManager::getFirstLine(const std::string& fileName) const {
  auto it = textLoaderArr.find(fileName);
  return it == textLoaderArr.end() ? 1 : it->second->getFirstLine();
}
