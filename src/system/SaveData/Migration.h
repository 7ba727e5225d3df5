// Brings a save map from an older version up to the current key layout. Numbered
// batches run once per save; "System.MigrationNo" counts the batches a save has had.
#pragma once

#include <memory>
#include <vector>

#include "system/BaseSharedObject.h"
#include "tessel/core/BaseClass.h"

class Migration : public tessel::BaseClass {
 public:
  explicit Migration(bool enableDebugLog = false, std::shared_ptr<tessel::IFLogger> logger = nullptr);

  // Runs every batch the save has not had yet; returns the same map, changed in place.
  BaseSharedObject::Data& migrate(BaseSharedObject::Data& map);

 private:
  using Batch = void (Migration::*)();

  // The service keys that older versions kept under other names.
  void doBatch000();
  // Moves a legacy key's value to its new key (through convert); the legacy row is
  // deleted at the next flush. Without a legacy value the new key gets the default
  // only when it holds nothing either.
  void moveKey(const std::string& legacyKey, const std::string& newKey, const platform::Value& defaultValue,
               platform::Value (*convert)(const platform::Value&));
  bool holds(const std::string& key) const;

  BaseSharedObject::Data* map_ = nullptr;
  long long batchNo_ = 0;
  std::vector<Batch> batches_;
};
