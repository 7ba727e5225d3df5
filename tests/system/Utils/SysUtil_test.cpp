/*
 * Checks the names and kinds of the analytics events that SysUtil's senders leave in the headless
 * services' list. That list outlives a test, so it is cleared before the first send and again at
 * the end. The comparison covers the whole list, order included.
 */
#include "system/Utils/SysUtil.h"

#include <gtest/gtest.h>

#include "platform/system_services.h"

namespace {

using Kind = platform::AnalyticsEvent::Kind;
using Events = std::vector<platform::AnalyticsEvent>;

Events logged() { return platform::headlessServices().analyticsEvents().list(); }

TEST(SysUtil, EventNamesCarryTheZeroFilledNumber) {
  platform::headlessServices().clearAnalyticsEvents();
  SysUtil::sendEvent("StickerGet", 7);
  SysUtil::sendEvent("Plain");
  SysUtil::sendEventUnique("hint-012", 2);
  SysUtil::sendEvent("Wide", 1234);  // a longer number is written whole
  // The third argument is the number of digits: 3 becomes 00003 here, against three digits when it
  // is left out.
  SysUtil::sendEvent("Five", 3, 5);
  EXPECT_EQ(logged(), (Events{{Kind::Ordinary, "StickerGet-007"},
                               {Kind::Ordinary, "Plain"},
                               {Kind::Unique, "hint-012-002"},
                               {Kind::Ordinary, "Wide-1234"},
                               {Kind::Ordinary, "Five-00003"}}));
  platform::headlessServices().clearAnalyticsEvents();
}

TEST(SysUtil, StageClearSendsTheTotalOnlyForAFirstClear) {
  platform::headlessServices().clearAnalyticsEvents();
  // With false, stage 7 gives two events, the first-clear one ahead of the total; with true, stage
  // 43 gives the first-clear one alone.
  SysUtil::sendStageClearEvent(7, false);
  SysUtil::sendStageClearEvent(43, true);
  EXPECT_EQ(logged(), (Events{{Kind::StageFirst, "Stage-First-007-Clear"},
                               {Kind::Ordinary, "Stage-Total-007-Clear"},
                               {Kind::StageFirst, "Stage-First-043-Clear"}}));
  platform::headlessServices().clearAnalyticsEvents();
}

}  // namespace
