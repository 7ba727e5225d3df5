// One page of the sticker album: sixteen cells in four rows of four, placed in the
// page's art in reading order. The page's origin is the middle of a row, so x 0 is
// the horizontal centre; a short last row is centred on it. A tap on a cell only
// latches the sticker's serial in stickerPopCallFlg; the album acts on it.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "mc/StickerMC.h"
#include "platform/movie_clip.h"

class StickerListMC : public platform::MovieClip {
 public:
  static inline const std::string CLASS_NAME = "StickerListMC";
  static constexpr int ONE_LIST_STICKER_MAX = 16;
  static constexpr int ONE_LINE_MAX = 4;
  // Where pages rest and where the ones not shown wait.
  static constexpr double REST_X = 320;
  static constexpr double REST_Y = 560;
  static constexpr double WAIT_X = 2000;

  StickerListMC();

  int oneListStickerMax() const { return ONE_LIST_STICKER_MAX; }

  int listNo = 0;
  // The x of columns 2, 3 and 4, taken from the art.
  double column2X = 0, column3X = 0, column4X = 0;
  // The serial of a sticker tapped on this page, 0 none; the album reads and clears it.
  int stickerPopCallFlg = 0;

  // Places page `page` and fills its cells from the progress.
  void setFirstStat(int page);
  // Lays out the last page: hides the cells past the last sticker, centres a short row.
  void listEnd();
  // The same for a sticker total given by the caller.
  void listEnd(int total);
  void _remove();

  // Cell i (1 to 16), or null.
  StickerMC* cell(int i) const;

 private:
  int stickerTotal() const;

  std::array<std::shared_ptr<StickerMC>, ONE_LIST_STICKER_MAX + 1> cells_{};
};
