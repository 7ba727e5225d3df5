// The deprecated device questions answer as Device does.
#include "system/OSInfo.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/device_facts.h"
#include "tessel/utility/Device.h"

#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace {

class OSInfoTest : public ::testing::Test {
 protected:
  // The device facts are global, so the desktop is put back for the tests that follow.
  void TearDown() override { use(platform::DeviceFacts::desktop()); }
  void use(const platform::DeviceFacts& f) {
    // The facts must change before the reset, so that Device starts afresh from the new ones.
    platform::deviceFacts() = f;
    tessel::Device::reset();
  }
};

}  // namespace

TEST_F(OSInfoTest, ForwardsToDevice) {
  use(platform::DeviceFacts::desktop());
  EXPECT_EQ(OSInfo::osName(), "windows");
  EXPECT_EQ(OSInfo::osVer(), "10");
  EXPECT_TRUE(OSInfo::isWindows());
  EXPECT_FALSE(OSInfo::isIos() || OSInfo::isAndroid() || OSInfo::isIpad());
  use(platform::DeviceFacts::iphone());
  EXPECT_TRUE(OSInfo::isIos());
  EXPECT_EQ(OSInfo::osVer(), "17.4");
}

TEST_F(OSInfoTest, ComparesTheCurrentVersionExceptOnAndroid) {
  use(platform::DeviceFacts::iphone());
  EXPECT_EQ(OSInfo::compCurrentOSVer("17.3"), 1);
  // Missing parts count as zero, which makes 17.4 and 17.4.0 equal. Parts compare as numbers, so
  // 1.10 is above 1.9.
  EXPECT_EQ(OSInfo::compCurrentOSVer("17.4.0"), 0);
  EXPECT_EQ(OSInfo::compCurrentOSVer("18"), -1);
  EXPECT_EQ(OSInfo::compOSVer("1.10", "1.9"), 1);
  use(platform::DeviceFacts::android());
  try {
    OSInfo::compCurrentOSVer("14");
    // Reached only if no exception came, which would otherwise pass unnoticed.
    FAIL() << "Android must refuse";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Android のバージョン比較は未サポートです。");
  }
}
