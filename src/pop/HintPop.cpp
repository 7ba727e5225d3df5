#include "pop/HintPop.h"

HintPop::HintPop() : BasePop(CLASS_NAME) {}
HintPop::~HintPop() = default;
void HintPop::_open() {}
bool HintPop::_loop() { return false; }
void HintPop::adCallBack(const std::string&) {}
void HintPop::_remove() { BasePop::_remove(); }
platform::MovieClip* HintPop::hintButton(int) const { return nullptr; }
