// The services that this desktop build has no facility for (tracking, Firebase, local
// notifications): every live call is a logged no-op with a neutral answer, and every
// callback comes exactly once.
#include <gtest/gtest.h>

#include "service_test_support.h"
#include "system/MyFirebase.h"
#include "system/MyIDFA.h"
#include "system/MyNotifications.h"

using namespace svctest;

// Exercises the tracking, Firebase and notification services as built without a facility, where
// they must answer by themselves. Tracking counts as already decided, and its identifier arrives
// after about a second of running frames. Firebase and notifications stay off however often they
// are initialised, and say so in the log.
TEST_F(ServiceTest, TrackingIsDecidedAndTheIdentifierIsAStandIn) {
  MyIDFA idfa;
  EXPECT_EQ(idfa.authorisationStatus(), "unsupported");
  EXPECT_FALSE(idfa.isAuthorisationRequired()) << "the opt-in chain asks nothing";
  EXPECT_FALSE(idfa.hasAuthorisation());
  int answers = 0;
  idfa.requestAuthorisation([&] { ++answers; });
  EXPECT_EQ(answers, 1);
  EXPECT_TRUE(logged("requestAuthorisation() @ スキップ: 既に承認可否を選択済み => unsupported"));

  int fetched = 0;
  idfa.getIDFA([&] { ++fetched; });
  idfa.getIDFA([&] { ++fetched; });  // a second caller while the first fetch runs
  // The two checks bracket the delay: at 0.9 seconds neither caller has been answered, at 1.1 both
  // have. The two further seconds show that no callback comes twice.
  runSeconds(0.9);
  EXPECT_EQ(fetched, 0);
  EXPECT_FALSE(idfa.hasIDFA());
  runSeconds(0.2);
  EXPECT_EQ(fetched, 2) << "each caller once";
  EXPECT_EQ(idfa.idfa(), "dummy-idfa");
  EXPECT_TRUE(idfa.hasValidIDFA());
  runSeconds(2);
  EXPECT_EQ(fetched, 2);
}

TEST_F(ServiceTest, AFetchStillRunningWhenTheServiceGoesCallsNothing) {
  int fetched = 0;
  {
    // The inner scope destroys the service with its fetch pending. The callback captures a local
    // by reference, so a late call would be counted.
    MyIDFA idfa;
    idfa.getIDFA([&] { ++fetched; });
  }
  runSeconds(1.5);
  EXPECT_EQ(fetched, 0);
}

TEST_F(ServiceTest, FirebaseNeverStartsAndDropsImpressions) {
  MyFirebase firebase;
  EXPECT_TRUE(logged("[MyFirebase] Firebase.VERSION: "));
  firebase.initialize();
  firebase.initialize();
  EXPECT_FALSE(firebase.isInitialized());
  // Since the first attempt does not succeed, the second is not skipped and logs the refusal
  // again.
  EXPECT_EQ(linesWith("[MyFirebase] initialize() @ この端末はサポートされていません。"), 2);
  // No outcome to compare: the call only has to return without Firebase running.
  firebase.logAdImpression("unit", "REWARDED", "net", 0.0123);
}

TEST_F(ServiceTest, LocalNotificationsCannotBeSwitchedOn) {
  MyNotifications notes;
  EXPECT_FALSE(notes.isSupported());
  notes.cancelReservedNotifications();
  notes.initialize(true);
  EXPECT_FALSE(notes.useNotification());
  EXPECT_TRUE(logged("[MyNotifications] initialize() @ この端末はサポートされていません。"));
  notes.reserveNotification("title", "message", 60);
  EXPECT_TRUE(logged("reserveNotification() @ 通知機能が有効化されていません。"));
  EXPECT_FALSE(notes.hasAuthorisation());
  EXPECT_FALSE(notes.canOpenDeviceSettings());
  notes.dispose();
  // Disposing a second time must be accepted quietly.
  notes.dispose();
}
