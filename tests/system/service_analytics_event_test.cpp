// The queued analytics event: the short form of stage events and the text form the
// saved queue is written in, read back into the same events.
#include <gtest/gtest.h>

#include "system/MyAnalyticsEvent.h"

// Builds events from a name, a unique flag and an optional stage flag, then checks the short name,
// the text form and the log form. The first character of the text carries the kind: an asterisk
// for unique, a hash for stage, none for plain. createFrom() reads that mark back, so each event
// must survive the round trip as an equal one.
TEST(MyAnalyticsEvent, StageEventsGetTheirShortForm) {
  struct Case {
    const char* name;
    const char* shortName;
  } cases[] = {
      {"Stage-First-007-Begin", "F007B"},
      {"Stage-Total-012-Clear", "T012C"},
      {"Stage-First-043-Clear", "F043C"},
      {"Stage-Total-100-Begin", "T100B"},
  };
  for (const Case& c : cases) {
    MyAnalyticsEvent event(c.name, false, true);
    EXPECT_EQ(event.shortName, c.shortName) << c.name;
    EXPECT_EQ(event.toString(), std::string("#") + c.shortName);
    EXPECT_EQ(MyAnalyticsEvent::createFrom(event.toString()), event) << c.name;
  }
  // Without the stage flag the name is kept whole as shortName, although it too ends in a
  // three-digit number.
  EXPECT_EQ(MyAnalyticsEvent("StickerGet-012", false).shortName, "StickerGet-012") << "only stage events are shortened";
}

TEST(MyAnalyticsEvent, TheTextFormTellsTheKindAndReadsBack) {
  const MyAnalyticsEvent unique("OpenReview", true);
  const MyAnalyticsEvent stage("Stage-First-003-Clear", false, true);
  const MyAnalyticsEvent plain("StickerGet-012", false);
  EXPECT_EQ(unique.toString(), "*OpenReview");
  EXPECT_EQ(stage.toString(), "#F003C");
  EXPECT_EQ(plain.toString(), "StickerGet-012");
  EXPECT_EQ(unique.toLogString(), "OpenReview(Unique)");
  EXPECT_EQ(stage.toLogString(), "Stage-First-003-Clear(Stage)");
  EXPECT_EQ(plain.toLogString(), "StickerGet-012");
  for (const MyAnalyticsEvent& e : {unique, stage, plain}) EXPECT_EQ(MyAnalyticsEvent::createFrom(e.toString()), e);
}

TEST(MyAnalyticsEvent, AStageTextInLongFormStaysLong) {
  // The hash alone makes this a stage event. The long name is not abbreviated on reading, so
  // shortName equals eventName here, whereas the constructor would have given F005B.
  const MyAnalyticsEvent event = MyAnalyticsEvent::createFrom("#Stage-First-005-Begin");
  EXPECT_TRUE(event.isStageEvent);
  EXPECT_EQ(event.eventName, "Stage-First-005-Begin");
  EXPECT_EQ(event.shortName, "Stage-First-005-Begin");
}
