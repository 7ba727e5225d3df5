// The native numbers of the consent SDK as texts, per platform, and the warning with
// the fall-back answer for a number outside each table.
#include <gtest/gtest.h>

#include "ump/ConsentDebugSettings/DebugGeography.h"
#include "ump/ConsentInformation/ConsentStatus.h"
#include "ump/ConsentInformation/PrivacyOptionsRequirementStatus.h"
#include "ump/FormErrorCode.h"
#include "ump/FormStatus.h"
#include "ump/RequestErrorCode.h"
#include "ump_fixture.h"

using namespace umptest;
using platform::Value;

namespace {

// Feeds native numbers and names through the convert functions and checks both the text and
// whether a warning was logged. Each row names its device, which check() sets before converting,
// because one number can have different texts on different platforms. The log is shared by all
// rows of a test, so warnings are counted as the difference around one conversion. Each test sets
// up the service first, since the log prefix that is searched for depends on it.
struct Row {
  const char* device;  // "ios", "android" or "desktop"
  Value native;
  std::string text;
  bool warns;
};

// A name other than the two phones gives the desktop, so a misspelt device in a row is not
// reported but tested as a desktop.
platform::DeviceFacts deviceOf(const std::string& name) {
  if (name == "ios") return platform::DeviceFacts::iphone();
  if (name == "android") return platform::DeviceFacts::android();
  return platform::DeviceFacts::desktop();
}

class ConversionTest : public UmpTest {
 protected:
  // The family has to match the class name in the warning exactly: with a wrong one both counts
  // stay 0 and only the rows that expect a warning fail.
  template <class Convert>
  void check(const char* family, Convert convert, const std::vector<Row>& rows) {
    for (const Row& row : rows) {
      setDevice(deviceOf(row.device));
      const int before = linesWith(std::string("[UMP] <WARNING> ") + family + ".convert() @ Unsupported value => ");
      EXPECT_EQ(convert(row.native), row.text) << family << " " << row.device << " " << row.native.toString();
      const int after = linesWith(std::string("[UMP] <WARNING> ") + family + ".convert() @ Unsupported value => ");
      EXPECT_EQ(after - before, row.warns ? 1 : 0) << family << " " << row.device << " " << row.native.toString();
    }
  }
};

}  // namespace

// 1 is "not_required" on Android and "required" on iOS, and 2 is the reverse, while 0 and 3 are
// not swapped. A number given as text, "1", is not converted: it falls back to "unknown" with a
// warning, like the 9.
TEST_F(ConversionTest, ConsentStatusSwapsRequiredAndNotRequiredOnAndroid) {
  UMP::service();  // names the wrapper's log
  check("ConsentStatus", ConsentStatus::convert,
        {{"android", 0, "unknown", false},
         {"android", 1, "not_required", false},
         {"ios", 1, "required", false},
         {"android", 2, "required", false},
         {"ios", 2, "not_required", false},
         {"ios", 3, "obtained", false},
         {"android", 3, "obtained", false},
         {"ios", 9, "unknown", true},
         {"ios", "1", "unknown", true}});
}

// Names are matched with their case: "REQUIRED" is read, "required" is not. Both 0 and 5 give
// "unknown", so only the warning tells a known value from a fall-back.
TEST_F(ConversionTest, PrivacyOptionsStatusReadsNumbersAndNames) {
  UMP::service();
  check("PrivacyOptionsRequirementStatus", PrivacyOptionsRequirementStatus::convert,
        {{"ios", 0, "unknown", false},
         {"ios", "UNKNOWN", "unknown", false},
         {"ios", 1, "not_required", false},
         {"android", "NOT_REQUIRED", "not_required", false},
         {"ios", "REQUIRED", "required", false},
         {"android", 2, "required", false},
         {"ios", 5, "unknown", true},
         {"ios", "required", "unknown", true}});
}

// The fall-back here is the number itself as text. 5 is "internal_error" on iOS but "5" with a
// warning on Android, and the desktop has no text even for 1.
TEST_F(ConversionTest, FormErrorCodesDependOnThePlatform) {
  UMP::service();
  check("FormErrorCode", FormErrorCode::convert,
        {{"android", 1, "internal_error", false},
         {"android", 2, "internet_error", false},
         {"android", 3, "invalid_operation", false},
         {"android", 4, "timeout", false},
         {"android", 5, "5", true},
         {"ios", 2, "2", true},
         {"ios", 5, "internal_error", false},
         {"ios", 6, "already_used", false},
         {"ios", 7, "unavailable", false},
         {"ios", 8, "timeout", false},
         {"ios", 9, "invalid_view_controller", false},
         {"desktop", 1, "1", true}});
}

// RequestErrorCode starts at 1, so 0 falls outside it and warns, whereas 0 is a normal value in
// the other two tables.
TEST_F(ConversionTest, TheOtherTablesGiveTheNumberAsTextOutsideThem) {
  UMP::service();
  check("FormStatus", FormStatus::convert,
        {{"ios", 0, "unknown", false}, {"ios", 1, "available", false}, {"ios", 2, "unavailable", false},
         {"ios", 7, "7", true}});
  check("RequestErrorCode", RequestErrorCode::convert,
        {{"ios", 1, "internal", false}, {"ios", 2, "invalid_app_id", false}, {"ios", 3, "network", false},
         {"ios", 4, "misconfiguration", false}, {"ios", 0, "0", true}});
  check("DebugGeography", DebugGeography::convert,
        {{"ios", 0, "disabled", false}, {"ios", 1, "eea", false}, {"ios", 2, "not_eea", false},
         {"ios", 3, "3", true}});
}
