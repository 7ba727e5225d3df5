#include "pop/ResultPop.h"

ResultPop::ResultPop() : BasePop(CLASS_NAME, Timeline::Own) {}
ResultPop::~ResultPop() = default;
void ResultPop::_set(const std::string&) {}
void ResultPop::_open() {}
void ResultPop::_loop() {}
void ResultPop::closeCallBack() {}
void ResultPop::_remove() { BasePop::_remove(); }
std::pair<std::string, int> ResultPop::splitEndTag(const std::string& endTag) { return {endTag, 0}; }
bool ResultPop::usesSecondBadTitle(const std::string&, int) { return false; }
