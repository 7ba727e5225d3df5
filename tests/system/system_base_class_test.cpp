// The service base: its link to the application object and its plain store access.
#include "system/SystemBaseClass.h"

#include <gtest/gtest.h>

#include "Main.h"
#include "platform/trace.h"
#include "system/BaseSharedObject.h"
#include "value_printer.h"
#include "support/unstarted_main.h"

using platform::Value;

namespace {

// Keeps its data in memory and counts flushes, so a test can tell a plain write from one that was
// also flushed.
struct CountingStore : BaseSharedObject {
  int flushes = 0;
  bool flush() override {
    ++flushes;
    return true;
  }
};

// Makes itself the application instance for as long as it lives, which is where a new service gets
// its link. Clearing the instance at the end lets a later test run without an application.
struct TestMain : testsupport::UnstartedMain {
  explicit TestMain(BaseSharedObject* store) : UnstartedMain() {
    so = store;
    _instance = this;
  }
  ~TestMain() { _instance = nullptr; }
};

// Opens the protected store calls and state flags of the base to the tests and adds no behaviour.
struct Service : SystemBaseClass {
  Service() : SystemBaseClass("Service") {}
  using SystemBaseClass::flushDB;
  using SystemBaseClass::getFromDB;
  using SystemBaseClass::setForDB;
  Main* link() const { return main; }
  bool disposed() const { return isDisposed; }
  bool active() const { return isActive; }
  bool supported() const { return isSupportedPlatform; }
};

class ServiceBase : public ::testing::Test {
 protected:
  void SetUp() override { platform::setTraceEcho(false); }
  CountingStore store;
  // Declared after the store whose address it takes, so it is also destroyed before it.
  TestMain app{&store};
};

}  // namespace

TEST_F(ServiceBase, StartsLinkedActiveAndSupported) {
  Service service;
  EXPECT_EQ(service.link(), &app);
  EXPECT_FALSE(service.disposed());
  EXPECT_TRUE(service.active());
  EXPECT_TRUE(service.supported());
}

TEST_F(ServiceBase, ReadsGiveTheDefaultOnlyForMissingOrNull) {
  Service service;
  // Only a null value counts as missing. Zero, false and the empty text are real values and must
  // not be replaced by the default of 7.
  store.data["null"] = Value::null();
  store.data["zero"] = 0;
  store.data["false"] = false;
  store.data["empty"] = "";
  EXPECT_EQ(service.getFromDB("absent", 7), Value(7));
  EXPECT_EQ(service.getFromDB("null", 7), Value(7));
  EXPECT_EQ(service.getFromDB("zero", 7), Value(0));
  EXPECT_EQ(service.getFromDB("false", 7), Value(false));
  EXPECT_EQ(service.getFromDB("empty", 7), Value(""));
}

TEST_F(ServiceBase, WritesFlushOnlyWhenAsked) {
  Service service;
  service.setForDB("System.FCMToken", "t");
  EXPECT_EQ(store.data["System.FCMToken"], Value("t"));
  EXPECT_EQ(store.flushes, 0);
  service.setForDB("System.FCMToken", "u", true);
  EXPECT_EQ(store.flushes, 1);
  service.flushDB();
  EXPECT_EQ(store.flushes, 2);
}

TEST_F(ServiceBase, DisposeIsFinalAndIdempotent) {
  Service service;
  service.dispose();
  service.dispose();
  EXPECT_TRUE(service.disposed());
  EXPECT_EQ(service.link(), nullptr);
  // Written straight into the store, so the value is there, yet the disposed service answers with
  // its default 9. Its own write changes nothing and does not flush, even when asked to.
  store.data["k"] = 1;
  EXPECT_EQ(service.getFromDB("k", 9), Value(9));
  service.setForDB("k", 2, true);
  EXPECT_EQ(store.data["k"], Value(1));
  EXPECT_EQ(store.flushes, 0);
}

TEST_F(ServiceBase, ExitDisposesAndActivationFollowsTheApp) {
  Service service;
  // Deactivation can be undone by the next activation, but exit disposes the service.
  service.onDeactivate();
  EXPECT_FALSE(service.active());
  service.onActivate();
  EXPECT_TRUE(service.active());
  service.exit();
  EXPECT_TRUE(service.disposed());
}

// Uses no fixture, so there is no application instance to link to. Reads must then fall back to
// the default.
TEST(ServiceBaseWithoutApp, HoldsAnEmptyLink) {
  Service service;
  EXPECT_EQ(service.link(), nullptr);
  EXPECT_EQ(service.getFromDB("k", 3), Value(3));
}
