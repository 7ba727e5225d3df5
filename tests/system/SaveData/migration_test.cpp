// Older saves brought up to the current service keys.
#include "system/SaveData/Migration.h"

#include <gtest/gtest.h>

#include "platform/trace.h"
#include "../value_printer.h"

using platform::Value;
using Data = BaseSharedObject::Data;

namespace {

// Takes the map by value because migrate changes it in place: a const save can be passed in and
// compared with the result afterwards.
Data migrated(Data map) {
  platform::setTraceEcho(false);
  Migration().migrate(map);
  return map;
}

}  // namespace

TEST(Migration, FirstStartGetsEveryDefault) {
  Data map = migrated({});
  // The whole map is compared, so a key beyond these seven would fail the test too.
  const Data want = {
      {"System.LastLaunch", Value(0)},   {"System.EventUserKubun", Value(0)}, {"System.QxPushFlg", Value(false)},
      {"System.NoAds", Value(false)},    {"System.QZUserId", Value("")},      {"System.RefundCount", Value(0)},
      {"System.MigrationNo", Value(1)},
  };
  EXPECT_EQ(map, want);
}

TEST(Migration, MigratedSaveIsLeftAlone) {
  // The text "1" counts as migrated, although a migration writes the number 1. A run that went
  // ahead would turn noad "1" into System.NoAds true, so the false that stays shows that nothing
  // was moved.
  const Data save = {{"System.MigrationNo", Value("1")}, {"noad", Value("1")}, {"System.NoAds", Value(false)}};
  EXPECT_EQ(migrated(save), save);
}

TEST(Migration, LegacyKeysMoveAndAreMarkedForDeletion) {
  // The two flags become booleans whatever form they had, and the text "0" becomes false. The
  // other values move over in the type they had: "1700000000" stays text.
  const struct {
    const char* legacy;
    Value legacyValue;
    const char* key;
    Value want;
  } cases[] = {
      {"noad", Value("1"), "System.NoAds", Value(true)},
      {"noad", Value(true), "System.NoAds", Value(true)},
      {"noad", Value("0"), "System.NoAds", Value(false)},
      {"pushFlg", Value(0), "System.QxPushFlg", Value(false)},
      {"pushFlg", Value("1"), "System.QxPushFlg", Value(true)},
      {"lastAppData", Value("1700000000"), "System.LastLaunch", Value("1700000000")},
      {"event_user_kubun", Value("1"), "System.EventUserKubun", Value("1")},
      {"system_qz_user_id", Value("abcdefghijklmnop"), "System.QZUserId", Value("abcdefghijklmnop")},
      {"system_refund_count", Value("2"), "System.RefundCount", Value("2")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.legacy) + " = " + c.legacyValue.toString());
    Data map = migrated({{c.legacy, c.legacyValue}});
    EXPECT_EQ(map[c.key], c.want);
    EXPECT_TRUE(map[c.legacy].isNull()) << "the next flush deletes the legacy row";
    EXPECT_EQ(map["System.MigrationNo"], Value(1));
  }
}

// A save whose legacy key is missing keeps what it already holds under the new key.
TEST(Migration, DefaultOnlyWhereTheNewKeyIsAbsentToo) {
  // No legacy key is present. The three values given differ from the defaults, so an overwrite
  // would show, while the absent System.QxPushFlg is filled with false.
  Data map = migrated({{"System.NoAds", Value(true)}, {"System.QZUserId", Value("abcdefghijklmnop")},
                       {"System.RefundCount", Value("3")}});
  EXPECT_EQ(map["System.NoAds"], Value(true));
  EXPECT_EQ(map["System.QZUserId"], Value("abcdefghijklmnop"));
  EXPECT_EQ(map["System.RefundCount"], Value("3"));
  EXPECT_EQ(map["System.QxPushFlg"], Value(false));
}

TEST(Migration, LegacyKeyHoldingNullCountsAsMissing) {
  // Taken as a real value, the null would replace "kept" or bring in the default.
  Data map = migrated({{"system_qz_user_id", Value::null()}, {"System.QZUserId", Value("kept")}});
  EXPECT_EQ(map["System.QZUserId"], Value("kept"));
  EXPECT_TRUE(map["system_qz_user_id"].isNull());
}

TEST(Migration, OldLaunchTimeKeysBothGo) {
  // Two old keys feed System.LastLaunch, and System.LastAppData comes first: 200 wins over 100,
  // and both old keys end as null.
  Data map = migrated({{"System.LastAppData", Value("200")}, {"lastAppData", Value("100")}});
  EXPECT_TRUE(map["System.LastAppData"].isNull());
  EXPECT_TRUE(map["lastAppData"].isNull());
  EXPECT_EQ(map["System.LastLaunch"], Value("200"));

  // With null under the first key the second one is used, which gives 100.
  map = migrated({{"System.LastAppData", Value::null()}, {"lastAppData", Value("100")}});
  EXPECT_EQ(map["System.LastLaunch"], Value("100"));
}
