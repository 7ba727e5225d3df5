// The data files as start-up reads them. The first byte picks the file ('0' to '6' in
// the order start-up registers them) that the rest stands in for, the other six being
// the shipped ones. A broken file must be reported with its name and a line inside
// it, never crash; a file that passes must give the tables only values the game can use.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "Tables.h"
#include "asset_dir.h"
#include "fuzz_support.h"
#include "lib/DataFileCheck.h"
#include "lib/TextManager.h"

namespace {

std::string folder;
std::map<std::string, std::string> shippedText;

void write(const std::string& name, const std::string& bytes) {
  std::ofstream out(folder + "/" + name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string shipped(const std::string& name) {
  std::ifstream in(std::string(PIPO_ASSET_DIR) + "/textfile/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int linesOf(const std::string& bytes) {
  int lines = 1;
  for (char c : bytes) lines += c == '\n' || c == '\r';
  return lines;
}

// What the game relies on from tables that passed the check.
void useTables(const TextManager& text) {
  Tables tables(text);
  const int stages = tables.getStageNum();
  fuzz::require(stages >= 43 && stages <= 50, "a stage count the progress records hold");
  for (int n = 1; n <= stages; ++n) {
    int tiles = tables.getStageTile(n);
    fuzz::require(tiles >= 1 && tiles <= 3, "one to three tiles");
    fuzz::require(tables.getStageTileStandard(n) >= 1 && tables.getStageTileStandard(n) <= tiles, "a start tile");
    fuzz::require(tables.getStageTileRetry(n) >= 1 && tables.getStageTileRetry(n) <= tiles, "a retry tile");
    fuzz::require(tables.getHintNum(n) >= 0 && tables.getHintNum(n) <= 3, "up to three hints");
    fuzz::require(tables.getStickerNum(n) >= 0 && tables.getStickerNum(n) <= 10, "up to ten stickers");
    for (int hint = 1; hint <= 3; ++hint) tables.getHintContent(n, hint);
    tables.getClearPosX(n), tables.getClearPosY(n), tables.getNewPosX(n), tables.getNewPosY(n);
  }
  for (int serial = 1; serial <= tables.getStickerMax(); ++serial) {
    int rarity = tables.getStickerRarity(serial);
    fuzz::require(rarity >= 1 && rarity <= 3, "a rarity of 1 to 3");
    tables.getStickerName(serial), tables.getStickerHint(serial);
  }
  for (int stage : {32, 36, 40})
    for (int item = 1; item <= 3; ++item) fuzz::require(!tables.GetItemName(stage, item).empty(), "a prize name");
  fuzz::require(tables.GetBonasStage1_bigData().size() >= 81, "the food course's rows");
  fuzz::require(tables.GetBonas2StageData().size() >= 70, "the cave run's cells");
  fuzz::require(tables.GetBonas3StageData().size() >= 150, "the futon game's seconds");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::quiet();
  folder = fuzz::scratchFolder("data");
  for (const auto& name : TextManager::dataFileNames()) write(name, shippedText[name] = shipped(name));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const auto& names = TextManager::dataFileNames();
  const std::string& name = names[static_cast<unsigned char>(data[0] - '0') % names.size()];
  const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
  write(name, input);
  TextManager text(folder);
  auto problem = loadDataFiles(text);
  if (problem) {
    // The problem may lie in a file checked against the changed one (stickers of a stage that went).
    auto file = shippedText.find(problem->fileName);
    fuzz::require(file != shippedText.end(), "the problem names a data file");
    const std::string& bytes = problem->fileName == name ? input : file->second;
    fuzz::require(problem->line >= 0 && problem->line <= linesOf(bytes), "the line lies inside the file");
  } else {
    useTables(text);
  }
  write(name, shippedText[name]);
  return 0;
}
