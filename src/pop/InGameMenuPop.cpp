#include "pop/InGameMenuPop.h"

InGameMenuPop::InGameMenuPop(const std::string& className, const std::string&, int requestOpenFlg)
    : BaseMenuPop(className), requestOpenFlg(requestOpenFlg) {}
void InGameMenuPop::_open() {}
bool InGameMenuPop::_loop() { return false; }
void InGameMenuPop::_remove() { BaseMenuPop::_remove(); }
void InGameMenuPop::retry() {}
void InGameMenuPop::toStageList() {}
void InGameMenuPop::leaveScene() {}
