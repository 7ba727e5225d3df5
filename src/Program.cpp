// Program entry: reads the command line, sets the game's settings (storage folder,
// server, device) and hands over to the platform layer, which picks the back end.
#include <iostream>

#include "platform/backend/app_host.h"
#include "platform/backend/app_options.h"
#include "platform/movie_clip.h"
#include "platform/text/text_field.h"
#include "system/AppStorage.h"

namespace {

// Until the application object lands: a root that says what is running.
platform::DisplayObjectPtr makeRoot() {
  auto root = std::make_shared<platform::MovieClip>();
  root->graphics.beginFill(0xfff4d6);
  root->graphics.drawRect(0, 0, 640, 1120);
  root->graphics.endFill();
  auto title = std::make_shared<platform::TextField>();
  title->defaultTextFormat.size = 48;
  title->defaultTextFormat.align = "center";
  title->setWidth(640);
  title->setHeight(80);
  title->y = 500;
  title->name = "title";
  title->setText("ピポロン");
  root->addChild(title);
  return root;
}

}  // namespace

int main(int argc, char** argv) {
  platform::AppOptions options;
  std::string error;
  if (!platform::parseAppOptions(argc, argv, options, error)) {
    std::cerr << "pipo: " << error << "\n" << platform::appUsage();
    return 2;
  }
  if (options.help) {
    std::cout << platform::appUsage();
    return 0;
  }
  if (!options.dataDir.empty()) AppStorage::setFolder(options.dataDir);
  if (!AppStorage::ensureFolder(AppStorage::folder())) {
    std::cerr << "pipo: cannot make the storage folder " << AppStorage::folder() << "\n";
    return 3;
  }
  return platform::runApp(options, makeRoot, nullptr);
}
