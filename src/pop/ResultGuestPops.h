// The two popups that live inside the result popup, as the result popup uses them:
// the sticker viewer (class "StickerPop", made from the library when the popup is
// built) and the messaging-account popup (class "LineAtPop", made on first use).
// Their classes implement these next to their popup base, so the result popup needs
// no more of them than what it calls.
#pragma once

#include <functional>
#include <vector>

class IFStickerViewer {
 public:
  virtual ~IFStickerViewer() = default;
  // The list of serials to page through and the ones to mark "new" (null: none).
  virtual void setStickerArr(const std::vector<int>* list, const std::vector<int>* newList) = 0;
  virtual void _open(int serial) = 0;
  virtual void _loop() = 0;
  // The serial whose sharing the player asked for, 0 none; the owner clears it.
  virtual int getOpenShareFlg() const = 0;
  virtual void setOpenShareFlg(int serial) = 0;
  virtual void setCallBackFunction(std::function<void()> callback) = 0;
  virtual void _remove() = 0;
};

class IFLineAtPop {
 public:
  virtual ~IFLineAtPop() = default;
  virtual void _open() = 0;
  virtual void _loop() = 0;
  virtual void setCallBackFunction(std::function<void()> callback) = 0;
  virtual void _remove() = 0;
};
