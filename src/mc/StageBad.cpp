#include "mc/StageBad.h"

StageBad::StageBad() : StageResultBase(CLASS_NAME) {}
void StageBad::startTitleLogoAnim(const std::string&) {}
void StageBad::btnVisible() {}
void StageBad::sinsaMode() {}
