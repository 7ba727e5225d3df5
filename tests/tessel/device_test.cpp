// What the device says it is: OS name and version, iPad, model, notch and island.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tessel/device_fixture.h"
#include "tessel/utility/IosHardware.h"

using tessel::Device;
using tessel::IosHardware;

namespace {

// Checks how Device turns the platform's os and manufacturer texts into its facts, and how
// IosHardware maps identifiers to model texts and models to notch and island. The Device tests go
// through pretend(), which replaces the texts and resets Device, because answers once read are
// kept. The IosHardware tests use static lookups and need no fixture.
struct DeviceCase {
  std::string os, manufacturer;
  // osVersion is "-1" when no version is given. That includes Android, even where its text holds a
  // number.
  std::string osName, osVersion;
  bool ipad;
  // On iOS an identifier that is absent or not matched gives "unknown"; on the other systems the
  // text is empty.
  std::string hardware;
  bool notch, island;
};

}  // namespace

// In the first row "iPhone OS 17.4 iPhone15,2" yields version 17.4 and identifier iPhone15,2. The
// table turns that into iphone_14_pro, and the model text then decides both notch and island.
TEST_F(DeviceTest, WorksOutEveryFactFromThePlatformTexts) {
  const std::vector<DeviceCase> cases = {
      {"iPhone OS 17.4 iPhone15,2", "Apple iOS", "ios", "17.4", false, "iphone_14_pro", true, true},
      {"iPhone OS 16.1 iPhone14,6", "Apple iOS", "ios", "16.1", false, "iphone_se_3rd", false, false},
      {"iPhone OS 15.0 iPhone10,3", "Apple iOS", "ios", "15.0", false, "iphone_x", true, false},
      {"iPhone OS 18.0 iPhone17,4", "Apple iOS", "ios", "18.0", false, "iphone_16_pro_max", true, true},
      {"iPhone OS 12.5 iPhone8,4", "Apple iOS", "ios", "12.5", false, "iphone_se", false, false},
      {"iPhone OS 19.0 iPhone99,9", "Apple iOS", "ios", "19.0", false, "unknown", false, false},
      {"iPhone OS 17.4", "Apple iOS", "ios", "17.4", false, "unknown", false, false},
      {"iPhone OS", "Apple iOS", "ios", "-1", false, "unknown", false, false},
      {"iPadOS 17.4 iPad14,5", "Apple iOS", "ios", "17.4", true, "ipad_pro_12.9_6th", false, false},
      {"iPadOS 16.0 iPad13,18", "Apple iOS", "ios", "16.0", true, "ipad_10th", false, false},
      // An iPad whose text names an iPhone identifier: only "iPad" pieces count.
      {"iPadOS 16.0 iPhone15,2", "Apple iOS", "ios", "16.0", true, "unknown", false, false},
      {"Android 14", "Google Android", "android", "-1", false, "", false, false},
      {"Windows 10", "Desktop Windows", "windows", "10", false, "", false, false},
      {"Windows", "Desktop Windows", "windows", "-1", false, "", false, false},
      {"Linux 6.1", "Desktop Linux", "other", "-1", false, "", false, false},
      // The searches are case-sensitive.
      {"windows 10", "apple ios", "other", "-1", false, "", false, false},
  };
  for (const auto& c : cases) {
    pretend(c.os, c.manufacturer);
    SCOPED_TRACE(c.os + " / " + c.manufacturer);
    EXPECT_EQ(Device::osName(), c.osName);
    EXPECT_EQ(Device::osVersion(), c.osVersion);
    EXPECT_EQ(Device::isIpad(), c.ipad);
    EXPECT_EQ(Device::hardware(), c.hardware);
    EXPECT_EQ(Device::hasNotch(), c.notch);
    EXPECT_EQ(Device::hasDynamicIsland(), c.island);
    // These three follow from osName, so for "other" all of them must be false.
    EXPECT_EQ(Device::isIos(), c.osName == "ios");
    EXPECT_EQ(Device::isAndroid(), c.osName == "android");
    EXPECT_EQ(Device::isWindows(), c.osName == "windows");
  }
}

TEST_F(DeviceTest, ThePlatformsPresetsAnswerAsTheirDevices) {
  pretend(platform::DeviceFacts::desktop());
  EXPECT_EQ(Device::osName(), "windows");
  pretend(platform::DeviceFacts::iphone());
  EXPECT_EQ(Device::osName(), "ios");
  EXPECT_EQ(Device::hardware(), IosHardware::iPhone_14_Pro);
  EXPECT_TRUE(Device::hasDynamicIsland());
  pretend(platform::DeviceFacts::android());
  EXPECT_EQ(Device::osName(), "android");
}

