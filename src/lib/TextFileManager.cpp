/*
 * Reads a batch of text files one after another and hands all their texts over together. load()
 * makes one TextFileLoader per name, and since such a loader reads in its constructor,
 * fileLoadedCallback() and finish() run inside load(). The callbacks therefore have to be set
 * before load() is called.
 */
#include "lib/TextFileManager.h"

TextFileManager::TextFileManager(std::string dataFolder, bool convert, bool debug)
    : SystemBaseClass("TextFileManager", debug), folder(std::move(dataFolder)), convertLineBreaks(convert) {}

TextFileManager::~TextFileManager() = default;

void TextFileManager::load(const std::vector<std::string>& fileNames) {
  logDebug("startLoadingFiles() @ ファイルの読み込みを開始。");
  if (loading) {
    logWarning("startLoadingFiles() @ 既に読み込み処理が実行中です。");
    return;
  }
  loading = true;
  for (auto& loader : loaders) loader->dispose();
  loaders.clear();
  results.clear();
  // Each slot exists before the first read, because onLoaded writes to results[i] while the
  // loaders are still being made.
  for (const auto& name : fileNames) results.emplace_back(name, std::nullopt);
  total = fileNames.size();
  loadedCount = 0;
  for (size_t i = 0; i < fileNames.size(); ++i) {
    // The result is kept by position: a loader reports before it is in the list.
    auto onLoaded = [this, i](const std::string& fileName, const std::optional<std::string>& text) {
      results[i].second = text;
      fileLoadedCallback(fileName);
    };
    loaders.push_back(std::make_unique<TextFileLoader>(fileNames[i], onLoaded, folder, convertLineBreaks,
                                                       isEnabledDebugLog));
  }
  // With no names no loader reports, so the batch is ended here with progress (0, 0) and an empty
  // result list.
  if (total == 0) finish();
}

void TextFileManager::fileLoadedCallback(const std::string& fileName) {
  if (isDisposed) return;
  ++loadedCount;
  logDebug("fileLoadedCallback() @ 読み込み完了。fileName: " + fileName + ", loaded: " + std::to_string(loadedCount) +
           "/" + std::to_string(total));
  // Two files give (2, 1) and (2, 2) here, then (2, 2) once more from finish() ahead of the
  // completion callback.
  if (progress) progress(static_cast<int>(total), loadedCount);
  if (loadedCount == static_cast<int>(total)) finish();
}

void TextFileManager::finish() {
  loading = false;
  if (progress) progress(static_cast<int>(total), static_cast<int>(total));
  if (completion) completion(results);
}

void TextFileManager::dispose() {
  if (isDisposed) return;
  for (auto& loader : loaders) loader->dispose();
  loaders.clear();
  results.clear();
  progress = nullptr;
  completion = nullptr;
  SystemBaseClass::dispose();
}
