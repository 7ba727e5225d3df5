#include "mc/StageClear.h"

StageClear::StageClear() : StageResultBase(CLASS_NAME) {}
void StageClear::startTitleLogoAnim(const std::string&) {}
void StageClear::soundLabelCheck() {}
void StageClear::btnVisible() {}
void StageClear::sinsaMode() {}