// The texts are changed directly here, because pretend() would reset Device and hide that the old
// answers are kept.
TEST_F(DeviceTest, FactsAreKeptForTheRunUntilReset) {
  pretend("iPhone OS 17.4 iPhone15,2", "Apple iOS");
  // Asking once before the change makes sure the iPhone's facts have been read. A wrong answer
  // stops the test, as the later checks would mean nothing.
  ASSERT_TRUE(Device::hasNotch());
  platform::deviceFacts().os = "Windows 10";
  platform::deviceFacts().manufacturer = "Desktop Windows";
  EXPECT_EQ(Device::osName(), "ios") << "read once";
  EXPECT_EQ(Device::hardware(), "iphone_14_pro");
  Device::reset();
  EXPECT_EQ(Device::osName(), "windows");
  EXPECT_FALSE(Device::hasNotch());
}

// There are more identifiers than models because several can share one, as iPhone11,4 and
// iPhone11,6 do. Adding a device to the table means raising the first count, and the second too if
// its model is new.
TEST(IosHardware, TableHoldsEveryIdentifierOnce) {
  EXPECT_EQ(IosHardware::identifierCount(), 137);
  EXPECT_EQ(IosHardware::modelCount(), 78);
}

// The match is exact and case-sensitive: a bare "iPad", a lower-case "iphone15,2" and an empty
// text all give "unknown". Some rows expect a literal and others a constant, which ties the
// constants to their texts.
TEST(IosHardware, MapsIdentifiersToModelTexts) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"iPhone1,2", "iphone_3g"},           {"iPhone3,3", "iphone_4"},
      {"iPhone11,4", "iphone_xs_max"},      {"iPhone11,6", IosHardware::iPhone_XS_Max},
      {"iPhone12,8", "iphone_se_2nd"},      {"iPhone14,4", "iphone_13_mini"},
      {"iPad1,1", "ipad_1st"},              {"iPad5,4", IosHardware::iPad_Air_2},
      {"iPad5,1", IosHardware::iPad_mini_4}, {"iPad7,3", IosHardware::iPad_Pro_105_1st},
      {"iPad13,8", "ipad_pro_12.9_5th"},    {"iPad14,6", IosHardware::iPad_Pro_129_6th},
      {"iPad", "unknown"},                  {"iphone15,2", "unknown"},
      {"", IosHardware::Unknown},
  };
  for (const auto& [id, model] : cases) EXPECT_EQ(IosHardware::find(id), model) << id;
}

// Both questions take the model text that find() returns, not the constant's name, so
// "iPhone_14_Pro" is refused. A model with an island also counts as notched.
TEST(IosHardware, NotchAndIslandModels) {
  // Every notched model is an iPhone X or later; the islands are a subset.
  const std::vector<std::string> notched = {
      "iphone_16_pro_max", "iphone_16_pro", "iphone_16_plus", "iphone_16", "iphone_15_pro_max", "iphone_15_pro",
      "iphone_15_plus", "iphone_15", "iphone_14_pro_max", "iphone_14_pro", "iphone_14_plus", "iphone_14",
      "iphone_13_pro_max", "iphone_13_pro", "iphone_13_mini", "iphone_13", "iphone_12_pro_max", "iphone_12_pro",
      "iphone_12_mini", "iphone_12", "iphone_11_pro_max", "iphone_11_pro", "iphone_11", "iphone_xr",
      "iphone_xs_max", "iphone_xs", "iphone_x"};
  // The slice relies on the list's order: its first ten entries, down to iphone_14_pro, are the
  // island models. An island model added at the front needs the 10 raised, or iphone_14_pro drops
  // out of the check.
  const std::vector<std::string> islands(notched.begin(), notched.begin() + 10);
  for (const auto& m : notched) EXPECT_TRUE(IosHardware::hasNotch(m)) << m;
  for (const auto& m : islands) EXPECT_TRUE(IosHardware::hasDynamicIsland(m)) << m;
  // These have a notch but no island, so they catch an island test that merely repeats the notch
  // test.
  for (const auto& m : {"iphone_14_plus", "iphone_14", "iphone_13", "iphone_x"})
    EXPECT_FALSE(IosHardware::hasDynamicIsland(m)) << m;
  for (const auto& m : {"iphone_se_3rd", "iphone_se_2nd", "iphone_8_plus", "ipad_pro_12.9_6th", "ipad_mini_6th",
                        "unknown", "", "iPhone_14_Pro"}) {
    EXPECT_FALSE(IosHardware::hasNotch(m)) << m;
    EXPECT_FALSE(IosHardware::hasDynamicIsland(m)) << m;
  }
}
