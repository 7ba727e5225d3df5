#include "lib/TextFileLoader.h"

#include <filesystem>
#include <utility>

#include "lib/TextLoader.h"
#include "lib/TextManager.h"

namespace {
std::filesystem::path folderPath(const std::string& folder) {
  std::filesystem::path path(folder);
  if (path.is_absolute()) return path;
  // TextManager::defaultFolder() is <assets>/textfile/; its parent is the asset folder.
  return std::filesystem::path(TextManager::defaultFolder()).parent_path().parent_path() / path;
}
}  // namespace

TextFileLoader::TextFileLoader(std::string name, Completion onComplete, std::string folder, bool convert, bool debug)
    : SystemBaseClass("TextFileLoader", debug),
      fileName(std::move(name)),
      completion(std::move(onComplete)),
      convertLineBreaks(convert) {
  read(folder);
}

TextFileLoader::~TextFileLoader() = default;

void TextFileLoader::read(const std::string& folder) {
  // The files are local: the read completes at once.
  TextLoader loader(fileName, folderPath(folder).string());
  if (loader.isLoaded()) {
    logDebug("completeListener()");
    std::string raw = loader.getText();
    if (!convertLineBreaks) {
      // The loader normalises; without conversion the text goes over exactly as stored.
      raw = loader.getRawText();
    }
    text = raw;
    isLoaded = true;
  } else {
    isFailed = true;
    logError("completeListener() @ " + fileName + " " + loader.getError());
  }
  Completion call = std::move(completion);
  completion = nullptr;
  if (call) call(fileName, text);
}

void TextFileLoader::dispose() {
  if (isDisposed) return;
  fileName.clear();
  text.reset();
  completion = nullptr;
  SystemBaseClass::dispose();
}
