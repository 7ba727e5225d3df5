#include "pop/NoAdPop.h"

NoAdPop::NoAdPop() : BasePop(CLASS_NAME) {}
void NoAdPop::_open() {}
void NoAdPop::_loop() {}
void NoAdPop::_remove() { BasePop::_remove(); }
