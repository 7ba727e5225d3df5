// The base of the game's services: the in-house base plus the link to the application
// object, a disposed mark, a platform-support mark and plain access to the save store.
#pragma once

#include <memory>
#include <string>

#include "platform/value.h"
#include "tessel/core/BaseClass.h"
#include "tessel/core/IFDisposable.h"

class Main;

class SystemBaseClass : public tessel::BaseClass, public tessel::IFDisposable {
 public:
  explicit SystemBaseClass(std::string name, bool enableDebugLog = false,
                           std::shared_ptr<tessel::IFLogger> logger = nullptr);

  void dispose() override;
  void exit() override;
  void onActivate() override;
  void onDeactivate() override;

 protected:
  // The stored value, or defaultValue when the key is absent or holds null.
  platform::Value getFromDB(const std::string& key, const platform::Value& defaultValue) const;
  void setForDB(const std::string& key, const platform::Value& value, bool flush = false);
  void flushDB();

  Main* main = nullptr;
  bool isDisposed = false;
  bool isSupportedPlatform = true;
};
