#include "system/MyShare.h"

MyShare::MyShare() : SystemBaseClass("MyShare") {}

void MyShare::share(const std::string& message, platform::BitmapDataPtr /*image*/, const std::string& url) {
  logInfo("share() @ no share sheet on this device: " + message + (url.empty() ? "" : " " + url));
}
