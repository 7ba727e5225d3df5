// The pictures the game draws from its embedded bitmap art, by name: each is made once
// from the bitmap asset of that name and shared by every caller for the life of the
// application, so select pages, stage frames and score digits that ask again and
// again hold one copy each. A name without an asset gives nothing.
#pragma once

#include <map>
#include <string>

#include "platform/bitmap_data.h"

class Pro;
class Tables;

class BitmapDataMaster {
 public:
  // The first part of every sticker picture name.
  static inline const std::string stickerTag = "STICKER_BMP_";
  // Stands in for the pictures of stages past the last one of the stage table.
  static inline const std::string UNIMPLEMENTED_BMP = "UNIMPLEMENTED_BMP";

  // The tables give the stage tags in the names; the progress the sticker names.
  BitmapDataMaster(Tables& tables, const Pro& pro);

  // Item pictures and every other picture a caller names itself.
  platform::BitmapDataPtr getItemBmp(const std::string& name);
  // "TITLE_BMP_" + tag + "_" + n
  platform::BitmapDataPtr getTitleBmp(int stageNo, int n);
  // "STAGE_GREY_BMP_" + tag
  platform::BitmapDataPtr getStageGreyBmp(int stageNo);
  // "STAGE_BMP_" + tag + "_" + n
  platform::BitmapDataPtr getStageBmp(int stageNo, int n);
  // "CUT_IN_STAGE_BMP_" + tag
  platform::BitmapDataPtr getCutInStageBmp(int stageNo);
  // The sticker's picture by its serial.
  platform::BitmapDataPtr getStickerBmp(int stickerNo);
  platform::BitmapDataPtr sharePopSampleBmp();
  platform::BitmapDataPtr startBtneBmp();

 private:
  using Table = std::map<std::string, platform::BitmapDataPtr>;
  // The table's picture, made from the art the first time; null (and nothing kept)
  // when the art has no bitmap of that name.
  static platform::BitmapDataPtr lookUp(Table& table, const std::string& name);
  bool pastLastStage(int stageNo);

  Tables& tables;
  const Pro& pro;
  Table GAME_BMP_DIC;
  Table ITEM_BMP_ARR;
  Table STICKER_BMP_ARR;
};
