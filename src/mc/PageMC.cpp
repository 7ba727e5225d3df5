#include "mc/PageMC.h"

#include "mc/SelectWakuBaseMC.h"

PageMC::PageMC() : PageBaseMC("PageMC") {
  bindFrames(FRAME_COUNT);
  wakuBase = getChild<platform::MovieClip>("wakuBase");
}

void PageMC::setWaku(int pageNo) {
  for (int i = 1; i <= HITOWAKU_MAX; ++i)
    if (inService(i)) waku(i)->changeStage((pageNo - 1) * FRAME_COUNT + i);
}

// The middle frame unlocks last, so that it draws over its neighbours; it is the one
// selected afterwards only when no other frame unlocked.
bool PageMC::kaihoTaikiCheck() {
  bool started = false;
  for (int i : {1, 2, 4, 5}) started = startKaiho(i, true, true) || started;
  started = startKaiho(3, false, false) || started;
  return started;
}

void PageMC::_loop() {
  stickerCollectionTest();
  framesLoop();
}
