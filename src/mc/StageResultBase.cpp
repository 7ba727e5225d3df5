#include "mc/StageResultBase.h"

#include "Main.h"

StageResultBase::StageResultBase(const std::string& className) : platform::MovieClip(className), main(Main::getInstance()) {}
StageResultBase::~StageResultBase() = default;
void StageResultBase::setTitle(std::shared_ptr<platform::MovieClip> clip) { titleMC = std::move(clip); }
void StageResultBase::setSh(std::shared_ptr<platform::MovieClip> clip) { shMC = std::move(clip); }
void StageResultBase::setAdWaku(std::shared_ptr<platform::MovieClip> clip) { adWakuMC = std::move(clip); }
void StageResultBase::setEffect(std::shared_ptr<platform::MovieClip> clip) { effectMC = std::move(clip); }
void StageResultBase::startShAnim() {}
void StageResultBase::sinsaMode() {}
void StageResultBase::_remove() {}
std::shared_ptr<platform::MovieClip> StageResultBase::part(const std::string& name) const { return getChild<platform::MovieClip>(name); }
bool StageResultBase::isBonusStage(int stageNo) { return stageNo == 32 || stageNo == 36 || stageNo == 40; }
void StageResultBase::putCentredPicture(const std::shared_ptr<platform::MovieClip>&, const std::string&) {}
int StageResultBase::stageNo() const { return 0; }
