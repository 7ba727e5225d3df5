#include "GameProgram.h"

#include <stdlib.h>

#include <chrono>
#include <iostream>

#include "Main.h"
#include "lib/DataFileCheck.h"
#include "lib/TextManager.h"
#include "platform/backend/startup_notice.h"
#include "platform/net/server_setting.h"
#include "platform/runtime.h"
#include "system/AppStorage.h"
#include "system/DataFolderLock.h"
#include "system/MySqlLite.h"
#include "system/SaveErrorPanel.h"
#include "system/SaveErrorPanelDisplay.h"
#include "tessel/utility/Random.h"

namespace {

// The save store's error panel lies over everything on the stage.
std::shared_ptr<SaveErrorPanelView> makeSavePanelView() {
  SaveErrorPanelDisplay::Host host;
  host.parent = platform::Runtime::current().stagePtr();
  host.displayWidth = [] { return Main::getInstance() ? Main::getInstance()->displayWidth : 640.0; };
  host.displayHeight = [] { return Main::getInstance() ? Main::getInstance()->displayHeight : 1120.0; };
  host.suspended = [] { return Main::getInstance() && Main::getInstance()->chudanFlg == 1; };
  return std::make_shared<SaveErrorPanelDisplay>(host);
}

}  // namespace

int runGame(const platform::AppOptions& options, std::function<int(platform::Runtime&)> driveHeadless) {
  // The data files are the game's own: a broken one stops here, before any save is touched.
  // The game then reads the very files that were checked.
  if (!options.assetsDir.empty()) ::setenv("PIPO_ASSET_DIR", options.assetsDir.c_str(), 1);
  {
    TextManager check(TextManager::defaultFolder());
    if (auto problem = loadDataFiles(check)) {
      platform::tellStartupProblem(options, "a data file is broken: " + problem->text());
      return 3;
    }
  }
  if (!options.dataDir.empty()) AppStorage::setFolder(options.dataDir);
  if (!AppStorage::ensureFolder(AppStorage::folder())) {
    platform::tellStartupProblem(options, "cannot make the storage folder " + AppStorage::folder());
    return 3;
  }
  // Two copies writing one save lose what the other wrote: the second one stops here.
  DataFolderLock folderLock;
  std::string lockError;
  switch (folderLock.acquire(AppStorage::folder(), lockError)) {
    case DataFolderLock::Result::Locked: break;
    case DataFolderLock::Result::InUse:
      platform::tellStartupProblem(options, "the data folder " + AppStorage::folder() +
                                                " is in use by another copy of the game; this copy does not start");
      return 4;
    case DataFolderLock::Result::Failed:
      // Unlocked, a second copy could start on the folder as well: none runs on it.
      std::cerr << "pipo: the data folder " << AppStorage::folder() << " cannot be locked (" << lockError
                << "); the game does not start on it\n";
      return 5;
  }
  platform::net::setServerSetting(options.server);
  // Headless runs repeat exactly: the same random picks every time.
  if (options.headless) tessel::Random::seed(20261227);
  else tessel::Random::seed(static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));

  platform::AppCallbacks app;
  app.createRoot = [&]() -> platform::DisplayObjectPtr {
    SaveErrorPanel::setDefaultView(makeSavePanelView());
    auto main = std::make_shared<Main>();
    main->domain = options.server;
    return main;
  };
  // Everything the game holds goes while the runtime it lives in is still there.
  app.beforeRuntimeEnds = [] {
    SaveErrorPanel::setDefaultView(nullptr);
    MySqlLite::shutdown();
  };
  app.driveHeadless = std::move(driveHeadless);
  return platform::runApp(options, app);
}
