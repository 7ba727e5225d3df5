/*
 * Finds pictures by asset name and keeps them in three maps. The public methods differ in how they
 * get the name, from a stage tag, a sticker tag or the caller; lookUp then answers from the given
 * map or makes the picture from the library. Callers must be ready for null.
 */
#include "lib/BitmapDataMaster.h"

#include "Tables.h"
#include "lib/Pro.h"
#include "platform/library.h"

// Keeps references, not copies, so both objects must outlive this one.
BitmapDataMaster::BitmapDataMaster(Tables& tables, const Pro& pro) : tables(tables), pro(pro) {}

platform::BitmapDataPtr BitmapDataMaster::lookUp(Table& table, const std::string& name) {
  auto it = table.find(name);
  if (it != table.end()) return it->second;
  // Only bitmap symbols make pictures; a missing name is looked up again next time.
  const platform::ClipSymbol* symbol = platform::Library::global().find(name);
  if (!symbol || symbol->kind != platform::ClipSymbol::Kind::Bitmap) return nullptr;
  platform::BitmapDataPtr picture = platform::Library::global().createBitmapData(name);
  // A null kept here would be returned from the map on later calls, without asking the library
  // again.
  if (picture) table[name] = picture;
  return picture;
}

bool BitmapDataMaster::pastLastStage(int stageNo) { return stageNo > tables.getStageNum(); }

platform::BitmapDataPtr BitmapDataMaster::getItemBmp(const std::string& name) { return lookUp(ITEM_BMP_ARR, name); }

platform::BitmapDataPtr BitmapDataMaster::getTitleBmp(int stageNo, int n) {
  return lookUp(GAME_BMP_DIC, "TITLE_BMP_" + tables.getStageTag(stageNo) + "_" + std::to_string(n));
}

platform::BitmapDataPtr BitmapDataMaster::getStageGreyBmp(int stageNo) {
  return lookUp(GAME_BMP_DIC, "STAGE_GREY_BMP_" + tables.getStageTag(stageNo));
}

platform::BitmapDataPtr BitmapDataMaster::getStageBmp(int stageNo, int n) {
  // Past the last stage no tag is asked for and n has no effect, so all such stages share one
  // picture.
  if (pastLastStage(stageNo)) return lookUp(GAME_BMP_DIC, UNIMPLEMENTED_BMP);
  return lookUp(GAME_BMP_DIC, "STAGE_BMP_" + tables.getStageTag(stageNo) + "_" + std::to_string(n));
}

platform::BitmapDataPtr BitmapDataMaster::getCutInStageBmp(int stageNo) {
  if (pastLastStage(stageNo)) return lookUp(GAME_BMP_DIC, UNIMPLEMENTED_BMP);
  return lookUp(GAME_BMP_DIC, "CUT_IN_STAGE_BMP_" + tables.getStageTag(stageNo));
}

platform::BitmapDataPtr BitmapDataMaster::getStickerBmp(int stickerNo) {
  return lookUp(STICKER_BMP_ARR, pro.getStickerTag(stickerNo));
}

platform::BitmapDataPtr BitmapDataMaster::sharePopSampleBmp() {
  return lookUp(GAME_BMP_DIC, stickerTag + "TENKOUSEI_1");
}

platform::BitmapDataPtr BitmapDataMaster::startBtneBmp() { return lookUp(GAME_BMP_DIC, "START_BTN_SANPAI"); }
