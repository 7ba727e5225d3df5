/*
 * Rewrites an older save map in place by running the numbered batches from the save's stored
 * number onwards. moveKey and holds reach the map through map_, which is set only while migrate
 * runs, so they must not be called outside it. Old keys are set to null rather than erased, and
 * both methods treat a null as no value.
 */
#include "system/SaveData/Migration.h"

#include <string>

namespace {

using platform::Value;

const char* const kMigrationNo = "System.MigrationNo";

Value asIs(const Value& v) { return v; }
Value isOne(const Value& v) { return Value(v.looseEquals(Value(1))); }

}  // namespace

Migration::Migration(bool enableDebugLog, std::shared_ptr<tessel::IFLogger> logger)
    : BaseClass("Migration", enableDebugLog, std::move(logger)), batches_{&Migration::doBatch000} {}

BaseSharedObject::Data& Migration::migrate(BaseSharedObject::Data& map) {
  map_ = &map;
  auto it = map.find(kMigrationNo);
  // The number is read once, before any batch changes it. A save without one counts as 0 and gets
  // every batch; with 1 stored, batch 0 is skipped since 0 >= 1 is false.
  batchNo_ = it == map.end() ? 0 : it->second.toInt();
  logDebug("migrate() @ MigrationNo: " + std::to_string(batchNo_));
  for (size_t number = 0; number < batches_.size(); ++number) {
    if (static_cast<long long>(number) >= batchNo_) (this->*batches_[number])();
  }
  map_ = nullptr;
  return map;
}

bool Migration::holds(const std::string& key) const {
  auto it = map_->find(key);
  return it != map_->end() && !it->second.isNullish();
}

void Migration::moveKey(const std::string& legacyKey, const std::string& newKey, const Value& defaultValue,
                        Value (*convert)(const Value&)) {
  auto& map = *map_;
  auto legacy = map.find(legacyKey);
  if (legacy != map.end()) {
    Value old = legacy->second;
    legacy->second = Value::null();
    if (!old.isNullish()) {
      // A legacy value replaces whatever the new key holds; only the default gives way to it.
      map[newKey] = convert(old);
      logDebug("doBatch000() @ " + legacyKey + " -> " + newKey);
      return;
    }
  }
  // A save that already has the new key keeps it (the no-ads purchase, the user id).
  if (!holds(newKey)) map[newKey] = defaultValue;
}

void Migration::doBatch000() {
  auto& map = *map_;
  logDebug("doBatch000()");
  // The newest of the two old launch-time keys wins; both rows go.
  if (map.count("System.LastAppData")) {
    Value lastLaunch = holds("System.LastAppData") ? map["System.LastAppData"] : Value::null();
    if (lastLaunch.isNullish() && holds("lastAppData")) lastLaunch = map["lastAppData"];
    map["System.LastAppData"] = Value::null();
    map["lastAppData"] = Value::null();
    if (!lastLaunch.isNullish()) map["System.LastLaunch"] = lastLaunch;
  }
  // After the block above, lastAppData is null, so this keeps the launch time just set, or puts in
  // 0 if none was found.
  moveKey("lastAppData", "System.LastLaunch", Value(0), asIs);
  moveKey("event_user_kubun", "System.EventUserKubun", Value(0), asIs);
  moveKey("pushFlg", "System.QxPushFlg", Value(false), isOne);
  moveKey("noad", "System.NoAds", Value(false), isOne);
  moveKey("system_qz_user_id", "System.QZUserId", Value(""), asIs);
  moveKey("system_refund_count", "System.RefundCount", Value(0), asIs);
  map[kMigrationNo] = Value(1);
}
