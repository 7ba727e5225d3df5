#include "system/MyTenjin.h"

MyTenjin::MyTenjin() : SystemBaseClass("MyTenjin") {}

void MyTenjin::updatePostbackConversionValue(bool /*force*/) {}

void MyTenjin::setOptInOut(bool optIn) {
  hasOptInAnswer_ = true;
  optInAnswer_ = optIn;
}

void MyTenjin::onActivate() { SystemBaseClass::onActivate(); }

void MyTenjin::onDeactivate() { SystemBaseClass::onDeactivate(); }
