#include "system/Utils/SysUtil.h"

namespace {

std::vector<SysUtil::SentEvent>& events() {
  static std::vector<SysUtil::SentEvent> list;
  return list;
}

std::vector<std::string>& urls() {
  static std::vector<std::string> list;
  return list;
}

std::string zeroFilled(int value, int digits) {
  std::string text = std::to_string(value < 0 ? -value : value);
  if (static_cast<int>(text.size()) < digits) text.insert(0, digits - text.size(), '0');
  return (value < 0 ? "-" : "") + text;
}

}  // namespace

std::string SysUtil::eventName(const std::string& name, int eventNo, int digits) {
  if (eventNo == -1) return name;
  return name + "-" + zeroFilled(eventNo, digits);
}

void SysUtil::sendEvent(const std::string& name, int eventNo, int digits) {
  events().push_back({EventKind::Ordinary, eventName(name, eventNo, digits)});
}

void SysUtil::sendEventUnique(const std::string& name, int eventNo, int digits) {
  events().push_back({EventKind::Unique, eventName(name, eventNo, digits)});
}

void SysUtil::sendStageClearEvent(int stageNo, bool clearedBefore) {
  std::string stage = zeroFilled(stageNo, 3);
  events().push_back({EventKind::StageFirst, "Stage-First-" + stage + "-Clear"});
  if (!clearedBefore) events().push_back({EventKind::Ordinary, "Stage-Total-" + stage + "-Clear"});
}

void SysUtil::openUrl(const std::string& url) { urls().push_back(url); }

const std::vector<SysUtil::SentEvent>& SysUtil::sentEvents() { return events(); }
const std::vector<std::string>& SysUtil::openedUrls() { return urls(); }

void SysUtil::clearRecords() {
  events().clear();
  urls().clear();
}
