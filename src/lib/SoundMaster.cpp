#include "lib/SoundMaster.h"

#include "Main.h"
#include "lib/SoundRegistry.h"

namespace {

// The application object as the sound objects see it. It is looked up at every
// call, since the application object may become the singleton after making us.
class MainSoundHost : public SoundHost {
 public:
  explicit MainSoundHost(Main* given) : given(given) {}
  bool suspended() const override { return app() && app()->chudanFlg == 1; }
  int fps() const override { return app() ? app()->fps : 24; }
  BaseSharedObject* store() const override { return app() ? app()->so : nullptr; }
  int soundNg() const override { return app() ? app()->soundNg() : 0; }

 private:
  Main* app() const {
    Main* main = Main::getInstance();
    return main ? main : given;
  }
  Main* given;
};

}  // namespace

SoundMaster::SoundMaster(Main* main, bool enableLog) : SoundMaster(std::make_unique<MainSoundHost>(main), enableLog) {}

SoundMaster::SoundMaster(std::unique_ptr<SoundHost> givenHost, bool enableLog)
    : host(std::move(givenHost)), sm(std::make_unique<MySoundManager>(*host)) {
  if (enableLog) sm->traceEnable();
  SoundRegistry::registerAll(*sm);
}

SoundMaster::~SoundMaster() = default;

void SoundMaster::muteSet() {
  if (host->soundNg() == 1) {
    volOffBGM();
    volOffSE();
  } else {
    volOnBGM();
    volOnSE();
  }
}
