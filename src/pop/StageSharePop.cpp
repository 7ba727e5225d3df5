#include "pop/StageSharePop.h"

StageSharePop::StageSharePop() : BasePop(CLASS_NAME) {}
StageSharePop::~StageSharePop() = default;
void StageSharePop::_open(int) {}
bool StageSharePop::_loop() { return false; }
void StageSharePop::_remove() { BasePop::_remove(); }
std::string StageSharePop::shareTextOf(int) { return ""; }
platform::BitmapDataPtr StageSharePop::drawCard() const { return nullptr; }
