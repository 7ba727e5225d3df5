#include "pop/BaseMenuPop.h"

#include "Main.h"

BaseMenuPop::BaseMenuPop(const std::string& className) : platform::MovieClip(className), main(Main::getInstance()) {}
BaseMenuPop::~BaseMenuPop() = default;
void BaseMenuPop::openCommon() {}
void BaseMenuPop::closeCommon() {}
void BaseMenuPop::dogaCloseCommon() {}
void BaseMenuPop::addCloseButton(platform::DisplayObjectContainer*, std::function<void(platform::MouseEvent&)>, double) {}
void BaseMenuPop::frameEnd() {}
void BaseMenuPop::openEnd() {}
void BaseMenuPop::_remove() {}
