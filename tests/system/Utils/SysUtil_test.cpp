#include "system/Utils/SysUtil.h"

#include <gtest/gtest.h>

namespace {

using Kind = SysUtil::EventKind;

TEST(SysUtil, EventNamesCarryTheZeroFilledNumber) {
  SysUtil::clearRecords();
  SysUtil::sendEvent("StickerGet", 7);
  SysUtil::sendEvent("Plain");
  SysUtil::sendEventUnique("hint-012", 2);
  SysUtil::sendEvent("Wide", 1234);  // a longer number is written whole
  SysUtil::sendEvent("Five", 3, 5);
  EXPECT_EQ(SysUtil::sentEvents().list(), (std::vector<SysUtil::SentEvent>{{Kind::Ordinary, "StickerGet-007"},
                                                                    {Kind::Ordinary, "Plain"},
                                                                    {Kind::Unique, "hint-012-002"},
                                                                    {Kind::Ordinary, "Wide-1234"},
                                                                    {Kind::Ordinary, "Five-00003"}}));
  SysUtil::clearRecords();
}

TEST(SysUtil, StageClearSendsTheTotalOnlyForAFirstClear) {
  SysUtil::clearRecords();
  SysUtil::sendStageClearEvent(7, false);
  SysUtil::sendStageClearEvent(43, true);
  EXPECT_EQ(SysUtil::sentEvents().list(), (std::vector<SysUtil::SentEvent>{{Kind::StageFirst, "Stage-First-007-Clear"},
                                                                    {Kind::Ordinary, "Stage-Total-007-Clear"},
                                                                    {Kind::StageFirst, "Stage-First-043-Clear"}}));
  SysUtil::clearRecords();
}

}  // namespace
