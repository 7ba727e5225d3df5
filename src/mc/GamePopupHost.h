// The popups of the game scene: the in-game menu, the item-get and snapshot popups,
// the hint, stage-share, sticker-share and bonus-level popups and the result popup.
// Each is made on first use, added on top of the scene and kept until the scene is
// deleted. The host opens them on the scene's presses and on the requests of the
// menu and the result popup, pauses the stage around them, hands them their close
// callbacks and polls them once a frame in a fixed order; a popup that holds the
// frame ends the polling.
//
// The menu, the snapshot and the item-get popup each pause the stage, and only one of
// them stands at a time: the popup on top would hold the frame while the close of the
// one below lay under it. A menu or camera press while one stands (from its opening,
// in the same frame too, to the end of its closing) is dropped, and the player presses
// again once it has gone; a grant waits for it. The stage plays again only at the
// close of the last popup that paused it.
//
// The host is made with the scene and given the layer its popups stand on, the tiles
// and the item box; the visit (the stage, its number and tag, its start button) follows
// once the stage is made. The popups' close callbacks are bound to the host's lifetime.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/bitmap_data.h"
#include "tessel/core/Lifetime.h"

namespace platform {
class DisplayObject;
class DisplayObjectContainer;
class MovieClip;
}

class BaseMenuPop;
class CameraPop;
class HintPop;
class ItemBox;
class ItemGetPop;
class ResultPop;
class SharePop;
class StageLvSelPop;
class StageSharePop;
class STAGE_BASE;
class TileScroller;

class GamePopupHost {
 public:
  GamePopupHost(platform::DisplayObjectContainer& layer, TileScroller& tiles, ItemBox& itemBox)
      : layer(layer), tiles(tiles), itemBox(itemBox) {}

  // The visit the popups are for; `startButton` only when the stage has one.
  struct Visit {
    std::weak_ptr<STAGE_BASE> stage;
    int stgNo = 0;
    std::string stgTag;
    platform::MovieClip* startButton = nullptr;
  };
  void setVisit(Visit visit) { visit_ = std::move(visit); }

  // A menu, snapshot or item-get popup stands, from its opening to the end of its closing.
  bool pauseStands() const;
  // The menu button (only while there is no result popup and no pausing popup stands).
  void openMenu();
  // The camera button (only until the result popup has started, and while no pausing
  // popup stands).
  void takeSnapshot();
  // An announced grant: the stage is paused and the item-get popup opens.
  void announceItem(int itemNo);
  // Every frame: a tap on the item-get popup's close raises the item box.
  void checkItemGetClose();
  // The end tag has stood long enough.
  void openResult(const std::string& endTag);
  // The last step of every frame after the cut-in.
  void popLoop();
  // The scene's clean-up: every popup made gets its _remove and is taken off.
  void removeAll();

  // The stage alone, as the current tile shows it: 640 x 1120, white where nothing is drawn.
  platform::BitmapDataPtr snapshotPicture();

  // The result popup, once made (the scene waits for it before opening it again).
  ResultPop* resultPop() const { return resultPop_.get(); }

 private:
  // Where a hint, share or level popup was asked for.
  enum class From { Menu, Result };

  void carryOutResultRequest();
  void carryOutMenuRequest();
  void openHint(From from);
  void openStageShare(From from);
  void openLevelSelect(From from);
  void openStickerShare(int serial);
  void bringToTop(platform::DisplayObject& popup);
  void pauseStage();
  // The popup pauses the stage until releasePause; `resume` is its close callback.
  void holdPause(const platform::DisplayObject* popup);
  void releasePause(const platform::DisplayObject* popup, std::function<void()> resume);
  // The close callback of a popup that pauses the stage: `resume` reaches the stage
  // (if it is still there) once no other pausing popup stands.
  template <class Resume>
  auto afterLastPause(const platform::DisplayObject* popup, Resume resume);
  void playSE(const std::string& name);
  template <class Popup>
  bool makeOnFirstUse(std::shared_ptr<Popup>& popup, bool fromResult);
  // The result popup's closeCallBack (which brings its rectangle ad back).
  std::function<void()> toResultOnClose();

  platform::DisplayObjectContainer& layer;
  TileScroller& tiles;
  ItemBox& itemBox;
  Visit visit_;
  std::shared_ptr<ItemGetPop> itemGetPop_;
  std::shared_ptr<CameraPop> cameraPop_;
  std::shared_ptr<HintPop> hintPop_;
  std::shared_ptr<StageSharePop> stageSharePop_;
  std::shared_ptr<SharePop> sharePop_;
  std::shared_ptr<StageLvSelPop> stageLvSelPop_;
  std::shared_ptr<ResultPop> resultPop_;
  std::shared_ptr<BaseMenuPop> menuPop_;
  // The result popup could not be made; it is not tried again every frame.
  bool resultFailed = false;
  // Pausing popups standing open, and the close callbacks held until the last has gone.
  std::vector<const platform::DisplayObject*> pauseHolders_;
  std::vector<std::function<void()>> heldResumes_;
  tessel::Lifetime lifetime_;
};
