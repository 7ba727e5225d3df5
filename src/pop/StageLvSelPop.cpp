#include "pop/StageLvSelPop.h"

StageLvSelPop::StageLvSelPop() : BasePop(CLASS_NAME) {}
void StageLvSelPop::_open() {}
bool StageLvSelPop::_loop() { return false; }
void StageLvSelPop::_remove() { BasePop::_remove(); }
platform::MovieClip* StageLvSelPop::part(const std::string&) const { return nullptr; }
void StageLvSelPop::choose(int) {}
void StageLvSelPop::confirm() {}
