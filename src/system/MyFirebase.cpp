#include "system/MyFirebase.h"

MyFirebase::MyFirebase() : SystemBaseClass("MyFirebase") {}

void MyFirebase::initialize() {
  if (initialized_) return;
  initialized_ = true;
  logDebug("initialize() @ no analytics SDK on this device; nothing to set up.");
}
